#pragma once

#include "skin/WindowHost.h"

#include <QRect>
#include <QString>

class QWidget;

namespace kavix {

class TSkin;
struct TProfileListRecord;

// What the profile manager needs of the shell.
class TProfileManagerHost : public TWindowHost {
public:
    // Stops and starts the main window's drawing while the window is built and shown.
    virtual void SetMainDrawing(bool on) = 0;
    // Writes the names and paths into the profile records and selects the selected profile.
    virtual void ApplyProfiles(const TProfileListRecord& record) = 0;
    // Refills the names and paths from the device's profile records.
    virtual void RefreshProfiles(TProfileListRecord& record) = 0;
    // The shell's profile file import into, and export of, one profile; true when done.
    virtual bool ImportProfile(int profile) = 0;
    virtual void ExportProfile(int profile) = 0;
    // The open dialog for a game program, starting at the current path; empty when cancelled.
    virtual QString ChooseProgram(const QString& current) = 0;
    // The device's option "switch when the game has the focus", and its change once the window
    // confirms or applies (said by the shell when it cannot be saved).
    virtual bool FocusSwitch() const { return false; }
    virtual void SetFocusSwitch(bool) {}
};

} // namespace kavix
