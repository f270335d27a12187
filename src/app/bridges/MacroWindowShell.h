#pragma once

#include <QString>
#include <cstdint>
#include <memory>

namespace kavix {

class TMacroWindow;
class TMacroWindowHost;
class TMainWindow;
class THostServices;

// The shell's macro window: made the first time a dialog opens, on the shell's macro store,
// and kept until the end.
class TMacroWindowShell {
public:
    TMacroWindowShell(THostServices& services, TMainWindow& main);
    ~TMacroWindowShell();

    TMacroWindow& Window();
    TMacroWindow* Existing() const { return window.get(); }
    // The assignment dialog of the mode (0-5) on a 295-byte entry, with the smart-key delay
    // byte beside it where the button has one; 1 = OK, 2 = cancelled.
    int OpenAssignDialog(const QString& file, int mode, uint8_t* entry, uint8_t* smartKey);
    void SetKeyboardHook(bool on);
    void SetMouseHook(bool on);

private:
    THostServices& services;
    TMainWindow& main;
    std::unique_ptr<TMacroWindowHost> host;
    std::unique_ptr<TMacroWindow> window;
};

} // namespace kavix
