/*
 * Queues serialised records in pending_ and writes them one at a time on a background thread, or
 * inside Submit where there are no threads. Submit fills the queue, Run empties it, and Write
 * turns a job into an outcome that stays in outcomes_ until TakeOutcomes collects it. One mutex
 * guards the queue, the outcomes and the flags.
 */
#include "src/persistence/RecordWriter.h"

#include "engine/platform/AtomicFile.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace sb::Persistence {

namespace {
// The browser build has no threads; there the files live in memory until the page syncs them, so a
// write costs no frame anything worth a thread.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
constexpr bool Threaded = false;
#else
constexpr bool Threaded = true;
#endif
} // namespace

RecordWriter::RecordWriter(WriteFile write) : write_(std::move(write)) {
    if (!write_)
        write_ = [](const std::filesystem::path& file, std::string_view bytes, std::string& error) {
            return ReplaceFileAtomically(file, bytes, error);
        };
}

RecordWriter::~RecordWriter() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

std::uint64_t RecordWriter::Submit(std::filesystem::path file, std::string bytes) {
    std::uint64_t ticket = 0;
    {
        std::lock_guard lock(mutex_);
        ticket = nextTicket_++;
        Job job{ticket, std::move(file), std::move(bytes)};
        // Matches waiting jobs only: one being written has already left pending_, so a newer
        // snapshot of its file queues behind it. If ticket 2 replaces waiting ticket 1, it takes
        // over that place in the queue and only ticket 2 gets an outcome.
        auto same = std::find_if(pending_.begin(), pending_.end(),
                                 [&](const Job& waiting) { return waiting.file == job.file; });
        if (!Threaded) {
            // Without threads the outcome is ready before Submit returns, and pending_ stays
            // empty, so Wait has nothing to block on.
            outcomes_.push_back(Write(job));
            return ticket;
        }
        if (same != pending_.end())
            *same = std::move(job);
        else
            pending_.push_back(std::move(job));
        if (!thread_.joinable())
            thread_ = std::thread(&RecordWriter::Run, this);
    }
    wake_.notify_one();
    return ticket;
}

void RecordWriter::Wait() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return pending_.empty() && !writing_; });
}

bool RecordWriter::Idle() const {
    std::lock_guard lock(mutex_);
    return pending_.empty() && !writing_;
}

std::vector<RecordWriter::Outcome> RecordWriter::TakeOutcomes() {
    std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

RecordWriter::Outcome RecordWriter::Write(const Job& job) const {
    Outcome outcome{job.ticket, job.file, false, {}};
    // An exception leaving the thread's function would end the program, so it becomes a failed
    // outcome instead.
    try {
        outcome.ok = write_(job.file, job.bytes, outcome.error);
    } catch (const std::exception& e) {
        outcome.error = e.what();
    } catch (...) {
        outcome.error = "the write failed";
    }
    return outcome;
}

void RecordWriter::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !pending_.empty(); });
        // Stopping still writes what was handed over: a quit must not lose the last snapshot.
        if (pending_.empty())
            return;
        Job job = std::move(pending_.front());
        pending_.erase(pending_.begin());
        writing_ = true;
        // Submit must not wait for the disk, so the lock is dropped during the write; writing_
        // keeps Wait and Idle from taking an empty queue for finished work.
        lock.unlock();
        Outcome outcome = Write(job);
        lock.lock();
        writing_ = false;
        outcomes_.push_back(std::move(outcome));
        if (pending_.empty())
            idle_.notify_all();
    }
}

} // namespace sb::Persistence
