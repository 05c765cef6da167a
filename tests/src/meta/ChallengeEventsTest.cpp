/*
 * Checks how a timed challenge event is drawn, kept, completed and replaced as the clock moves.
 * Each test edits the saved event state or the manual clock, then lets Activate, Init or Step make
 * the controller compare the two. The current event lives in the saved record as a challenge name,
 * a start date in ticks and the seen and done marks, so most checks read that record beside the
 * controller's answers. The last test covers the definitions behind this: the repeating map zones
 * and the content rules of MetaDef.
 */
#include "src/meta/ChallengeEventsController.h"
#include "src/persistence/DateTicks.h"
#include "tests/src/meta/FlagsFixture.h"
#include "tests/src/meta/MetaFixture.h"

#include <gmock/gmock.h>

namespace sb {
namespace {

constexpr std::int64_t Day = 86400;

// The name doubles as the id written to the saved record, so names in the list have to be
// distinct.
std::shared_ptr<ChallengeDef> Challenge(const std::string& name, ChallengeType type) {
    auto def = std::make_shared<ChallengeDef>();
    def->SetName(name);
    def->type = type;
    return def;
}

class ChallengeEventsTest : public testing::MetaFixture {
protected:
    ChallengeEventsTest() : flags(*controllers) {
        flags.Set(ABFeatures::FEAT_CHALLENGES_EVENTS, true);
        meta = std::make_shared<MetaDef>();
        meta->challengeEventDurationSeconds = Day;
        meta->onboardingChallengeButtonMinLevel = 5;
        // Three types are listed so that a different type can follow whichever event has just
        // ended.
        for (auto [name, type] : {std::pair{"low_1", ChallengeType::LOW_BALLS},
                                  {"low_2", ChallengeType::LOW_BALLS},
                                  {"sniper_1", ChallengeType::SNIPER},
                                  {"gun_1", ChallengeType::MACHINE_GUN}})
            meta->allChallenges.emplace_back(Challenge(name, type), std::string("defs/challenges/") + name);
        events = controllers->AddComponent<ChallengeEventsController>();
        events->savedDataController = Ref<SavedDataController>(saved);
        events->metaDef = AssetRef<MetaDef>(meta, "defs/meta");
        events->onCurrentChallengeEventChanged.AddListener([this] { ++changes; });
        clock.SetUtc(1'800'000'000);
    }
    // Saved dates are in ticks while the clock and the event length are in seconds, so offsets
    // must be multiplied by DateTicks::PerSecond before they are added.
    std::int64_t Now() const { return DateTicks::FromUnixSeconds(clock.UtcUnixSeconds()); }
    ChallengeEventSavedData& Saved() { return Data().challengeEvent; }

    testing::Flags flags;
    std::shared_ptr<MetaDef> meta;
    ChallengeEventsController* events = nullptr;
    int changes = 0;
};

TEST_F(ChallengeEventsTest, TheFirstLaunchDrawsAnEventStartingNowAndSavesIt) {
    Activate();
    ASSERT_TRUE(events->CurrentEventChallenge());
    EXPECT_EQ(Saved().currentChallengeId, events->CurrentEventChallenge()->Name());
    EXPECT_EQ(Saved().currentEventStartDate, Now());
    EXPECT_FALSE(Saved().currentEventSeen);
    EXPECT_FALSE(Saved().currentEventDone);
    EXPECT_THAT(RecordText(), ::testing::HasSubstr("\"currentEventStartDate\":" + std::to_string(Now())));
    // The first draw is not announced as a change; the listener is for one event replacing
    // another.
    EXPECT_EQ(changes, 0);
    EXPECT_DOUBLE_EQ(events->CurrentEventRemainingSeconds(), Day);
}

TEST_F(ChallengeEventsTest, TheClockDecidesWhenTheNextEventBegins) {
    struct Case {
        const char* name;
        std::int64_t savedStartOffset; // seconds relative to now
        bool newEvent;
        double remaining;
    };
    // Expired time is taken modulo the event length, so missed events are skipped and the new one
    // keeps the original rhythm. After 3.5 days three whole lengths drop out and half a day has
    // already run, leaving 12 hours; after 25 hours one hour has run, leaving 23. A start in the
    // future begins a full new length.
    const Case cases[] = {
        {"still running", -Day + 60, false, 60},
        {"exactly one length: over", -Day, true, Day},
        {"expired while closed", -Day - 3600, true, Day - 3600},
        {"closed for 3.5 days: one new event with 12 hours left", -Day * 7 / 2, true, Day / 2},
        {"clock moved back before the start", 3600, true, Day},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Saved() = {};
        Saved().currentChallengeId = "sniper_1";
        Saved().currentEventStartDate = Now() + c.savedStartOffset * DateTicks::PerSecond;
        // Both marks are set so that a new event has to clear them visibly.
        Saved().currentEventSeen = Saved().currentEventDone = true;
        events->Init();
        // Zeroed after Init so that the count covers CheckEventEnded alone.
        changes = 0;
        events->CheckEventEnded();
        EXPECT_EQ(changes, c.newEvent ? 1 : 0);
        EXPECT_DOUBLE_EQ(events->CurrentEventRemainingSeconds(), c.remaining);
        if (c.newEvent) {
            EXPECT_NE(events->CurrentEventChallenge()->type, ChallengeType::SNIPER) << "another type follows";
            EXPECT_FALSE(Saved().currentEventDone);
            EXPECT_FALSE(Saved().currentEventSeen);
            EXPECT_EQ(Saved().currentChallengeId, events->CurrentEventChallenge()->Name());
        } else {
            EXPECT_EQ(events->CurrentEventChallenge()->Name(), "sniper_1");
        }
    }
}

TEST_F(ChallengeEventsTest, BadSavedStateFallsBackAndKeepsWhatItCan) {
    Saved().currentChallengeId = "retired_challenge";
    Saved().currentEventStartDate = Now() - 100 * DateTicks::PerSecond;
    events->Init();
    ASSERT_TRUE(events->CurrentEventChallenge());
    EXPECT_NE(Saved().currentChallengeId, "retired_challenge");
    // Just the unknown name is replaced; keeping the start means the substitute ends when the
    // original would have.
    EXPECT_EQ(Saved().currentEventStartDate, Now() - 100 * DateTicks::PerSecond) << "the saved start stays";
    EXPECT_TRUE(log.Contains(LogLevel::WARNING,
                             "The saved challenge retired_challenge no longer exists; drawing another"));

    // A negative date and the largest 64-bit value are both unusable as a start, and each is
    // replaced by the current time.
    for (std::int64_t start : {std::int64_t{-5}, std::numeric_limits<std::int64_t>::max()}) {
        Saved().currentEventStartDate = start;
        events->Init();
        EXPECT_EQ(Saved().currentEventStartDate, Now());
    }
}

TEST_F(ChallengeEventsTest, CompletingTheCurrentEventMarksItDoneUntilTheNextOne) {
    Activate();
    int completed = 0;
    events->onCurrentChallengeCompleted.AddListener([&] { ++completed; });
    const std::shared_ptr<Asset> current = events->CurrentEventChallenge().Shared();
    const std::shared_ptr<Asset> other = Challenge("elsewhere", ChallengeType::SNIPER);
    EXPECT_TRUE(events->CanStartCurrentEvent());

    // Completing a challenge that is not the current event still notifies listeners, but it must
    // not use up the event.
    events->OnChallengeComplete(other);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(events->CurrentEventDone());

    events->OnChallengeComplete(current);
    EXPECT_EQ(completed, 2);
    EXPECT_TRUE(events->CurrentEventDone());
    EXPECT_FALSE(events->CanStartCurrentEvent());

    // Shortens the event to ten seconds. Moving the clock by exactly that much is enough, since an
    // event is over once its remaining time reaches zero, and Step makes the controller notice.
    events->NextEventIn(10);
    EXPECT_DOUBLE_EQ(events->CurrentEventRemainingSeconds(), 10);
    clock.SetUtc(clock.UtcUnixSeconds() + 10);
    Step();
    EXPECT_FALSE(events->CurrentEventDone());
    EXPECT_TRUE(events->CanStartCurrentEvent());
    EXPECT_DOUBLE_EQ(events->CurrentEventRemainingSeconds(), Day);
}

TEST_F(ChallengeEventsTest, WithTheFeatureOffNothingEndsAndCompletionsAreIgnored) {
    flags.Set(ABFeatures::FEAT_CHALLENGES_EVENTS, false);
    Activate();
    const std::string id = Saved().currentChallengeId;
    clock.SetUtc(clock.UtcUnixSeconds() + 10 * Day);
    Step();
    EXPECT_EQ(Saved().currentChallengeId, id);
    EXPECT_EQ(changes, 0);
    EXPECT_FALSE(events->CanStartCurrentEvent());
    // Even the current challenge is passed here, so it is the flag that keeps the event from being
    // marked done.
    events->OnChallengeComplete(events->CurrentEventChallenge().Shared());
    EXPECT_FALSE(events->CurrentEventDone());
}

TEST_F(ChallengeEventsTest, EventsLaterOffersEventsFromTheOnboardingLevel) {
    flags.Set(ABFeatures::FEAT_CHALLENGES_EVENTS_LATER, true);
    Activate();
    // The limit is the fixture's onboarding level of 5 and is inclusive: 4 is refused and 5
    // accepted. Without the later flag, level 0 is enough.
    EXPECT_FALSE(events->IsFeatureActiveAndAvailable(4));
    EXPECT_TRUE(events->IsFeatureActiveAndAvailable(5));
    flags.Set(ABFeatures::FEAT_CHALLENGES_EVENTS_LATER, false);
    EXPECT_TRUE(events->IsFeatureActiveAndAvailable(0));
}

TEST_F(ChallengeEventsTest, SeenIsSavedAndAnnounced) {
    Activate();
    int seen = 0;
    events->onCurrentChallengeSeen.AddListener([&] { ++seen; });
    events->MarkCurrentEventAsSeen();
    EXPECT_EQ(seen, 1);
    EXPECT_THAT(RecordText(), ::testing::HasSubstr("\"currentEventSeen\":true"));
}

TEST(MetaDefTest, SagaZonesRepeatAndContentIsChecked) {
    MetaDef meta;
    EXPECT_EQ(meta.GetSagaZoneOfLevel(0), nullptr);
    meta.mapZones = {{10, {}, {}}, {5, {}, {}}};
    // These pointers go into the zone list, so they are used before the push_back further down,
    // which may move the zones.
    const SagaMapZoneDef* first = &meta.mapZones[0];
    const SagaMapZoneDef* second = &meta.mapZones[1];
    // The two zones repeat every 15 levels: 24 maps to 9 in the first and 25 to 10 in the second.
    // The largest level leaves remainder 7, so it checks that the lookup does not overflow.
    const std::pair<std::int32_t, const SagaMapZoneDef*> cases[] = {
        {-1, nullptr},
        {0, first},
        {9, first},
        {10, second},
        {14, second},
        {15, first},
        {24, first},
        {25, second},
        {std::numeric_limits<std::int32_t>::max(),
         meta.GetSagaZoneOfLevel(std::numeric_limits<std::int32_t>::max() % 15)}};
    for (auto [level, zone] : cases)
        EXPECT_EQ(meta.GetSagaZoneOfLevel(level), zone) << "level " << level;

    std::string error;
    EXPECT_TRUE(meta.OnLoaded(error));
    meta.mapZones.push_back({0, {}, {}});
    EXPECT_FALSE(meta.OnLoaded(error));
    // The zone of length 0 is taken out again so that the next refusal can come from the challenge
    // list alone.
    meta.mapZones.pop_back();
    meta.allChallenges = {{Challenge("a", ChallengeType::SNIPER), "a"},
                          {Challenge("b", ChallengeType::SNIPER), "b"}};
    EXPECT_FALSE(meta.OnLoaded(error));
    EXPECT_EQ(error, "allChallenges needs challenges of at least two types");
}

} // namespace
} // namespace sb
