/*
 * Keeps a process-wide list of reset functions, each held once, and calls them in registration
 * order.
 */
#include "engine/core/RunState.h"

#include <algorithm>
#include <vector>

namespace parapet {

namespace {
// Built on first use, so statics in other files can register before main.
std::vector<RunState::Reset>& Resets() {
    static std::vector<RunState::Reset> resets;
    return resets;
}
}  // namespace

bool RunState::OnReset(Reset reset) {
    auto& resets = Resets();
    if (reset && std::find(resets.begin(), resets.end(), reset) == resets.end())
        resets.push_back(reset);
    return true;
}

void RunState::ResetAll() {
    for (Reset reset : Resets()) reset();
}

}  // namespace parapet
