/*
 * Passes the application's key and mouse button events to callbacks while recording wants them.
 * SetKeyboard and SetMouse store their switch and call Update, which keeps one filter on the
 * application for both; eventFilter then checks the switch of the part concerned. The key handler
 * decides whether a key travels on, while mouse events go on to their widget. Activation changes
 * are reported whether or not the filter is installed.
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

// 0 stands for a button that is not recorded; eventFilter skips it.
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

TRecordingFilter::TRecordingFilter(QObject* parent) : QObject(parent) {
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (onActivation) {
                    onActivation(state == Qt::ApplicationActive);
                }
            });
}

TRecordingFilter::~TRecordingFilter() {
    if (installed && qApp != nullptr) {
        qApp->removeEventFilter(this);
    }
}

void TRecordingFilter::SetKeyboard(bool on) {
    keyboard = on;
    Update();
}

void TRecordingFilter::SetMouse(bool on) {
    mouse = on;
    Update();
}

// Acts on a change of the combined state: turning the mouse off while the keyboard is on leaves
// the filter in place.
void TRecordingFilter::Update() {
    const bool wanted = keyboard || mouse;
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

bool TRecordingFilter::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (keyboard && (type == QEvent::KeyPress || type == QEvent::KeyRelease) && onKey) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // A key without a platform scan code has no usage: it is not recorded, but while
        // recording it is swallowed like any other key.
        const uint32_t native = key->nativeScanCode();
        // XKB key codes lie a fixed offset above the evdev ones. The comparison keeps the unsigned
        // subtraction from wrapping for smaller codes.
        const THookScan scan =
            native > XKB_EVDEV_OFFSET ? HookScanOfEvdev(native - XKB_EVDEV_OFFSET) : THookScan{};
        uint32_t flags = scan.hookFlags;
        if (type == QEvent::KeyRelease) {
            flags |= HookFlag::UP;
        }
        // A true result stops the event here, so the focused widget does not see the key.
        return onKey(key->nativeVirtualKey(), scan.scanCode, flags,
                     static_cast<uint32_t>(key->timestamp()));
    }
    if (mouse && onMouse &&
        (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
         type == QEvent::MouseButtonDblClick)) {
        const auto* m = static_cast<QMouseEvent*>(event);
        if (const uint16_t bit = ButtonBit(m->button()); bit != 0) {
            // Qt sends a double-click event in place of the second press. Counting it as down
            // gives the second release its matching press.
            onMouse(bit, type != QEvent::MouseButtonRelease, static_cast<uint32_t>(m->timestamp()),
                    watched);
        }
    }
    return false;
}

} // namespace kavix
