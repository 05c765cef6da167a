#include "engine/platform/AtomicFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace sb {
namespace {

using testing::TempFolder;

void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

std::string Read(const std::filesystem::path& file) {
    std::string error;
    return ReadWholeFile(file, error).value_or("<" + error + ">");
}

TEST(AtomicFileTest, CreatesAndReplacesWholeFilesLeavingNoTemporary) {
    TempFolder temp;
    const auto file = temp / "record.json";
    std::string error;
    ASSERT_TRUE(ReplaceFileAtomically(file, "first, rather long content", error)) << error;
    EXPECT_EQ(Read(file), "first, rather long content");
    ASSERT_TRUE(ReplaceFileAtomically(file, "second", error)) << error;
    EXPECT_EQ(Read(file), "second");
    EXPECT_FALSE(std::filesystem::exists(AtomicTemporaryPath(file)));
    ASSERT_TRUE(ReplaceFileAtomically(file, "", error)) << error;
    EXPECT_EQ(Read(file), "");
}

TEST(AtomicFileTest, ALeftoverTemporaryFromACrashIsOverwritten) {
    TempFolder temp;
    const auto file = temp / "record.json";
    WriteFile(file, "old");
    WriteFile(AtomicTemporaryPath(file), "half a record from a killed write that was much longer");
    std::string error;
    ASSERT_TRUE(ReplaceFileAtomically(file, "new", error)) << error;
    EXPECT_EQ(Read(file), "new");
    EXPECT_FALSE(std::filesystem::exists(AtomicTemporaryPath(file)));
}

TEST(AtomicFileTest, AFailedReplacementKeepsTheOldFileAndSaysWhy) {
    TempFolder temp;
    std::string error;
    EXPECT_FALSE(ReplaceFileAtomically(temp / "missing" / "record.json", "x", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    // A folder in the way of the name: the rename fails after the temporary was written.
    const auto blocked = temp / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    error.clear();
    EXPECT_FALSE(ReplaceFileAtomically(blocked, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    EXPECT_FALSE(std::filesystem::exists(AtomicTemporaryPath(blocked)));
}

TEST(AtomicFileTest, ReadingSaysWhatIsWrong) {
    TempFolder temp;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(temp / "none", error));
    EXPECT_NE(error.find("no file"), std::string::npos) << error;
    EXPECT_FALSE(ReadWholeFile(temp.Path(), error));
    EXPECT_NE(error.find("is not a file"), std::string::npos) << error;
    WriteFile(temp / "bytes", std::string("a\0b\xff", 4));
    EXPECT_EQ(ReadWholeFile(temp / "bytes", error), std::string("a\0b\xff", 4));
}

} // namespace
} // namespace sb
