#include "desktop/DesktopSettings.h"

#include "desktop/GnomeSystemSettings.h"
#include "desktop/KdeSystemSettings.h"

#include <QDir>
#include <QStandardPaths>

namespace kavix {
namespace {

// Desktops that keep their pointer and keyboard settings in GNOME's schemas.
constexpr const char* kGSettingsDesktops[] = {"GNOME", "GNOME-Flashback", "Unity", "Budgie",
                                              "Pantheon"};

} // namespace

TDesktopKind ChooseDesktop(const QString& currentDesktop) {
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
    return TDesktopKind::None;
}

std::unique_ptr<TSystemSettings> CreateDesktopSettings() {
    switch (ChooseDesktop(qEnvironmentVariable("XDG_CURRENT_DESKTOP"))) {
    case TDesktopKind::Gnome:
        if (auto gnome = TGnomeSystemSettings::Create()) {
            return gnome;
        }
        break;
    case TDesktopKind::Kde: {
        const QString folder =
            QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        if (!folder.isEmpty() && QDir().mkpath(folder)) {
            return std::make_unique<TKdeSystemSettings>(folder);
        }
        break;
    }
    case TDesktopKind::None:
        break;
    }
    return std::make_unique<TMemorySystemSettings>();
}

} // namespace kavix
