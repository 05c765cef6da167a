#include "src/playtest/ContentCheck.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/scene/SceneObject.h"
#include "src/core/Boss.h"
#include "src/core/CoreDef.h"
#include "src/core/Currency.h"
#include "src/core/FallZone.h"
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "src/core/TargetsGroup.h"
#include "src/services/ChallengeDef.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <set>

namespace sb {

namespace {
bool IsBoss(const SceneObject* s) {
    return s && s->GetComponentInChildren<Boss>();
}
bool IsBonus(const SceneObject* s) {
    return s && s->GetComponentInChildren<CurrencySpawner>(true);
}
} // namespace

std::vector<std::string> CheckSectionTemplate(const SceneObject& root, const std::string& path) {
    std::vector<std::string> problems;
    auto fault = [&](const std::string& why) { problems.push_back(path + ": " + why); };
    const Section* section = root.GetComponent<Section>();
    if (!section) {
        fault("no Section on the root");
        return problems;
    }
    if (std::none_of(root.Name().begin(), root.Name().end(), [](unsigned char c) { return std::isalpha(c); }))
        fault("no readable name");
    const bool hasFallZone = !root.GetComponentsInChildren<FallZone>(true).empty();
    if (const Boss* boss = root.GetComponentInChildren<Boss>()) {
        if (boss->Owner().GetComponentsInChildren<HitTarget>().empty())
            fault("a boss without heads can never be beaten");
    } else {
        std::size_t targets = 0;
        for (const TargetsGroup* group : root.GetComponentsInChildren<TargetsGroup>(true))
            for (const HitTarget* t : group->Owner().GetComponentsInChildren<HitTarget>()) {
                ++targets;
                if (!t->breakable && !hasFallZone)
                    fault("'" + t->Owner().Name() +
                          "' cannot break and there is no fall zone to knock it into");
            }
        const bool endsOnTimeout = section->durationMax > 0 && section->winOnTimeout;
        if (targets == 0 && !endsOnTimeout)
            fault("no targets in its groups: it would end the moment it starts");
    }
    if (section->ballCount == 0)
        fault("no balls");
    return problems;
}

std::vector<std::string> CheckCoreDef(const CoreDef& def, int minimumLevels) {
    std::vector<std::string> problems;
    struct Pool {
        const char* name;
        const std::vector<SectionPoolElem>* entries;
        int kind; // 0 basic, 1 boss, 2 bonus
    };
    const Pool pools[] = {{"basicSections", &def.basicSections, 0},
                          {"bossSections", &def.bossSections, 1},
                          {"bigBossSections", &def.bigBossSections, 1},
                          {"bonus_Tinf_BInf_Sections", &def.bonus_Tinf_BInf_Sections, 2},
                          {"bonus_Tinf_Sections", &def.bonus_Tinf_Sections, 2},
                          {"bonus_BInf_Sections", &def.bonus_BInf_Sections, 2},
                          {"bonus_Chest_Sections", &def.bonus_Chest_Sections, 2},
                          {"bonus_Diamond_Sections", &def.bonus_Diamond_Sections, 2}};
    for (const Pool& pool : pools)
        for (std::size_t i = 0; i < pool.entries->size(); ++i) {
            const AssetRef<SceneObject>& t = (*pool.entries)[i].element;
            const std::string where = std::string(pool.name) + "[" + std::to_string(i) + "]";
            if (!t) {
                problems.push_back(where + ": no template");
                continue;
            }
            if (pool.kind == 1 && !IsBoss(t.Get()))
                problems.push_back(where + ": " + t.Path() + " has no boss");
            if (pool.kind == 0 && IsBoss(t.Get()))
                problems.push_back(where + ": " + t.Path() + " is a boss in the basic pool");
            if (pool.kind == 2 && !IsBonus(t.Get()))
                problems.push_back(where + ": " + t.Path() + " pays nothing (no currency spawner)");
        }
    auto drawable = [](const std::vector<SectionPoolElem>& pool, const std::set<std::string>& used) {
        int n = 0;
        for (const SectionPoolElem& e : pool)
            if (e.element && e.weight > 0 && !used.count(e.element.Path()))
                ++n;
        return n;
    };
    struct List {
        const char* name;
        const std::vector<LevelDef>* levels;
    };
    for (const List& list :
         {List{"defaultLevels", &def.defaultLevels}, List{"newFirstLevels", &def.newFirstLevels},
          List{"defautLevelWithDiamond", &def.defautLevelWithDiamond}}) {
        if (static_cast<int>(list.levels->size()) < minimumLevels)
            problems.push_back(std::string(list.name) + ": " + std::to_string(list.levels->size()) +
                               " level records, fewer than " + std::to_string(minimumLevels));
        for (std::size_t i = 0; i < list.levels->size(); ++i) {
            const LevelDef& level = (*list.levels)[i];
            const std::string where = std::string(list.name) + "[" + std::to_string(i) + "]";
            const int n = level.sectionCount;
            const int forced = static_cast<int>(level.forcedSections.size());
            if (n < 1 || forced > n) {
                problems.push_back(where + ": " + std::to_string(n) + " sections with " +
                                   std::to_string(forced) + " forced");
                continue;
            }
            std::set<std::string> used;
            for (const auto& f : level.forcedSections)
                if (f)
                    used.insert(f.Path());
                else
                    problems.push_back(where + ": a forced section that does not resolve");
            // The last record also plays every level past the end of the list, so it meets every
            // bonus and big-boss combination; the others only their own.
            const bool last = i + 1 == list.levels->size();
            for (int bonus : {0, 1}) {
                const bool bonusHere =
                    def.bonusEveryXLevel > 0 && (static_cast<int>(i) + 1) % def.bonusEveryXLevel == 0;
                // Without the "Bonus" flag no level has a bonus, so every record is also played without.
                if (bonus == 1 && (def.bonusEveryXLevel == 0 || (!bonusHere && !last)))
                    continue;
                const int bossIdx = n - 1 - bonus;
                if (bossIdx < 0) {
                    problems.push_back(where + ": too few sections for a boss" +
                                       (bonus ? " and a bonus" : ""));
                    continue;
                }
                for (int s = 0; s < forced; ++s) {
                    const SceneObject* f = level.forcedSections[static_cast<std::size_t>(s)].Get();
                    if (!f)
                        continue;
                    const bool bossSlot = s == bossIdx, bonusSlot = bonus && s == n - 1;
                    if (bossSlot && !IsBoss(f))
                        problems.push_back(where + ": forced section " + std::to_string(s) +
                                           " takes the boss slot");
                    else if (bonusSlot && !IsBonus(f))
                        problems.push_back(where + ": forced section " + std::to_string(s) +
                                           " takes the bonus slot");
                    else if (!bossSlot && !bonusSlot && IsBoss(f))
                        problems.push_back(where + ": forced boss " + std::to_string(s) +
                                           " outside the boss slot");
                }
                const int basicNeeded = std::max(0, bossIdx - forced);
                if (drawable(def.basicSections, used) < basicNeeded)
                    problems.push_back(where + ": the basic pool runs dry (" + std::to_string(basicNeeded) +
                                       " sections to draw)");
                if (forced <= bossIdx) {
                    if (drawable(def.bossSections, used) < 1)
                        problems.push_back(where + ": no boss to draw");
                    if (def.bigBossEveryXLevel > 0 && drawable(def.bigBossSections, used) < 1)
                        problems.push_back(where + ": no big boss to draw");
                }
                if (bonus && forced < n &&
                    (drawable(def.bonus_Chest_Sections, used) < 1 ||
                     drawable(def.bonus_Diamond_Sections, used) < 1))
                    problems.push_back(where + ": no bonus to draw");
            }
        }
    }
    return problems;
}

std::vector<std::string> CheckContent(ContentDatabase& content, const std::string& contentDir,
                                      const std::string& coreDefPath) {
    namespace fs = std::filesystem;
    std::vector<std::string> problems;
    std::string error;
    const fs::path root(contentDir);
    std::set<std::string> referenced; // section templates something plays
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root / "defs", ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        error.clear();
        const std::shared_ptr<Object> asset = content.LoadAsset(path, typeid(Object), nullptr, error);
        if (!asset)
            problems.push_back(path + ": " + error);
        // Challenges play their own hand-made sections.
        if (const auto* challenge = dynamic_cast<const ChallengeDef*>(asset.get())) {
            for (const AssetRef<SceneObject>& s : challenge->sections) {
                if (s)
                    referenced.insert(s.Path());
                else
                    problems.push_back(path + ": a section that does not resolve");
            }
        }
    }
    error.clear();
    auto asset = content.LoadAsset(coreDefPath, typeid(CoreDef), &CoreDef::StaticType(), error);
    auto def = std::dynamic_pointer_cast<CoreDef>(asset);
    if (!def) {
        problems.push_back(coreDefPath + ": " + error);
        return problems;
    }
    std::vector<std::string> core = CheckCoreDef(*def);
    problems.insert(problems.end(), core.begin(), core.end());

    for (const AssetRef<SceneObject>& s : def->GetAllSections())
        if (s)
            referenced.insert(s.Path());
    for (const auto* list : {&def->defaultLevels, &def->newFirstLevels, &def->defautLevelWithDiamond})
        for (const LevelDef& level : *list)
            for (const auto& f : level.forcedSections)
                if (f)
                    referenced.insert(f.Path());
    std::set<std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(root / "templates" / "sections", ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        files.insert(path);
        if (!referenced.count(path))
            problems.push_back(path + ": in no pool and no level list");
    }
    for (const std::string& path : referenced) {
        error.clear();
        const auto section = content.LoadTemplate(path, error);
        if (!section) {
            problems.push_back(path + ": " + error);
            continue;
        }
        std::vector<std::string> own = CheckSectionTemplate(*section, path);
        problems.insert(problems.end(), own.begin(), own.end());
    }
    return problems;
}

} // namespace sb
