#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace sb::Persistence {

// Writes snapshots of records to their files on a thread of its own, so that no frame waits for the
// disk. The game hands over bytes it has already serialised; from then on the writer owns them and
// touches nothing else of the game. A snapshot still waiting for its file is replaced by a newer one
// for the same file. Outcomes go back to the thread that submits, which logs them: nothing is logged
// from the writer's thread.
class RecordWriter {
public:
    // Replaces `file` with `bytes` whole, or gives false and a reason. Called on the writer's thread.
    using WriteFile =
        std::function<bool(const std::filesystem::path& file, std::string_view bytes, std::string& error)>;

    struct Outcome {
        std::uint64_t ticket = 0;
        std::filesystem::path file;
        bool ok = false;
        std::string error;
    };

    // The default writes through the atomic replace of the platform layer.
    explicit RecordWriter(WriteFile write = {});
    // Writes what is still waiting, then stops the thread.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Hands a snapshot over and returns its ticket (increasing from 1). The thread starts with the
    // first snapshot, so a writer that is never used costs no thread.
    std::uint64_t Submit(std::filesystem::path file, std::string bytes);
    // Blocks until every snapshot handed over so far is written or replaced.
    void Wait();
    // True when nothing waits and nothing is being written.
    bool Idle() const;
    // The outcomes of the writes done since the last call, in the order they were done. A replaced
    // snapshot has none.
    std::vector<Outcome> TakeOutcomes();

private:
    struct Job {
        std::uint64_t ticket = 0;
        std::filesystem::path file;
        std::string bytes;
    };
    void Run();
    Outcome Write(const Job& job) const;

    WriteFile write_;
    mutable std::mutex mutex_;
    std::condition_variable wake_; // a job arrived, or stop
    std::condition_variable idle_; // the queue emptied and nothing is being written
    std::vector<Job> pending_;     // at most one per file
    std::vector<Outcome> outcomes_;
    std::uint64_t nextTicket_ = 1;
    bool writing_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace sb::Persistence
