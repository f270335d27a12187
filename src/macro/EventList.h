#pragma once

#include "macro/ButtonRecords.h"

#include <QString>
#include <optional>
#include <vector>

namespace kavix {

// What an item of the event list shows.
enum class TEventAction : uint8_t {
    KeyDown = 0,
    KeyUp = 1,
    Delay = 2,
    MouseDown = 3,
    MouseUp = 4,
};

// One row of the event list: its text and the event word it stands for.
struct TEventItem {
    QString text;
    uint16_t word = 0;
    TEventAction action = TEventAction::KeyDown;

    bool IsDelay() const { return action == TEventAction::Delay; }
    int DelayMs() const { return word & EventWord::MAX_DELAY_MS; }
    bool operator==(const TEventItem&) const = default;
};

// Mouse buttons as event words carry them.
namespace MouseButtonBit {
constexpr uint16_t LEFT = 0x01;
constexpr uint16_t RIGHT = 0x02;
constexpr uint16_t MIDDLE = 0x04;
constexpr uint16_t BACKWARD = 0x08;
constexpr uint16_t FORWARD = 0x10;
} // namespace MouseButtonBit

// A delay item of that many milliseconds (cut to 14 bits), shown as "%d ms".
TEventItem DelayItem(int milliseconds);
// A key item: action KeyUp when bit 15 or 14 of the word is set.
TEventItem KeyItem(const QString& name, uint16_t word);
// The item of a mouse-button word (bits 13-12 = 10, a press or a release of one of the five
// buttons); none for any other word.
std::optional<TEventItem> MouseItem(uint16_t word);

// The events of a macro as the macro window lists them: at most 125 items.
class TEventList {
public:
    static constexpr int CAPACITY = TFunctionBlock::MAX_EVENTS;

    int Count() const { return static_cast<int>(items.size()); }
    bool IsEmpty() const { return items.empty(); }
    bool IsFull() const { return Count() >= CAPACITY; }
    const TEventItem& At(int index) const { return items[static_cast<size_t>(index)]; }
    const std::vector<TEventItem>& Items() const { return items; }

    // Inserts before index when 0 <= index < count, otherwise appends. False when full.
    bool Add(int index, const TEventItem& item);
    void Replace(int index, const TEventItem& item) { items[static_cast<size_t>(index)] = item; }
    void Remove(int index) { items.erase(items.begin() + index); }
    void Swap(int a, int b) {
        std::swap(items[static_cast<size_t>(a)], items[static_cast<size_t>(b)]);
    }
    void Clear() { items.clear(); }

    // The list of a macro block: key and consumer events whose usage has a name, mouse-button
    // events and delays, in order; other words are left out. True when it holds a delay.
    bool Load(const TFunctionBlock& block);
    // The block's event words and count from the list.
    void Store(TFunctionBlock& block) const;

private:
    std::vector<TEventItem> items;
};

} // namespace kavix
