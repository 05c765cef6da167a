// The cost of one save of the player's record, as every counted event (every ball fired included)
// pays it: the whole record turned into JSON and the file replaced atomically and durably.
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "src/persistence/SavedDataController.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace sb {
namespace {

// A record as a player has it after some weeks: every achievement touched, skins bought.
SavedData SeasonedRecord() {
    SavedData data;
    data.inventory.SetCount(SavedDataTUType::LEVEL_IDX, 142);
    data.inventory.SetCount(SavedDataTUType::BEST_SCORE_DEFAULT, 18234);
    data.inventory.SetCount(SavedDataTUType::CURRENCY, 3475);
    for (int i = 0; i < 27; ++i)
        data.achievements.states.push_back({"achievement_" + std::to_string(i), i * 37});
    data.canonSkin = "canon_ruby";
    data.ambianceSkin = "ambiance_elements";
    data.purchasedSkins = {"canon_copper", "canon_ruby", "ambiance_wonders", "canon_sapphire"};
    data.consecutiveDays = {639336672000000000, 6};
    data.lastLevelSeed = 1234567890;
    data.challengeEvent = {"sniper_02", 639337110810000000, true, false};
    return data;
}

void BM_SaveRecord(benchmark::State& state) {
    char pattern[] = "/tmp/sb-bench-meta-XXXXXX";
    const std::filesystem::path folder = mkdtemp(pattern);
    Application::SetDataFolder(folder);
    Log::SetConsoleLevel(LogLevel::ERROR);
    SavedDataController controller;
    controller.dataPath = "saved_data.json";
    controller.SetSavedData(SeasonedRecord());
    std::int64_t ticks = 0;
    for (auto _ : state) {
        controller.SavedData().achievements.states[1].progress = static_cast<std::int32_t>(++ticks);
        controller.SaveData();
    }
    state.counters["bytes"] = static_cast<double>(std::filesystem::file_size(folder / "saved_data.json"));
    Application::SetDataFolder({});
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SaveRecord)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace sb

BENCHMARK_MAIN();
