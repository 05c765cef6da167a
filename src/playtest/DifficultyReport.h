#pragma once

#include "src/playtest/Simulation.h"

#include <map>
#include <string>
#include <vector>

namespace sb {

// Sums of many runs: per level and per section template, how often it was won, how many balls it
// took against how many it gave, how long it lasted and where runs were lost.
class DifficultyReport {
public:
    struct Tally {
        int runs = 0;
        int wins = 0;
        double ballsUsed = 0;
        double ballsGiven = 0;      // limited sections only
        double machineGunBalls = 0; // the fire mode's own, outside the supply
        double time = 0;
        std::map<std::string, int> lostIn; // section template (or the reason) -> runs lost there

        // Counts a whole run: a level's row, for one group of players or all of them.
        void AddRun(const RunResult& run);
        double WinRate() const { return runs ? static_cast<double>(wins) / runs : 0; }
        std::string WorstPlace() const;
    };

    // `group` names the players the run stands for ("expert", "human"...).
    void Add(const RunResult& run, const std::string& group = "human");

    // Every group's runs together, by level.
    const std::map<std::int32_t, Tally>& Levels() const { return levels_; }
    // One group's runs by level, keyed by group name.
    const std::map<std::string, std::map<std::int32_t, Tally>>& Groups() const { return groups_; }
    const std::map<std::string, Tally>& Sections() const { return sections_; }

    // A title, the plots with captions, and titled tables (levels per player group, then section
    // templates) whose columns are explained.
    std::string Markdown(const std::string& plotFile, const std::string& groupPlotFile = {}) const;
    // Win rate as bars and balls used over balls given as dots, one column a level, with a title,
    // labelled axes and a legend.
    bool WritePlot(const std::string& pngPath, std::string& error) const;
    // Win rate (above) and game time (below) against the level, one line per player group.
    bool WriteGroupPlot(const std::string& pngPath, std::string& error) const;

private:
    std::map<std::int32_t, Tally> levels_;
    std::map<std::string, std::map<std::int32_t, Tally>> groups_;
    std::map<std::string, Tally> sections_;
};

} // namespace sb
