#pragma once

namespace parapet {

// Process-wide values that belong to one run (run-unique ids, the game's run values): each holder
// registers how to put its values back, and the Engine does so when it ends, so the next engine
// in the process (the next test) starts as a fresh program would. Register from a static:
//   const bool registered = RunState::OnReset(&GlobalValue::ResetRunValues);
class RunState {
public:
    using Reset = void (*)();
    static bool OnReset(Reset reset);
    static void ResetAll();
};

}  // namespace parapet
