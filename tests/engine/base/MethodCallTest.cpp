// Registered methods called from outside with every argument given: the arguments must fit exactly.
#include "engine/base/Event.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace sb {
namespace {

// Methods append a line of text to calls when they run, so a test can compare both that a method
// ran and the values it was given.
class Base : public Object {
    SB_OBJECT(Base, Object)
public:
    std::vector<std::string> calls;
    void Reset() { calls.push_back("Reset"); }
};

// Between them the parameters cover a signed and a narrow unsigned integer, a float, a string and
// a bool, so each kind of argument check has a method to meet.
class Caller : public Base {
    SB_OBJECT(Caller, Base)
public:
    void Wait(std::int32_t seconds) { calls.push_back("Wait " + std::to_string(seconds)); }
    // std::to_string writes a float with six decimals, so 0.5 is noted as "Scale 0.500000".
    void Scale(float factor) { calls.push_back("Scale " + std::to_string(factor)); }
    void Name(const std::string& name, bool loud, std::uint8_t times) {
        calls.push_back("Name " + name + (loud ? " loud " : " soft ") + std::to_string(times));
    }
};

class MethodCall : public ::testing::Test {
protected:
    // Registration goes through static calls into state outside the fixture, so it is done once
    // for the suite rather than before each test.
    static void SetUpTestSuite() {
        Methods::Register<Caller>("Reset", &Caller::Reset); // a base's method, named on the derived type
        Methods::Register<Caller>("Wait", &Caller::Wait);
        Methods::Register<Caller>("Scale", &Caller::Scale);
        Methods::Register<Caller>("Name", &Caller::Name);
        // This handler gets the raw MethodArg instead of typed parameters. A std::monostate means
        // the call came without an argument, so both none and one are accepted.
        Methods::Add(Caller::StaticType(), "ByHand", [](Object& o, const MethodArg& a) {
            static_cast<Caller&>(o).calls.push_back(std::holds_alternative<std::monostate>(a)
                                                        ? "ByHand"
                                                        : "ByHand " + Methods::Convert<std::string>(a));
        });
    }
    Caller target;
    std::string error;
};

TEST_F(MethodCall, ArgumentsThatFitReachTheMethod) {
    struct Case {
        const char* method;
        std::vector<MethodArg> args;
        const char* call;
    };
    // The numbers sit on the edges: -2147483648.0 is the lowest int32 and 255 the highest uint8.
    // An integer is also accepted where a float is wanted.
    const Case cases[] = {
        {"Reset", {}, "Reset"},
        {"Wait", {std::int64_t{3600}}, "Wait 3600"},
        {"Wait", {-2147483648.0}, "Wait -2147483648"}, // a whole number written with a point
        {"Scale", {std::int64_t{2}}, "Scale 2.000000"},
        {"Scale", {0.5}, "Scale 0.500000"},
        {"Name", {std::string("ada"), true, std::int64_t{255}}, "Name ada loud 255"},
        {"ByHand", {}, "ByHand"},
        {"ByHand", {std::string("x")}, "ByHand x"},
    };
    for (const Case& c : cases) {
        // One target serves all the cases, so the list is emptied to leave just this case's call
        // for the comparison.
        target.calls.clear();
        EXPECT_TRUE(Methods::CallWith(target, c.method, c.args, error)) << c.method << ": " << error;
        EXPECT_EQ(target.calls, std::vector<std::string>{c.call}) << c.method;
    }
}

TEST_F(MethodCall, ArgumentsThatDoNotFitFailWithTheReasonAndCallNothing) {
    struct Case {
        const char* method;
        std::vector<MethodArg> args;
        const char* error;
    };
    // Nothing is bent to fit: true is no number, 1 is no bool, and 1.5 is no whole number. 1 << 40
    // is 1099511627776, past the int32 range, and must be refused rather than cut down. Arguments
    // are counted from 1 in the messages.
    const Case cases[] = {
        {"Reset", {std::int64_t{1}}, "Caller.Reset takes 0 arguments (), not 1"},
        {"Wait", {}, "Caller.Wait takes 1 argument (int32), not 0"},
        {"Wait", {std::int64_t{1}, std::int64_t{2}}, "Caller.Wait takes 1 argument (int32), not 2"},
        {"Wait", {std::string("3600")}, "Caller.Wait argument 1 must be a number (int32), not \"3600\""},
        {"Wait", {true}, "Caller.Wait argument 1 must be a number (int32), not true"},
        {"Wait",
         {1.5},
         "Caller.Wait argument 1 must be a whole number from -2147483648 to 2147483647 (int32), not 1.5"},
        {"Wait",
         {std::int64_t{1} << 40},
         "Caller.Wait argument 1 must be a whole number from -2147483648 to 2147483647 (int32), not "
         "1099511627776"},
        {"Scale", {false}, "Caller.Scale argument 1 must be a number (float), not false"},
        {"Name",
         {std::string("ada"), std::int64_t{1}, std::int64_t{1}},
         "Caller.Name argument 2 must be true or false (bool), not 1"},
        {"Name",
         {std::string("ada"), true, std::int64_t{-1}},
         "Caller.Name argument 3 must be a whole number from 0 to 255 (uint8), not -1"},
        {"Name",
         {std::int64_t{7}, true, std::int64_t{1}},
         "Caller.Name argument 1 must be a string (string), not 7"},
        {"ByHand", {std::string("a"), std::string("b")}, "Caller.ByHand takes at most 1 argument, not 2"},
        {"Missing", {}, "Caller has no method 'Missing'"},
    };
    const LogCapture log;
    for (const Case& c : cases) {
        target.calls.clear();
        // Without this, a message left by the case before could be mistaken for this one's.
        error.clear();
        EXPECT_FALSE(Methods::CallWith(target, c.method, c.args, error)) << c.method;
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(target.calls.empty()) << c.method;
    }
    EXPECT_TRUE(log.Entries().empty()) << "the caller reports, not the registry";
}

// Call returns true here although Name does not run, so its result alone does not say that a
// method ran; the log entry does.
TEST_F(MethodCall, ContentCannotCallAMethodOfSeveralArgumentsButSaysSo) {
    const LogCapture log;
    EXPECT_TRUE(Methods::Call(target, "Name", std::string("ada")));
    EXPECT_TRUE(target.calls.empty());
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "Method Name takes 3 arguments: content cannot call it"));
    // One argument still arrives from content, bent to the parameter's type as before.
    EXPECT_TRUE(Methods::Call(target, "Wait", 2.9));
    // 2.9 arrives as 2, while CallWith refuses 1.5 for the same parameter. The refused Name call
    // left nothing in the list, so this is its only entry.
    EXPECT_EQ(target.calls, std::vector<std::string>{"Wait 2"});
}

} // namespace
} // namespace sb
