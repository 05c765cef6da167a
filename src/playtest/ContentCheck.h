#pragma once

#include <string>
#include <vector>

namespace sb {

class ContentDatabase;
class CoreDef;
class SceneObject;

// What is wrong with one section template, one line a fault: no way to end it (no targets, a boss
// without heads), a solid target with no fall zone to knock it into, no readable name.
std::vector<std::string> CheckSectionTemplate(const SceneObject& section, const std::string& path);

// What is wrong with the core definition's level lists and pools: short lists, templates of the
// wrong kind in a pool or a forced boss or bonus slot, and any pool that a level could draw dry
// under any combination of the flags that change composition (bonus on or off, the three level
// lists, chest or diamond bonus, big boss or not).
std::vector<std::string> CheckCoreDef(const CoreDef& def, int minimumLevels = 30);

// Everything above on real content, plus: every definition under defs/ loads, and every file under
// templates/sections/ loads and stands in a pool or a level list.
std::vector<std::string> CheckContent(ContentDatabase& content, const std::string& contentDir,
                                      const std::string& coreDefPath = "defs/core");

} // namespace sb
