/*
 * Sets up a scene in which tests drive CoreController's choice of sections. The constructor wires
 * a cohort provider, a feature controller and the core controller onto one object, and the fixture
 * keeps the shared definitions they read. Tests edit those definitions, build pools and challenges
 * from cached templates, then call Compose and compare the result through Paths.
 */
#pragma once

#include "src/core/CoreController.h"
#include "src/services/ABFeaturesController.h"
#include "tests/support/SceneFixture.h"

#include <map>
#include <memory>
#include <string>

namespace sb::testing {

// A provider for players without a cohort: flags follow their defaults, which the tests set.
class NoCohortProvider : public ABTests::IABCohortProvider {
    SB_OBJECT(NoCohortProvider, ABTests::IABCohortProvider)
public:
    std::string GetPlayerCohort() override { return {}; }
    std::vector<std::string> GetAvailableCohorts() override { return {}; }
};

// A core controller in a scene, with a feature controller whose flags the test switches and
// section templates made on the spot.
class CompositionTest : public SceneFixture {
protected:
    CompositionTest() {
        features = std::make_shared<ABTests::ABFeaturesDef>();
        def = std::make_shared<CoreDef>();
        SceneObject* object = scene->CreateObject("Core");
        // Kept inactive while the components are added and their references set, so activation
        // finds the provider, features and core definition already in place.
        object->SetActive(false);
        auto* provider = object->AddComponent<NoCohortProvider>();
        flags = object->AddComponent<ABTests::ABFeaturesController>();
        flags->cohortProvider = Ref<ABTests::IABCohortProvider>(provider);
        flags->def = AssetRef<ABTests::ABFeaturesDef>(features, "defs/ab_features");
        core = object->AddComponent<CoreController>();
        core->coreDef = AssetRef<CoreDef>(def, "defs/core");
        object->SetActive(true);
    }

    void SetFlag(const std::string& id, bool on) {
        for (auto& f : features->features)
            if (f.id == id) {
                f.defaultOn = on;
                // The flag is edited in the shared definition, not through the controller, so its
                // cache is cleared on this path and after an append.
                flags->ClearCache();
                return;
            }
        features->features.push_back({id, on, {}});
        flags->ClearCache();
    }

    // A section template known by its content path.
    AssetRef<SceneObject> Template(const std::string& path) {
        // A new path inserts a null entry that is filled below; a repeated path returns the same
        // template, so choices can be matched by object or path.
        auto& slot = templates[path];
        if (!slot) {
            // The name is what follows the last slash: "sections/a0" gives "a0". Without a slash,
            // npos + 1 wraps to 0 and the whole path is used.
            slot = std::make_shared<SceneObject>(path.substr(path.rfind('/') + 1));
            slot->AddComponent<Section>();
        }
        return AssetRef<SceneObject>(slot, path);
    }

    // Numbers are appended to the prefix from 0, so "p/" with count 2 gives "p/0" and "p/1", both
    // of the same weight.
    std::vector<SectionPoolElem> Pool(const std::string& prefix, int count, int weight = 1) {
        std::vector<SectionPoolElem> pool;
        for (int i = 0; i < count; ++i) {
            SectionPoolElem e;
            e.element = Template(prefix + std::to_string(i));
            e.weight = weight;
            pool.push_back(e);
        }
        return pool;
    }

    // A challenge playing these sections, in order.
    static std::shared_ptr<ChallengeDef> Challenge(std::vector<AssetRef<SceneObject>> sections) {
        auto challenge = std::make_shared<ChallengeDef>();
        challenge->SetName("test_challenge");
        challenge->sections = std::move(sections);
        return challenge;
    }

    static LevelDef Level(int sectionCount, std::vector<AssetRef<SceneObject>> forced = {}) {
        return LevelDef{sectionCount, std::move(forced)};
    }

    // Composes every section of a level, as a warm-up and the following section starts do.
    std::vector<SectionChoice> Compose(int level, int seed) {
        // The level and seed come first, since the section count read below belongs to the current
        // level; each index is then set before its section is prepared.
        core->SetCurrentLevelIdx(level, seed);
        std::vector<SectionChoice> out;
        for (int i = 0; i < core->GetLevelSectionCount(); ++i) {
            core->SetCurrentSectionIdx(i);
            out.push_back(core->PrepareCurrentSection());
        }
        return out;
    }

    static std::vector<std::string> Paths(const std::vector<SectionChoice>& choices) {
        std::vector<std::string> out;
        // A choice without a template still takes a slot, which keeps positions equal to section
        // indices.
        for (const auto& c : choices)
            out.push_back(c.sectionTemplate ? c.sectionTemplate.Path() : "<none>");
        return out;
    }

    std::shared_ptr<ABTests::ABFeaturesDef> features;
    std::shared_ptr<CoreDef> def;
    ABTests::ABFeaturesController* flags = nullptr;
    CoreController* core = nullptr;
    std::map<std::string, std::shared_ptr<SceneObject>> templates;
};

} // namespace sb::testing
