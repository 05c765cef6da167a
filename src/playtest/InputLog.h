#pragma once

#include "engine/assets/Json.h"
#include "src/playtest/PlaytestBot.h"

#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

namespace sb {

// What a recorded run needs to be played again: how it was set up, every action at its frame,
// checkpoints (frame, score, balls) that a replay must meet to be the same run, and how the run
// ended. The end line comes last, so a record cut short anywhere is told from a whole one.
struct InputLog {
    // The highest level a record may name, as the command line allows.
    static constexpr std::int32_t MaxLevel = 100000;
    // Far more than the longest run writes; a bigger file is not a record.
    static constexpr std::uintmax_t MaxFileBytes = 64u << 20;

    struct Entry {
        long frame = 0;
        BotAction action;
    };
    struct Checkpoint {
        long frame = 0;
        std::int32_t section = 0;
        std::int32_t score = 0;
        std::int32_t remainingBalls = 0;
        friend bool operator==(const Checkpoint&, const Checkpoint&) = default;
    };

    struct Outcome {
        long frames = 0;
        bool won = false;
        std::string reason;
        std::int32_t score = 0;
        std::int32_t sectionsCleared = 0;
        friend bool operator==(const Outcome&, const Outcome&) = default;
    };

    std::int32_t level = 0;
    std::int32_t seed = 0;
    std::string cohort;
    std::uint32_t botSeed = 0;
    std::string sectionTemplate; // set when one section was played alone
    std::vector<Entry> entries;
    std::vector<Checkpoint> checkpoints;
    std::optional<Outcome> end; // always set in a record read back

    // JSON lines: a header, one line an action, one line a checkpoint, the end line.
    void Write(std::ostream& out) const;
    bool WriteFile(const std::string& path, std::string& error) const;
    // Strict: a malformed line fails with its number and what is wrong, and so does a record without
    // its end line or with anything after it.
    bool Read(std::istream& in, const std::string& name, std::string& error);
    enum class ReadResult { READ, UNREADABLE, MALFORMED };
    // UNREADABLE when there is no regular file to read (missing, a folder, a FIFO, too large).
    ReadResult ReadFile(const std::string& path, std::string& error);
};

} // namespace sb
