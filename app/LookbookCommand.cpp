/*
 * Draws a fixed list of pictures offscreen and writes an index of them as JSON. Plan turns the
 * content into shots, and RunLookbook plays each one in a new game that holds a single section,
 * lets it settle, draws the main camera's view and saves it. The content and the GL device are
 * shared by all the games, so both are made before the loop and outlive it. A shot that cannot be
 * loaded, drawn or saved is counted and passed over, while a game that cannot be made or has no
 * camera ends the run before the index is written.
 */
#include "app/LookbookCommand.h"

#include "app/NumberOption.h"
#include "engine/assets/ContentDatabase.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/sdl/GlWindow.h"
#include "engine/base/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/scene/Screen.h"
#include "src/ambiance/AmbianceController.h"
#include "src/ambiance/AmbianceDef.h"
#include "src/core/CoreController.h"
#include "src/core/Section.h"
#include "src/playtest/PlaytestGame.h"
#include "src/services/ChallengeDef.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace sb {

namespace {

constexpr const char* Showcase = "templates/lookbook/showcase";
// Long enough for the camera to settle on the section and the pickup to drift into view.
constexpr int SettleFrames = 150;

// One picture to draw: name is the file name without ".png", section the template played.
struct Shot {
    std::string name;
    std::string section;
    std::string ambiance; // empty: the one the level drew
};

// Screen box (pixels, origin top-left as in the picture file) of an object's renderers.
nlohmann::json ScreenBox(const Camera& camera, SceneObject& object, int height) {
    Bounds box;
    bool any = false;
    // Joins the world boxes of the active renderers into one. The first box is copied rather than
    // joined to the default Bounds, which would pull its own position into the result.
    for (MeshRenderer* r : object.GetComponentsInChildren<MeshRenderer>()) {
        if (!r->IsActiveAndEnabled())
            continue;
        const Bounds b = r->WorldBounds();
        if (!any)
            box = b;
        else
            box.Encapsulate(b);
        any = true;
    }
    // Becomes a JSON null, which tells "nothing visible" from a box of no size.
    if (!any)
        return nullptr;
    // The limits start inside out, so the first corner replaces all four.
    float left = 1e9f, right = -1e9f, top = 1e9f, bottom = -1e9f;
    // Bits 0, 1 and 2 of i choose the sign along x, y and z: i = 5 is binary 101, the corner at
    // +x, -y, +z. All eight are projected because perspective can put the outermost screen point
    // at any of them.
    for (int i = 0; i < 8; ++i) {
        const Vec3 corner = box.center + Vec3{(i & 1) ? box.extents.x : -box.extents.x,
                                              (i & 2) ? box.extents.y : -box.extents.y,
                                              (i & 4) ? box.extents.z : -box.extents.z};
        const Vec3 s = camera.WorldToScreenPoint(corner);
        left = std::min(left, s.x);
        right = std::max(right, s.x);
        // Screen points count y up from the bottom and the picture counts down from the top: at
        // height 960, a y of 900 becomes 60.
        top = std::min(top, static_cast<float>(height) - s.y);
        bottom = std::max(bottom, static_cast<float>(height) - s.y);
    }
    return {{"left", left}, {"top", top}, {"right", right}, {"bottom", bottom}};
}

// Ambiances come first, in the order of their definition, then the bosses folder by folder. When
// the ambiances cannot be loaded, the bosses are still planned.
std::vector<Shot> Plan(ContentDatabase& content) {
    std::vector<Shot> shots;
    if (auto all = content.Load<AmbiancesDef>("defs/ambiances"))
        for (const AssetRef<AmbianceDef>& a : all->ambiances)
            shots.push_back({std::filesystem::path(a.Path()).filename().string(), Showcase, a.Path()});
    for (const char* folder : {"templates/sections/boss", "templates/sections/big_boss"}) {
        std::vector<std::string> sections = content.List(folder);
        // Sorted so that the order of the pictures and of the index does not depend on how the
        // folder is listed.
        std::sort(sections.begin(), sections.end());
        for (const std::string& s : sections)
            shots.push_back({"boss_" + std::filesystem::path(s).filename().string(), s, {}});
    }
    return shots;
}

} // namespace

CLI::App* AddLookbookCommand(CLI::App& app, LookbookOptions& lookbook) {
    CLI::App* command = app.add_subcommand(
        "lookbook",
        "Draw offscreen one picture per ambiance (the showcase section in play) and one per boss");
    command->add_option("--out", lookbook.out, "Folder the pictures go to (made when missing)")->required();
    command->add_option("--width", lookbook.width, "Picture width in pixels")
        ->check(BoundedNumber(16, 4096))
        ->capture_default_str();
    command->add_option("--height", lookbook.height, "Picture height in pixels")
        ->check(BoundedNumber(16, 4096))
        ->capture_default_str();
    return command;
}

int RunLookbook(const LookbookOptions& lookbook, const Options& options, std::ostream& out) {
    const std::string contentDir =
        options.contentDir.empty() ? std::string(SB_DEFAULT_CONTENT_DIR) : options.contentDir;
    std::error_code ec;
    // A folder that already exists is no error here.
    std::filesystem::create_directories(lookbook.out, ec);
    if (ec) {
        Log::Error("lookbook: cannot make " + lookbook.out + ": " + ec.message());
        return 1;
    }
    WindowSettings settings;
    settings.width = lookbook.width;
    settings.height = lookbook.height;
    settings.offscreen = true;
    std::string error;
    auto window = GlWindow::Open(settings, error);
    if (!window) {
        Log::Error("lookbook: no offscreen GL device: " + error);
        return 4;
    }
    // Declared after the window so that it is destroyed before it, while the GL context still
    // exists.
    auto device = std::make_shared<GlBackend>(std::filesystem::path(contentDir) / "shaders");
    if (!device->Ready()) {
        Log::Error("lookbook: " + device->Error());
        return 1;
    }

    std::unique_ptr<ContentDatabase> content = MakePlaytestContent(contentDir);
    nlohmann::json index = nlohmann::json::array();
    int failures = 0;
    for (const Shot& shot : Plan(*content)) {
        // Each shot gets its own game with the same seed, so a shot does not go on from the state
        // the last one left. The game borrows the content by raw pointer.
        auto game = PlaytestGame::Create({.sharedContent = content.get(),
                                          .width = lookbook.width,
                                          .height = lookbook.height,
                                          .randomSeed = 7},
                                         error);
        if (!game) {
            Log::Error("lookbook: " + error);
            return 1;
        }
        // The device draws the picture below and whatever the game renders to textures; the frames
        // that settle the scene are not drawn (on a software renderer, that was nearly all the time).
        RenderSystem& renderer = game->GetScene().System<RenderSystem>();
        renderer.SetTextureBackend(device);
        game->Step();
        auto section = content->LoadTemplate(shot.section, error);
        if (!section) {
            Log::Error("lookbook: " + error);
            ++failures;
            continue;
        }
        // A challenge made up of the shot's section alone, so that nothing else is played before
        // it.
        auto alone = std::make_shared<ChallengeDef>();
        alone->sections = {AssetRef<SceneObject>(section, shot.section)};
        game->Core().SetCurrentLevelIdx(4, 0);
        game->Core().StartChallenge(alone);
        game->Step();
        // Asked for before the settling frames, so that the change has those frames to take
        // effect.
        if (!shot.ambiance.empty())
            if (AmbianceController* ambiance = game->GetScene().FindComponent<AmbianceController>())
                ambiance->TryAmbiance(content->LoadRef<AmbianceDef>(shot.ambiance));
        for (int i = 0; i < SettleFrames; ++i)
            game->Step();

        const Camera* camera = Camera::Main(game->GetScene());
        if (!camera) {
            Log::Error("lookbook: the scene has no camera");
            return 1;
        }
        RenderFrame frame;
        // Built after the last step, at the picture's own size, from the main camera alone.
        renderer.BuildCameraFrame(*camera, lookbook.width, lookbook.height, frame);
        std::vector<std::uint8_t> rgba;
        const std::string file = shot.name + ".png";
        if (!device->RenderToPixels(frame, lookbook.width, lookbook.height, rgba)) {
            Log::Error("lookbook: cannot draw " + file);
            ++failures;
            continue;
        }
        // Every fourth byte, at 3, 7, 11 and so on, is a pixel's alpha. Blending can leave it
        // below 255, which would make the PNG partly see-through.
        for (std::size_t i = 3; i < rgba.size(); i += 4)
            rgba[i] = 255;
        if (!WritePng((std::filesystem::path(lookbook.out) / file).string(), lookbook.width, lookbook.height,
                      rgba)) {
            Log::Error("lookbook: cannot write " + file);
            ++failures;
            continue;
        }
        const RenderStats stats = CountFrame(frame);
        nlohmann::json entry = {{"file", file},
                                {"section", shot.section},
                                {"ambiance", shot.ambiance},
                                {"drawCalls", stats.drawCalls},
                                {"triangles", stats.triangles}};
        // The "glass" key is present only when the section has a Lone/Glass object, so a reader of
        // the index must allow for its absence as well as for null.
        if (const Section* current = game->Core().CurrentSection())
            if (SceneObject* lone = current->Owner().Find("Lone/Glass"))
                entry["glass"] = ScreenBox(*camera, *lone, lookbook.height);
        // Reached only once the PNG is written, so the index names no picture that failed.
        index.push_back(entry);
        out << file << "\n";
    }
    std::ofstream json(std::filesystem::path(lookbook.out) / "lookbook.json");
    json << index.dump(1) << "\n";
    // A failed open leaves the stream in a failed state, so this one test covers it along with the
    // write.
    if (!json) {
        Log::Error("lookbook: cannot write lookbook.json");
        return 1;
    }
    return failures ? 1 : 0;
}

} // namespace sb
