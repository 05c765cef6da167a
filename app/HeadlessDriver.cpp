#include "app/HeadlessDriver.h"

#include "engine/backends/gles3/GlBackend.h"
#include "engine/base/Log.h"
#include "engine/render/RenderSystem.h"

#include <cmath>

namespace sb {

namespace {
// Without a budget or a quitting script a headless run lasts ten seconds of game.
constexpr long DefaultFrames = 600;
} // namespace

int RunHeadless(Game& game, ScriptRunner* script, std::ostream& out) {
    const Options& o = game.GetOptions();
    const double delta = o.frameDelta;
    long frames = DefaultFrames;
    if (o.frames)
        frames = *o.frames;
    else if (o.seconds)
        frames = static_cast<long>(std::ceil(*o.seconds / delta - 1e-9));
    else if (script && !script->Commands().empty())
        frames = -1; // until the script quits or runs out
    // Frames stay counted, not drawn; a script that takes pictures opens its device up front so the
    // game's own pictures (skin thumbnails) are drawn on it too, as on a phone.
    RenderSystem& renderer = game.GetScene().System<RenderSystem>();
    if (script && script->TakesPictures()) {
        std::string error;
        if (auto device = script->Capture().OpenOffscreen(game, error))
            renderer.SetTextureBackend(device);
        else
            Log::Warning("No offscreen device for pictures: " + error);
    }
    bool ok = true;
    bool lastFrame = false;
    for (long i = 0; frames < 0 || i < frames; ++i) {
        const double now = game.GetScene().Time().UnscaledTime();
        if (script)
            ok = script->RunDue(game, now, out) && ok;
        if (game.QuitRequested() || lastFrame)
            break;
        // A script that ran out still gets one frame to act on its last input.
        lastFrame = frames < 0 && script && script->Finished();
        game.Frame(delta);
    }
    // Commands due exactly at the end still run.
    if (script && !game.QuitRequested())
        ok = script->RunDue(game, game.GetScene().Time().UnscaledTime(), out) && ok;
    renderer.SetTextureBackend(nullptr); // the device goes with the script
    return ok ? 0 : 3;
}

} // namespace sb
