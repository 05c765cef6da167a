/*
 * Looks for faults in game content and returns them as lines of text, so that one bad file does
 * not hide the faults of the next. CheckContent runs the static checks in order: path references,
 * then the definitions, then the core definition's pools and level lists, and last each section
 * template that is played or lies in the sections folder. The reach check needs the cannons, which
 * the caller obtains from ReadCannonReach and passes in; a null pointer skips it.
 * CheckTemplatesAreWinnable stands apart and simulates games on a list of paths such as
 * PlayedSectionTemplates returns.
 */
#include "src/playtest/ContentCheck.h"

#include "engine/assets/ContentDatabase.h"
#include "engine/base/JsonText.h"
#include "engine/physics/Physics.h"
#include "engine/scene/Scene.h"
#include "engine/scene/SceneObject.h"
#include "src/core/Bomb.h"
#include "src/core/BombBallPickup.h"
#include "src/core/Boss.h"
#include "src/core/CoreController.h"
#include "src/core/CoreDef.h"
#include "src/core/Currency.h"
#include "src/core/FallZone.h"
#include "src/core/HitTarget.h"
#include "src/core/Section.h"
#include "src/core/TargetsGroup.h"
#include "src/playtest/PlaytestGame.h"
#include "src/playtest/Simulation.h"
#include "src/services/ChallengeDef.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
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

// The most targets one ball is counted on to take out, by smashing through a row or toppling a
// stack; bombs are left out, since a chain clears any number.
constexpr int TargetsPerBall = 4;

// Whether a ball at `speed` from `from` can get to `to` at all: the lob that reaches farthest.
bool Reachable(const Vec3& from, const Vec3& to, float speed, const Vec3& gravity) {
    // Splits the way to the target into height y along "up" and level distance x, then asks
    // whether the launch-angle equation has a real solution. At speed 20 and gravity 10, a target
    // on the cannon's level passes up to x = 40 (160000 >= 100 * 40 * 40), but one 10 higher only
    // up to about 28. Obstacles on the way are not considered.
    const float g = glm::length(gravity);
    // Without gravity the ball flies straight and gets anywhere; returning here also keeps the
    // next line from dividing by nearly zero.
    if (g < 1e-4f)
        return true;
    const Vec3 up = -gravity / g;
    const Vec3 d = to - from;
    const float y = glm::dot(d, up);
    const float x = glm::length(d - up * y);
    const float v2 = speed * speed;
    return v2 * v2 >= g * (g * x * x + 2 * y * v2);
}
} // namespace

namespace {
// Takes a path without its extension. A read that throws and text that does not parse both end as
// nullopt, so the caller cannot tell the two apart.
std::optional<Json> ReadJson(const std::string& contentDir, const std::string& path) {
    ContentDatabase content(contentDir);
    try {
        Json json;
        JsonTextError error;
        if (JsonText::Parse(content.ReadText(path + ".json"), json, error))
            return json;
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

Vec3 PositionOf(const Json& object) {
    const Json* p = object.contains("position") ? &object["position"] : nullptr;
    // A missing or malformed position counts as no offset from the parent, so a sum over several
    // levels can go on.
    if (!p || !p->is_array() || p->size() != 3 || !(*p)[0].is_number() || !(*p)[1].is_number() ||
        !(*p)[2].is_number())
        return Vec3(0);
    return Vec3((*p)[0].get<float>(), (*p)[1].get<float>(), (*p)[2].get<float>());
}

// The position of the child at `path` ("A/B") of `object`, from it; none when it is not there.
std::optional<Vec3> ChildPosition(const Json& object, const std::string& path) {
    // Walks down one name at a time and adds up local positions, leaving out the position of
    // `object` itself. For "A/B" the first turn takes "A" and moves start to 2; the second finds
    // no slash, takes "B" and moves start to 4, past the length of 3, which ends the loop. An
    // empty path still makes one turn and matches only a child whose name is empty or absent.
    const Json* at = &object;
    Vec3 sum(0);
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        const std::string name = path.substr(start, slash - start);
        const Json* next = nullptr;
        // There is no early exit, so among children of the same name the last one is taken.
        if (at->contains("children") && (*at)["children"].is_array())
            for (const Json& c : (*at)["children"])
                if (c.is_object() && c.value("name", std::string()) == name)
                    next = &c;
        if (!next)
            return std::nullopt;
        sum += PositionOf(*next);
        at = next;
        start = slash + 1;
    }
    return sum;
}

// The cannons as the scene file places them, for content whose scene cannot be set up (a missing
// file anywhere it draws on): the checks that need them still run. Parents are taken as unrotated.
std::optional<CannonReach> CannonReachFromFiles(const std::string& contentDir) {
    // Only the scene's top-level objects are searched, and the first CoreController found decides
    // the result, even when that result is none.
    const std::optional<Json> scene = ReadJson(contentDir, "scenes/main");
    if (!scene || !scene->contains("objects") || !(*scene)["objects"].is_array())
        return std::nullopt;
    for (const Json& object : (*scene)["objects"]) {
        if (!object.is_object() || !object.contains("components") || !object["components"].is_array())
            continue;
        for (const Json& c : object["components"]) {
            if (!c.is_object() || c.value("type", std::string()) != "CoreController")
                continue;
            // Gravity is not read from any file here: the default of CannonReach stands.
            CannonReach reach;
            // Both this and the origins are measured from the object that holds the controller, so
            // subtracting one from the other cancels that object's own position. An origin at z =
            // -5 with the container at z = 2 gives -7. A container that is not found counts as
            // standing at zero.
            const std::optional<Vec3> placed = ChildPosition(object, c.value("instanceCont", std::string()));
            for (const char* field : {"throwOrigin", "rightCannonthrowOrigin"})
                if (const std::optional<Vec3> o = ChildPosition(object, c.value(field, std::string())))
                    reach.origins.push_back(*o - placed.value_or(Vec3(0)));
            // When the definition cannot be read or has no numeric speed, the speed stays 0 and
            // the test below turns the whole result into none.
            if (const std::optional<Json> def =
                    ReadJson(contentDir, c.value("coreDef", std::string("defs/core"))))
                if (def->contains("throwSpeed") && (*def)["throwSpeed"].is_number())
                    reach.speed = (*def)["throwSpeed"].get<float>();
            if (reach.origins.empty() || reach.speed <= 0)
                return std::nullopt;
            return reach;
        }
    }
    return std::nullopt;
}
} // namespace

std::optional<CannonReach> ReadCannonReach(const std::string& contentDir, std::string& error) {
    auto game = PlaytestGame::Create({.contentDir = contentDir}, error);
    // The fallback leaves `error` as the failed setup left it, so callers must go by the returned
    // optional and not by whether the text is empty.
    if (!game) {
        if (std::optional<CannonReach> fromFiles = CannonReachFromFiles(contentDir))
            return fromFiles;
        return std::nullopt;
    }
    CoreController& core = game->Core();
    CannonReach reach;
    // Sections are placed under the instance container: the cannons are given from there.
    const Vec3 placed = core.instanceCont ? core.instanceCont->Position() : Vec3(0);
    // An origin that is not set is skipped; one cannon is enough for a result.
    for (const Ref<SceneObject>& origin : {core.throwOrigin, core.rightCannonthrowOrigin})
        if (const SceneObject* o = origin.Get())
            reach.origins.push_back(o->Position() - placed);
    // A missing definition becomes speed 0, which the next test rejects together with an empty
    // origin list.
    reach.speed = core.coreDef ? core.coreDef->throwSpeed : 0;
    reach.gravity = Physics::Gravity(game->GetScene());
    if (reach.origins.empty() || reach.speed <= 0) {
        error = "the main scene has no cannon to shoot from";
        return std::nullopt;
    }
    return reach;
}

std::vector<std::string> CheckSectionTemplate(const SceneObject& root, const std::string& path,
                                              const CannonReach* reach) {
    // Gathers every fault of the template instead of stopping at the first; only a missing Section
    // ends the check early, because the later steps read its fields.
    std::vector<std::string> problems;
    auto fault = [&](const std::string& why) { problems.push_back(path + ": " + why); };
    const Section* section = root.GetComponent<Section>();
    if (!section) {
        fault("no Section on the root");
        return problems;
    }
    // A name such as "12_3" fails, since one letter is enough but required. The lambda takes
    // unsigned char because isalpha is undefined for negative char values.
    if (std::none_of(root.Name().begin(), root.Name().end(), [](unsigned char c) { return std::isalpha(c); }))
        fault("no readable name");
    const bool hasFallZone = !root.GetComponentsInChildren<FallZone>(true).empty();
    if (const Boss* boss = root.GetComponentInChildren<Boss>()) {
        // Heads are looked for under the boss's own object, so targets elsewhere in the template
        // do not count as heads.
        if (boss->Owner().GetComponentsInChildren<HitTarget>().empty())
            fault("a boss without heads can never be beaten");
    } else {
        // Only targets beneath a TargetsGroup are counted; the reach check further down looks at
        // the whole template instead.
        std::size_t targets = 0, bombs = 0;
        for (const TargetsGroup* group : root.GetComponentsInChildren<TargetsGroup>(true))
            for (const HitTarget* t : group->Owner().GetComponentsInChildren<HitTarget>()) {
                ++targets;
                // A bomb is a HitTarget too, so it adds to both counts.
                if (dynamic_cast<const Bomb*>(t))
                    ++bombs;
                if (!t->breakable && !hasFallZone)
                    fault("'" + t->Owner().Name() +
                          "' cannot break and there is no fall zone to knock it into");
            }
        // Both conditions are needed: a section set to be won on timeout but without a positive
        // duration is still held to having targets.
        const bool endsOnTimeout = section->durationMax > 0 && section->winOnTimeout;
        if (targets == 0 && !endsOnTimeout)
            fault("no targets in its groups: it would end the moment it starts");
        // Rounds up: 8 targets need (8 + 3) / 4 = 2 balls and 9 need 3. A single bomb brings the
        // need down to one ball, however many targets there are.
        const std::size_t needed = bombs > 0 ? 1 : (targets + TargetsPerBall - 1) / TargetsPerBall;
        // A count of zero is left to the check at the end. A negative count raises no fault in
        // either place, and the test for a positive one keeps it from turning into a huge number
        // in the cast.
        if (section->ballCount > 0 && static_cast<std::size_t>(section->ballCount) < needed)
            fault(std::to_string(section->ballCount) + " balls for " + std::to_string(targets) +
                  " targets: at least " + std::to_string(needed) + " are needed");
    }
    // Every target a ball must reach, heads included; pickups in the air are a bonus, not a need.
    // The root stands where the section is placed, so template positions are the game's own.
    if (reach) {
        for (const HitTarget* t : root.GetComponentsInChildren<HitTarget>(true)) {
            if (dynamic_cast<const BombBallPickup*>(t))
                continue;
            const Vec3 at = t->Owner().Position();
            // Every cannon must be able to hit the target, since any of them may be the one in
            // use; leaving the loop at the first failure keeps it to one fault per target.
            for (const Vec3& from : reach->origins) {
                // Sections lie towards larger z, so a target at the cannon's own z already counts
                // as behind it. Testing this first matters because Reachable only measures
                // distance and would accept a target behind.
                if (at.z <= from.z) {
                    fault("'" + t->Owner().Name() + "' stands behind the cannon");
                    break;
                }
                if (!Reachable(from, at, reach->speed, reach->gravity)) {
                    fault("'" + t->Owner().Name() + "' is out of the cannon's reach");
                    break;
                }
            }
        }
    }
    if (section->ballCount == 0)
        fault("no balls");
    return problems;
}

std::vector<std::string> CheckCoreDef(const CoreDef& def, int minimumLevels) {
    std::vector<std::string> problems;
    // Names a pool together with the kind of template it must hold, so that one loop can check
    // them all.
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
    for (const Pool& pool : pools) {
        const std::string name = pool.name;
        const bool bigBoss = name == "bigBossSections", bonus = pool.kind == 2;
        // Levels draw their bonus from the chest or the diamond pool alone.
        const bool drawnBonus = name == "bonus_Chest_Sections" || name == "bonus_Diamond_Sections";
        // An empty pool is a fault only when levels can draw from it. The basic and boss pools are
        // always in use, the big boss pool only with a positive bigBossEveryXLevel, and of the
        // bonus pools only chest and diamond, with a positive bonusEveryXLevel.
        const bool used =
            (!bigBoss || def.bigBossEveryXLevel > 0) && (!bonus || (drawnBonus && def.bonusEveryXLevel > 0));
        if (used && pool.entries->empty())
            problems.push_back(name + ": empty, yet levels draw from it");
        // Weights are checked even in pools that are not in use, and independently of whether the
        // entry's template resolves.
        for (std::size_t i = 0; i < pool.entries->size(); ++i)
            if ((*pool.entries)[i].weight <= 0)
                problems.push_back(name + "[" + std::to_string(i) + "]: weight " +
                                   std::to_string((*pool.entries)[i].weight) + ", never drawn");
        for (std::size_t i = 0; i < pool.entries->size(); ++i) {
            const AssetRef<SceneObject>& t = (*pool.entries)[i].element;
            const std::string where = std::string(pool.name) + "[" + std::to_string(i) + "]";
            // The kind checks below need a template to look into, so an entry without one is
            // reported and left.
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
    }
    // Hard sections do not form a pool of their own: each must also be an entry of basicSections,
    // and the comparison is between the references themselves.
    for (std::size_t i = 0; i < def.levelGrowth.hardSections.size(); ++i) {
        const AssetRef<SceneObject>& t = def.levelGrowth.hardSections[i];
        const std::string where = "levelGrowth.hardSections[" + std::to_string(i) + "]";
        if (!t)
            problems.push_back(where + ": no template");
        else if (std::none_of(def.basicSections.begin(), def.basicSections.end(),
                              [&](const SectionPoolElem& e) { return e.element == t; }))
            problems.push_back(where + ": " + t.Path() + " is not in the basic pool, so it is never drawn");
    }
    // Counts what a level could still draw from a pool: entries with a template, a positive weight
    // and a path not among the level's forced sections. With four valid entries, one of them
    // forced, three are left.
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
        // A short list is reported, but the records it does have are still checked.
        if (static_cast<int>(list.levels->size()) < minimumLevels)
            problems.push_back(std::string(list.name) + ": " + std::to_string(list.levels->size()) +
                               " level records, fewer than " + std::to_string(minimumLevels));
        for (std::size_t i = 0; i < list.levels->size(); ++i) {
            const LevelDef& level = (*list.levels)[i];
            const std::string where = std::string(list.name) + "[" + std::to_string(i) + "]";
            // The last record also plays every level past the end of the list, so it meets every
            // bonus and big-boss combination and, when levels keep growing, their longest length.
            const bool last = i + 1 == list.levels->size();
            const LevelGrowthDef& growth = def.levelGrowth;
            int n = level.sectionCount;
            // Growth matters only to the last record. If it has 5 sections and the cap is 8, it is
            // checked with 8; a cap of 3 leaves it at 5, because the larger number wins.
            if (last && growth.levelsPerSection > 0) {
                if (growth.maxSectionCount <= 0)
                    problems.push_back(std::string(list.name) +
                                       ": levels past the last record grow without a cap (levelGrowth)");
                else
                    n = std::max(n, growth.maxSectionCount);
            }
            const int forced = static_cast<int>(level.forcedSections.size());
            // The slot arithmetic below relies on at least one section and on the forced ones
            // fitting in, so a record that breaks this is reported and skipped.
            if (n < 1 || forced > n) {
                problems.push_back(where + ": " + std::to_string(n) + " sections with " +
                                   std::to_string(forced) + " forced");
                continue;
            }
            // Keeps the forced paths out of the later draws. A forced section that does not
            // resolve adds nothing here, yet still takes up its slot, as `forced` is the size of
            // the list.
            std::set<std::string> used;
            for (const auto& f : level.forcedSections)
                if (f)
                    used.insert(f.Path());
                else
                    problems.push_back(where + ": a forced section that does not resolve");
            // Plays the record's composition twice, first without a bonus and then with one,
            // because the bonus moves the boss to another slot.
            for (int bonus : {0, 1}) {
                // Levels count from 1: with a bonus every 5 levels, the record at index 4 is level
                // 5 and gets one.
                const bool bonusHere =
                    def.bonusEveryXLevel > 0 && (static_cast<int>(i) + 1) % def.bonusEveryXLevel == 0;
                // Without the "Bonus" flag no level has a bonus, so every record is also played without.
                if (bonus == 1 && (def.bonusEveryXLevel == 0 || (!bonusHere && !last)))
                    continue;
                // The boss comes last, or last but one before a bonus. With 5 sections it stands
                // at index 4 without a bonus and at 3 with one; a level of one section leaves no
                // room for both and gives -1.
                const int bossIdx = n - 1 - bonus;
                if (bossIdx < 0) {
                    problems.push_back(where + ": too few sections for a boss" +
                                       (bonus ? " and a bonus" : ""));
                    continue;
                }
                // Forced sections fill the level from the front, so their index is also their
                // slot. The same section can fit in one pass and fail in the other: in a level of
                // 5, a forced boss at index 4 is right without a bonus but takes the bonus slot
                // with one.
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
                // Slots between the last forced section and the boss are drawn from the basic
                // pool. With 5 sections and 2 forced that is 4 - 2 = 2, or 1 when there is a
                // bonus. It is held at 0 for when the forced ones reach past the boss slot.
                const int basicNeeded = std::max(0, bossIdx - forced);
                if (drawable(def.basicSections, used) < basicNeeded)
                    problems.push_back(where + ": the basic pool runs dry (" + std::to_string(basicNeeded) +
                                       " sections to draw)");
                // The boss is drawn only if the forced sections stop before its slot. Whether this
                // level meets a normal or a big boss is not worked out, so each pool in use must
                // be able to supply one.
                if (forced <= bossIdx) {
                    if (drawable(def.bossSections, used) < 1)
                        problems.push_back(where + ": no boss to draw");
                    if (def.bigBossEveryXLevel > 0 && drawable(def.bigBossSections, used) < 1)
                        problems.push_back(where + ": no big boss to draw");
                }
                // The bonus slot is the last one, so it is drawn unless every slot is forced.
                // Chest and diamond must each have something left, because either may be the one
                // drawn from.
                if (bonus && forced < n &&
                    (drawable(def.bonus_Chest_Sections, used) < 1 ||
                     drawable(def.bonus_Diamond_Sections, used) < 1))
                    problems.push_back(where + ": no bonus to draw");
            }
        }
    }
    return problems;
}

namespace {
// The folders a content path starts with; a string beginning so is taken to name a file.
constexpr const char* ContentFolders[] = {"templates/", "defs/",    "materials/", "meshes/",
                                          "scenes/",    "shaders/", "textures/",  "audio/sfx/"};

// Walks the whole JSON tree and builds the place of each value on the way down, so that a fault
// can read "/objects/3/components/0/coreDef". Only values are tested, not the keys of objects.
void MissingReferences(ContentDatabase& content, const Json& json, const std::string& pointer,
                       const std::string& file, std::vector<std::string>& problems) {
    if (json.is_object()) {
        for (const auto& [key, value] : json.items())
            MissingReferences(content, value, pointer + "/" + key, file, problems);
    } else if (json.is_array()) {
        for (std::size_t i = 0; i < json.size(); ++i)
            MissingReferences(content, json[i], pointer + "/" + std::to_string(i), file, problems);
    } else if (json.is_string()) {
        const std::string& text = json.get_ref<const std::string&>();
        // Searching backwards from position 0 can only match at the start, which makes this a
        // prefix test.
        const bool named = std::any_of(std::begin(ContentFolders), std::end(ContentFolders),
                                       [&](const char* folder) { return text.rfind(folder, 0) == 0; });
        // A string with a space in it is taken for prose, so "defs/core is loaded first" is not
        // reported as a missing file.
        if (named && text.find(' ') == std::string::npos && !content.Exists(text))
            problems.push_back(file + ": " + pointer + ": '" + text + "' does not exist");
    }
}
} // namespace

std::vector<std::string> CheckReferences(ContentDatabase& content, const std::string& contentDir) {
    namespace fs = std::filesystem;
    std::vector<std::string> problems;
    std::vector<fs::path> files;
    std::error_code ec;
    // With the error code, a folder that cannot be opened gives an empty walk instead of an
    // exception.
    for (const auto& entry : fs::recursive_directory_iterator(contentDir, ec))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());
    for (const fs::path& path : files) {
        // The name with its extension is for reading, the one without it is how the fault lines
        // refer to the file.
        const std::string file = fs::relative(path, contentDir).generic_string();
        const std::string name = fs::path(file).replace_extension().generic_string();
        std::string text;
        try {
            text = content.ReadText(file);
        } catch (const std::exception& e) {
            problems.push_back(name + ": " + e.what());
            continue;
        }
        Json json;
        JsonTextError error;
        if (!JsonText::Parse(text, json, error)) {
            problems.push_back(name + ": not well-formed JSON at " + error.path + ": " + error.what);
            continue;
        }
        MissingReferences(content, json, "", name, problems);
    }
    return problems;
}

namespace {
// What the content plays (pools, level lists, challenges), and the faults met on the way there.
std::set<std::string> Referenced(ContentDatabase& content, const std::string& contentDir,
                                 const std::string& coreDefPath, std::vector<std::string>& problems,
                                 std::shared_ptr<CoreDef>& def) {
    namespace fs = std::filesystem;
    // A set, because the same section may stand in several pools, level lists and challenges, and
    // each should be listed once and in a fixed order.
    std::set<std::string> referenced;
    std::string error;
    std::error_code ec;
    const fs::path root(contentDir);
    for (const auto& entry : fs::recursive_directory_iterator(root / "defs", ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        error.clear();
        // Asks for the base type so that any kind of definition is accepted: loading it is itself
        // the check, and only challenges are looked into further.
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
    def = std::dynamic_pointer_cast<CoreDef>(asset);
    // The caller sees this failure as a null `def`; the sections gathered from challenges are
    // still returned.
    if (!def) {
        problems.push_back(coreDefPath + ": " + error);
        return referenced;
    }
    // Unresolved entries are passed over without a word here, since CheckCoreDef reports those in
    // the pools and among the forced sections.
    for (const AssetRef<SceneObject>& s : def->GetAllSections())
        if (s)
            referenced.insert(s.Path());
    for (const auto* list : {&def->defaultLevels, &def->newFirstLevels, &def->defautLevelWithDiamond})
        for (const LevelDef& level : *list)
            for (const auto& f : level.forcedSections)
                if (f)
                    referenced.insert(f.Path());
    return referenced;
}
} // namespace

std::vector<std::string> PlayedSectionTemplates(ContentDatabase& content, const std::string& contentDir,
                                                const std::string& coreDefPath) {
    // Only the list matters here, so faults met while gathering it are dropped; if the core
    // definition does not load, the list holds the challenges' sections alone.
    std::vector<std::string> ignored;
    std::shared_ptr<CoreDef> def;
    const std::set<std::string> referenced = Referenced(content, contentDir, coreDefPath, ignored, def);
    return {referenced.begin(), referenced.end()};
}

std::vector<std::string> CheckContent(ContentDatabase& content, const std::string& contentDir,
                                      const std::string& coreDefPath, const CannonReach* reach) {
    namespace fs = std::filesystem;
    // Every reference followed with the file that names it: a broken one fails that file, and is
    // named here, rather than when the game first reads it.
    struct OnLoad {
        // Must stay declared before `before`, whose initializer reads it.
        ContentDatabase& content;
        const bool before = content.ResolvesReferencesOnLoad();
        // Puts the caller's setting back on every way out, including an exception.
        ~OnLoad() { content.SetResolveReferencesOnLoad(before); }
    } restore{content};
    // Has to come before the loads below, or a broken reference would not fail the file that names
    // it.
    content.SetResolveReferencesOnLoad(true);
    std::vector<std::string> problems = CheckReferences(content, contentDir);
    std::shared_ptr<CoreDef> def;
    // Fills `def` as well, which decides whether the core definition can be checked and whether
    // unused sections can be told apart.
    std::set<std::string> toCheck = Referenced(content, contentDir, coreDefPath, problems, def);
    if (def) {
        std::vector<std::string> core = CheckCoreDef(*def);
        problems.insert(problems.end(), core.begin(), core.end());
    }
    const fs::path root(contentDir);
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(root / "templates" / "sections", ec)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json")
            continue;
        const std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
        // Without the core definition nothing says what is played: every section is looked at.
        if (def && !toCheck.count(path))
            problems.push_back(path + ": in no pool and no level list");
        // An unused section is still checked like the others. Sections played from outside this
        // folder are in the set already, and adding a path twice changes nothing.
        toCheck.insert(path);
    }
    for (const std::string& path : toCheck) {
        std::string error;
        // A template that does not load is reported with the loader's reason, and the rest are
        // still checked.
        const auto section = content.LoadTemplate(path, error);
        if (!section) {
            problems.push_back(path + ": " + error);
            continue;
        }
        std::vector<std::string> own = CheckSectionTemplate(*section, path, reach);
        problems.insert(problems.end(), own.begin(), own.end());
    }
    return problems;
}

std::vector<std::string> CheckTemplatesAreWinnable(ContentDatabase& content, const std::string& contentDir,
                                                   const std::vector<std::string>& templates, int tries) {
    std::vector<std::string> problems;
    // One win is enough: a template lost twice and won once in three tries raises no fault.
    for (const std::string& path : templates) {
        int wins = 0;
        std::string reasons;
        for (int k = 0; k < tries; ++k) {
            std::string error;
            const auto run = Simulate(ExpertSectionTry(contentDir, &content, path, k), error);
            if (!run) {
                problems.push_back(path + ": cannot be played: " + error);
                // Marks the template as unplayable, so that the line for never being won is not
                // added to the one just written; further tries are given up.
                wins = -1;
                break;
            }
            if (run->won)
                ++wins;
            else
                reasons += (reasons.empty() ? "" : ", ") + run->reason;
        }
        // With no tries nothing has been shown either way, so nothing is reported.
        if (wins == 0 && tries > 0)
            problems.push_back(path + ": never won by the expert bot in " + std::to_string(tries) +
                               " tries (" + reasons + ")");
    }
    return problems;
}

} // namespace sb
