/*
 * Writes a small content tree of JSON files into a temporary folder, loads its scene by name and
 * checks that preloading, the spawner and the timed release all work on one pool. The fixture's
 * constructor registers the component types and creates the files, so both are ready before the
 * test body opens the database. Time is stepped by hand, so the half-second delay needs no real
 * waiting.
 */
#include "PoolingFixture.h"
#include "engine/assets/ContentDatabase.h"
#include "src/toolkit/pooling/DelayedDestroy.h"
#include "src/toolkit/pooling/PoolingTypes.h"
#include "src/toolkit/pooling/PrefabSpawner.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace sb::Pooling::testing {
namespace {

namespace fs = std::filesystem;

// Pools authored in content: a manager with preloading, a pooled effect and a spawner, all by name.
class PoolingContent : public PoolingTest {
protected:
    // The process id in the folder name keeps test processes that run side by side out of each
    // other's files.
    PoolingContent() : root(fs::temp_directory_path() / ("sb-pooling-" + std::to_string(::getpid()))) {
        RegisterPoolingTypes();
        fs::create_directories(root / "templates");
        fs::create_directories(root / "scenes");
        Write("templates/spark.json", R"({"name": "Spark", "components": [
            {"type": "PooledObject"}, {"type": "DelayedDestroy", "delay": 0.5, "unscaledTime": false}]})");
        Write("scenes/pools.json", R"({"objects": [
            {"name": "Pools",
             "components": [{"type": "PoolsManager", "poolsContainer": "Free",
                             "preloadPrefabs": [{"prefab": "templates/spark", "preloadCount": 2}]}],
             "children": [{"name": "Free"}]},
            {"name": "Emitter", "components": [{"type": "PrefabSpawner", "prefab": "templates/spark"}]}]})");
    }
    ~PoolingContent() override { fs::remove_all(root); }

    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    fs::path root;
};

TEST_F(PoolingContent, AuthoredPoolsPreloadAndSpawnFromTheSamePool) {
    ContentDatabase content(root);
    std::string error;
    // Everything below looks objects up in the loaded scene, so a failed load must stop the test
    // here and print the reason.
    ASSERT_TRUE(content.LoadScene("scenes/pools", *scene, error)) << error;
    SceneObject* free = scene->Find("Pools/Free");
    ASSERT_NE(free, nullptr);
    // Two preloaded sparks; the emitter took the first one.
    EXPECT_EQ(free->ChildCount(), 1u);
    auto* emitter = scene->Find("Emitter")->GetComponent<PrefabSpawner>();
    ASSERT_NE(emitter->Instance(), nullptr);
    EXPECT_EQ(emitter->Instance()->Name(), "Spark_0");
    // Its timer gives it back half a second later.
    StepSeconds(0.6);
    // The 0.6 seconds pass the authored delay of 0.5, so the spark leaves the emitter and joins
    // the one still waiting: 1 + 1 = 2.
    EXPECT_EQ(emitter->Owner().ChildCount(), 0u);
    EXPECT_EQ(free->ChildCount(), 2u);
    EXPECT_TRUE(log.Entries().empty());
}

} // namespace
} // namespace sb::Pooling::testing
