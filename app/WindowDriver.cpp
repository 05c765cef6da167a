#include "app/WindowDriver.h"

#include "app/NumberOption.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/sdl/SdlAudioBackend.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceBridge.h"

#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/null/HeadlessRenderBackend.h"
#include "engine/backends/sdl/GlWindow.h"
#include "engine/backends/sdl/SdlEventPump.h"
#include "engine/backends/sdl/SdlInput.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/render/FrameStats.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/Texture.h"
#include "engine/scene/Screen.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <chrono>
#include <cmath>
#include <ostream>
#include <thread>

namespace sb {

namespace {

// The window and the GL backend drawing the game's scene into it.
struct Device {
    // Declared first so that it is destroyed last: members go in reverse order, and the backend
    // needs this window's GL context to free its objects.
    std::unique_ptr<GlWindow> window;
    std::shared_ptr<GlBackend> backend;
};

// The window comes first because the backend needs its GL context. Only a missing window returns
// false, with nothing to undo; a backend that is not ready is logged and still installed.
bool OpenDevice(Game& game, bool offscreen, Device& device) {
    const Options& o = game.GetOptions();
    WindowSettings settings;
    settings.title = GameTitle;
    settings.width = o.width;
    settings.height = o.height;
    settings.offscreen = offscreen;
    std::string error;
    device.window = GlWindow::Open(settings, error);
    if (!device.window) {
        Log::Error("Cannot open the game window: " + error);
        return false;
    }
    Log::Info(fmt::format("Window of {} x {}: {}", o.width, o.height, device.window->Describe()));
    device.backend = std::make_shared<GlBackend>(game.Content().Root() / "shaders");
    if (!device.backend->Ready())
        Log::Warning("The renderer starts with errors: " + device.backend->Error());
    game.GetScene().System<RenderSystem>().SetBackend(device.backend);
    return true;
}

// The screen is the drawable: the camera's aspect, touches and the interface follow it.
void SyncScreen(Device& device, SdlInput* input) {
    // Drawable pixels and window units can differ on high-density displays: a 540 x 960 window may
    // have a 1080 x 1920 drawable. Rendering follows the drawable, and the input is given both
    // sizes.
    int pw = 0, ph = 0, ww = 0, wh = 0;
    device.window->DrawableSize(pw, ph);
    device.window->WindowSize(ww, wh);
    Screen::SetSize(pw, ph);
    device.backend->SetTargetSize(pw, ph);
    if (input)
        input->SetWindow(ww, wh, pw, ph);
}

void CloseDevice(Game& game, Device& device) {
    // The backend's GL objects go while their context still exists.
    game.GetScene().System<RenderSystem>().SetBackend(nullptr);
    game.GetScene().System<RenderSystem>().SetTextureBackend(nullptr);
    device.backend.reset();
    device.window.reset();
}

// A fixed-orientation request reshapes the window the way a phone would turn.
void FollowOrientation(Device& device, ScreenOrientation& last) {
    const ScreenOrientation wanted = Screen::Orientation();
    if (wanted == last)
        return;
    // Stored even for AUTO_ROTATION, which leaves the window alone, so that going back to a fixed
    // orientation counts as a change and is checked again.
    last = wanted;
    if (wanted == ScreenOrientation::AUTO_ROTATION)
        return;
    int w = 0, h = 0;
    device.window->WindowSize(w, h);
    const bool portrait =
        wanted == ScreenOrientation::PORTRAIT || wanted == ScreenOrientation::PORTRAIT_UPSIDE_DOWN;
    // Swaps the sides only when the shape disagrees: a landscape request turns 540 x 960 into 960
    // x 540, and a portrait one leaves it. A square window counts as portrait.
    if ((h >= w) != portrait)
        device.window->SetSize(h, w);
}

} // namespace

void AddWindowOptions(CLI::App& app, WindowOptions& options) {
    app.add_option("--screenshot", options.screenshot,
                   "Render offscreen (no display needed) and write this PNG file, then exit");
    app.add_option("--at", options.at,
                   "Seconds into the run (at the fixed frame delta) when the screenshot is taken")
        ->check(BoundedNumber(0, MaxRunSeconds))
        ->capture_default_str();
    app.add_flag("--stats", options.stats,
                 "In a window: print frame-time percentiles (p50, p95, p99), draw calls and triangles once a "
                 "second");
}

int RunWindowed(Game& game, ScriptRunner* script, std::ostream& out, bool printStats) {
    Device device;
    if (!OpenDevice(game, false, device))
        return 4;
    SdlInput input;
    SdlEventPump pump;
    SyncScreen(device, &input);
    if (script)
        script->Capture().UseDevice(device.window.get(), device.backend.get());
    ScreenOrientation orientation = Screen::Orientation();
    // Sound is welcome but not required: a machine with no output device still plays.
    std::string audioError;
    std::shared_ptr<SdlAudioBackend> audio = SdlAudioBackend::Open(audioError);
    AudioSystem& sound = game.GetScene().System<AudioSystem>();
    if (audio)
        sound.SetBackend(audio);
    else
        Log::Warning("No sound: " + audioError);

    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    auto next = last;
    const Options& o = game.GetOptions();
    bool ok = true;
    FrameStats stats;
    for (long frame = 0; !game.QuitRequested(); ++frame) {
        // A frame or time budget ends a windowed run too (smoke tests of the real window).
        if ((o.frames && frame >= *o.frames) ||
            (o.seconds && game.GetScene().Time().Time() >= *o.seconds - 1e-9))
            break;
        const PumpResult events = pump.Poll(input, Input::Get());
        if (events.quit)
            game.RequestQuit();
        if (events.resized)
            SyncScreen(device, &input);
        if (game.QuitRequested())
            break;
        FollowOrientation(device, orientation);
        if (script)
            ok = script->RunDue(game, game.GetScene().Time().UnscaledTime(), out) && ok;
        const auto now = Clock::now();
        game.Frame(std::chrono::duration<double>(now - last).count());
        last = now;
        device.window->Present();
        // The frame's own cost (update, draw, present), not the wait for the next one.
        if (printStats)
            if (auto summary = stats.Add(std::chrono::duration<double>(Clock::now() - now).count(),
                                         device.backend->LastStats()))
                out << summary->ToString() << std::endl;
        // Vsync paces most displays; the deadline keeps to the game's target where it does not.
        const auto frameTime = std::chrono::duration<double>(1.0 / Application::PacedFrameRate());
        next += std::chrono::duration_cast<Clock::duration>(frameTime);
        const auto after = Clock::now();
        if (next > after)
            std::this_thread::sleep_until(next);
        else if (after - next > std::chrono::duration_cast<Clock::duration>(frameTime * 4))
            next = after; // far behind (a stall, a dragged window): do not race to catch up
    }
    if (script)
        script->Capture().UseDevice(nullptr, nullptr);
    sound.SetBackend(nullptr); // before SDL's audio goes away
    audio.reset();
    CloseDevice(game, device);
    return ok ? 0 : 3;
}

int RunScreenshot(Game& game, ScriptRunner* script, std::ostream& out, const WindowOptions& options) {
    Device device;
    if (!OpenDevice(game, true, device))
        return 4;
    SyncScreen(device, nullptr);
    if (script)
        script->Capture().UseDevice(device.window.get(), device.backend.get());
    RenderSystem& renderer = game.GetScene().System<RenderSystem>();
    const double delta = game.GetOptions().frameDelta;
    bool ok = true;
    // Only the last frame needs pixels: the ones before run headless, at full speed, while the game's
    // own pictures (skin thumbnails) are drawn on the device all along.
    auto headless = std::make_shared<HeadlessBackend>();
    renderer.SetBackend(headless);
    renderer.SetTextureBackend(device.backend);
    const long frames = std::max<long>(1, static_cast<long>(std::ceil(options.at / delta - 1e-9)));
    for (long i = 0; i < frames && !game.QuitRequested(); ++i) {
        if (script)
            ok = script->RunDue(game, game.GetScene().Time().UnscaledTime(), out) && ok;
        if (i == frames - 1)
            renderer.SetBackend(device.backend);
        game.Frame(delta);
    }
    if (renderer.LastStats().views == 0)
        Log::Warning("The screenshot shows no camera's view: the scene has no enabled camera");
    std::vector<std::uint8_t> pixels;
    int w = 0, h = 0;
    if (!device.window->ReadPixels(pixels, w, h)) {
        Log::Error("Cannot read the rendered frame back for the screenshot");
        if (script)
            script->Capture().UseDevice(nullptr, nullptr);
        CloseDevice(game, device);
        return 4;
    }
    for (std::size_t i = 3; i < pixels.size(); i += 4)
        pixels[i] = 255; // the picture is opaque whatever blending left in the alpha channel
    if (script)
        script->Capture().UseDevice(nullptr, nullptr);
    CloseDevice(game, device);
    if (!WritePng(options.screenshot, w, h, pixels)) {
        Log::Error(fmt::format("Cannot write the screenshot to {}", options.screenshot));
        return 4;
    }
    Log::Info(fmt::format("Screenshot of {} x {} at {} s written to {}", w, h, game.GetScene().Time().Time(),
                          options.screenshot));
    return ok ? 0 : 3;
}

} // namespace sb
