#pragma once

#include "engine/base/Math.h"

#include <optional>
#include <string>
#include <vector>

namespace sb {

class ContentDatabase;
class CoreDef;
class SceneObject;

// Where the balls come from and how they fly: every cannon the flags can choose, in the world the
// sections are placed in.
struct CannonReach {
    std::vector<Vec3> origins;
    float speed = 0;
    Vec3 gravity{0, -9.81f, 0};
};

// The game's own cannons, read from its main scene, or from the scene's file when the scene cannot be
// set up; none with the reason when neither can be read.
std::optional<CannonReach> ReadCannonReach(const std::string& contentDir, std::string& error);

// What is wrong with one section template, one line a fault: no way to end it (no targets, a boss
// without heads), a solid target with no fall zone to knock it into, no readable name, fewer balls
// than its targets need, and, given the cannons, a target behind one or out of its reach.
std::vector<std::string> CheckSectionTemplate(const SceneObject& section, const std::string& path,
                                              const CannonReach* reach = nullptr);

// What is wrong with the core definition's level lists and pools: short lists, templates of the
// wrong kind in a pool or a forced boss or bonus slot, and any pool that a level could draw dry
// under any combination of the flags that change composition (bonus on or off, the three level
// lists, chest or diamond bonus, big boss or not).
std::vector<std::string> CheckCoreDef(const CoreDef& def, int minimumLevels = 30);

// Every content path named in a JSON file under the content folder that leads to no file, one line
// each with where it is named; and every such file that is not well-formed JSON.
std::vector<std::string> CheckReferences(ContentDatabase& content, const std::string& contentDir);

// Everything above on real content, plus: every definition under defs/ loads, and every file under
// templates/sections/ loads and stands in a pool or a level list.
std::vector<std::string> CheckContent(ContentDatabase& content, const std::string& contentDir,
                                      const std::string& coreDefPath = "defs/core",
                                      const CannonReach* reach = nullptr);

// Every section template the content plays (pools, level lists, challenges).
std::vector<std::string> PlayedSectionTemplates(ContentDatabase& content, const std::string& contentDir,
                                                const std::string& coreDefPath = "defs/core");

// Plays each template alone `tries` times with the expert bot and names every one it never wins.
std::vector<std::string> CheckTemplatesAreWinnable(ContentDatabase& content, const std::string& contentDir,
                                                   const std::vector<std::string>& templates, int tries);

} // namespace sb
