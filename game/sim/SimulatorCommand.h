#pragma once

#include <string>

namespace parapet {

// The balance simulator's command line:
//   parapet --simulate LEVEL|all|FIRST-LAST [--strategy idle|greedy|full] [--runs K]
//           [--upgrades none|expected|max] [--seed N] [--table] [--content DIR]
//           [--screenshot FILE@SECONDS] [--log FILE]
// One JSON line per level on stdout; with --table, the README's balance table instead (the
// three strategies' summaries then go to stderr, one JSON line each).
class SimulatorCommand {
public:
    SimulatorCommand() = delete;

    // True when the command line asks for the simulator.
    static bool Requested(int argc, char** argv);
    // Runs it; the exit code (2 for an unusable option, as the game's own options).
    static int Run(int argc, char** argv, const std::string& defaultContentRoot);
};

}  // namespace parapet
