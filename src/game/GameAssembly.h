#pragma once

#include "src/meta/LocalPublisherSdkDef.h"

#include <filesystem>
#include <memory>
#include <string>

namespace sb {

class AnalyticsSink;
class Clock;
class ContentDatabase;
class DesktopSocialService;
class JsonLinesAnalyticsSink;
class LocalPublisherSdk;
class PublisherSdk;
class Scene;
class SocialService;

// What the engine is told about the game it runs: it has no name of its own for either.
inline constexpr const char* GameTitle = "Shatterbox";
inline constexpr const char* GameFolderName = "shatterbox";

// A content database with every type and loader the game needs. One can be shared between many
// games played one after the other: templates are read once and only copied from then on.
std::unique_ptr<ContentDatabase> MakeGameContent(const std::string& contentDir);

struct GameAssemblySettings {
    std::string contentDir;
    // Borrowed when set (it must outlive the game); otherwise the game reads contentDir itself.
    ContentDatabase* sharedContent = nullptr;
    // The scene is named after it; LoadScene loads it.
    std::string scene = "scenes/main";
    int width = 540;
    int height = 960;
    // Where the saved record, preferences, social and analytics files go; empty: the platform's.
    std::filesystem::path dataFolder;
    // The scene's clock, and the wall clock of code with no scene at hand; null: the system's.
    Clock* clock = nullptr;
    LocalPublisherSdkOverrides sdk;
};

// The game put together: its names and folders told to the platform, its content, its outside
// services (the publisher SDK, the social service, analytics), its clock and its scene, and taken
// apart in the reverse order. Every way of running the game (a window, headless, a screenshot, the
// lookbook, simulate) builds it here; they differ only in how they pace frames, where input comes
// from and what they keep of the output.
class GameAssembly {
public:
    explicit GameAssembly(const GameAssemblySettings& settings);
    ~GameAssembly();
    GameAssembly(const GameAssembly&) = delete;
    GameAssembly& operator=(const GameAssembly&) = delete;

    // Loads the settings' scene. False with the reason in `error`.
    bool LoadScene(std::string& error);
    // One frame: the input fed since the last one, then the scene's frame loop.
    void Frame(double realDeltaSeconds);

    const GameAssemblySettings& Settings() const { return settings_; }
    Scene& GetScene() { return *scene_; }
    const Scene& GetScene() const { return *scene_; }
    ContentDatabase& Content() { return *content_; }
    PublisherSdk& Publisher();
    LocalPublisherSdk& LocalPublisher() { return *publisher_; }
    SocialService& Social();
    AnalyticsSink& Analytics();

private:
    GameAssemblySettings settings_;
    std::unique_ptr<ContentDatabase> ownedContent_;
    ContentDatabase* content_ = nullptr;
    std::unique_ptr<LocalPublisherSdk> publisher_;
    std::unique_ptr<DesktopSocialService> social_;
    std::unique_ptr<JsonLinesAnalyticsSink> analytics_;
    std::unique_ptr<Scene> scene_;
    // What the process-wide slots held before this game, given back when it goes.
};

} // namespace sb
