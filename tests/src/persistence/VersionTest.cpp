/*
 * Checks how a version record becomes a numeric code and display strings, and where that record
 * comes from. Hand-made and default records exercise the getters directly; the other tests go
 * through VersionUtils, reading from the game's content, from a temporary folder with an authored
 * asset and from an empty folder. The persistence types are registered before a database reads a
 * typed JSON asset. Logged errors are counted with LogCapture, which has to exist before the call
 * under test.
 */
#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"
#include "src/persistence/PersistenceTypes.h"
#include "src/persistence/VersionUtils.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>

namespace sb {
namespace {

// Sets the three numbers, the cloud number, the branch and the commit, so no default of the build
// reaches the expected strings.
std::unique_ptr<VersionData> Version(int major, int minor, int build, int cloud, const char* branch,
                                     const char* commit) {
    auto v = std::make_unique<VersionData>();
    v->VersionMajor = major;
    v->VersionMinor = minor;
    v->VersionBuild = build;
    v->CloudBuildNumber = cloud;
    v->Branch = branch;
    v->CommitId = commit;
    return v;
}

TEST(VersionTest, CodesAndNames) {
    struct Case {
        int major, minor, build, cloud;
        std::int64_t code;
        const char *name, *longName, *source, *debug;
    };
    // The code is major * 1000000 + minor * 1000 + build, so 2.13.207 gives 2013207 and the cloud
    // number plays no part. The 3000 row gives 3000000000, above the signed 32-bit limit, so the
    // code needs 64 bits.
    const Case cases[] = {
        {1, 4, 0, 0, 1004000, "1.4", "1.4.0", "main-abc", "1.4.0-0-main-abc"},
        {0, 1, 1, 0, 1001, "0.1", "0.1.1", "main-abc", "0.1.1-0-main-abc"},
        {2, 13, 207, 88, 2013207, "2.13", "2.13.207", "main-abc", "2.13.207-88-main-abc"},
        {3000, 0, 0, 0, 3000000000, "3000.0", "3000.0.0", "main-abc", "3000.0.0-0-main-abc"},
    };
    for (const Case& c : cases) {
        const auto v = Version(c.major, c.minor, c.build, c.cloud, "main", "abc");
        EXPECT_EQ(v->GetVersionCode(), c.code);
        EXPECT_EQ(v->GetVersionName(), c.name);
        EXPECT_EQ(v->GetVersionLongName(), c.longName);
        EXPECT_EQ(v->GetSourceVersion(), c.source);
        EXPECT_EQ(v->GetFullDebugVersion(), c.debug);
    }
}

TEST(VersionTest, DefaultsComeFromTheBuild) {
    const VersionData v;
    EXPECT_EQ(v.VersionMajor, 0);
    EXPECT_EQ(v.VersionMinor, 1);
    EXPECT_EQ(v.VersionBuild, 1);
    EXPECT_EQ(v.CloudBuildNumber, 0);
    EXPECT_EQ(v.Branch, VersionData::BuildBranch());
    EXPECT_EQ(v.CommitId, VersionData::BuildCommitId());
    EXPECT_FALSE(v.Branch.empty());
    EXPECT_FALSE(v.CommitId.empty());
}

TEST(VersionTest, TheGamesVersionAssetLoadsWithTheBuildsBranchAndCommit) {
    RegisterPersistenceTypes();
    ContentDatabase content(SB_CONTENT_DIR);
    LogCapture log;
    const auto version = VersionUtils::GetVersionData(content);
    ASSERT_NE(version, nullptr);
    // A missing asset also yields 0.1.1, but with one error logged, so the zero count is what
    // proves the asset was found.
    EXPECT_EQ(log.Count(LogLevel::ERROR), 0u);
    EXPECT_EQ(version->Name(), "version");
    EXPECT_EQ(version->GetVersionLongName(), "0.1.1");
    EXPECT_EQ(version->GetSourceVersion(),
              std::string(VersionData::BuildBranch()) + "-" + VersionData::BuildCommitId());
}

TEST(VersionTest, AnAuthoredBranchWinsAndAMissingAssetFallsBackToTheBuild) {
    RegisterPersistenceTypes();
    testing::TempFolder temp;
    std::filesystem::create_directories(temp / "defs");
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // database opens the folder. Minor, build and cloud number are left out and keep their
    // defaults 1, 1 and 0, hence 2.1.1-0 below.
    std::ofstream(temp / "defs" / "version.json")
        << R"({"type":"VersionData","VersionMajor":2,"Branch":"release","CommitId":"f00d"})";
    ContentDatabase content(temp.Path());
    EXPECT_EQ(VersionUtils::GetVersionData(content)->GetFullDebugVersion(), "2.1.1-0-release-f00d");

    testing::TempFolder empty;
    ContentDatabase none(empty.Path());
    LogCapture log;
    EXPECT_EQ(VersionUtils::GetVersionData(none)->GetVersionLongName(), "0.1.1");
    EXPECT_EQ(log.Count(LogLevel::ERROR), 1u);
}

TEST(VersionTest, SavingAVersionOutsideTheEditorOnlyLogs) {
    LogCapture log;
    // The temporary record lives until the full call ends, so the reference passed on stays valid.
    VersionUtils::SaveVersionData(*Version(1, 0, 0, 0, "main", "abc"));
    EXPECT_EQ(log.Messages(LogLevel::ERROR),
              std::vector<std::string>{
                  "SaveVersionData should be called only in editor (nothing done outside editor)"});
}

} // namespace
} // namespace sb
