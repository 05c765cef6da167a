#pragma once

#include "engine/assets/Json.h"
#include "src/playtest/PlaytestBot.h"

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace sb {

// What a recorded run needs to be played again: how it was set up, every action at its frame,
// and checkpoints (frame, score, balls) that a replay must meet to be the same run.
struct InputLog {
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

    std::int32_t level = 0;
    std::int32_t seed = 0;
    std::string cohort;
    std::uint32_t botSeed = 0;
    std::string sectionTemplate; // set when one section was played alone
    std::vector<Entry> entries;
    std::vector<Checkpoint> checkpoints;

    // JSON lines: a header, one line an action, one line a checkpoint.
    void Write(std::ostream& out) const;
    bool WriteFile(const std::string& path, std::string& error) const;
    // Strict: a malformed line fails with its number and what is wrong.
    bool Read(std::istream& in, const std::string& name, std::string& error);
    bool ReadFile(const std::string& path, std::string& error);
};

} // namespace sb
