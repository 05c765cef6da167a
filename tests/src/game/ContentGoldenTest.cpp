#include "engine/assets/ContentDatabase.h"
#include "engine/assets/Json.h"
#include "engine/audio/WavFile.h"
#include "engine/platform/AtomicFile.h"
#include "engine/render/Texture.h"
#include "engine/scene/Component.h"
#include "engine/scene/SceneObject.h"
#include "src/core/CoreDef.h"
#include "src/game/GameTypes.h"
#include "tests/support/SceneFixture.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace sb::testing {
namespace {

const std::filesystem::path GoldenFile =
    std::filesystem::path(SB_SOURCE_DIR) / "tests/src/game/golden/content_fields.jsonl";

void DumpTree(const SceneObject& o, const std::string& path, std::string& out) {
    for (const auto& c : o.Components())
        out += path + ":" + c->GetType().name + " " + DumpFields(*c, false).dump() + "\n";
    for (const auto& child : o.Children())
        DumpTree(*child, path + "/" + child->Name(), out);
}

// The shipped content as the game loads it and writes its fields back (dumps): every kind of field
// (numbers, vectors, colours, enumerations, lists, records, references, asset paths, listeners)
// comes out byte for byte as it did.
TEST(ContentGolden, ShippedObjectsWriteTheirFieldsByteForByte) {
    RegisterAllTypes();
    ContentDatabase content(SB_CONTENT_DIR);
    RegisterRenderLoaders(content);
    RegisterAudioLoaders(content);
    std::string out;
    auto core = content.LoadRef<CoreDef>("defs/core");
    ASSERT_TRUE(core);
    out += "defs/core " + DumpFields(*core, false).dump() + "\n";
    for (const char* path :
         {"templates/balls/ball", "templates/targets/glass", "templates/targets/bomb",
          "templates/structures/wall", "templates/sections/basic/behind_the_wall", "templates/fx/explosion",
          "templates/ui/game_hp_unit", "templates/ui/level_cleared"}) {
        std::string error;
        std::shared_ptr<SceneObject> t = content.LoadTemplate(path, error);
        ASSERT_TRUE(t) << error;
        DumpTree(*t, path, out);
    }
    // A deliberate change of the content's fields rewrites the file with SB_UPDATE_GOLDEN=1; its diff
    // is then reviewed with the change.
    if (const char* update = std::getenv("SB_UPDATE_GOLDEN"); update && *update == '1') {
        std::ofstream(GoldenFile, std::ios::binary) << out;
        GTEST_SKIP() << "rewrote " << GoldenFile;
    }
    std::string error;
    const std::string golden = ReadWholeFile(GoldenFile, error).value_or(error);
    EXPECT_EQ(out, golden);
}

} // namespace
} // namespace sb::testing
