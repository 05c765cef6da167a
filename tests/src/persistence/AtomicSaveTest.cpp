#include "src/persistence/PersistentDataUtils.h"
#include "src/persistence/SavedData.h"
#include "tests/src/persistence/DataFolderFixture.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

namespace sb {
namespace {

constexpr const char* RecordName = "player.json";
constexpr std::size_t SkinCount = 8000;

// A record big enough that a save takes a while, so that the kills land inside writes.
SavedData BigRecord(std::int32_t generation) {
    SavedData data;
    data.lastLevelSeed = generation;
    data.purchasedSkins.assign(SkinCount, std::string(64, static_cast<char>('a' + generation % 26)));
    data.inventory.AddReward(SavedDataTUType::CURRENCY, generation);
    return data;
}

// Saves over and over, telling the parent after every completed save, until killed.
[[noreturn]] void SaveForever(int notify) {
    prctl(PR_SET_PDEATHSIG, SIGKILL); // never outlive a failed test
    for (std::int32_t generation = 1; generation < 1'000'000; ++generation) {
        SavedData data = BigRecord(generation);
        PersistentDataUtils::SaveData(RecordName, data);
        const char done = 1;
        if (write(notify, &done, 1) != 1)
            break;
    }
    _exit(0);
}

class AtomicSaveTest : public testing::DataFolderFixture {};

TEST_F(AtomicSaveTest, KillingTheGameWhileItSavesNeverLeavesABrokenRecord) {
    const std::string temporary = AtomicTemporaryPrefix(PathOf(RecordName));
    std::mt19937 rng(1234);
    int killedMidWrite = 0;
    for (int round = 0; round < 16; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        int pipeFds[2];
        ASSERT_EQ(pipe(pipeFds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeFds[0]);
            SaveForever(pipeFds[1]);
        }
        close(pipeFds[1]);
        // Once a few saves are complete, wait for the next one to start writing, then strike at a
        // varying point of it.
        const int saves = 1 + static_cast<int>(rng() % 3);
        for (int i = 0; i < saves; ++i) {
            char done;
            ASSERT_EQ(read(pipeFds[0], &done, 1), 1);
        }
        for (int polls = 0; FilesStartingWith(temporary).empty() && polls < 100'000; ++polls)
            usleep(10);
        usleep(static_cast<useconds_t>(rng() % 500));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        close(pipeFds[0]);
        ASSERT_TRUE(WIFSIGNALED(status));
        if (!FilesStartingWith(temporary).empty())
            ++killedMidWrite;

        SavedData loaded;
        ASSERT_TRUE(PersistentDataUtils::LoadData(RecordName, loaded))
            << log.Messages(LogLevel::ERROR).back();
        EXPECT_GE(loaded.lastLevelSeed, saves);
        EXPECT_EQ(loaded, BigRecord(loaded.lastLevelSeed));
        EXPECT_TRUE(FilesStartingWith(temporary).empty()) << "a killed write's temporary is cleaned at load";
    }
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
    EXPECT_TRUE(FilesStartingWith(std::string(RecordName) + ".unreadable-").empty());
    // A kill that never lands inside a write would prove nothing.
    EXPECT_GT(killedMidWrite, 0);
    RecordProperty("killedMidWrite", killedMidWrite);
}

} // namespace
} // namespace sb
