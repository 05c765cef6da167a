#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Reflect.h"

#include <cstdint>
#include <string>

namespace sb {

// The build's version, from content; the branch and commit default to what the build was made from
// ("local" and "unknown" when it was not made from a git checkout).
class VersionData final : public Asset {
    SB_OBJECT(VersionData, Asset)
public:
    VersionData();

    std::int32_t VersionMajor = 0;
    std::int32_t VersionMinor = 1;
    std::int32_t VersionBuild = 1;
    std::int32_t CloudBuildNumber = 0;
    std::string Branch;
    std::string CommitId;

    // major * 1000000 + minor * 1000 + build
    std::int64_t GetVersionCode() const;
    std::string GetVersionName() const;      // "1.4"
    std::string GetVersionLongName() const;  // "1.4.0"
    std::string GetSourceVersion() const;    // "main-1a2b3c4d5e"
    std::string GetFullDebugVersion() const; // "1.4.0-12-main-1a2b3c4d5e"

    void Reflect(Reflector& r) override;

    // What the build found in git, before any content overrides it.
    static const char* BuildBranch();
    static const char* BuildCommitId();
};

} // namespace sb
