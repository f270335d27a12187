/*
 * Prints a start-up text on stderr in every case, and also shows it in a modal box when a widget
 * application runs on a platform other than offscreen.
 */
#include "app/startup/StartupMessage.h"

#include <QApplication>
#include <QMessageBox>
#include <cstdio>

namespace kavix {

void ShowStartupMessage(const QString& text) {
    std::fprintf(stderr, "Kavix Gaming Driver: %s\n", text.toLocal8Bit().constData());
    auto* app = qobject_cast<QApplication*>(QCoreApplication::instance());
    if (app == nullptr || QGuiApplication::platformName() == QLatin1String("offscreen")) {
        return;
    }
    QMessageBox::information(nullptr, QStringLiteral("Kavix Gaming Driver"), text);
}

} // namespace kavix
