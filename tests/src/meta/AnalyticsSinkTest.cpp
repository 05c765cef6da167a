/*
 * Sends events through the sink into files in temporary folders and compares the resulting lines,
 * sizes, permissions and log messages. A manual clock fixes the timestamp, so whole lines can be
 * compared. Where something else is planted at the sink's path, the log capture is created before
 * the sink, so the error from Initialize and the warning from DesignEvent are both counted. A FIFO
 * without a reader would hang the test, not fail it, if the sink used a blocking open for writing.
 */
#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "src/meta/JsonLinesAnalyticsSink.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fcntl.h>
#include <fstream>
#include <functional>
#include <unistd.h>

namespace sb {
namespace {

TEST(JsonLinesAnalyticsSink, AppendsOneJsonLinePerEventAndRotatesPastItsLimit) {
    testing::TempFolder temp;
    ManualClock clock;
    clock.SetUtc(DateTime{2026, 12, 24, 11, 30, 5});
    JsonLinesAnalyticsSink sink(temp / JsonLinesAnalyticsSink::FileName, &clock);
    sink.Initialize();
    sink.DesignEvent("Level:0:Started");
    sink.DesignEvent("Challenge:sniper \"01\":Completed", 2.5);
    std::string error;
    EXPECT_EQ(ReadWholeFile(sink.File(), error).value_or(""),
              "{\"time\":\"2026-12-24T11:30:05Z\",\"id\":\"Level:0:Started\",\"value\":null}\n"
              "{\"time\":\"2026-12-24T11:30:05Z\",\"id\":\"Challenge:sniper "
              "\\\"01\\\":Completed\",\"value\":2.5}\n");

    const std::string id(200, 'x');
    // With the 200-character id a line takes 253 bytes, so the loop ends when at most 300 bytes
    // are left before the limit, about one line.
    while (std::filesystem::file_size(sink.File()) + 300 < JsonLinesAnalyticsSink::RotateBytes)
        sink.DesignEvent(id);
    const std::uintmax_t before = std::filesystem::file_size(sink.File());
    sink.DesignEvent(id);
    sink.DesignEvent(id);
    EXPECT_TRUE(std::filesystem::exists(sink.RotatedFile()));
    // The old file keeps the size measured before the two extra events, so it is moved aside
    // before a line that would cross the limit, not after. Both extra lines, 506 bytes, then sit
    // in the new file, under the 1000 checked below.
    EXPECT_EQ(std::filesystem::file_size(sink.RotatedFile()), before);
    EXPECT_LT(std::filesystem::file_size(sink.File()), 1000u);
    EXPECT_LE(std::filesystem::file_size(sink.RotatedFile()), JsonLinesAnalyticsSink::RotateBytes);
}

} // namespace
} // namespace sb

namespace sb {
namespace {

TEST(JsonLinesAnalyticsSink, AFileThatCannotBeWrittenIsReportedOnceAndTheGameGoesOn) {
    testing::TempFolder temp;
    std::filesystem::create_directories(temp / JsonLinesAnalyticsSink::FileName); // a folder in its place
    LogCapture log;
    JsonLinesAnalyticsSink sink(temp / JsonLinesAnalyticsSink::FileName);
    sink.Initialize();
    // Three events give one warning: a failing write is reported the first time and not repeated.
    // The error comes from Initialize.
    for (int i = 0; i < 3; ++i)
        sink.DesignEvent("Level:0:Started");
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1u);
}

} // namespace
} // namespace sb

namespace sb {
namespace {

namespace fs = std::filesystem;

// Whatever sits where the file should be (a FIFO nobody reads, a FIFO that is read, a link to
// another file, a dangling link, a folder), the events are dropped with one message each way, nothing
// is written through it and the game is never held.
TEST(JsonLinesAnalyticsSink, OnlyARegularFileIsWrittenAndNothingInItsPlaceIsFollowedOrBlocks) {
    struct Case {
        const char* name;
        // Returns void because ASSERT_EQ needs that; a failed assertion leaves the lambda, not the
        // test.
        std::function<void(const fs::path& file, const fs::path& victim)> plant;
        const char* initError;
    };
    const Case cases[] = {
        {"fifo", [](const fs::path& f, const fs::path&) { ASSERT_EQ(::mkfifo(f.c_str(), 0600), 0); },
         "is not a file"},
        {"link", [](const fs::path& f, const fs::path& v) { fs::create_symlink(v, f); }, "is a link"},
        {"dangling link", [](const fs::path& f, const fs::path& v) { fs::create_symlink(v / "none", f); },
         "is a link"},
        {"folder", [](const fs::path& f, const fs::path&) { fs::create_directories(f); }, "is not a file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder temp;
        const fs::path file = temp / JsonLinesAnalyticsSink::FileName;
        const fs::path victim = temp / "victim.txt";
        // The temporary stream closes at the end of the statement, so the text is written before
        // anything links to it.
        std::ofstream(victim) << "keep";
        c.plant(file, victim);
        LogCapture log;
        JsonLinesAnalyticsSink sink(file);
        sink.Initialize();
        for (int i = 0; i < 3; ++i)
            sink.DesignEvent("Level:0:Started");
        EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
        EXPECT_TRUE(log.Contains(LogLevel::ERROR, std::string("The analytics file ") + file.string() + " " +
                                                      c.initError + "; events will be dropped"));
        EXPECT_EQ(log.Count(LogLevel::WARNING), 1u);
        std::string error;
        EXPECT_EQ(ReadWholeFile(victim, error).value_or(""), "keep");
        // symlink_status looks at the link itself; status would follow it to the victim and report
        // a regular file.
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(file))) << "left as it was";
    }

    // A FIFO that someone reads does not take the events either.
    testing::TempFolder temp;
    const fs::path file = temp / JsonLinesAnalyticsSink::FileName;
    ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
    // O_NONBLOCK lets this open return with no writer present and keeps the read below from
    // waiting.
    const int reader = ::open(file.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(reader, 0);
    LogCapture log;
    JsonLinesAnalyticsSink sink(file);
    // Initialize is not called, yet the kind of file is still checked at the write, hence a
    // warning and not the startup error.
    sink.DesignEvent("Level:0:Started");
    char byte = 0;
    EXPECT_LE(::read(reader, &byte, 1), 0) << "nothing reached the reader";
    EXPECT_TRUE(log.Contains(LogLevel::WARNING, "Cannot write the analytics file " + file.string() + ": " +
                                                    file.string() + " is not a file"));
    ::close(reader);
}

// The file is private to the player like the saved record: made 600, and an older 644 file is made
// private at its next write.
TEST(JsonLinesAnalyticsSink, TheFileIsTheOwnersAlone) {
    testing::TempFolder temp;
    // Under this mask a file created with 0666 would end up as 644, so 600 has to come from the
    // sink. The mask applies to the whole process and is put back at the end; a failed EXPECT,
    // unlike an ASSERT, does not skip that.
    const mode_t oldMask = ::umask(0022);
    JsonLinesAnalyticsSink sink(temp / JsonLinesAnalyticsSink::FileName);
    sink.DesignEvent("Level:0:Started");
    auto mode = [](const fs::path& p) { return fs::status(p).permissions() & fs::perms::all; };
    EXPECT_EQ(mode(sink.File()), fs::perms::owner_read | fs::perms::owner_write);
    fs::permissions(sink.File(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                                     fs::perms::others_read);
    sink.DesignEvent("Level:0:Started");
    EXPECT_EQ(mode(sink.File()), fs::perms::owner_read | fs::perms::owner_write);
    ::umask(oldMask);
}

} // namespace
} // namespace sb
