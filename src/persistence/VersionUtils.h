#pragma once

#include "src/persistence/VersionData.h"

#include <memory>

namespace sb {

class ContentDatabase;

struct VersionUtils {
    // Where the version asset lives in content.
    static constexpr const char* ResourcePath = "defs/version";

    // The version asset from the content database. Without one (logged), or when it does not load,
    // the build's own defaults: a version label always has something to show.
    static std::shared_ptr<const VersionData> GetVersionData(ContentDatabase* content);
    static std::shared_ptr<const VersionData> GetVersionData(ContentDatabase& content);

    // Versions are authored in content; a running game never writes them.
    static void SaveVersionData(const VersionData& version);
};

} // namespace sb
