#pragma once

#include "util/WindowMessages.h"

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <optional>

namespace kavix {

// What a skin needs of the window it draws into: the owner window, the image control that
// shows the work image, the pointer and the hint balloon. TSkinWidgetHost is the Qt form;
// tests use an in-memory double.
class TSkinHost {
public:
    virtual ~TSkinHost() = default;

    // Shows the work image in the image control, which takes the image's size. The image
    // belongs to the skin and lives as long as the host; it is shown, not copied.
    virtual void Publish(const QImage& work) = 0;
    // Top-left of the image control in the owner.
    virtual QPoint ImagePos() const = 0;
    virtual void SetImagePos(QPoint pos) = 0;
    virtual void BringImageToFront() = 0;

    // The owner's bounds on the screen.
    virtual QRect OwnerGeometry() const = 0;
    virtual void SetOwnerGeometry(const QRect& bounds) = 0;
    // Cuts the owner to a region; nothing makes it rectangular again.
    virtual void SetOwnerShape(const std::optional<QRegion>& shape) = 0;
    // Tells the owner, without waiting, that the user dragged it to a new place.
    virtual void PostMoved() = 0;

    // The screen's size in pixels.
    virtual QSize ScreenSize() const = 0;
    // The pointer on the screen.
    virtual QPoint CursorPos() const = 0;
    virtual bool PrimaryButtonDown() const = 0;
    // The pointer is no longer over the image control of an active owner.
    virtual bool PointerGone() const = 0;
    virtual void SetHandCursor(bool hand) = 0;

    // Hint balloon anchored to a point of the owner; below the point when pointDown.
    virtual void ShowBalloon(QPoint anchor, bool pointDown, const QString& text) = 0;
    virtual void CancelBalloon() = 0;
    virtual bool BalloonShowing() const = 0;

    // Marks the element the keyboard moved the focus to (a rectangle of the work image); an
    // empty rectangle takes the mark away.
    virtual void SetFocusRing(const QRect& rect) { (void)rect; }
    // Tells assistive technology that the keyboard focus went to an element, or that an
    // element's value changed (indices into the skin's elements).
    virtual void AnnounceFocus(int element) { (void)element; }
    virtual void AnnounceValue(int element) { (void)element; }

    // The window's title, which task switchers and docks show: a skin's "Caption Title" text.
    // Only a top-level owner takes it.
    virtual void SetTitle(const QString& title) { (void)title; }
};

// The "window moved" notification a skin posts to its owner while the user drags it. The code
// and guard pair identify it; the receiver ignores a notification whose pair does not match.
constexpr int kSkinMovedMessage = WindowMessage::WINDOW_MOVED;
constexpr uint16_t kSkinMovedCode = WindowMessage::CLOSE_CODE;
constexpr uint32_t kSkinMovedGuard = WindowMessage::GUARD;

// Implemented by windows that want to hear that a skin moved them.
class TSkinOwner {
public:
    virtual ~TSkinOwner() = default;
    virtual void OnSkinMoved() = 0;
};

} // namespace kavix
