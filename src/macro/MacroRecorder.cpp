/*
 * Filters raw key and mouse events and passes them on to the sink as event items. HandleKey and
 * HandleMouseButton drop repeats, measure the time since the previous event of their own kind and
 * build an event word. AddWithDelay then inserts the delay first and the event after it, through
 * InsertDelay and InsertMarked, which share the moving insertPosition. Keys and mouse buttons keep
 * separate time lines, each restarted by its own reset method.
 */
#include "macro/MacroRecorder.h"

#include "macro/KeyNames.h"

namespace kavix {
namespace {

constexpr uint32_t KEY_FLAGS_MASK = HookFlag::EXTENDED | HookFlag::INJECTED | HookFlag::UP;
// The Hangul and Hanja keys send no release on some keyboards: a press records a release too.
constexpr uint16_t USAGE_HANGUL = 0x90;
constexpr uint16_t USAGE_HANJA = 0x91;
constexpr uint16_t KEY_USAGE_BITS = 0x0FFF;
constexpr uint16_t WORD_BITS = 0x3FFF;

} // namespace

void TMacroRecorder::ResetKeys() {
    lastKeyUsage = 0;
    lastKeyFlags = 0;
    keyTimingStarted = false;
}

void TMacroRecorder::ResetMouse() {
    mouseButtons = 0;
    mouseTimingStarted = false;
}

int TMacroRecorder::DelayToRecord(uint32_t measured, const TButtonEntry& settings) {
    const uint8_t flags = settings.DelayFlags();
    // The first event after a reset measures 0 and so gets no delay, even in fixed mode.
    if ((flags & TButtonEntry::DELAY_RECORDED) == 0 || measured == 0) {
        return 0;
    }
    if ((flags & TButtonEntry::DELAY_FIXED) != 0) {
        const auto fixed = static_cast<int32_t>(settings.FixedDelay());
        // At least 1, because AddWithDelay takes 0 to mean that no delay item is wanted.
        return fixed > 0 ? fixed : 1;
    }
    return static_cast<int>(measured);
}

int TMacroRecorder::InsertDelay(int milliseconds) {
    const int index = insertPosition;
    // Advances only after a successful insert, so the next item lands behind this one. In append
    // mode the position must stay at -1.
    if (sink.AddEvent(index, DelayItem(milliseconds), index < 0) && insertPosition >= 0) {
        ++insertPosition;
    }
    return index;
}

bool TMacroRecorder::InsertMarked(const TEventItem& item) {
    const int index = insertPosition;
    if (!sink.AddEvent(index, item, index < 0)) {
        return false;
    }
    // Must come before the position advances, as the sink expects the index the item was added at.
    sink.MarkEvent(index);
    if (insertPosition >= 0) {
        ++insertPosition;
    }
    return true;
}

void TMacroRecorder::AddWithDelay(const TEventItem& item, uint32_t measured,
                                  const TButtonEntry& settings, bool autoRelease) {
    if (const int delay = DelayToRecord(measured, settings); delay != 0) {
        InsertDelay(delay);
    }
    if (InsertMarked(item) && autoRelease) {
        if ((settings.DelayFlags() & TButtonEntry::DELAY_RECORDED) != 0) {
            InsertDelay(LANGUAGE_KEY_RELEASE_DELAY_MS);
        }
        // Clears the top two bits of the press word before setting the release bit.
        const auto release = static_cast<uint16_t>((item.word & WORD_BITS) | EventWord::RELEASE);
        InsertMarked(KeyItem(item.text, release));
    }
    // Checked after inserting, so the sink hears of a full list at once. With 124 items, a delay
    // takes the last place, the key itself is refused and ListFull is called.
    if (sink.EventCount() >= TEventList::CAPACITY) {
        sink.ListFull();
    }
}

bool TMacroRecorder::HandleKey(uint32_t virtualKey, uint32_t scanCode, uint32_t hookFlags,
                               uint32_t time, bool active, bool capture,
                               const TButtonEntry& settings) {
    // Decided up front, so that auto-repeats and unknown keys are swallowed just like recorded
    // ones.
    const bool swallow = active && (capture || recording);
    const THookKey key = KeyFromHookEvent(virtualKey, scanCode, hookFlags);
    const auto masked = static_cast<uint8_t>(hookFlags & KEY_FLAGS_MASK);
    bool down = (hookFlags & HookFlag::UP) == 0;
    const bool languageKey = key.usage == USAGE_HANGUL || key.usage == USAGE_HANJA;
    if (languageKey) {
        // The press already recorded the release; a release the keyboard does send is not a
        // second key stroke.
        if (!down) {
            return swallow;
        }
        // The release returns early and never updates the last key, so without this a second press
        // would pass for an auto-repeat.
        lastKeyUsage = 0;
    }
    // The flags include the up bit, so a release differs from its press: flags 0x00, 0x00, 0x80
    // for one usage give a press, a dropped repeat and a release.
    if (key.usage == 0 || (key.usage == lastKeyUsage && masked == lastKeyFlags)) {
        return swallow; // no such key, or an auto-repeat
    }
    lastKeyUsage = key.usage;
    lastKeyFlags = masked;
    if (!keyTimingStarted) {
        keyTimingStarted = true;
        lastKeyTime = time;
    }
    // Unsigned subtraction survives a wrap of the time stamp: 0x00000010 - 0xFFFFFFF0 is 32 ms.
    const uint32_t measured = std::min(time - lastKeyTime, MAX_RECORDED_DELAY_MS);
    lastKeyTime = time;

    auto word = static_cast<uint16_t>(key.usage & KEY_USAGE_BITS);
    if (!down) {
        word |= EventWord::RELEASE;
    }
    // The 12-bit mask has cut the upper bits (0x80B6 became 0x00B6), so the consumer mark is
    // carried over as a bit of its own.
    if ((key.usage & CONSUMER_USAGE) != 0) {
        word |= EventWord::CONSUMER;
    }
    // Capture wins over recording, and only presses are reported to the key field.
    if (capture) {
        if (down) {
            sink.CaptureKey(key.name, word);
        }
    } else if (recording) {
        AddWithDelay(KeyItem(key.name, word), measured, settings, languageKey);
    }
    return swallow;
}

bool TMacroRecorder::HandleMouseButton(uint16_t buttonBit, bool down, uint32_t time, bool inside,
                                       bool busy, const TButtonEntry& settings) {
    const auto state =
        static_cast<uint8_t>(down ? (mouseButtons | buttonBit) : (mouseButtons & ~buttonBit));
    const bool record = inside && recording && !busy;
    if (state == mouseButtons) {
        return record;
    }
    // Held buttons and time are tracked even when nothing is recorded, so later changes are
    // compared with the real state.
    mouseButtons = state;
    if (!mouseTimingStarted) {
        mouseTimingStarted = true;
        lastMouseTime = time;
    }
    const uint32_t measured = std::min(time - lastMouseTime, MAX_RECORDED_DELAY_MS);
    lastMouseTime = time;
    if (record) {
        const auto word = static_cast<uint16_t>(
            (down ? EventWord::MOUSE : EventWord::MOUSE | EventWord::RELEASE) | buttonBit);
        if (std::optional<TEventItem> item = MouseItem(word)) {
            AddWithDelay(*item, measured, settings, false);
        }
    }
    return record;
}

} // namespace kavix
