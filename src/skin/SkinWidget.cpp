#include "skin/SkinWidget.h"

#include "skin/SkinAccessible.h"
#include "skin/SkinCaption.h"

#include <QAccessible>
#include <QApplication>
#include <QCursor>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolTip>
#include <algorithm>

namespace kavix {
namespace {

// How long Qt shows a hint, in milliseconds: a week, longer than anyone hovers, since a hint
// stays as long as its element is hovered and goes when the pointer leaves it or the window
// goes. (Qt rounds long timers up to whole seconds, so the largest int would overflow.)
constexpr int kBalloonShownFor = 7 * 24 * 60 * 60 * 1000;

// Rows of the picture painted at once; Qt blends fewer than 96 rows on the calling thread.
constexpr int kPaintBandRows = 32;

// The ring's width in pixels, drawn inside the element's rectangle.
constexpr int kFocusRingWidth = 2;

// Whether the user's last input was a key rather than a mouse button: Qt gives a window that
// becomes active the focus as a Tab would, and only a real key may show the ring then.
bool g_lastInputWasKey = false;

class TInputWatch final : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject* watched, QEvent* event) override {
        const QEvent::Type type = event->type();
        if (type == QEvent::KeyPress) {
            g_lastInputWasKey = true;
        } else if (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) {
            g_lastInputWasKey = false;
        }
        return QObject::eventFilter(watched, event);
    }
};

void WatchInput() {
    static QPointer<TInputWatch> watch;
    if (watch.isNull() && QCoreApplication::instance() != nullptr) {
        watch = new TInputWatch(QCoreApplication::instance());
        QCoreApplication::instance()->installEventFilter(watch);
    }
}

QColor& FocusRingColor() {
    static QColor color(253, 10, 10);
    return color;
}

class TSkinWidgetHost final : public TSkinHost {
public:
    TSkinWidgetHost(QWidget* owner, TSkinImage* image, bool ownImage)
        : owner_(owner), image_(image), ownImage_(ownImage) {}
    ~TSkinWidgetHost() override {
        if (image_) {
            image_->onMouse = nullptr;
            image_->SetSkin(nullptr);
            image_->onPress = nullptr;
            image_->DetachPicture();
            if (ownImage_) {
                delete image_.data();
            }
        }
    }

    void Publish(const QImage& work) override {
        if (image_) {
            image_->SetPicture(&work);
        }
    }
    QPoint ImagePos() const override { return image_ ? image_->pos() : QPoint(); }
    void SetImagePos(QPoint pos) override {
        if (image_) {
            image_->move(pos);
        }
    }
    void BringImageToFront() override {
        if (image_) {
            image_->raise();
        }
    }
    QRect OwnerGeometry() const override { return owner_ ? owner_->geometry() : QRect(); }
    void SetTitle(const QString& title) override {
        if (owner_ && owner_->isWindow()) {
            owner_->setWindowTitle(title);
        }
    }
    void SetOwnerGeometry(const QRect& bounds) override {
        if (owner_) {
            owner_->setGeometry(bounds);
        }
    }
    void SetOwnerShape(const std::optional<QRegion>& shape) override {
        if (!owner_) {
            return;
        }
        if (shape) {
            owner_->setMask(*shape);
        } else {
            owner_->clearMask();
        }
    }
    void PostMoved() override {
        if (owner_) {
            QCoreApplication::postEvent(owner_,
                                        new TSkinMovedEvent(kSkinMovedCode, kSkinMovedGuard));
        }
    }
    QSize ScreenSize() const override {
        const QScreen* screen =
            owner_ && owner_->screen() ? owner_->screen() : QGuiApplication::primaryScreen();
        return screen ? screen->geometry().size() : QSize(1024, 768);
    }
    QPoint CursorPos() const override { return QCursor::pos(); }
    bool PrimaryButtonDown() const override {
        return QGuiApplication::mouseButtons() & Qt::LeftButton;
    }
    bool PointerGone() const override {
        if (!owner_ || !image_) {
            return true;
        }
        return QApplication::widgetAt(QCursor::pos()) != image_.data() || !owner_->isActiveWindow();
    }
    void SetHandCursor(bool hand) override {
        if (image_) {
            image_->setCursor(hand ? Qt::PointingHandCursor : Qt::ArrowCursor);
        }
    }
    void ShowBalloon(QPoint anchor, bool pointDown, const QString& text) override {
        if (!owner_) {
            return;
        }
        QPoint at = owner_->mapToGlobal(anchor);
        if (!pointDown) {
            at.ry() -= QFontMetrics(QToolTip::font()).height() * (text.count(u'\n') + 1) + 12;
        }
        QToolTip::showText(at, text, owner_, QRect(), kBalloonShownFor);
        balloon_ = true;
    }
    void CancelBalloon() override {
        QToolTip::hideText();
        balloon_ = false;
    }
    bool BalloonShowing() const override { return balloon_ && QToolTip::isVisible(); }
    void SetFocusRing(const QRect&) override {
        if (image_) {
            image_->update();
        }
    }
    void AnnounceFocus(int element) override {
        if (image_ && image_->hasFocus()) {
            AnnounceSkinElementFocus(image_, element);
        }
    }
    void AnnounceValue(int element) override {
        if (image_) {
            AnnounceSkinElementValue(image_, element);
        }
    }

private:
    // QPointer turns null when Qt destroys the widget first, hence the tests before each use.
    QPointer<QWidget> owner_;
    QPointer<TSkinImage> image_;
    bool ownImage_;
    bool balloon_ = false;
};

} // namespace

void SetSkinFocusRingColor(const QColor& color) {
    FocusRingColor() = color;
}

QColor SkinFocusRingColor() {
    return FocusRingColor();
}

TSkinImage::TSkinImage(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    setFocusPolicy(Qt::TabFocus);
    InstallSkinAccessibility();
    WatchInput();
}

bool TSkinImage::FocusRingShown() const {
    return skin_ != nullptr && keyboardFocus_ && hasFocus() && skin_->FocusedElement() != nullptr;
}

bool TSkinImage::IsCovered() const {
    const QWidget* parent = parentWidget();
    if (parent == nullptr) {
        return false;
    }
    // Children are kept bottom to top.
    const QObjectList& siblings = parent->children();
    const qsizetype own = siblings.indexOf(const_cast<TSkinImage*>(this));
    for (qsizetype i = own + 1; i >= 1 && i < siblings.size(); ++i) {
        const auto* above = qobject_cast<const QWidget*>(siblings[i]);
        if (above != nullptr && above->isVisible() && !above->isWindow() &&
            above->geometry().contains(geometry())) {
            return true;
        }
    }
    return false;
}

void TSkinImage::keyPressEvent(QKeyEvent* event) {
    if (skin_ && skin_->HandleKey(event->key(), static_cast<int>(event->modifiers()))) {
        keyboardFocus_ = true;
        update();
        event->accept();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TSkinImage::focusInEvent(QFocusEvent* event) {
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason ||
        reason == Qt::ShortcutFocusReason) {
        keyboardFocus_ = g_lastInputWasKey;
    } else if (reason == Qt::MouseFocusReason) {
        keyboardFocus_ = false;
    } // a window that comes back keeps the focus as it was
    if (skin_ && (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason)) {
        const bool forward = reason == Qt::TabFocusReason;
        if (IsCovered() || !skin_->FocusEdge(forward)) {
            // Nothing here takes the focus: hand it on to the window's next control.
            QWidget::focusNextPrevChild(forward);
            return;
        }
    } else if (skin_ && skin_->FocusedElement() != nullptr) {
        AnnounceSkinElementFocus(this, skin_->IndexOf(skin_->FocusedElement()));
    }
    update();
    QWidget::focusInEvent(event);
}

void TSkinImage::focusOutEvent(QFocusEvent* event) {
    update();
    QWidget::focusOutEvent(event);
}

bool TSkinImage::focusNextPrevChild(bool next) {
    if (skin_ && skin_->MoveFocus(next)) {
        // Qt also moves the focus on when a window becomes active, without a key.
        keyboardFocus_ = g_lastInputWasKey;
        update();
        return true;
    }
    const bool moved = QWidget::focusNextPrevChild(next);
    if (skin_ && hasFocus()) {
        // The only control of its window: go round.
        skin_->FocusEdge(next);
        update();
    }
    return moved;
}

void TSkinImage::SetPicture(const QImage* image) {
    shown_ = image;
    if (image && size() != image->size()) {
        resize(image->size());
    }
    update();
}

// Switches to a private copy, so a control that outlives the skin can go on painting its last
// picture.
void TSkinImage::DetachPicture() {
    kept_ = shown_ ? shown_->copy() : QImage();
    shown_ = &kept_;
}

// On a screen with more device pixels than the skin has (a scale factor above 1), the skin's
// picture is scaled smoothly and each caption is drawn again over it at the screen's
// resolution, on the pixels it was first drawn over, so that text stays sharp.
void PaintSkinPicture(QPainter& painter, const QImage& picture, const TSkin* skin,
                      const QRect& area, qreal ratio) {
    // In bands: Qt's raster engine hands the blend of a taller rectangle to its thread pool,
    // which starts up to one thread per core, each with a stack and a malloc arena of its own
    // that stay for half a minute; a window's picture blends on this thread within a
    // millisecond or two.
    const auto drawInBands = [&] {
        for (int top = area.top(); top <= area.bottom(); top += kPaintBandRows) {
            const QRect band(area.left(), top, area.width(),
                             std::min(kPaintBandRows, area.bottom() + 1 - top));
            painter.drawImage(band, picture, band);
        }
    };
    if (ratio <= 1.0 || skin == nullptr) {
        drawInBands();
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setClipRect(area);
    drawInBands();
    for (const auto& element : skin->Elements()) {
        const TSkinButton::TDrawnCaption& drawn = element->drawnCaption;
        const QRect place(drawn.rect.left, drawn.rect.top, drawn.rect.Width(), drawn.rect.Height());
        if (drawn.under.isNull() || !element->visible || !place.intersects(area)) {
            continue;
        }
        QImage patch(place.size() * ratio, QImage::Format_RGB888);
        patch.setDevicePixelRatio(ratio);
        {
            QPainter under(&patch);
            under.setRenderHint(QPainter::SmoothPixmapTransform);
            under.drawImage(QRect(QPoint(0, 0), place.size()), drawn.under);
        }
        const auto moved = [&](const TSkinRect& r) {
            return TSkinRect{r.left - place.left(), r.top - place.top(), r.right - place.left(),
                             r.bottom - place.top()};
        };
        DrawCaption(patch, drawn.family, drawn.font, moved(drawn.rect), element->caption,
                    drawn.format, moved(drawn.clip));
        painter.drawImage(place.topLeft(), patch);
    }
    painter.restore();
}

void TSkinImage::paintEvent(QPaintEvent* event) {
    if (shown_) {
        QPainter painter(this);
        // A kept copy of a skin that is gone has no captions to draw again.
        const TSkin* sharp = skin_ != nullptr && shown_ == &skin_->Surface().work ? skin_ : nullptr;
        PaintSkinPicture(painter, *shown_, sharp, event->rect(), devicePixelRatioF());
    }
    if (FocusRingShown()) {
        // Along the element's own shape (a slanted tab is a parallelogram), inside it: a pen
        // twice as wide, clipped to the shape.
        QPainterPath shape;
        shape.addPolygon(skin_->FocusedElement()->Outline());
        shape.closeSubpath();
        QPainter painter(this);
        const bool slanted =
            skin_->FocusedElement()->slant.x != 0 || skin_->FocusedElement()->slant.y != 0;
        painter.setRenderHint(QPainter::Antialiasing, slanted);
        painter.setClipPath(shape);
        QPen pen(FocusRingColor(), 2 * kFocusRingWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(shape);
    }
}

void TSkinImage::Forward(QMouseEvent* event) {
    if (onMouse) {
        const QPoint p = event->position().toPoint();
        // The current button state is read because a move event names no button of its own; press,
        // move and release can then share one path.
        const bool down = QGuiApplication::mouseButtons() & Qt::LeftButton;
        onMouse(p.x(), p.y(), down, window()->isActiveWindow());
    }
}

void TSkinImage::mousePressEvent(QMouseEvent* event) {
    if (keyboardFocus_) {
        keyboardFocus_ = false; // the mouse took over: no ring until a key moves the focus
        update();
    }
    if (onPress && event->button() == Qt::LeftButton) {
        const QPoint p = event->position().toPoint();
        onPress(p.x(), p.y(), window()->isActiveWindow());
        return;
    }
    Forward(event);
}
void TSkinImage::mouseMoveEvent(QMouseEvent* event) {
    Forward(event);
}
void TSkinImage::mouseReleaseEvent(QMouseEvent* event) {
    Forward(event);
}

bool HandleSkinMovedEvent(QEvent* event, TSkinOwner& owner) {
    if (event->type() != TSkinMovedEvent::Type()) {
        return false;
    }
    const auto* moved = static_cast<TSkinMovedEvent*>(event);
    if (moved->code == kSkinMovedCode && moved->guard == kSkinMovedGuard) {
        owner.OnSkinMoved();
    }
    // A moved event with the wrong code or guard is also reported as handled, but the owner is not
    // called.
    return true;
}

std::unique_ptr<TSkin> LoadSkin(const QString& folder, const QString& file, QWidget* owner,
                                TSkinImage* image, TSkinButtonEvent callback, int32_t left,
                                int32_t top) {
    if (!owner) {
        return nullptr;
    }
    const bool ownImage = image == nullptr;
    TSkinImage* control = ownImage ? new TSkinImage(owner) : image;
    auto skin =
        TSkin::Load(folder, file, std::make_unique<TSkinWidgetHost>(owner, control, ownImage),
                    std::move(callback), left, top);
    if (!skin) {
        return nullptr; // the host, and with it a created image control, is gone already
    }
    TSkin* target = skin.get();
    control->SetSkin(target);
    control->onMouse = [target](int x, int y, bool down, bool active) {
        target->MouseUpdate(x, y, down, active);
    };
    control->onPress = [target](int x, int y, bool active) {
        target->MousePressed(x, y, active);
    };
    control->show();
    return skin;
}

} // namespace kavix
