/*
 * Turns the session's environment variables into one settings backend. CreateDesktopSettings()
 * passes the answer of IsX11Session() and the desktop's name list to ChooseDesktop(), then tries
 * to open the backend picked. In an X11 session the GNOME and Plasma backends also get an X server
 * backend as live, if the server opens. A backend that cannot be used leaves the switch and ends
 * at the in-memory settings, so the result is not null.
 */
#include "desktop/DesktopSettings.h"

#include "desktop/GnomeSystemSettings.h"
#include "desktop/KdeSystemSettings.h"
#include "desktop/X11SystemSettings.h"

#include <QDir>
#include <QStandardPaths>

namespace kavix {
namespace {

// Desktops that keep their pointer and keyboard settings in GNOME's schemas.
constexpr const char* kGSettingsDesktops[] = {"GNOME", "GNOME-Flashback", "Unity", "Budgie",
                                              "Pantheon"};

} // namespace

TDesktopKind ChooseDesktop(const QString& currentDesktop, bool x11Session) {
    // "ubuntu:GNOME" passes over the unknown first name and gives Gnome; a known name wins even
    // when x11Session is true.
    for (const QString& name : currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts)) {
        if (name.compare(QLatin1String("KDE"), Qt::CaseInsensitive) == 0) {
            return TDesktopKind::Kde;
        }
        for (const char* gnome : kGSettingsDesktops) {
            if (name.compare(QLatin1String(gnome), Qt::CaseInsensitive) == 0) {
                return TDesktopKind::Gnome;
            }
        }
    }
    return x11Session ? TDesktopKind::X11 : TDesktopKind::None;
}

bool IsX11Session() {
    const QString type = qEnvironmentVariable("XDG_SESSION_TYPE");
    // A type that is set decides alone: "wayland" gives false even where DISPLAY is set for X11
    // programs.
    if (!type.isEmpty()) {
        return type.compare(QLatin1String("x11"), Qt::CaseInsensitive) == 0;
    }
    return !qEnvironmentVariableIsEmpty("DISPLAY") &&
           qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

std::unique_ptr<TSystemSettings> CreateDesktopSettings() {
    const bool x11 = IsX11Session();
    switch (ChooseDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"), x11)) {
    case TDesktopKind::Gnome:
        if (auto gnome = TGnomeSystemSettings::Create()) {
            if (x11) {
                if (auto server = OpenX11Input()) {
                    gnome->live = std::make_unique<TX11SystemSettings>(std::move(server));
                }
            }
            return gnome;
        }
        break;
    case TDesktopKind::Kde: {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        // The folder is made first, since a new account may not have it and both ini files go
        // there.
        if (!folder.isEmpty() && QDir().mkpath(folder)) {
            auto kde = std::make_unique<TKdeSystemSettings>(folder);
            if (x11) {
                if (auto server = OpenX11Input()) {
                    kde->live = std::make_unique<TX11SystemSettings>(std::move(server));
                }
            }
            return kde;
        }
        break;
    }
    case TDesktopKind::X11:
        if (auto x11 = OpenX11Input()) {
            return std::make_unique<TX11SystemSettings>(std::move(x11));
        }
        break;
    case TDesktopKind::None:
        break;
    }
    return std::make_unique<TMemorySystemSettings>();
}

} // namespace kavix
