#include "app/window/TrayIcon.h"

#include <QApplication>
#include <QMenu>
#include <QSystemTrayIcon>

namespace kavix {

TTrayIcon::TTrayIcon(QObject* parent) : QObject(parent), menu(std::make_unique<QMenu>()) {
    configAction = menu->addAction(QString());
    QFont bold = configAction->font();
    bold.setBold(true);
    configAction->setFont(bold); // the default item
    menu->setDefaultAction(configAction);
    menu->addSeparator();
    exitAction = menu->addAction(QString());
    connect(configAction, &QAction::triggered, this, [this] { ChooseConfig(); });
    connect(exitAction, &QAction::triggered, this, [this] { ChooseExit(); });

    // The icon is made whether or not a tray runs now: the panel may start after the program
    // (autostart at log-in), and the icon docks once it does.
    if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) {
        desktopIcon = new QSystemTrayIcon(this);
        desktopIcon->setIcon(QApplication::windowIcon());
        connect(desktopIcon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::DoubleClick ||
                        reason == QSystemTrayIcon::Trigger) {
                        DoubleClick();
                    }
                });
    }
    Sync();
}

TTrayIcon::~TTrayIcon() {
    if (desktopIcon) {
        desktopIcon->hide();
    }
}

void TTrayIcon::SetHint(const QString& hint, bool show) {
    state.hint = hint;
    state.showHint = show;
    Sync();
}

void TTrayIcon::SetVisible(bool visible) {
    state.visible = visible;
    Sync();
}

void TTrayIcon::SetEnabled(bool enabled) {
    state.enabled = enabled;
    Sync();
}

void TTrayIcon::SetPicture(TTrayPicture picture, const QIcon& newIcon) {
    state.picture = picture;
    icon = newIcon;
    Sync();
}

void TTrayIcon::SetConfigEnabled(bool enabled) {
    state.configEnabled = enabled;
    Sync();
}

void TTrayIcon::SetCaptions(const QString& config, const QString& exit) {
    state.configCaption = config;
    state.exitCaption = exit;
    Sync();
}

void TTrayIcon::AttachMenu() {
    state.menuAttached = true;
    Sync();
}

void TTrayIcon::DoubleClick() {
    if (state.enabled && state.visible && onConfig) {
        onConfig();
    }
}

void TTrayIcon::ChooseConfig() {
    if (state.enabled && state.configEnabled && onConfig) {
        onConfig();
    }
}

void TTrayIcon::SetExitEnabled(bool enabled) {
    state.exitEnabled = enabled;
    Sync();
}

void TTrayIcon::ChooseExit() {
    if (state.enabled && state.exitEnabled && onExit) {
        onExit();
    }
}

void TTrayIcon::Sync() {
    configAction->setText(state.configCaption);
    configAction->setEnabled(state.configEnabled);
    exitAction->setText(state.exitCaption);
    exitAction->setEnabled(state.exitEnabled);
    menu->setEnabled(state.enabled);
    if (!desktopIcon) {
        return;
    }
    desktopIcon->setToolTip(state.showHint ? state.hint : QString());
    if (state.picture != TTrayPicture::BuiltIn && !icon.isNull()) {
        desktopIcon->setIcon(icon);
    }
    desktopIcon->setContextMenu(state.menuAttached ? menu.get() : nullptr);
    desktopIcon->setVisible(state.visible);
}

} // namespace kavix
