/*
 * Converts between the event words of a function block and the rows of an editable event list.
 * Load decodes each word into an item with text and action, and Store writes the items' words
 * back, so the word is the data and the text is for display only. Words that Load cannot show are
 * dropped, and a later Store therefore writes a block without them.
 */
#include "macro/EventList.h"

#include "macro/KeyNames.h"
#include "util/StringIndex.h"

namespace kavix {
namespace {

// Bits 15-14 tell a press (00) from a release (01); a mouse word with bit 15 set is neither.
constexpr uint16_t PRESS_RELEASE_MASK = 0xC000;
constexpr uint16_t MOUSE_PRESS = 0x0000;
constexpr uint16_t MOUSE_RELEASE = 0x4000;

// The mouse buttons and the names the event list shows for them.
struct TMouseName {
    uint16_t bit;
    const char* name;
    int row;
};
// Rows 3 and 4 are swapped against the bit order: the text for Forward comes before the one for
// Backward.
constexpr TMouseName MOUSE_NAMES[] = {
    {MouseButtonBit::LEFT, "Left", STR_MOUSE_LEFT},
    {MouseButtonBit::RIGHT, "Right", STR_MOUSE_LEFT + 1},
    {MouseButtonBit::MIDDLE, "Middle", STR_MOUSE_LEFT + 2},
    {MouseButtonBit::BACKWARD, "Backward", STR_MOUSE_LEFT + 4},
    {MouseButtonBit::FORWARD, "Forward", STR_MOUSE_LEFT + 3},
};

// Key and consumer-key presses and releases: bit 15 clear, bits 13-12 = 00 or 01.
bool IsKeyWord(uint16_t word) {
    const uint16_t kind = word & EventWord::KIND_MASK;
    return (word & EventWord::NO_EVENT_MASK) == 0 &&
           (kind == EventWord::KEYBOARD || kind == EventWord::CONSUMER);
}

} // namespace

TEventItem DelayItem(int milliseconds) {
    // The mask wraps instead of clamping: 16384 ms becomes 0 ms.
    const int ms = milliseconds & EventWord::MAX_DELAY_MS;
    return {QStringLiteral("%1 ms").arg(ms), static_cast<uint16_t>(EventWord::DELAY | ms),
            TEventAction::Delay};
}

TEventItem KeyItem(const QString& name, uint16_t word) {
    return {name, word,
            (word & PRESS_RELEASE_MASK) != 0 ? TEventAction::KeyUp : TEventAction::KeyDown};
}

std::optional<TEventItem> MouseItem(uint16_t word) {
    if ((word & EventWord::KIND_MASK) != EventWord::MOUSE) {
        return std::nullopt;
    }
    const uint16_t top = word & PRESS_RELEASE_MASK;
    if (top != MOUSE_PRESS && top != MOUSE_RELEASE) {
        return std::nullopt;
    }
    // All twelve low bits must equal one button, so 0x2003 (two buttons) and 0x2100 yield no item.
    const uint16_t bit = word & 0x0FFF;
    for (const TMouseName& m : MOUSE_NAMES) {
        if (m.bit == bit) {
            return TEventItem{KeyWordRow(m.row, m.name), word,
                              top == MOUSE_PRESS ? TEventAction::MouseDown : TEventAction::MouseUp};
        }
    }
    return std::nullopt;
}

bool TEventList::Add(int index, const TEventItem& item) {
    if (IsFull()) {
        return false;
    }
    // An index of -1 or one equal to Count() appends.
    if (index >= 0 && index < Count()) {
        items.insert(items.begin() + index, item);
    } else {
        items.push_back(item);
    }
    return true;
}

bool TEventList::Load(const TFunctionBlock& block) {
    items.clear();
    bool delays = false;
    // The block's own count is capped here, because the loop adds to items directly and bypasses
    // the full check in Add.
    const int count = std::min<int>(block.EventCount(), CAPACITY);
    for (int i = 0; i < count; ++i) {
        const uint16_t word = block.Event(i);
        if ((word & EventWord::DELAY_MASK) == EventWord::DELAY) {
            items.push_back(DelayItem(word & EventWord::MAX_DELAY_MS));
            delays = true;
        } else if (IsKeyWord(word)) {
            // The lookup ignores the release bit, so 0x0004 and 0x4004 get the same name, and a
            // key without a name loses both its press and its release.
            const QString name = KeyNameOfUsage(KeyCodeOfKeyWord(word)).name;
            if (!name.isEmpty()) {
                items.push_back(KeyItem(name, word));
            }
        } else if (std::optional<TEventItem> mouse = MouseItem(word)) {
            items.push_back(*mouse);
        }
    }
    return delays;
}

void TEventList::Store(TFunctionBlock& block) const {
    for (int i = 0; i < Count(); ++i) {
        block.SetEvent(i, At(i).word);
    }
    // The count is at most CAPACITY (125), so it fits the byte. The loop above writes only that
    // many words.
    block.SetEventCount(static_cast<uint8_t>(Count()));
}

} // namespace kavix
