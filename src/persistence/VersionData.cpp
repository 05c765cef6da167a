/*
 * Fills a version asset with the build's branch and commit, lets Reflect replace them along with
 * the numbers, and formats the result as labels or as one integer.
 */
#include "src/persistence/VersionData.h"

#include "persistence/BuildVersion.h"

#include <fmt/format.h>

namespace sb {

VersionData::VersionData() : Branch(BuildBranch()), CommitId(BuildCommitId()) {}

const char* VersionData::BuildBranch() {
    return SB_BUILD_BRANCH;
}

const char* VersionData::BuildCommitId() {
    return SB_BUILD_COMMIT;
}

// With minor and build each from 0 to 999 the codes sort like the versions: 1.4.0 gives 1004000. A
// build of 1000 would spill over, as 1.0.1000 and 1.1.0 both give 1001000.
std::int64_t VersionData::GetVersionCode() const {
    // Widening before the multiplication keeps a major of 2148 or more from overflowing 32 bits.
    return std::int64_t{VersionMajor} * 1000000 + std::int64_t{VersionMinor} * 1000 + VersionBuild;
}

std::string VersionData::GetVersionName() const {
    return fmt::format("{}.{}", VersionMajor, VersionMinor);
}

std::string VersionData::GetVersionLongName() const {
    return fmt::format("{}.{}.{}", VersionMajor, VersionMinor, VersionBuild);
}

std::string VersionData::GetSourceVersion() const {
    return fmt::format("{}-{}", Branch, CommitId);
}

std::string VersionData::GetFullDebugVersion() const {
    return fmt::format("{}.{}.{}-{}-{}-{}", VersionMajor, VersionMinor, VersionBuild, CloudBuildNumber,
                       Branch, CommitId);
}

void VersionData::Reflect(Reflector& r) {
    Super::Reflect(r);
    r.Field("VersionMajor", VersionMajor);
    r.Field("VersionMinor", VersionMinor);
    r.Field("VersionBuild", VersionBuild);
    r.Field("CloudBuildNumber", CloudBuildNumber);
    r.Field("Branch", Branch);
    r.Field("CommitId", CommitId);
}

} // namespace sb
