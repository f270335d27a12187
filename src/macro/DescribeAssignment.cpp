/*
 * Turns a button entry into the text shown for it. FunctionCaption picks a mode from the entry's
 * kind byte, asks DescribeAssignment for the caption of that mode, and falls back to the
 * string-table text of the function code when the caption is empty. The helpers only read the
 * entry's event words and name bytes, and translated texts come in through getText.
 */
#include "macro/DescribeAssignment.h"

#include "macro/KeyNames.h"
#include "macro/NameText.h"
#include "util/StringIndex.h"

#include <QStringList>

namespace kavix {
namespace {

// The order must match the flag bytes: text i belongs to name byte FIRST_MODIFIER + i, so Ctrl is
// byte 1 and Win is byte 4.
constexpr int MODIFIER_TEXTS[ShortcutFlag::MODIFIERS] = {STR_CTRL, STR_SHIFT, STR_ALT, STR_WIN};
constexpr int SHORTCUT_KEY_EVENT = 4;

QString ShortcutCaption(const TButtonEntry& entry, const TGetText& getText) {
    QStringList parts;
    const uint8_t* flags = entry.NameBytes();
    // A nonzero NONE byte hides the modifier flags whatever they hold; the key is still added
    // below.
    if (flags[ShortcutFlag::NONE] == 0) {
        for (int i = 0; i < ShortcutFlag::MODIFIERS; ++i) {
            if (flags[ShortcutFlag::FIRST_MODIFIER + i] != 0) {
                parts << getText(MODIFIER_TEXTS[i]);
            }
        }
    }
    // The key word sits behind the four modifier words; it is read whenever there are events.
    if (entry.block.EventCount() != 0) {
        const QString key =
            KeyNameOfUsage(KeyCodeOfKeyWord(entry.block.Event(SHORTCUT_KEY_EVENT))).name;
        // A key without a name adds no part, so the caption never ends in a stray "+".
        if (!key.isEmpty()) {
            parts << key;
        }
    }
    return parts.join(QLatin1Char('+'));
}

QString FireKeyCaption(const TButtonEntry& entry) {
    if (entry.block.EventCount() == 0) {
        return {};
    }
    return KeyNameOfUsage(KeyCodeOfKeyWord(entry.block.Event(0))).name;
}

} // namespace

int AssignModeOfKind(int kind) {
    switch (kind & 0x0F) {
    case FK_MOUSE_REPEAT:
        return AssignMode::FIRE_BUTTON;
    case FK_SINGLE_KEY:
        return AssignMode::SHORTCUT;
    case FK_KEY_REPEAT:
        return AssignMode::FIRE_KEY;
    case FK_MACRO:
        return AssignMode::MACRO_SELECT;
    default:
        return AssignMode::NONE;
    }
}

int FireButtonIndex(const TButtonEntry& entry) {
    if (entry.block.EventCount() == 0) {
        return 0;
    }
    // Right is tested before middle, and any other word counts as left: 0x2002 gives 1, 0x2004
    // gives 2, 0x2001 gives 0.
    const uint16_t press = entry.block.Event(0);
    if ((press & 0x02) != 0) {
        return 1;
    }
    if ((press & 0x04) != 0) {
        return 2;
    }
    return 0;
}

QString DescribeAssignment(int mode, const TButtonEntry& entry, const TGetText& getText) {
    switch (mode) {
    case AssignMode::SHORTCUT:
        return ShortcutCaption(entry, getText);
    case AssignMode::FIRE_BUTTON:
        // Needs the left, right and middle click texts in consecutive string-table rows.
        return getText(STR_LB_CLICK + FireButtonIndex(entry));
    case AssignMode::FIRE_KEY:
        return FireKeyCaption(entry);
    case AssignMode::MACRO_MANAGER:
    case AssignMode::MACRO_SELECT:
        // Name() stops before unit 15, which is always treated as the terminator; control
        // characters show as spaces.
        return NameForDisplay(entry.Name());
    default:
        return {};
    }
}

QString FunctionCaption(const TButtonEntry& entry, const TGetText& getText) {
    constexpr uint8_t KIND_LOW_BITS = 0x0F;
    const int mode = AssignModeOfKind(entry.block.KindByte() & KIND_LOW_BITS);
    QString text = DescribeAssignment(mode, entry, getText);
    // Reached for kinds without a mode, and also for a macro with an empty name. Code 0 means no
    // function, so the text stays empty.
    if (text.isEmpty() && entry.block.FunctionCode() != 0) {
        text = getText(entry.block.FunctionCode());
    }
    return text;
}

} // namespace kavix
