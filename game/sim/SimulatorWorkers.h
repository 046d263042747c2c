#pragma once

#include <string>
#include <vector>

namespace parapet {

// Runs copies of this program side by side, at most `jobs` at once, and gathers what each wrote
// on its standard output (their standard error is this program's). Simulated battles share the
// game's process-wide state, so levels are spread over processes, not threads.
class SimulatorWorkers {
public:
    SimulatorWorkers() = delete;

    // One argument list per copy (without the program's own name). False, with the failure on
    // stderr, when a copy could not be started or did not end with exit code 0; `outputs` then
    // still holds what each wrote.
    static bool Run(const std::vector<std::vector<std::string>>& commands, int jobs,
                    std::vector<std::string>& outputs);
};

}  // namespace parapet
