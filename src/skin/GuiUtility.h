#pragma once

class QKeyEvent;
class QTimer;
class QWidget;

namespace kavix {

// Key codes IsKeyDown understands: the mouse buttons and the modifier keys.
namespace VirtualKey {
constexpr int LBUTTON = 0x01;
constexpr int RBUTTON = 0x02;
constexpr int MBUTTON = 0x04;
constexpr int SHIFT = 0x10;
constexpr int CONTROL = 0x11;
constexpr int MENU = 0x12; // Alt
} // namespace VirtualKey

// The key's or button's state now. The window system reports the buttons after the user's
// left-handed mapping, so LBUTTON is always the primary button. Other keys answer false.
bool IsKeyDown(int virtualKey);

// Raises and activates the window, restoring it when minimised.
void BringToForeground(QWidget* window);

// Gives the control the focus only when the application is active and the control, with all
// its parents, is visible, enabled and able to take the focus.
bool FocusIfActive(QWidget* control);

// Qt paints every widget through a back buffer already; this only makes sure no widget of the
// window paints straight to the screen.
void SetDoubleBuffered(QWidget* window, bool on);

// Stops and starts a running timer again; a stopped timer stays stopped.
void RestartTimer(QTimer* timer);

// What a key answers in a dialog: Escape cancels, Enter (either key) takes the default button.
enum class TDialogKey { None, Cancel, Default };
TDialogKey DialogKeyOf(const QKeyEvent* event);

} // namespace kavix
