/*
 * Checks that a file replaced through ReplaceFileAtomically is seen either whole and old or whole
 * and new, and that reading and cleaning up stay within bounds. The tests work on real files in a
 * temporary folder: they plant links, folders and leftovers beside the target, call the function
 * and then look at the contents, the mode and the names left behind. The temporary names are
 * recognised by AtomicTemporaryPrefix, the same prefix the leftovers planted for the clean-up test
 * carry. One test forks writers, so it depends on POSIX process calls and on waiting for the
 * children before the folder is inspected.
 */
#include "engine/platform/AtomicFile.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <vector>

namespace sb {
namespace {

using testing::TempFolder;

// Writes in place, without the function under test, to plant files. The stream is a temporary, so
// the file is flushed and closed when the statement ends.
void WriteFile(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

// A failed read comes back as its message in angle brackets, so a comparison with the expected
// content fails and shows the reason at the same time.
std::string Read(const std::filesystem::path& file) {
    std::string error;
    return ReadWholeFile(file, error).value_or("<" + error + ">");
}

// Names in the folder that start like the file's temporaries.
std::vector<std::string> Temporaries(const std::filesystem::path& file) {
    // The order of a directory listing is unspecified, so results with more than one name would
    // need sorting before a comparison.
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path()))
        if (entry.path().filename().string().starts_with(AtomicTemporaryPrefix(file)))
            out.push_back(entry.path().filename().string());
    return out;
}

// Follows links, so for a link this is the mode of its target.
std::filesystem::perms Mode(const std::filesystem::path& file) {
    return std::filesystem::status(file).permissions() & std::filesystem::perms::all;
}

TEST(AtomicFileTest, CreatesAndReplacesWholePrivateFilesLeavingNoTemporary) {
    TempFolder temp;
    const auto file = temp / "record.json";
    std::string error;
    ASSERT_TRUE(ReplaceFileAtomically(file, "first, rather long content", error)) << error;
    EXPECT_EQ(Read(file), "first, rather long content");
    // The second content is shorter than the first: a write over the old bytes without truncation
    // would leave the first one's tail visible.
    ASSERT_TRUE(ReplaceFileAtomically(file, "second", error)) << error;
    EXPECT_EQ(Read(file), "second");
    EXPECT_TRUE(Temporaries(file).empty());
    ASSERT_TRUE(ReplaceFileAtomically(file, "", error)) << error;
    EXPECT_EQ(Read(file), "");

    // The player's data are theirs alone, whatever mode the file had before.
    std::filesystem::permissions(file, std::filesystem::perms(0644));
    ASSERT_TRUE(ReplaceFileAtomically(file, "third", error)) << error;
    EXPECT_EQ(Mode(file), std::filesystem::perms(0600));
}

TEST(AtomicFileTest, NothingPlantedBesideTheFileIsFollowedOrBlocksTheWrite) {
    TempFolder temp;
    const auto file = temp / "record.json";
    const auto victim = temp / "victim.txt";
    WriteFile(victim, "not yours");
    // The names a fixed-name writer would have used: a link to another file, and a folder.
    std::filesystem::create_symlink(victim, temp / "record.json.tmp");
    // The folder is not empty, so a plain remove or rename could not clear it out of the way; the
    // writer has to choose another name.
    std::filesystem::create_directories(temp / "record.json.tmp-" / "inside");
    for (int i = 0; i < 3; ++i) {
        std::string error;
        ASSERT_TRUE(ReplaceFileAtomically(file, "record " + std::to_string(i), error)) << error;
    }
    EXPECT_EQ(Read(file), "record 2");
    EXPECT_EQ(Read(victim), "not yours");
    // Had the link been followed or renamed into place, the record would now be a link to the
    // victim.
    EXPECT_FALSE(std::filesystem::is_symlink(file));
}

TEST(AtomicFileTest, TwoWritersAtOnceNeverPublishEachOthersHalfWrittenFile) {
    TempFolder temp;
    const auto file = temp / "record.json";
    // One letter repeated makes a mixture of two writers or a short file show up as different from
    // all three valid contents, and the size gives a reader time to meet a write half done.
    auto content = [](char c) { return std::string(200000, c); };
    std::string error;
    // The file exists before the fork, so the reader below has no moment where it is rightly
    // missing.
    ASSERT_TRUE(ReplaceFileAtomically(file, content('a'), error)) << error;
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = fork();
        ASSERT_GE(writers[w], 0);
        if (writers[w] == 0) {
            for (int i = 0; i < 200; ++i) {
                std::string e;
                ReplaceFileAtomically(file, content(static_cast<char>('b' + w)), e);
            }
            // The child leaves without running destructors or exit handlers: it must neither go on
            // with the test nor clean up the folder its parent still uses.
            _exit(0);
        }
    }
    // Failures are counted instead of compared one by one, which would print texts of 200000
    // characters.
    int broken = 0;
    for (int i = 0; i < 400; ++i) {
        const std::string text = Read(file);
        if (text != content('a') && text != content('b') && text != content('c'))
            ++broken;
    }
    // A writer still running could own a temporary, so both must be gone before the names are
    // checked.
    for (pid_t writer : writers)
        waitpid(writer, nullptr, 0);
    EXPECT_EQ(broken, 0);
    EXPECT_TRUE(Temporaries(file).empty());
}

TEST(AtomicFileTest, StaleTemporariesAreRemovedButNeverAFolderOrALinksTarget) {
    TempFolder temp;
    const auto file = temp / "record.json";
    WriteFile(file, "whole");
    WriteFile(temp / "record.json.tmp-123-00ff", "half a record from a killed write");
    WriteFile(temp / "elsewhere.txt", "kept");
    // The link carries a temporary's name and is itself removed; the file it points to has to
    // survive.
    std::filesystem::create_symlink(temp / "elsewhere.txt", temp / "record.json.tmp-9-link");
    std::filesystem::create_directories(temp / "record.json.tmp-dir");
    WriteFile(temp / "other.json.tmp-1-00", "another file's temporary");
    RemoveStaleTemporaries(file);
    EXPECT_EQ(Temporaries(file), std::vector<std::string>{"record.json.tmp-dir"});
    EXPECT_EQ(Read(temp / "elsewhere.txt"), "kept");
    EXPECT_EQ(Read(temp / "other.json.tmp-1-00"), "another file's temporary");
    EXPECT_EQ(Read(file), "whole");
}

TEST(AtomicFileTest, AFailedReplacementKeepsTheOldFileAndSaysWhy) {
    TempFolder temp;
    std::string error;
    // The parent folder does not exist and is not created for the caller, so the write fails and
    // the message names the path.
    EXPECT_FALSE(ReplaceFileAtomically(temp / "missing" / "record.json", "x", error));
    EXPECT_NE(error.find("missing"), std::string::npos) << error;

    // A folder in the way of the name: the rename fails after the temporary was written.
    const auto blocked = temp / "blocked";
    std::filesystem::create_directories(blocked / "inside");
    // Emptied so that the check below cannot pass on the message of the first failure.
    error.clear();
    EXPECT_FALSE(ReplaceFileAtomically(blocked, "x", error));
    EXPECT_FALSE(error.empty());
    EXPECT_TRUE(std::filesystem::is_directory(blocked / "inside"));
    EXPECT_TRUE(Temporaries(blocked).empty());
}

TEST(AtomicFileTest, ReadingSaysWhatIsWrong) {
    TempFolder temp;
    std::string error;
    EXPECT_FALSE(ReadWholeFile(temp / "none", error));
    EXPECT_NE(error.find("no file"), std::string::npos) << error;
    EXPECT_FALSE(ReadWholeFile(temp.Path(), error));
    EXPECT_NE(error.find("is not a file"), std::string::npos) << error;
    // The length is given because the text has a zero byte inside; without it the string would end
    // after "a" and the test would miss the binary content.
    WriteFile(temp / "bytes", std::string("a\0b\xff", 4));
    EXPECT_EQ(ReadWholeFile(temp / "bytes", error), std::string("a\0b\xff", 4));
    // The limit is in bytes: four are refused at a limit of three, not cut down to three.
    EXPECT_FALSE(ReadWholeFile(temp / "bytes", error, 3));
    EXPECT_EQ(error, (temp / "bytes").string() + " is larger than 3 bytes");
    // A FIFO in a file's place is refused at once instead of waiting for a writer.
    ASSERT_EQ(::mkfifo((temp / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(ReadWholeFile(temp / "fifo", error));
    EXPECT_EQ(error, (temp / "fifo").string() + " is not a file");
}

} // namespace
} // namespace sb
