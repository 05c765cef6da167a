// The cost of saving the player's record, split where the work is done: the main thread serialises
// the record and hands the bytes over (what a frame pays), the writer thread replaces the file
// atomically and durably (what the disk pays, off the frame), and the save that waits for the disk
// (going to the background, quitting) pays both.
#include "engine/base/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/AtomicFile.h"
#include "src/persistence/RecordJson.h"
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
    data.cannonSkin = "canon_ruby";
    data.ambianceSkin = "ambiance_elements";
    data.purchasedSkins = {"canon_copper", "canon_ruby", "ambiance_wonders", "canon_sapphire"};
    data.consecutiveDays = {639336672000000000, 6};
    data.lastLevelSeed = 1234567890;
    data.challengeEvent = {"sniper_02", 639337110810000000, true, false};
    return data;
}

// A data folder of its own for one benchmark, with a seasoned record in a controller.
class BenchRecord {
public:
    BenchRecord() {
        char pattern[] = "/tmp/sb-bench-meta-XXXXXX";
        folder_ = mkdtemp(pattern);
        Application::SetDataFolder(folder_);
        Log::SetConsoleLevel(LogLevel::ERROR);
        controller.dataPath = "saved_data.json";
        controller.SetSavedData(SeasonedRecord());
    }
    ~BenchRecord() {
        controller.Flush();
        Application::SetDataFolder({});
        std::filesystem::remove_all(folder_);
    }
    void Change() {
        controller.SavedData().achievements.states[1].progress = static_cast<std::int32_t>(++ticks_);
    }
    double FileBytes() const {
        return static_cast<double>(std::filesystem::file_size(folder_ / "saved_data.json"));
    }
    const std::filesystem::path& Folder() const { return folder_; }

    SavedDataController controller;

private:
    std::filesystem::path folder_;
    std::int64_t ticks_ = 0;
};

// What a frame pays for a save: the record serialised and handed to the writer.
void BM_SaveRecord_MainThread(benchmark::State& state) {
    BenchRecord record;
    for (auto _ : state) {
        record.Change();
        record.controller.RequestSave();
    }
    record.controller.Flush();
    state.counters["bytes"] = record.FileBytes();
}
BENCHMARK(BM_SaveRecord_MainThread)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// What the writer pays for one snapshot: the atomic replace (temporary, fsync, rename, folder fsync).
void BM_SaveRecord_Writer(benchmark::State& state) {
    BenchRecord record;
    const std::string bytes = RecordJson::ToText(record.controller.SavedData());
    const std::filesystem::path file = record.Folder() / "saved_data.json";
    std::string error;
    for (auto _ : state)
        if (!ReplaceFileAtomically(file, bytes, error))
            state.SkipWithError(error.c_str());
    state.counters["bytes"] = static_cast<double>(bytes.size());
}
BENCHMARK(BM_SaveRecord_Writer)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

// The save that waits for the disk, as going to the background does: both of the above.
void BM_SaveRecord_SaveNow(benchmark::State& state) {
    BenchRecord record;
    for (auto _ : state) {
        record.Change();
        record.controller.SaveData();
    }
    state.counters["bytes"] = record.FileBytes();
}
BENCHMARK(BM_SaveRecord_SaveNow)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

} // namespace
} // namespace sb

BENCHMARK_MAIN();
