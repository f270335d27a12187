#pragma once

namespace kavix {

// The switch of the game-profile watch: active, and the state callers asked to remember. Busy
// sections turn it off for a while without forgetting whether it should be on.
struct TShellHookState {
    bool active = false;
    bool remembered = false;

    void Set(bool on, bool remember) {
        if (remember) {
            remembered = on;
        }
        active = on && remembered;
    }
};

} // namespace kavix
