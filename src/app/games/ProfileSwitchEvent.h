#pragma once

#include "util/WindowMessages.h"

#include <QEvent>
#include <cstdint>

namespace kavix {

// Message 1136, posted to the main window: wParam = registry index * 256 + profile, lParam = the
// guard of the window it was posted for. A message with any other guard is ignored.
class TProfileSwitchEvent : public QEvent {
public:
    static QEvent::Type EventType() {
        static const auto type = static_cast<QEvent::Type>(QEvent::registerEventType());
        return type;
    }

    TProfileSwitchEvent(uint32_t wParam, quintptr lParam)
        : QEvent(EventType()), wParam(wParam), lParam(lParam) {}

    const uint32_t message = WindowMessage::PROFILE_SWITCH;
    const uint32_t wParam;
    const quintptr lParam;
};

} // namespace kavix
