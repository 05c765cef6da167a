/*
 * Tests how GameEvent calls its listeners: their order, changes to the list while it is being
 * raised, nested raises and copies. Listeners come in two kinds: functions added in code, and
 * persistent calls that name a target object and a method registered with Methods. Most tests have
 * the listeners append to a vector and then compare it, so order and count are checked at once.
 */
#include "engine/base/Event.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sb {
namespace {

TEST(GameEvent, ListenersRunInAddOrderWithTheirArguments) {
    GameEvent<int, std::string, float> e;
    std::vector<std::string> calls;
    e.AddListener([&](int i, std::string s, float f) {
        calls.push_back("a" + std::to_string(i) + s + std::to_string(int(f)));
    });
    e.AddListener([&](int i, std::string, float) { calls.push_back("b" + std::to_string(i)); });
    e.Invoke(3, "x", 2.0f);
    EXPECT_EQ(calls, (std::vector<std::string>{"a3x2", "b3"}));
}

TEST(GameEvent, AddingAndRemovingDuringARaiseIsSafe) {
    GameEvent<> e;
    std::vector<std::string> calls;
    // Declared before the listeners because the lambdas capture them by reference and the real
    // handles exist only once AddListener has returned.
    GameEvent<>::Handle self = 0, victim = 0;
    self = e.AddListener([&] {
        calls.push_back("self");
        e.RemoveListener(self); // once only
    });
    e.AddListener([&] {
        calls.push_back("remover");
        e.RemoveListener(victim);
        e.AddListener([&] { calls.push_back("late"); });
    });
    victim = e.AddListener([&] { calls.push_back("victim"); });
    e.Invoke();
    // The victim was removed before its turn; the late one joins from the next raise.
    EXPECT_EQ(calls, (std::vector<std::string>{"self", "remover"}));
    calls.clear();
    e.Invoke();
    // The remover runs a second time with a handle that is already gone, which must do no harm. It
    // also adds another late listener, which again waits for the next raise, so "late" appears
    // once.
    EXPECT_EQ(calls, (std::vector<std::string>{"remover", "late"}));
}

TEST(GameEvent, ReentrantRaiseSeesTheSameListeners) {
    GameEvent<int> e;
    std::vector<int> seen;
    e.AddListener([&](int depth) {
        seen.push_back(depth);
        // Stops the recursion: depths 0, 1 and 2 run, and the last raises nothing further.
        if (depth < 2)
            e.Invoke(depth + 1);
    });
    e.Invoke(0);
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2}));
}

// Records each call with its argument, so a test can see which methods ran, in what order and with
// which values.
class Target : public Object {
    SB_OBJECT(Target, Object)
public:
    std::vector<std::string> calls;
    void Go() { calls.push_back("Go"); }
    void SetLevel(int level) { calls.push_back("Level " + std::to_string(level)); }
    void SetSound(bool on) { calls.push_back(on ? "Sound on" : "Sound off"); }
};

TEST(GameEvent, WiredListenersCallRegisteredMethodsWithConstantOrEventArguments) {
    Methods::Register<Target>("Go", &Target::Go);
    Methods::Register<Target>("SetLevel", &Target::SetLevel);
    Methods::Register<Target>("SetSound", &Target::SetSound);
    Target target;
    GameEvent<bool> toggled;
    // With no constant given, the method receives the event's own argument, so SetSound gets true.
    toggled.Persistent().calls.push_back({Ref<Object>(&target), "SetSound", {}});
    // The constant replaces the event's argument: SetLevel gets 7, converted from a 64-bit integer
    // to int, and not the bool.
    toggled.Persistent().calls.push_back({Ref<Object>(&target), "SetLevel", std::int64_t{7}});
    // Go takes no parameters, so the event's argument is left out.
    toggled.Persistent().calls.push_back({Ref<Object>(&target), "Go", {}});
    bool codeListenerRan = false;
    toggled.AddListener([&](bool) {
        codeListenerRan = true;
        EXPECT_EQ(target.calls.size(), 3u) << "wired listeners were added first";
    });
    toggled.Invoke(true);
    EXPECT_EQ(target.calls, (std::vector<std::string>{"Sound on", "Level 7", "Go"}));
    EXPECT_TRUE(codeListenerRan);

    // Must exist before the failing call below, so that the error is captured.
    LogCapture log;
    Target other;
    EXPECT_FALSE(Methods::Call(other, "Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "No method Missing registered on Target"));
}

TEST(GameEvent, CopiesCarryOnlyTheWiredListeners) {
    GameEvent<> e;
    int runs = 0;
    e.AddListener([&] { ++runs; });
    // The copy starts without the function added in code, so raising it leaves the counter at 0.
    GameEvent<> copy = e;
    copy.Invoke();
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(copy.ListenerCount(), 0u);
}

} // namespace
} // namespace sb
