#pragma once

namespace kavix {

// The switch of the game-profile watch: active, and the state callers asked to remember. Busy
// sections turn it off for a while without forgetting whether it should be on; windows that
// edit what a switch would write (the game profile editor) pause it while they are open, and
// busy sections inside them do not end the pause.
struct TShellHookState {
    bool active = false;
    bool remembered = false;
    bool requested = false; // the last Set's state
    int pauses = 0;

    void Set(bool on, bool remember) {
        if (remember) {
            remembered = on;
        }
        requested = on;
        Update();
    }
    void Pause(bool on) {
        pauses = on ? pauses + 1 : (pauses > 0 ? pauses - 1 : 0);
        Update();
    }

private:
    void Update() { active = requested && remembered && pauses == 0; }
};

} // namespace kavix
