#pragma once

#include "engine/base/Asset.h"
#include "engine/base/Reflect.h"

#include <string>
#include <vector>

namespace sb::ABTests {

// A feature's state for the players of one cohort.
struct ABCohortDef {
    std::string cohort;
    bool onModifier = true;

    void Reflect(Reflector& r) {
        r.Field("cohort", cohort);
        r.Field("onModifier", onModifier);
    }
};

// One switchable feature: its default, then per-cohort overrides where the last match decides.
struct ABFeature {
    std::string id;
    bool defaultOn = false;
    std::vector<ABCohortDef> modifierCohort;

    void Reflect(Reflector& r) {
        r.Field("id", id);
        r.Field("defaultOn", defaultOn);
        r.Field("modifierCohort", modifierCohort);
    }
};

class ABFeaturesDef : public Asset {
    SB_OBJECT(ABFeaturesDef, Asset)
public:
    std::vector<ABFeature> features;

    // The first feature with this id, or null.
    const ABFeature* Find(std::string_view id) const {
        for (const ABFeature& f : features)
            if (f.id == id)
                return &f;
        return nullptr;
    }

    void Reflect(Reflector& r) override { r.Field("features", features); }
};

} // namespace sb::ABTests
