/*
 * Writes analytics events through the sink to a real file in a temporary folder and checks the
 * exact text, the rotation at the size limit and the behaviour when the file cannot be opened.
 * Each event has to be on disk when DesignEvent returns, since the tests read the file and its
 * size right afterwards.
 */
#include "engine/base/Log.h"
#include "engine/platform/AtomicFile.h"
#include "src/meta/JsonLinesAnalyticsSink.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

namespace sb {
namespace {

TEST(JsonLinesAnalyticsSink, AppendsOneJsonLinePerEventAndRotatesPastItsLimit) {
    testing::TempFolder temp;
    ManualClock clock;
    // A fixed clock makes the time in each line predictable, so whole lines can be compared.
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

    // With this id a line takes 253 bytes, so the loop stops with at most 300 bytes left below the
    // limit. The next event must rotate first: the old file keeps its size, and the new one holds
    // both events, 506 bytes.
    const std::string id(200, 'x');
    while (std::filesystem::file_size(sink.File()) + 300 < JsonLinesAnalyticsSink::RotateBytes)
        sink.DesignEvent(id);
    const std::uintmax_t before = std::filesystem::file_size(sink.File());
    sink.DesignEvent(id);
    sink.DesignEvent(id);
    EXPECT_TRUE(std::filesystem::exists(sink.RotatedFile()));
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
    for (int i = 0; i < 3; ++i)
        sink.DesignEvent("Level:0:Started");
    // Three events fail, yet the log holds a single error and a single warning in total, so a
    // broken file does not flood it.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
    EXPECT_EQ(log.Count(LogLevel::WARNING), 1u);
}

} // namespace
} // namespace sb
