#pragma once

#include "device/SystemSettings.h"

#include <QString>
#include <memory>

namespace kavix {

enum class TDesktopKind {
    None,  // no desktop backend: the settings stay in memory
    Gnome, // GSettings
    Kde,   // Plasma's files and change notices
};

// The desktop the session runs, from XDG_CURRENT_DESKTOP (a colon-separated list, the first
// known name wins).
TDesktopKind ChooseDesktop(const QString& currentDesktop);

// The settings backend for this session; the in-memory settings when the desktop has none or
// its backend cannot be used.
std::unique_ptr<TSystemSettings> CreateDesktopSettings();

} // namespace kavix
