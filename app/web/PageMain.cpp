// The game in a browser page: the canvas's WebGL 2 context, the page's input, and a frame on each of
// the browser's animation frames (the display's rate) with the game's fixed steps inside it. The page
// (web/index.html) mounts the saved data before main runs and keeps it in IndexedDB.
#include "app/Game.h"
#include "app/ScriptRunner.h"
#include "engine/audio/AudioSystem.h"
#include "engine/backends/gles3/GlBackend.h"
#include "engine/backends/web/GlWindow.h"
#include "engine/backends/web/WebAudioBackend.h"
#include "engine/backends/web/WebInput.h"
#include "engine/backends/web/WebPlatform.h"
#include "engine/base/Log.h"
#include "engine/input/Input.h"
#include "engine/platform/Application.h"
#include "engine/platform/DeviceBridge.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/Screen.h"
#include "src/core/CoreController.h"
#include "src/core/Section.h"
#include "src/services/ChallengeDef.h"

#include <emscripten.h>
#include <emscripten/html5.h>
#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <memory>
#include <sstream>

using namespace sb;

namespace {

struct Page {
    std::unique_ptr<Game> game;
    std::unique_ptr<GlWindow> window;
    std::shared_ptr<GlBackend> backend;
    std::unique_ptr<WebInput> input;
    std::shared_ptr<WebAudioBackend> audio;
    // Commands the page's scripts send (Module.runScriptCommand), run at once between frames.
    ScriptRunner commands;
    double lastMs = 0;
    long frames = 0;
    // How long the game's own work takes each frame (the browser's drawing aside), for the tests'
    // figures: the last few seconds' worth.
    std::array<float, 256> workMs{};
    long workSince = 0; // the first frame the figures count (sb_frame_work_restart)
};

Page* page = nullptr;

// The page's own hooks (web/index.html): it shows the failure, or hides its loading screen.
EM_JS(void, NotifyFailed, (const char* why), {
    if (Module.onGameFailed)
        Module.onGameFailed(UTF8ToString(why));
});
EM_JS(void, NotifyStarted, (), {
    if (Module.onGameStarted)
        Module.onGameStarted();
});

void SyncScreen(Page& p) {
    if (!p.window->FollowPage() && p.frames > 0)
        return;
    int pw = 0, ph = 0, cw = 0, ch = 0;
    p.window->DrawableSize(pw, ph);
    p.window->WindowSize(cw, ch);
    Screen::SetSize(pw, ph);
    p.backend->SetTargetSize(pw, ph);
    p.input->SetSize(cw, ch, pw, ph);
}

void Frame(void*) {
    Page& p = *page;
    const double now = emscripten_get_now();
    const double delta = p.lastMs > 0 ? (now - p.lastMs) / 1000.0 : 1.0 / 60.0;
    p.lastMs = now;
    SyncScreen(p);
    std::ostringstream out;
    p.commands.RunDue(*p.game, p.game->GetScene().Time().UnscaledTime(), out);
    p.game->Frame(delta);
    p.workMs[static_cast<std::size_t>(p.frames) % p.workMs.size()] =
        static_cast<float>(emscripten_get_now() - now);
    ++p.frames;
}

} // namespace

extern "C" {

// Runs one script command now ({"do": "dump", ...}, "tap", "call", "pointer_down", "screenshot"...) and
// returns what it printed (a dump's JSON line), or {"error": ...}. The string lives until the next call.
EMSCRIPTEN_KEEPALIVE const char* sb_run_script_command(const char* line) {
    static std::string result;
    if (!page || !page->game) {
        result = R"({"error":"the game has not started"})";
        return result.c_str();
    }
    std::istringstream in(line ? line : "");
    std::string error;
    ScriptRunner& runner = page->commands;
    if (!runner.Parse(in, error)) {
        result = nlohmann::json{{"error", error}}.dump();
        return result.c_str();
    }
    std::ostringstream out;
    const bool ok = runner.RunDue(*page->game, page->game->GetScene().Time().UnscaledTime() + 1e9, out);
    result = out.str();
    if (!ok)
        result = nlohmann::json{{"error", "the command failed (see the log)"}, {"output", result}}.dump();
    if (result.empty())
        result = "{}";
    while (!result.empty() && result.back() == '\n')
        result.pop_back();
    return result.c_str();
}

// The page went hidden (another tab, the phone's home screen) or came back.
EMSCRIPTEN_KEEPALIVE void sb_page_hidden(int hidden) {
    if (page && page->input && hidden)
        page->input->ReleaseAll();
    ApplicationEvents::SetAway(ApplicationEvents::AwayReason::SYSTEM, hidden != 0);
    if (!hidden && page)
        page->lastMs = 0; // no catching up on the time spent away
}

// The page's first touch or click: browsers start sound only after a gesture.
EMSCRIPTEN_KEEPALIVE void sb_page_gesture() {
    WebAudioBackend::Unlock();
}

// Sound frames handed to Web Audio so far.
EMSCRIPTEN_KEEPALIVE double sb_audio_frames() {
    return page && page->audio ? static_cast<double>(page->audio->SubmittedFrames()) : -1;
}

// Hands an address to the game's opener, with the game's own checks, as content does.
EMSCRIPTEN_KEEPALIVE int sb_open_url(const char* url) {
    return DeviceBridges::OpenUrl(url ? url : "") ? 1 : 0;
}

// The browser's back gesture.
EMSCRIPTEN_KEEPALIVE void sb_page_back() {
    if (page && page->input)
        page->input->Back();
}

// Plays one section template alone from now on, as `simulate --section` does, so that the page's
// frame times can be read section by section. False, with the reason logged, for a path that is no
// section template.
EMSCRIPTEN_KEEPALIVE int sb_play_section(const char* path) {
    if (!page || !page->game || !path)
        return 0;
    Game& game = *page->game;
    CoreController* core = game.GetScene().FindComponent<CoreController>();
    std::string error;
    std::shared_ptr<SceneObject> loaded = game.Content().LoadTemplate(path, error);
    if (!core || !loaded || !loaded->GetComponent<Section>()) {
        Log::Error(fmt::format("Cannot play the section {}: {}", path,
                               !core           ? "no CoreController"
                               : error.empty() ? "not a section template"
                                               : error));
        return 0;
    }
    auto alone = std::make_shared<ChallengeDef>();
    alone->sections = {AssetRef<SceneObject>(loaded, path)};
    core->StartChallenge(alone);
    return 1;
}

EMSCRIPTEN_KEEPALIVE int sb_frames() {
    return page ? static_cast<int>(page->frames) : 0;
}

// The slowest frame's work among the last 256 (since the last restart), and their mean, in
// milliseconds.
EMSCRIPTEN_KEEPALIVE double sb_frame_work_ms(int slowest) {
    if (!page || page->frames <= page->workSince)
        return 0;
    const long size = static_cast<long>(page->workMs.size());
    const long first = std::max(page->workSince, page->frames - size);
    double sum = 0, most = 0;
    for (long f = first; f < page->frames; ++f) {
        const float ms = page->workMs[static_cast<std::size_t>(f % size)];
        sum += ms;
        most = std::max<double>(most, ms);
    }
    return slowest ? most : sum / static_cast<double>(page->frames - first);
}

// The figures count the frames from the next one on.
EMSCRIPTEN_KEEPALIVE void sb_frame_work_restart() {
    if (page)
        page->workSince = page->frames;
}
}

int main() {
    // The page packs the game's content and the interface font into its file system.
    setenv("SB_FONT_DIR", "/fonts", 1);
    Options options;
    options.contentDir = "/content";
    options.dataDir = "/data";
    Log::SetConsoleLevel(LogLevel::INFO);

    page = new Page();
    if (const SystemLanguage language = BrowserLanguage(); language != SystemLanguage::UNKNOWN)
        Application::SetLanguageOverride(language);
    WindowSettings settings;
    settings.title = GameTitle;
    std::string error;
    page->window = GlWindow::Open(settings, error);
    if (!page->window) {
        Log::Error("Cannot open the game's canvas: " + error);
        NotifyFailed(error.c_str());
        return 4;
    }
    int w = 0, h = 0;
    page->window->DrawableSize(w, h);
    options.width = w;
    options.height = h;
    page->game = std::make_unique<Game>(options);
    // The page's own services in place of the desktop's (set after the game installs those).
    DeviceBridges::SetUrlOpener(OpenUrlInBrowser);
    DeviceBridges::SetVibrator(VibrateInBrowser);
    if (!page->game->Load()) {
        Log::Error("The game did not load: " + page->game->LastError());
        NotifyFailed("the game did not load");
        return 1;
    }
    Log::Info(page->window->Describe());
    page->backend = std::make_shared<GlBackend>(page->game->Content().Root() / "shaders");
    if (!page->backend->Ready())
        Log::Warning("The renderer starts with errors: " + page->backend->Error());
    RenderSystem& renderer = page->game->GetScene().System<RenderSystem>();
    renderer.SetBackend(page->backend);
    renderer.SetTextureBackend(page->backend);
    page->commands.Capture().UseDevice(page->window.get(), page->backend.get());
    page->input = std::make_unique<WebInput>(settings.canvas);
    // Sound is welcome but not required; it starts with the first touch.
    std::string audioError;
    page->audio = WebAudioBackend::Open(audioError);
    if (page->audio)
        page->game->GetScene().System<AudioSystem>().SetBackend(page->audio);
    else
        Log::Warning("No sound: " + audioError);
    SyncScreen(*page);
    NotifyStarted();
    // 0: on requestAnimationFrame, at the display's rate.
    emscripten_set_main_loop_arg(Frame, nullptr, 0, 0);
    return 0;
}
