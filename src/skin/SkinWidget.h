#pragma once

#include "skin/Skin.h"

#include <QEvent>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class QPainter;

namespace kavix {

// The image control of a skinned window: paints the work image at its own size and hands mouse
// presses, moves and releases over to the skin with the primary button's state and whether its
// window is the active one. It takes the focus from the keyboard only (Tab and Shift+Tab), so
// that a click never moves the focus away from an edit; while it has it, Tab moves through the
// skin's elements before the window's next control, keys go to the skin, and the focused
// element carries a ring in the focus colour.
class TSkinImage : public QWidget {
    Q_OBJECT
public:
    explicit TSkinImage(QWidget* parent = nullptr);

    // Shows the skin's work image without copying it; the skin keeps it alive and calls
    // again after each change.
    void SetPicture(const QImage* image);
    // Keeps a copy of the current picture, for when the skin that owns it goes away.
    void DetachPicture();
    const QImage* Picture() const { return shown_; }
    // Receives (x, y, primary button down, window active).
    std::function<void(int, int, bool, bool)> onMouse;
    // The skin drawn here, for the keyboard and assistive technology; null once it is gone.
    void SetSkin(TSkin* skin) { skin_ = skin; }
    TSkin* Skin() const { return skin_; }
    // Whether the focus ring is drawn now: the control has the focus, which the keyboard
    // gave it, and an element is focused.
    bool FocusRingShown() const;
    // Whether a sibling shown above it covers the whole control (a page behind the shown
    // one): such a control takes no focus and counts as hidden.
    bool IsCovered() const;
    // Receives (x, y, window active) for a press of the primary button.
    std::function<void(int, int, bool)> onPress;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool focusNextPrevChild(bool next) override;

private:
    void Forward(QMouseEvent* event);
    const QImage* shown_ = nullptr;
    QImage kept_;
    TSkin* skin_ = nullptr;
    bool keyboardFocus_ = false;
};

// The colour of the focus ring (the program sets its accent colour).
void SetSkinFocusRingColor(const QColor& color);
QColor SkinFocusRingColor();

// The notification a skin posts to its owner widget when the user drags the window.
class TSkinMovedEvent : public QEvent {
public:
    static QEvent::Type Type() { return static_cast<QEvent::Type>(QEvent::User + 200); }
    TSkinMovedEvent(uint16_t code, uint32_t guard) : QEvent(Type()), code(code), guard(guard) {}
    const uint16_t code;
    const uint32_t guard;
};

// For an owner's event(): calls OnSkinMoved for a moved notification with the right signature
// pair. True when the event was such a notification.
bool HandleSkinMovedEvent(QEvent* event, TSkinOwner& owner);

// Paints the area of a skin's picture on a device of `ratio` device pixels per skin pixel: as it
// is at 1; above, the picture scaled smoothly and the skin's captions drawn again at the
// device's resolution (none without a skin).
void PaintSkinPicture(QPainter& painter, const QImage& picture, const TSkin* skin,
                      const QRect& area, qreal ratio);

// Loads a skin onto a widget: `image` is the caller's image control, or null to have the skin
// create one on the owner (freed with the skin).
std::unique_ptr<TSkin> LoadSkin(const QString& folder, const QString& file, QWidget* owner,
                                TSkinImage* image, TSkinButtonEvent callback, int32_t left = 0,
                                int32_t top = 0);

} // namespace kavix
