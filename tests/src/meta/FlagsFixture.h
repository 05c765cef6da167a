/*
 * Gives tests a feature controller on a scene object of their choice, reading its flags from a
 * definition that the test can edit through the same shared pointer.
 */
#pragma once

#include "src/services/ABFeatures.h"
#include "src/services/ABFeaturesController.h"
#include "src/services/ABFeaturesDef.h"

#include <memory>
#include <set>
#include <string>

namespace sb::testing {

// A feature controller whose flags a test switches directly (no cohort: every flag at its default).
class Flags {
public:
    explicit Flags(SceneObject& host) {
        def = std::make_shared<ABTests::ABFeaturesDef>();
        controller = host.AddComponent<ABTests::ABFeaturesController>();
        controller->def = AssetRef<ABTests::ABFeaturesDef>(def, "defs/ab_features");
    }
    // Drops an earlier entry with the same id, so Set leaves one per id, then clears the
    // controller's cache so that answers from before the change are not reused.
    void Set(const std::string& id, bool on) {
        std::erase_if(def->features, [&](const ABTests::ABFeature& f) { return f.id == id; });
        ABTests::ABFeature feature;
        feature.id = id;
        feature.defaultOn = on;
        def->features.push_back(feature);
        controller->ClearCache();
    }

    std::shared_ptr<ABTests::ABFeaturesDef> def;
    ABTests::ABFeaturesController* controller = nullptr;
};

} // namespace sb::testing
