#pragma once

#include "util/SystemSettings.h"

#include <QString>
#include <memory>

namespace kavix {

enum class TDesktopKind {
    None,  // no desktop backend: the settings stay in memory
    Gnome, // GSettings
    Kde,   // Plasma's files and change notices
    X11,   // the X server's own settings, for other X11 sessions
};

// The desktop the session runs, from XDG_CURRENT_DESKTOP (a colon-separated list, the first
// known name wins); another desktop in an X11 session uses the X server's settings.
TDesktopKind ChooseDesktop(const QString& currentDesktop, bool x11Session = false);

// Whether the session is X11: XDG_SESSION_TYPE says so, or, where it is not set, there is an X
// display and no Wayland one (an X11 program inside Wayland does not set the desktop's input).
bool IsX11Session();

// The settings backend for this session; the in-memory settings when the desktop has none or
// its backend cannot be used.
std::unique_ptr<TSystemSettings> CreateDesktopSettings();

} // namespace kavix
