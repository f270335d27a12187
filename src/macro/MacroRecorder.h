#pragma once

#include "macro/ButtonRecords.h"
#include "macro/EventList.h"

#include <QString>
#include <cstdint>

namespace kavix {

// Where recorded events go: the macro window's event list.
class TRecordSink {
public:
    virtual ~TRecordSink() = default;
    virtual int EventCount() const = 0;
    // Inserts before index (appends when it is not a list index); with scrollToEnd the list
    // shows its end. False when the list is full.
    virtual bool AddEvent(int index, const TEventItem& item, bool scrollToEnd) = 0;
    // A key or mouse item was just added at index (-1: appended): it becomes the selected item
    // and is scrolled into view.
    virtual void MarkEvent(int index) = 0;
    // The list holds 125 items: recording must stop.
    virtual void ListFull() = 0;
    // A key field that captures single keys takes a pressed key.
    virtual void CaptureKey(const QString& name, uint16_t word) {
        (void)name;
        (void)word;
    }
};

// Turns key and mouse-button events into event items with the delays between them, as the
// entry's delay flags say: recorded (cut at 5000 ms), fixed, or none.
class TMacroRecorder {
public:
    static constexpr uint32_t MAX_RECORDED_DELAY_MS = 5000;
    static constexpr int LANGUAGE_KEY_RELEASE_DELAY_MS = 10;

    explicit TMacroRecorder(TRecordSink& sink) : sink(sink) {}

    // Forgets the last key (a new key press always counts) and restarts the key time line.
    void ResetKeys();
    // Forgets the held buttons and restarts the mouse time line.
    void ResetMouse();

    // A key event: virtual-key code, set-1 scan code, hook flags (extended 0x01, injected
    // 0x10, up 0x80) and time stamp in ms. `active`: the macro window is the active window;
    // `capture`: a key field has the focus and takes single keys. Answers whether the key is
    // swallowed: while the window is active and keys are captured or recorded.
    bool HandleKey(uint32_t virtualKey, uint32_t scanCode, uint32_t hookFlags, uint32_t time,
                   bool active, bool capture, const TButtonEntry& settings);
    // A press or release of one mouse button (MouseButtonBit). `inside`: on the macro window's
    // own surface while it is active; `busy`: one of its skin elements is hovered or pressed.
    // Answers whether the click was recorded.
    bool HandleMouseButton(uint16_t buttonBit, bool down, uint32_t time, bool inside, bool busy,
                           const TButtonEntry& settings);

    // Adds a delay item at the insert position, which then advances; the index used.
    int InsertDelay(int milliseconds);
    // Adds a key or mouse item at the insert position and marks it; false when the list is full.
    bool InsertMarked(const TEventItem& item);

    bool recording = false;
    int insertPosition = -1; // -1: append; otherwise insert before this index, then advance
    bool insertMode = false; // recording started from the insert panel
    bool keyboardWanted = false;
    bool mouseWanted = false;

private:
    // The delay to record before an event measured `measured` ms after the previous one.
    static int DelayToRecord(uint32_t measured, const TButtonEntry& settings);
    void AddWithDelay(const TEventItem& item, uint32_t measured, const TButtonEntry& settings,
                      bool autoRelease);

    TRecordSink& sink;
    uint16_t lastKeyUsage = 0;
    uint8_t lastKeyFlags = 0;
    bool keyTimingStarted = false;
    uint32_t lastKeyTime = 0;
    uint8_t mouseButtons = 0;
    bool mouseTimingStarted = false;
    uint32_t lastMouseTime = 0;
};

} // namespace kavix
