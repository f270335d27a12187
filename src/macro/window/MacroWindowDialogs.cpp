// The small assignment dialogs on the macro window: the shortcut, the fire button, the fire key
// and the smart-key delay, with their controls, texts, clicks, and how each shows and fills the
// working entry. The macro select dialog shares the macro manager's way (MacroWindow.cpp).
#include "macro/DescribeAssignment.h"
#include "macro/KeyNames.h"
#include "macro/window/MacroWindow.h"
#include "macro/window/MacroWindowHost.h"
#include "macro/window/MacroWindowNames.h"
#include "skin/Skin.h"
#include "skin/SkinTheme.h"
#include "util/StringIndex.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QRegularExpressionValidator>
#include <algorithm>
#include <array>

namespace kavix {
namespace {

namespace D = DialogElement;

constexpr int TEXT_SIZE = 9;
constexpr int BUTTON_TEXT_SIZE = 8;
constexpr int NUMBER_DIGITS = 3;
constexpr int SPEED_MIN = 2, SPEED_MAX = 255;
constexpr int TIMES_MIN = 0, TIMES_MAX = 255;
constexpr int SMART_KEY_MIN = 1, SMART_KEY_MAX = 255;
// Check group of the macro select dialog's repeat modes.
constexpr int GROUP_SELECT_REPEAT = 4;

// The modifier checks with their captions, header flags and event words, in header order.
struct TModifier {
    // The captions and element names are held by reference, so the strings bound here must live as
    // long as the static table in Modifiers().
    const QString& element;
    const QString& caption;
    int text;
    // Written to the modifier's own event slot when it is down; a slot holding 0 means the
    // modifier is not part of the shortcut.
    uint16_t word;
};
const std::array<TModifier, ShortcutFlag::MODIFIERS>& Modifiers() {
    static const std::array<TModifier, ShortcutFlag::MODIFIERS> modifiers = {{
        {D::CTRL, D::CTRL_CAPTION, STR_CTRL, 0x0100},
        {D::SHIFT, D::SHIFT_CAPTION, STR_SHIFT, 0x0200},
        {D::ALT, D::ALT_CAPTION, STR_ALT, 0x0400},
        {D::WIN, D::WIN_CAPTION, STR_WIN, 0x0800},
    }};
    return modifiers;
}

// The event words of the shortcut block: four modifiers, then the key.
constexpr int SHORTCUT_KEY_EVENT = ShortcutFlag::MODIFIERS;
// The key sits in slot 4 behind the modifiers in slots 0 to 3, which makes five events.
constexpr int SHORTCUT_EVENTS = SHORTCUT_KEY_EVENT + 1;
// Fire blocks: press, delay, release, delay.
constexpr int FIRE_EVENTS = 4;
// The press words of the fire button's left, right and middle button.
constexpr uint16_t FIRE_BUTTON_WORDS[] = {0x2001, 0x2002, 0x2004};
// Must equal the length of FIRE_BUTTON_WORDS, since ShowFireButton checks fireIndex against it
// before ApplyDialog uses that index on the array.
constexpr int FIRE_BUTTONS = 3;

// Empty text, non-digits and numbers too large for an int all give the fallback; " 12 " gives 12.
int NumberOr(const QString& text, int fallback) {
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    return ok ? value : fallback;
}

// Clears the delay bits of the press word before setting the release bit, so the key or button
// part stays the same in both events.
uint16_t ReleaseOf(uint16_t press) {
    return static_cast<uint16_t>((press & ~EventWord::DELAY_MASK) | EventWord::RELEASE);
}

} // namespace

// Macro select is not among these modes, although OnDialogElement handles its clicks, because it
// is shown and applied the macro manager's way.
bool TMacroWindow::IsSmallDialog(int dialogMode) {
    return dialogMode == AssignMode::SHORTCUT || dialogMode == AssignMode::FIRE_BUTTON ||
           dialogMode == AssignMode::FIRE_KEY || dialogMode == AssignMode::SMART_KEY;
}

void TMacroWindow::BuildDialogControls() {
    auto makeNumber = [this] {
        auto* edit = new QLineEdit(this);
        edit->setFrame(false);
        edit->setMaxLength(NUMBER_DIGITS);
        edit->setContextMenuPolicy(Qt::NoContextMenu);
        edit->setAlignment(Qt::AlignCenter);
        edit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
        edit->hide();
        return edit;
    };
    // The key field shows the name of the key pressed while it has the focus; the keyboard
    // capture takes the key before the field sees it, and the field is read-only besides, so
    // that no key is ever typed into it as text.
    keyEdit = new QLineEdit(this);
    keyEdit->setFrame(false);
    keyEdit->setReadOnly(true);
    keyEdit->setAlignment(Qt::AlignCenter);
    keyEdit->setContextMenuPolicy(Qt::NoContextMenu);
    keyEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    keyEdit->setFocusPolicy(Qt::StrongFocus);
    keyEdit->hide();
    speedEdit = makeNumber();
    ConnectNumberField(speedEdit, SPEED_MIN, SPEED_MAX);
    timesEdit = makeNumber();
    ConnectNumberField(timesEdit, TIMES_MIN, TIMES_MAX);
    smartKeyEdit = makeNumber();
    ConnectNumberField(smartKeyEdit, SMART_KEY_MIN, SMART_KEY_MAX,
                       [this](int value) { smartKeyByte = static_cast<uint8_t>(value); });
    fireMenu = new QMenu(this);
    for (int i = 0; i < FIRE_BUTTONS; ++i) {
        QAction* item = fireMenu->addAction(QString());
        item->setData(i);
        connect(item, &QAction::triggered, this, [this, i] { ShowFireButton(i); });
    }
}

void TMacroWindow::PlaceDialogControls() {
    // One key field serves two dialogs, and the FIRE element has two roles: it holds the key field
    // for a fire key, but is the button that opens the menu for a fire button.
    if (mode == AssignMode::FIRE_KEY) {
        host.PlaceControlAtElement(*skin, D::FIRE, keyEdit);
    } else {
        host.PlaceControlAtElement(*skin, D::SINGLE_KEY, keyEdit);
    }
    host.PlaceControlAtElement(*skin, D::SPEED, speedEdit);
    host.PlaceControlAtElement(*skin, D::TIMES, timesEdit);
    host.PlaceControlAtElement(*skin, D::SMART_KEY, smartKeyEdit);
    // Pressed again, a modifier check is released; the repeat modes are one group.
    skin->SetCheckGroup({D::NONE, D::CTRL, D::SHIFT, D::ALT, D::WIN}, -1);
    skin->SetCheckGroup({D::REPEAT_TIMES, D::REPEAT_ALWAYS, D::REPEAT_BREAK}, GROUP_SELECT_REPEAT);
    skin->LinkButtons(D::NONE, D::NONE_CAPTION, true, true);
    for (const TModifier& m : Modifiers()) {
        skin->LinkButtons(m.element, m.caption, true, true);
    }
    skin->LinkButtons(D::REPEAT_TIMES, D::REPEAT_TIMES_CAPTION, true, true);
    skin->LinkButtons(D::REPEAT_ALWAYS, D::REPEAT_ALWAYS_CAPTION, true, true);
    skin->LinkButtons(D::REPEAT_BREAK, D::REPEAT_BREAK_CAPTION, true, true);
}

void TMacroWindow::ApplyDialogTexts() {
    auto styled = [this](const QString& name, const QString& caption, int align, int size,
                         uint8_t style, bool wrap) {
        TSkinCaptionStyle s;
        s.caption = caption;
        s.alignment = align;
        s.fonts[fsNormalState] = s.fonts[fsHoverState] =
            s.fonts[fsPressedState] = {size, style, theme::kWhite};
        s.fonts[fsDisabledState] = {size, style, theme::kGrey};
        s.wordWrap = wrap;
        skin->SetCaptionStyle(name, s);
    };
    auto text = [this, styled](const QString& name, int row) {
        styled(name, host.GetText(row), -1, TEXT_SIZE, 0, false);
    };
    auto longText = [this, styled](const QString& name, int row) {
        styled(name, host.GetText(row), -1, BUTTON_TEXT_SIZE, 0, true);
    };
    text(D::NONE_CAPTION, STR_NONE);
    for (const TModifier& m : Modifiers()) {
        text(m.caption, m.text);
    }
    text(D::SINGLE_KEY_CAPTION, STR_SINGLE_KEY_HINT);
    text(D::SPEED_CAPTION, STR_SPEED);
    styled(D::SPEED_UNIT, QStringLiteral("ms"), -1, TEXT_SIZE, 0, false);
    text(D::TIMES_CAPTION, STR_TIMES);
    styled(D::FIRE, host.GetText(STR_LB_CLICK + fireIndex), 0, TEXT_SIZE, fsBold, false);
    if (mode == AssignMode::MACRO_SELECT) {
        longText(MacroElement::SELECT_CAPTION, STR_PLEASE_SELECT_MACRO);
    }
    styled(D::MACRO_SELECT, QString(), -1, TEXT_SIZE, fsBold, false);
    longText(D::REPEAT_TIMES_CAPTION, STR_REPEAT_SPECIFIED);
    longText(D::REPEAT_ALWAYS_CAPTION, STR_REPEAT_SPECIFIED + 1);
    longText(D::REPEAT_BREAK_CAPTION, STR_REPEAT_SPECIFIED + 2);
    styled(D::SMART_KEY_STRING1, QString(), -1, TEXT_SIZE, 0, false);
    styled(D::SMART_KEY_STRING2, QStringLiteral("(1-255 ms)"), -1, TEXT_SIZE, 0, false);
    for (QAction* item : fireMenu->actions()) {
        item->setText(host.GetText(STR_LB_CLICK + item->data().toInt()));
    }
}

// Returns true when the click was dealt with here. Shortcut clicks change only the flags kept in
// the entry's name bytes; the event words are built later by ApplyDialog.
bool TMacroWindow::OnDialogElement(const QString& name) {
    uint8_t* flags = working.NameBytes();
    if (mode == AssignMode::SHORTCUT) {
        if (name == D::NONE) {
            flags[ShortcutFlag::NONE] = skin->GetDown(name) ? 1 : 0;
            // The modifier flags are left alone when "none" goes down, so releasing it shows them
            // again. With Ctrl set, "none" draws Ctrl released and disabled, and a second click on
            // "none" brings Ctrl back down.
            ShowModifiers();
            return true;
        }
        for (int i = 0; i < ShortcutFlag::MODIFIERS; ++i) {
            if (name == Modifiers()[static_cast<size_t>(i)].element) {
                flags[ShortcutFlag::FIRST_MODIFIER + i] = skin->GetDown(name) ? 1 : 0;
                return true;
            }
        }
        return false;
    }
    if (mode == AssignMode::FIRE_BUTTON && name == D::FIRE) {
        host.ShowMenuAtElement(fireMenu, *skin, D::FIRE);
        return true;
    }
    if (mode == AssignMode::MACRO_SELECT) {
        if (name == D::MACRO_SELECT) {
            ShowMacroMenu();
            return true;
        }
        if (name == D::REPEAT_TIMES || name == D::REPEAT_ALWAYS || name == D::REPEAT_BREAK) {
            // All three flags are written on each click, so exactly one is set. REPEAT_ALWAYS, for
            // example, gives 0, 1, 0.
            working.SetRepeatTimesFlag(name == D::REPEAT_TIMES ? 1 : 0);
            working.SetRepeatUntilPressedFlag(name == D::REPEAT_ALWAYS ? 1 : 0);
            working.SetRepeatUntilReleasedFlag(name == D::REPEAT_BREAK ? 1 : 0);
            return true;
        }
    }
    return false;
}

// Keeps keyWord and the visible text in step: a word without a key name shows as an empty field
// and becomes 0, which ApplyDialog treats as no key.
void TMacroWindow::ShowKey(uint16_t word) {
    const QString name = KeyNameOfUsage(KeyCodeOfKeyWord(word)).name;
    keyWord = name.isEmpty() ? 0 : word;
    keyEdit->setText(name);
}

// Receives a pressed key from the recorder as its sink. Unlike ShowKey, a nameless key leaves the
// previous key and its text in place.
void TMacroWindow::CaptureKey(const QString& name, uint16_t word) {
    if (name.isEmpty()) {
        return; // a key without a name cannot be shown, so it is not taken
    }
    keyWord = word;
    keyEdit->setText(name);
}

// keyEdit is null until BuildDialogControls has run, so it is tested before use.
bool TMacroWindow::KeyFieldHasFocus() const {
    return (mode == AssignMode::SHORTCUT || mode == AssignMode::FIRE_KEY) && keyEdit &&
           keyEdit->isVisible() && keyEdit->hasFocus();
}

// Draws the checks from the entry's flags without changing those flags. It uses the skin
// unchecked, so callers must make sure that one is loaded.
void TMacroWindow::ShowModifiers() {
    const uint8_t* flags = working.NameBytes();
    const bool none = flags[ShortcutFlag::NONE] != 0;
    skin->SetDown(D::NONE, none);
    for (int i = 0; i < ShortcutFlag::MODIFIERS; ++i) {
        const TModifier& m = Modifiers()[static_cast<size_t>(i)];
        skin->SetEnabled({m.element, m.caption}, !none);
        skin->SetDown(m.element, !none && flags[ShortcutFlag::FIRST_MODIFIER + i] != 0);
    }
}

void TMacroWindow::ShowFireButton(int index) {
    fireIndex = index >= 0 && index < FIRE_BUTTONS ? index : 0;
    if (skin) {
        skin->SetCaption(D::FIRE, host.GetText(STR_LB_CLICK + fireIndex));
    }
}

// The reverse of ApplyDialog: takes the block of the working entry apart into the fields of the
// current mode. A block with no events counts as a new assignment.
void TMacroWindow::RefreshDialog() {
    const TFunctionBlock& block = working.block;
    const bool any = block.EventCount() != 0;
    // Stays set while the fields are filled and is cleared after the switch, so a case must leave
    // with break; a return would leave it set.
    settingText = true;
    switch (mode) {
    case AssignMode::SHORTCUT:
        keyWord = 0;
        keyEdit->clear();
        if (any) {
            ShowKey(block.Event(SHORTCUT_KEY_EVENT));
        }
        if (skin) {
            ShowModifiers();
        }
        break;
    case AssignMode::FIRE_BUTTON:
    case AssignMode::FIRE_KEY: {
        keyWord = 0;
        keyEdit->clear();
        int speed = 0;
        int times = 0;
        if (mode == AssignMode::FIRE_BUTTON) {
            ShowFireButton(FireButtonIndex(working));
        } else if (any) {
            ShowKey(block.Event(0));
        }
        // A fire key whose word has no name is shown as a new assignment, with speed 2 and times
        // 0, instead of showing numbers for a key that is not displayed.
        if (any && (mode == AssignMode::FIRE_BUTTON || keyWord != 0)) {
            // Both delays of a fire block are written with the same speed, so reading the first
            // one is enough.
            speed = block.Event(1) & 0xFF;
            times = block.RepeatCount();
        }
        // A new assignment has no speed yet: it shows the smallest that can be set.
        speedEdit->setText(QString::number(std::clamp(speed, SPEED_MIN, SPEED_MAX)));
        timesEdit->setText(QString::number(std::clamp(times, TIMES_MIN, TIMES_MAX)));
        break;
    }
    case AssignMode::SMART_KEY:
        // A delay of 0 cannot be set: it shows and keeps the smallest one.
        smartKeyByte =
            static_cast<uint8_t>(std::clamp<int>(smartKeyByte, SMART_KEY_MIN, SMART_KEY_MAX));
        smartKeyEdit->setText(QString::number(smartKeyByte));
        break;
    default:
        break;
    }
    settingText = false;
}

// Builds the block from the controls. False means there is nothing to assign; for a shortcut the
// modifier slots are already cleared by then, while the key slot and the counts are unchanged.
bool TMacroWindow::ApplyDialog() {
    TFunctionBlock& block = working.block;
    switch (mode) {
    case AssignMode::SHORTCUT: {
        uint8_t* flags = working.NameBytes();
        bool anyModifier = false;
        for (int i = 0; i < ShortcutFlag::MODIFIERS; ++i) {
            // Cleared before "none" is looked at, so a shortcut without modifiers keeps no words
            // from an earlier one.
            block.SetEvent(i, 0);
        }
        if (flags[ShortcutFlag::NONE] == 0) {
            for (int i = 0; i < ShortcutFlag::MODIFIERS; ++i) {
                const TModifier& m = Modifiers()[static_cast<size_t>(i)];
                // Reads the checks themselves and brings the flags into line with them. Without a
                // skin each modifier counts as released.
                const bool down = skin && skin->GetDown(m.element);
                flags[ShortcutFlag::FIRST_MODIFIER + i] = down ? 1 : 0;
                block.SetEvent(i, down ? m.word : 0);
                anyModifier |= down;
            }
        }
        // A key alone or a modifier alone is a valid shortcut; only when both are absent is it
        // refused.
        if (keyWord == 0 && !anyModifier) {
            return false;
        }
        block.SetEvent(SHORTCUT_KEY_EVENT, keyWord);
        // The count is 5 even when slots are empty, so the key is found at slot 4 again. Ctrl and
        // Shift with a key give 0x0100, 0x0200, 0, 0 and the key word.
        block.SetEventCount(SHORTCUT_EVENTS);
        block.SetRepeatCount(0);
        return true;
    }
    case AssignMode::FIRE_BUTTON:
    case AssignMode::FIRE_KEY: {
        if (mode == AssignMode::FIRE_KEY && keyWord == 0) {
            return false;
        }
        const uint16_t press =
            mode == AssignMode::FIRE_KEY ? keyWord : FIRE_BUTTON_WORDS[fireIndex];
        // The upper limit matters for the packing below: a typed 999 becomes 255 and does not
        // spill out of the low byte into the other bits of the delay word.
        const int speed = std::clamp(NumberOr(speedEdit->text(), 0), 0, SPEED_MAX);
        const int times = std::clamp(NumberOr(timesEdit->text(), 0), 0, TIMES_MAX);
        const auto delay = static_cast<uint16_t>(EventWord::DELAY | speed);
        // One round of the fire is press, wait, release, wait. The right button at speed 10 gives
        // 0x2002, DELAY with 10, the release form of 0x2002, and DELAY with 10 again.
        block.SetEvent(0, press);
        block.SetEvent(1, delay);
        block.SetEvent(2, ReleaseOf(press));
        block.SetEvent(3, delay);
        block.SetEventCount(FIRE_EVENTS);
        block.SetRepeatCount(static_cast<uint8_t>(times));
        return true;
    }
    case AssignMode::SMART_KEY:
        return true; // the delay goes back beside the entry
    default:
        return false;
    }
}

} // namespace kavix
