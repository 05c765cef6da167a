#pragma once

#include "engine/assets/Json.h"
#include "src/core/CoreController.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace sb {

class ContentDatabase;

struct SectionPreview {
    std::int32_t index = 0;
    std::string sectionTemplate; // content path; empty when nothing could be drawn
    std::string source;          // "challenge", "forced" or the pool drawn from
};

// What a level index and seed produce: the answer to "which sections will this level have?".
struct LevelPreview {
    std::int32_t level = 0;
    std::int32_t seed = 0;
    std::string cohort;
    std::int32_t sectionCount = 0;
    std::int32_t bossSectionIdx = 0;
    std::int32_t bonusSectionIdx = -1;
    bool bigBoss = false;
    std::vector<SectionPreview> sections;

    Json ToJson() const;
};

// Composes every section of a level on a controller that has its definition, by the same steps as
// a warm-up and the section starts that follow it, without instantiating anything.
LevelPreview ComposeLevel(CoreController& core, std::int32_t level, std::int32_t seed);

struct LevelPreviewRequest {
    std::int32_t level = 0;
    std::int32_t seed = 0;
    std::string cohort; // the A/B cohort the flags answer for; empty for none
    std::string coreDefPath = "defs/core";
    std::string featuresDefPath = "defs/ab_features";
};

// The preview from content, in a scene of its own whose feature controller answers for the
// requested cohort (stored preferences play no part). Null with the reason in `error` when the
// definitions cannot be loaded or a game is already running in this process.
std::optional<LevelPreview> PreviewLevel(ContentDatabase& content, const LevelPreviewRequest& request,
                                         std::string& error);

} // namespace sb
