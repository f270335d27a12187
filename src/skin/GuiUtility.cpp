#include "skin/GuiUtility.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QTimer>
#include <QWidget>

namespace kavix {

bool IsKeyDown(int virtualKey) {
    // Without a GUI application object there is no input state to ask for, so every key counts as
    // up.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) {
        return false;
    }
    switch (virtualKey) {
    case VirtualKey::LBUTTON:
        return QGuiApplication::mouseButtons() & Qt::LeftButton;
    case VirtualKey::RBUTTON:
        return QGuiApplication::mouseButtons() & Qt::RightButton;
    case VirtualKey::MBUTTON:
        return QGuiApplication::mouseButtons() & Qt::MiddleButton;
    case VirtualKey::SHIFT:
        return QGuiApplication::queryKeyboardModifiers() & Qt::ShiftModifier;
    case VirtualKey::CONTROL:
        return QGuiApplication::queryKeyboardModifiers() & Qt::ControlModifier;
    case VirtualKey::MENU:
        return QGuiApplication::queryKeyboardModifiers() & Qt::AltModifier;
    default:
        return false;
    }
}

void BringToForeground(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    // showNormal is kept for minimised windows because it would also undo a maximised state, which
    // show leaves alone.
    if (window->isMinimized()) {
        window->showNormal();
    } else {
        window->show();
    }
    window->raise();
    window->activateWindow();
}

bool FocusIfActive(QWidget* control) {
    if (control == nullptr || QGuiApplication::applicationState() != Qt::ApplicationActive) {
        return false;
    }
    // Starts at the control itself, so one hidden or disabled widget anywhere up the chain refuses
    // the focus.
    for (QWidget* w = control; w != nullptr; w = w->parentWidget()) {
        if (!w->isVisible() || !w->isEnabled()) {
            return false;
        }
    }
    if (control->focusPolicy() == Qt::NoFocus || !control->window()->isActiveWindow()) {
        return false;
    }
    control->setFocus();
    return true;
}

void SetDoubleBuffered(QWidget* window, bool on) {
    if (window == nullptr) {
        return;
    }
    window->setAttribute(Qt::WA_PaintOnScreen, !on);
    // findChildren searches the whole tree below the window, not just its direct children.
    for (QWidget* child : window->findChildren<QWidget*>()) {
        child->setAttribute(Qt::WA_PaintOnScreen, !on);
    }
}

void RestartTimer(QTimer* timer) {
    if (timer != nullptr && timer->isActive()) {
        // Calling start on a running timer begins its current interval anew.
        timer->start();
    }
}

TDialogKey DialogKeyOf(const QKeyEvent* event) {
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (modifiers != Qt::NoModifier) {
        return TDialogKey::None;
    }
    switch (event->key()) {
    case Qt::Key_Escape:
        return TDialogKey::Cancel;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return TDialogKey::Default;
    default:
        return TDialogKey::None;
    }
}

} // namespace kavix
