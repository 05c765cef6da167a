/*
 * Hands out the version asset from content or, failing that, a default-constructed one, so neither
 * getter returns a null pointer; the pointer overload only adds a null check and a log line before
 * it forwards to the reference overload.
 */
#include "src/persistence/VersionUtils.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/base/Log.h"

namespace sb {

std::shared_ptr<const VersionData> VersionUtils::GetVersionData(ContentDatabase* content) {
    if (content)
        return GetVersionData(*content);
    Log::Error("No content database to load the version from; using the build's defaults");
    return std::make_shared<VersionData>();
}

std::shared_ptr<const VersionData> VersionUtils::GetVersionData(ContentDatabase& content) {
    if (std::shared_ptr<VersionData> version = content.Load<VersionData>(ResourcePath))
        return version;
    return std::make_shared<VersionData>();
}

void VersionUtils::SaveVersionData(const VersionData&) {
    Log::Error("SaveVersionData should be called only in editor (nothing done outside editor)");
}

} // namespace sb
