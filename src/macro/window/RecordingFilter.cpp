/*
 * Turns Qt key and mouse button events into calls of onKey and onMouse while either capture is on.
 * Key releases take a detour: each is held in heldRelease until another event, the timer or a
 * switch-off hands it on, or a matching repeat press cancels it. FlushRelease runs before any
 * later event is handed on, so handlers get events in their original order. The key handler's
 * answer decides whether a key goes on to its widget; mouse events always go on.
 */
#include "macro/window/RecordingFilter.h"

#include "macro/EvdevKeys.h"
#include "macro/EventList.h"
#include "macro/KeyNames.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace kavix {
namespace {

// Buttons outside these five give 0, which eventFilter takes as nothing to report.
uint16_t ButtonBit(Qt::MouseButton button) {
    switch (button) {
    case Qt::LeftButton:
        return MouseButtonBit::LEFT;
    case Qt::RightButton:
        return MouseButtonBit::RIGHT;
    case Qt::MiddleButton:
        return MouseButtonBit::MIDDLE;
    case Qt::BackButton:
        return MouseButtonBit::BACKWARD;
    case Qt::ForwardButton:
        return MouseButtonBit::FORWARD;
    default:
        return 0;
    }
}

} // namespace

// How long a release waits for the press that would make it an auto-repeat; the server sends
// the two together.
constexpr int RELEASE_WAIT_MS = 30;

TRecordingFilter::TRecordingFilter(QObject* parent) : QObject(parent) {
    releaseTimer.setSingleShot(true);
    releaseTimer.setInterval(RELEASE_WAIT_MS);
    connect(&releaseTimer, &QTimer::timeout, this, &TRecordingFilter::FlushRelease);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (onActivation) {
                    onActivation(state == Qt::ApplicationActive);
                }
            });
}

TRecordingFilter::~TRecordingFilter() {
    // The application object may already be gone at shutdown, so it is checked before use.
    if (installed && qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

void TRecordingFilter::SetKeyboard(bool on) {
    if (!on) {
        // The waiting release goes out before the keyboard part is turned off, so that the handler
        // is not left with a key that seems held down.
        FlushRelease();
    }
    keyboard = on;
    Update();
}

void TRecordingFilter::SetMouse(bool on) {
    mouse = on;
    Update();
}

void TRecordingFilter::Update() {
    const bool wanted = keyboard || mouse;
    // Both parts share one installation: turning the mouse off while the keyboard is on changes
    // nothing here.
    if (wanted == installed || qApp == nullptr) {
        return;
    }
    if (wanted) {
        qApp->installEventFilter(this);
    } else {
        qApp->removeEventFilter(this);
    }
    installed = wanted;
}

void TRecordingFilter::FlushRelease() {
    releaseTimer.stop();
    // The held key is taken out before the handler runs, so a nested flush cannot hand it on
    // twice. Without a handler it is dropped.
    if (const std::optional<TKey> key = std::exchange(heldRelease, std::nullopt); key && onKey) {
        HandKeyOn(*key);
    }
}

bool TRecordingFilter::HandKeyOn(const TKey& key) {
    return onKey(key.virtualKey, key.scanCode, key.flags, key.time);
}

bool TRecordingFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    const bool input = type == QEvent::KeyPress || type == QEvent::KeyRelease ||
                       type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
                       type == QEvent::MouseButtonDblClick;
    if (!input || !watched->isWidgetType()) {
        return false; // the window's delivery; the widget's follows
    }
    if (keyboard && (type == QEvent::KeyPress || type == QEvent::KeyRelease) && onKey) {
        const auto* event_ = static_cast<QKeyEvent*>(event);
        // A key without a platform scan code has no usage: it is not recorded, but while
        // recording it is swallowed like any other key.
        const uint32_t native = event_->nativeScanCode();
        // The offset is subtracted only from larger codes; the unsigned result would otherwise
        // wrap round to a huge number.
        const THookScan scan =
            native > XKB_EVDEV_OFFSET ? HookScanOfEvdev(native - XKB_EVDEV_OFFSET) : THookScan{};
        TKey key{event_->nativeVirtualKey(), scan.scanCode, scan.hookFlags,
                 static_cast<uint32_t>(event_->timestamp()), native};
        if (type == QEvent::KeyRelease) {
            key.flags |= HookFlag::UP;
            FlushRelease();
            heldRelease = key;
            releaseTimer.start();
            // The handler has not seen this release yet, so the answer to the last press stands in
            // for its own.
            return lastSwallowed;
        }
        // A release and press of one key both stamped 5000 are a repeat, and neither is handed on.
        // A press stamped 5040 is a new one: the release goes out first, then the press.
        if (heldRelease && heldRelease->native == native && heldRelease->time == key.time) {
            heldRelease.reset(); // the server repeats the held key
            releaseTimer.stop();
            return lastSwallowed;
        }
        FlushRelease();
        lastSwallowed = HandKeyOn(key);
        return lastSwallowed;
    }
    if (mouse && onMouse && type != QEvent::KeyPress && type != QEvent::KeyRelease) {
        const auto* m = static_cast<QMouseEvent*>(event);
        if (const uint16_t bit = ButtonBit(m->button()); bit != 0) {
            FlushRelease();
            // A double click arrives in place of the second press, so everything but a release
            // counts as down. The handler's answer is not used.
            onMouse(bit, type != QEvent::MouseButtonRelease, static_cast<uint32_t>(m->timestamp()),
                    watched);
        }
    }
    return false;
}

} // namespace kavix
