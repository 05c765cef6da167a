/*
 * Loads templates, scenes, definitions and texts from JSON files written to a temporary folder,
 * and checks both the objects that come out and the exact message when a file is wrong. The
 * reflected types below say which keys a file may hold; the database builds an object tree from
 * them, which a test then reads or copies into the scene. References to objects are resolved
 * within the tree, while references to assets load on first read unless the database is told to
 * resolve them on load. A database keeps what it has loaded, so tests that rewrite a file often
 * open a new one.
 */
#include "engine/assets/ContentDatabase.h"
#include "engine/assets/Json.h"
#include "engine/base/Event.h"
#include "engine/base/Types.h"
#include "tests/support/SceneFixture.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <filesystem>
#include <fstream>

namespace sb {

// The gap between the two values lets the tests show that 3, though it lies between them, is
// refused.
enum class Mood { CALM = 0, ANGRY = 5 };
template <>
const EnumInfo& EnumInfoOf<Mood>() {
    static const EnumInfo info{"Mood", {{"CALM", 0}, {"ANGRY", 5}}};
    return info;
}

namespace testing {
namespace {

namespace fs = std::filesystem;

class SampleDef : public Asset {
    SB_OBJECT(SampleDef, Asset)
public:
    int lives = 3;
    std::vector<float> weights;
    void Reflect(Reflector& r) override {
        r.Field("lives", lives);
        r.Field("weights", weights);
    }
};

// Has no fields: it serves as the wrong type where a SampleDef is wanted.
class OtherDef : public Asset {
    SB_OBJECT(OtherDef, Asset)
};

// A plain struct inside a component's list, not an object with a type, so an unknown key in it
// reads "unknown field 'cnt'", where one on the component adds "on Holder".
struct Slot {
    std::string id;
    int count = 0;
    void Reflect(Reflector& r) {
        r.Field("id", id);
        r.Field("count", count);
    }
};

// Carries the field kinds the tests read. link and peer point at objects of the same tree or scene
// and are remapped when it is copied; def and spawn name content files by path and are shared
// between copies.
class Holder : public Component {
    SB_OBJECT(Holder, Component)
public:
    std::int32_t count = 0;
    std::int64_t big = 0;
    float speed = 1;
    Color tint;
    Quat turn{1, 0, 0, 0};
    Mood mood = Mood::CALM;
    std::vector<Slot> slots;
    Ref<SceneObject> link;
    Ref<Holder> peer;
    AssetRef<SampleDef> def;
    AssetRef<SceneObject> spawn;
    GameEvent<> onPoke;
    // Run-time state, not a field: dumps show it, but a file that sets it is refused.
    int pokes = 0;
    void Poke() { ++pokes; }
    void Reflect(Reflector& r) override {
        Super::Reflect(r);
        r.Field("count", count);
        r.Field("big", big);
        r.Field("speed", speed);
        r.Field("tint", tint);
        r.Field("turn", turn);
        r.Field("mood", mood);
        r.Field("slots", slots);
        r.Field("link", link);
        r.Field("peer", peer);
        r.Field("def", def);
        r.Field("spawn", spawn);
        r.Field("onPoke", onPoke);
        r.State("pokes", pokes);
    }
};

class Content : public SceneFixture {
protected:
    // The folder's name holds the process id and the test's name, so tests in parallel processes
    // stay apart; anything left there by an earlier run is removed first.
    Content()
        : root(fs::temp_directory_path() /
               ("sb-content-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name())) {
        fs::remove_all(root);
        fs::create_directories(root);
        Types::Register<SampleDef>();
        Types::Register<OtherDef>();
        Types::Register<Holder>();
        Methods::Register<Holder>("Poke", &Holder::Poke);
        db = std::make_unique<ContentDatabase>(root);
    }
    ~Content() override { fs::remove_all(root); }

    // Replaces a file that is already there, which several tests rely on. The temporary stream
    // closes at the end of its statement, so the text is on disk before the caller goes on to load
    // it.
    void Write(const std::string& path, const std::string& text) {
        fs::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }

    fs::path root;
    std::unique_ptr<ContentDatabase> db;
};

TEST_F(Content, TemplatesNestInstancesWithOverridesAndResolveEveryKindOfField) {
    Write("defs/sample.json", R"({"type": "SampleDef", "lives": 5, "weights": [0.5, 2]})");
    // These values, count 1, a link to Lid and Lid switched off, are what the second instance
    // below must still have after the first has overridden its own.
    Write("templates/crate.json", R"({
      "name": "Crate", "layer": "Targets",
      "components": [{"type": "Holder", "count": 1, "link": "Lid", "def": "defs/sample"}],
      "children": [{"name": "Lid", "position": [0, 1, 0], "active": false}]
    })");
    // No name is given, so the tree takes the file's, stack. 9007199254740993 is 2^53 + 1, which a
    // double cannot hold, so it survives only if read as an integer. In the overrides, an entry
    // without a path applies to the instance's root, and "/" is the root of the whole tree, so
    // Top's link becomes the stack itself.
    Write("templates/stack.json", R"({
      "components": [{"type": "Holder", "peer": "Top", "spawn": "templates/crate",
                      "big": 9007199254740993, "tint": "#FF000080", "turn": [0, 90, 0], "mood": "ANGRY",
                      "slots": [{"id": "a", "count": 2}],
                      "onPoke": [{"target": "Top", "method": "Poke"}]}],
      "children": [
        {"template": "templates/crate", "name": "Top", "position": [0, 2, 0],
         "overrides": [{"components": {"Holder": {"count": 7, "link": "/"}}},
                       {"path": "Lid", "active": true}]},
        {"template": "templates/crate"}
      ]
    })");
    std::string error;
    auto stack = db->LoadTemplate("templates/stack", error);
    ASSERT_TRUE(stack) << error;
    EXPECT_EQ(stack->Name(), "stack");
    auto* h = stack->GetComponent<Holder>();
    SceneObject* top = stack->Find("Top");
    ASSERT_TRUE(top);
    EXPECT_EQ(h->peer.Get(), top->GetComponent<Holder>());
    EXPECT_EQ(h->big, 9007199254740993);
    // The hex pair 80 is 128, hence an alpha of 128/255.
    EXPECT_NEAR(h->tint.a, 128.0f / 255.0f, 1e-6f);
    EXPECT_EQ(h->mood, Mood::ANGRY);
    ASSERT_EQ(h->slots.size(), 1u);
    EXPECT_EQ(h->slots[0].count, 2);
    EXPECT_EQ(h->spawn.Path(), "templates/crate");
    EXPECT_EQ(h->spawn->Layer(), "Targets");
    // Overrides on the instance, the nested template itself left alone.
    auto* topHolder = top->GetComponent<Holder>();
    EXPECT_EQ(topHolder->count, 7);
    EXPECT_EQ(topHolder->link.Get(), stack.get());
    EXPECT_TRUE(top->Find("Lid")->ActiveSelf());
    auto* plain = stack->Child(1)->GetComponent<Holder>();
    EXPECT_EQ(plain->count, 1);
    EXPECT_EQ(plain->link.Get(), stack->Child(1)->Find("Lid")) << "nested references remapped to the copy";
    EXPECT_FALSE(stack->Child(1)->Find("Lid")->ActiveSelf());
    EXPECT_EQ(plain->def->lives, 5);
    EXPECT_EQ(plain->def.Get(), topHolder->def.Get()) << "assets load once";
    EXPECT_EQ(plain->def->Name(), "sample");

    // A live copy: wired listeners follow the copy, dumps show fields and state.
    SceneObject* live = scene->Instantiate(*stack);
    // The template's listener points at the template's Top. The copy's must point at the copy's
    // Top, so the count rises there and stays 0 in the template.
    auto* liveHolder = live->GetComponent<Holder>();
    liveHolder->onPoke.Invoke();
    EXPECT_EQ(live->Find("Top")->GetComponent<Holder>()->pokes, 1);
    EXPECT_EQ(topHolder->pokes, 0);
    // References are dumped as paths: link gives the live root's, def the content path it was
    // written with.
    const Json dump = DumpFields(*live->Find("Top")->GetComponent<Holder>());
    EXPECT_EQ(dump["count"], 7);
    EXPECT_EQ(dump["pokes"], 1);
    EXPECT_EQ(dump["link"], "stack");
    EXPECT_EQ(dump["def"], "defs/sample");
    EXPECT_EQ(DumpFields(*liveHolder)["mood"], "ANGRY");
}

// Integers and enumerations at their edges: the widest values read exactly, anything past them or of
// another kind fails with the message naming the field.
TEST_F(Content, IntegersAndEnumerationsReadToTheirLimitsAndNoFurther) {
    // Rows that fail leave out the last three values, which are then zero and not looked at.
    struct Case {
        const char* fields;
        const char* error; // empty: the file loads
        std::int32_t count;
        std::int64_t big;
        Mood mood;
    };
    // 2^64 - 1 cut to 32 bits would be -1 and 2^32 would be 0, both valid counts, so the range has
    // to be checked before the value is narrowed. 5.0 is refused as a mood although 5 is ANGRY: a
    // number written with a decimal point does not count as an integer.
    const Case cases[] = {
        {R"("count": 2147483647, "big": 9223372036854775807, "mood": 5)", "", INT32_MAX, INT64_MAX,
         Mood::ANGRY},
        {R"("count": -2147483648, "big": -9223372036854775808, "mood": "CALM")", "", INT32_MIN, INT64_MIN,
         Mood::CALM},
        {R"("slots": [{"id": "a", "count": -7}, {"id": "b"}])", "", 0, 0, Mood::CALM},
        {R"("count": 2147483648)", "/components/0/count: integer out of the 32-bit range"},
        {R"("count": -2147483649)", "/components/0/count: integer out of the 32-bit range"},
        {R"("count": 18446744073709551615)", "/components/0/count: integer out of the 32-bit range"},
        {R"("count": 1.5)", "/components/0/count: expected an integer, got a number"},
        {R"("big": 9223372036854775808)", "/components/0/big: expected a 64-bit integer, got an integer"},
        {R"("big": "1")", "/components/0/big: expected a 64-bit integer, got a string"},
        {R"("mood": 3)", "/components/0/mood: 3 is not a value of Mood"},
        {R"("mood": "calm")", "/components/0/mood: 'calm' is not a value of Mood"},
        {R"("mood": 5.0)", "/components/0/mood: expected an enumeration name or value, got a number"},
        {R"("mood": null)", "/components/0/mood: expected an enumeration name or value, got null"},
        {R"("slots": {"id": "a"})", "/components/0/slots: expected an array, got an object"},
        {R"("slots": [null])", "/components/0/slots/0: expected an object, got null"},
        {R"("slots": [{"count": 4294967296}])",
         "/components/0/slots/0/count: integer out of the 32-bit range"},
    };
    for (const Case& c : cases) {
        // Each case rewrites the same path, so a database that had kept the previous case's
        // template could answer with that.
        db = std::make_unique<ContentDatabase>(root);
        Write("templates/ints.json",
              std::string(R"({"components": [{"type": "Holder", )") + c.fields + "}]}");
        std::string error;
        auto t = db->LoadTemplate("templates/ints", error);
        if (*c.error) {
            EXPECT_FALSE(t) << c.fields;
            EXPECT_EQ(error, std::string("templates/ints.json: ") + c.error) << c.fields;
            continue;
        }
        ASSERT_TRUE(t) << c.fields << ": " << error;
        const auto* h = t->GetComponent<Holder>();
        EXPECT_EQ(h->count, c.count) << c.fields;
        EXPECT_EQ(h->big, c.big) << c.fields;
        EXPECT_EQ(h->mood, c.mood) << c.fields;
        // Only one of the rows that load fills slots, and these numbers are that row's.
        if (!h->slots.empty()) {
            EXPECT_EQ(h->slots[0].count, -7);
            EXPECT_EQ(h->slots[1].count, 0) << "a member left out keeps its default";
        }
    }
}

// A colour in either of its forms; a malformed one fails the load, where a colour left black or
// half-read would only show on screen.
TEST_F(Content, ColoursReadAsTextOrChannelsAndAMalformedOneFailsTheLoad) {
    struct Case {
        const char* tint;
        const char* error; // empty: the file loads
        Color expected;
    };
    const float half = 128.0f / 255.0f;
    // Three channels or six digits leave alpha at 1, and hex digits may be in either case. A text
    // that is not '#' with six or eight hex digits gets one message; a value of the wrong kind, or
    // an array of the wrong length, gets another that mentions arrays too.
    const Case cases[] = {
        {R"("#FF8000")", "", {1, half, 0, 1}},
        {R"("#ff800080")", "", {1, half, 0, half}},
        {"[1, 0.5, 0]", "", {1, 0.5f, 0, 1}},
        {"[0, 0, 0, 0.25]", "", {0, 0, 0, 0.25f}},
        {R"("#FF80")", R"(expected a colour "#RRGGBB" or "#RRGGBBAA")"},
        {R"("#GG0000")", R"(expected a colour "#RRGGBB" or "#RRGGBBAA")"},
        {R"("FF8000FF")", R"(expected a colour "#RRGGBB" or "#RRGGBBAA")"},
        {R"("red")", R"(expected a colour "#RRGGBB" or "#RRGGBBAA")"},
        {"[1, 0]", R"(expected a colour (an array of 3 or 4 numbers or "#RRGGBB[AA]"), got an array)"},
        {"16744448", R"(expected a colour (an array of 3 or 4 numbers or "#RRGGBB[AA]"), got an integer)"},
    };
    for (const Case& c : cases) {
        db = std::make_unique<ContentDatabase>(root);
        Write("templates/tint.json",
              std::string(R"({"components": [{"type": "Holder", "tint": )") + c.tint + "}]}");
        std::string error;
        auto t = db->LoadTemplate("templates/tint", error);
        if (*c.error) {
            EXPECT_FALSE(t) << c.tint;
            EXPECT_EQ(error, std::string("templates/tint.json: /components/0/tint: ") + c.error) << c.tint;
            continue;
        }
        ASSERT_TRUE(t) << c.tint << ": " << error;
        const Color& got = t->GetComponent<Holder>()->tint;
        EXPECT_NEAR(got.r, c.expected.r, 1e-6f) << c.tint;
        EXPECT_NEAR(got.g, c.expected.g, 1e-6f) << c.tint;
        EXPECT_NEAR(got.b, c.expected.b, 1e-6f) << c.tint;
        EXPECT_NEAR(got.a, c.expected.a, 1e-6f) << c.tint;
    }
    std::string error;
    // A bad channel in an array of the right length is named by its index, here 1.
    Write("templates/tint.json", R"({"components": [{"type": "Holder", "tint": [1, "a", 0]}]})");
    EXPECT_FALSE(db->LoadTemplate("templates/tint", error));
    EXPECT_EQ(error, "templates/tint.json: /components/0/tint/1: expected a number, got a string");
}

TEST_F(Content, BadFilesFailWithOneMessageNamingTheFileAndThePath) {
    Write("defs/other.json", R"({"type": "OtherDef"})");
    // Each of the pair nests the other, so following them without a check would not end. The
    // message gives the whole route, from the file asked for to the first one repeated.
    Write("templates/cycle_a.json", R"({"children": [{"template": "templates/cycle_b"}]})");
    Write("templates/cycle_b.json", R"({"children": [{"template": "templates/cycle_a"}]})");
    struct Case {
        const char* body;
        std::string error;
    };
    // The folder differs from run to run, so this message is put together here, and the table
    // holds std::string rather than literals.
    const std::string missing =
        "templates/bad.json: /children/0/template: templates/none.json: file not found in " + root.string();
    // A fault in a nested file is told from the outside in: the place in bad.json, then the nested
    // file's name and the place in that, and so on down. In the Kid row the first peer is good,
    // since "." is the object itself and has a Holder; Kid exists but has none, which is a
    // different message from an unresolved path.
    const Case cases[] = {
        {R"({"components": [{"type": "Nope"}]})",
         "templates/bad.json: /components/0/type: unknown type 'Nope'"},
        {R"({"components": [{"type": "Holder", "speedy": 2}]})",
         "templates/bad.json: /components/0/speedy: unknown field 'speedy' on Holder"},
        {R"({"components": [{"type": "Holder", "count": "three"}]})",
         "templates/bad.json: /components/0/count: expected an integer, got a string"},
        {R"({"components": [{"type": "Holder", "count": 3000000000}]})",
         "templates/bad.json: /components/0/count: integer out of the 32-bit range"},
        {R"({"components": [{"type": "Holder", "mood": "SAD"}]})",
         "templates/bad.json: /components/0/mood: 'SAD' is not a value of Mood"},
        {R"({"components": [{"type": "Holder", "slots": [{"id": "a", "cnt": 1}]}]})",
         "templates/bad.json: /components/0/slots/0/cnt: unknown field 'cnt'"},
        {R"({"components": [{"type": "Holder", "link": "Missing"}]})",
         "templates/bad.json: /components/0/link: unresolved reference 'Missing'"},
        {R"({"components": [{"type": "Holder", "peer": "."}, {"type": "Holder", "peer": "Kid"}], "children": [{"name": "Kid"}]})",
         "templates/bad.json: /components/1/peer: 'Kid' has no Holder"},
        {R"({"components": [{"type": "Holder", "def": "defs/other"}]})",
         "templates/bad.json: /components/0/def: defs/other.json: /type: 'OtherDef' is not a SampleDef"},
        {R"({"components": [{"type": "Holder", "onPoke": [{"target": ".", "method": "Kick"}]}]})",
         "templates/bad.json: /components/0/onPoke/0/method: no component on '.' has a method 'Kick'"},
        {R"({"children": [{"template": "templates/none"}]})", missing},
        {R"({"children": [{"template": "templates/cycle_a"}]})",
         "templates/bad.json: /children/0/template: templates/cycle_a.json: /children/0/template: "
         "templates/cycle_b.json: /children/0/template: templates/cycle_a.json: /: templates nest each other "
         "in a "
         "cycle: templates/bad -> templates/cycle_a -> templates/cycle_b -> templates/cycle_a"},
        {R"({"position": [1, 2]})",
         "templates/bad.json: /position: expected an array of 3 numbers, got an array"},
        {R"({"components": [{"type": "Holder", "pokes": 2}]})",
         "templates/bad.json: /components/0/pokes: 'pokes' is run-time state of Holder, not a field"},
        {R"({"componentz": []})", "templates/bad.json: /componentz: unknown key 'componentz'"},
        {R"({"components": [{"type": "Holder", "speed": 1e39}]})",
         "templates/bad.json: /components/0/speed: number out of the range of a float"},
        {R"({"position": [0, -1e39, 0]})",
         "templates/bad.json: /position/1: number out of the range of a float"},
        {R"({"components": [{"type": "Holder", "speed": 1e999}]})",
         "templates/bad.json: /components/0/speed: number overflow parsing '1e999'"},
        {R"({"name": "a", "children": [{"name": "b", "name": "c"}]})",
         "templates/bad.json: /children/0/name: duplicate key 'name'"},
        {R"({"components": [{"type": "Holder", "peer": {"path": ".", "component": "Holder", "type": "Holder"}}]})",
         "templates/bad.json: /components/0/peer: a reference names its \"component\" once"},
    };
    for (const Case& c : cases) {
        db = std::make_unique<ContentDatabase>(root); // no cache between cases
        // Without this, a def of the wrong type would pass the load and be reported only when
        // read, as a test further down shows.
        db->SetResolveReferencesOnLoad(true);
        Write("templates/bad.json", c.body);
        std::string error;
        EXPECT_FALSE(db->LoadTemplate("templates/bad", error)) << c.body;
        EXPECT_EQ(error, c.error) << c.body;
    }
    std::string error;
    // A NUL byte would end the text early for the parser; the whole file must be read.
    Write("templates/nul.json", std::string("{\"name\": \"a\0\", \"active\": false}", 31));
    // The text above is built with its length, 31, given outright; taken as a C string it would
    // end at the NUL.
    EXPECT_FALSE(db->LoadTemplate("templates/nul", error));
    EXPECT_EQ(error, "templates/nul.json: /: a NUL byte at offset 11");
    Write("templates/broken.json", "{\"name\": ");
    EXPECT_FALSE(db->LoadTemplate("templates/broken", error));
    EXPECT_THAT(error, ::testing::StartsWith("templates/broken.json: /name: not valid JSON"));
    // A path that climbs out of the root is refused as a path, not reported as a missing file.
    EXPECT_FALSE(db->LoadTemplate("../outside", error));
    EXPECT_EQ(error, "../outside.json: /: not a content path");
}

// An asset a file names is loaded when the reference is first read, not with the file: a launch
// builds nothing it does not show. Copies share the reference, so it loads once.
TEST_F(Content, AssetReferencesLoadWhenFirstRead) {
    // Rewritten below before the first read: if loading the holder had read it, lives would be 7.
    Write("defs/sample.json", R"({"type": "SampleDef", "lives": 7})");
    Write("templates/holder.json",
          R"({"components": [{"type": "Holder", "def": "defs/sample", "spawn": "templates/spawned"}]})");
    std::string error;
    const auto holder = db->LoadTemplate("templates/holder", error);
    ASSERT_TRUE(holder) << error;
    // Neither file was read yet: what they hold by the first read is what the references give.
    Write("defs/sample.json", R"({"type": "SampleDef", "lives": 8})");
    Write("templates/spawned.json", R"({"name": "Spawned"})");
    SceneObject* copy = scene->Instantiate(*holder);
    const Holder& original = *holder->GetComponent<Holder>();
    const Holder& copied = *copy->GetComponent<Holder>();
    ASSERT_TRUE(copied.def);
    EXPECT_EQ(copied.def->lives, 8);
    EXPECT_EQ(copied.def.Get(), original.def.Get());
    // A reference and a direct Load of the same path give the same object, so it makes no
    // difference which comes first.
    EXPECT_EQ(original.def.Get(), db->Load<SampleDef>("defs/sample").get());
    ASSERT_TRUE(original.spawn);
    EXPECT_EQ(original.spawn->Name(), "Spawned");
    EXPECT_EQ(original.spawn.Get(), copied.spawn.Get());
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
}

// A broken reference lets the file naming it load; its first read logs the message that file's load
// fails with when references resolve on load, once however often it is read, and reads null.
TEST_F(Content, ABrokenReferenceIsReportedWhenFirstReadAsOnLoad) {
    Write("defs/sample.json", R"({"type": "SampleDef"})");
    Write("defs/other.json", R"({"type": "OtherDef"})");
    Write("templates/broken.json", R"({"children": [{"template": "templates/none"}]})");
    // In turn: a definition of another type, a missing file, a template whose own child fails, and
    // a definition where a template is wanted. Each body breaks one reference and leaves the other
    // empty.
    const char* bodies[] = {
        R"({"components": [{"type": "Holder", "def": "defs/other"}]})",
        R"({"components": [{"type": "Holder", "def": "defs/none"}]})",
        R"({"components": [{"type": "Holder", "spawn": "templates/broken"}]})",
        R"({"components": [{"type": "Holder", "spawn": "defs/sample"}]})",
    };
    for (const char* body : bodies) {
        SCOPED_TRACE(body);
        Write("templates/bad.json", body);
        std::string onLoad;
        // The strict load supplies the text to expect; the lazy one below must succeed and log
        // that same text later.
        ContentDatabase strict(root);
        strict.SetResolveReferencesOnLoad(true);
        EXPECT_FALSE(strict.LoadTemplate("templates/bad", onLoad));
        ASSERT_FALSE(onLoad.empty());

        ContentDatabase lazy(root);
        std::string error;
        const auto bad = lazy.LoadTemplate("templates/bad", error);
        ASSERT_TRUE(bad) << error;
        // Cleared after the load, so that what is compared below comes from the copy and the
        // reads.
        log.Clear();
        SceneObject* copy = scene->Instantiate(*bad);
        for (const SceneObject* o : {bad.get(), copy}) {
            const Holder& holder = *o->GetComponent<Holder>();
            // One reference is broken and the other empty, so both read as null. As def gives
            // null, the || below goes on to read spawn too. The broken one is thus read on the
            // original and on the copy, and the log must still hold a single message.
            EXPECT_FALSE(holder.def && holder.spawn);
            EXPECT_FALSE(holder.def.Get() || holder.spawn.Get());
        }
        EXPECT_EQ(log.Messages(LogLevel::ERROR), std::vector<std::string>{onLoad});
        scene->Destroy(copy);
        Step();
    }
}

// A reference read after its database went reads null and says why, rather than reach the database.
TEST_F(Content, AReferenceReadAfterItsDatabaseWentReadsNull) {
    Write("defs/sample.json", R"({"type": "SampleDef"})");
    Write("templates/holder.json", R"({"components": [{"type": "Holder", "def": "defs/sample"}]})");
    std::string error;
    auto holder = db->LoadTemplate("templates/holder", error);
    ASSERT_TRUE(holder) << error;
    // The template outlives the database it came from: its reference still knows the path but has
    // nothing left to load it with.
    db.reset();
    EXPECT_FALSE(holder->GetComponent<Holder>()->def);
    EXPECT_TRUE(log.Contains(LogLevel::ERROR,
                             "templates/holder.json: /components/0/def: defs/sample: the content database it "
                             "came from is closed"));
}

TEST_F(Content, ReferencesNameTheirComponentInTheDocumentedForm) {
    // The object form can say which component is meant, by "component" or by "type"; giving both
    // is refused, as the bad files show. link wants an object, so a path is enough for it. ".." is
    // the parent.
    Write("templates/pair.json", R"({
      "components": [{"type": "Holder", "peer": {"path": "Kid", "component": "Holder"},
                      "link": {"path": "Kid"}}],
      "children": [{"name": "Kid", "components": [{"type": "Holder", "peer": {"path": "..", "type": "Holder"}}]}]
    })");
    std::string error;
    auto pair = db->LoadTemplate("templates/pair", error);
    ASSERT_TRUE(pair) << error;
    SceneObject* kid = pair->Find("Kid");
    EXPECT_EQ(pair->GetComponent<Holder>()->peer.Get(), kid->GetComponent<Holder>());
    EXPECT_EQ(pair->GetComponent<Holder>()->link.Get(), kid);
    EXPECT_EQ(kid->GetComponent<Holder>()->peer.Get(), pair->GetComponent<Holder>());
}

TEST_F(Content, DeepNestingFailsCleanlyInsteadOfExhaustingTheStack) {
    std::string deep;
    // Each level is closed again below, so the text is well-formed JSON and its depth is the only
    // thing wrong.
    for (int i = 0; i < 37000; ++i)
        deep += R"({"children": [)";
    deep += "{}";
    for (int i = 0; i < 37000; ++i)
        deep += "]}";
    Write("templates/deep.json", deep);
    std::string error;
    EXPECT_FALSE(db->LoadTemplate("templates/deep", error));
    EXPECT_THAT(error, ::testing::StartsWith("templates/deep.json: /children/0/children/0/"));
    EXPECT_THAT(error, ::testing::EndsWith(": nested deeper than 256 levels"));

    // As deep as real content goes still loads.
    std::string fine;
    // Each round adds an object and an array, so with the innermost object this makes 201 levels
    // of JSON, under the limit of 256.
    for (int i = 0; i < 100; ++i)
        fine += R"({"name": "n", "children": [)";
    fine += "{}";
    for (int i = 0; i < 100; ++i)
        fine += "]}";
    Write("templates/fine.json", fine);
    EXPECT_TRUE(db->LoadTemplate("templates/fine", error)) << error;
}

TEST_F(Content, AFailingSceneAddsNothing) {
    // The first object is good but refers to one that comes after it, so its reference can be
    // resolved only once the later one exists. The second object is bad, and the first must not
    // stay in the scene because of that.
    Write("scenes/s.json", R"({"objects": [
        {"name": "Good", "components": [{"type": "Holder", "peer": "/Other"}]},
        {"name": "Other", "components": [{"type": "Holder", "count": true}]}
    ]})");
    std::string error;
    EXPECT_FALSE(db->LoadScene("scenes/s", *scene, error));
    EXPECT_EQ(error, "scenes/s.json: /objects/1/components/0/count: expected an integer, got a boolean");
    EXPECT_TRUE(scene->Roots().empty());
    EXPECT_EQ(scene->ComponentCount(), 0u);

    // The same database then loads the corrected file: the failed attempt leaves nothing behind
    // that gets in its way.
    Write("scenes/s.json", R"({"objects": [
        {"name": "Good", "components": [{"type": "Holder", "peer": "/Other"}]},
        {"name": "Other", "components": [{"type": "Holder", "count": 2}]}
    ]})");
    ASSERT_TRUE(db->LoadScene("scenes/s", *scene, error)) << error;
    ASSERT_EQ(scene->Roots().size(), 2u);
    EXPECT_EQ(scene->Find("Good")->GetComponent<Holder>()->peer->count, 2);
    EXPECT_TRUE(scene->Find("Good")->ActiveInHierarchy());
}

TEST_F(Content, DefinitionsLoadStrictlyAndOnce) {
    Write("defs/sample.json", R"({"type": "SampleDef", "lives": 2})");
    auto a = db->Load<SampleDef>("defs/sample");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->lives, 2);
    EXPECT_EQ(a, db->Load<SampleDef>("defs/sample"));
    // The asset is already loaded as a SampleDef, and asking for it as another type must give
    // null, not the same object under a wrong type. Either wording of the logged error is
    // accepted.
    EXPECT_FALSE(db->Load<OtherDef>("defs/sample"));
    EXPECT_TRUE(log.Contains(LogLevel::ERROR, "defs/sample.json: /type: 'SampleDef' is not a OtherDef") ||
                log.Contains(LogLevel::ERROR, "defs/sample: not a OtherDef"));
    // Listed names start at the root and have no extension, the same form that Load takes.
    EXPECT_EQ(db->List("defs"), (std::vector<std::string>{"defs/sample"}));
}

TEST_F(Content, TextFilesReadWholeAndUnchangedWhateverTheirSize) {
    // Sizes that end inside, on and past the reader's chunks, and bytes a text-mode read would change
    // or a C string would stop at.
    const std::string pattern("ab\r\n\0\xff", 6);
    // The pattern is given its length, 6, because a plain literal would be cut at the NUL after
    // four bytes. At 16384 bytes the text ends on the pattern's \n, and a longer one goes on with
    // the NUL.
    for (const std::size_t size : {0, 1, 16383, 16384, 16385, 40000}) {
        std::string text;
        for (std::size_t i = 0; i < size; ++i)
            text.push_back(pattern[i % pattern.size()]);
        Write("texts/sample.txt", text);
        EXPECT_EQ(db->ReadText("texts/sample.txt"), text) << size << " bytes";
    }
    // A missing text throws, unlike the template and scene loads above, which report failure by
    // their result and an error string.
    EXPECT_THROW(db->ReadText("texts/none.txt"), ContentError);
}

} // namespace
} // namespace testing
} // namespace sb
