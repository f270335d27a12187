#pragma once

#include "skin/SkinRequired.h"

#include <QList>
#include <QString>

namespace kavix::MacroElement {

// Elements of the macro manager's skin.
inline const QString TITLE = QStringLiteral("Caption Title");
// Disabled by UpdateEnabled while recording, in insert mode or with an insert panel open, so the
// window cannot be confirmed halfway through.
inline const QString OK = QStringLiteral("BUTTON_OK");
inline const QString CANCEL = QStringLiteral("BUTTON_CANCEL");
inline const QString EXIT = QStringLiteral("BUTTON_EXIT");
// While this button is active, a press outside the name edit does not commit the typed name, which
// NewMacro then reads.
inline const QString NEW = QStringLiteral("BUTTON_New");
// Deletes the whole macro; the ITEM_ names further down act on its events. The Windows headers
// define DELETE as a macro, which would break this declaration if they came first.
inline const QString DELETE = QStringLiteral("BUTTON_Delete");
inline const QString EXPORT = QStringLiteral("BUTTON_ExportMacro");
inline const QString IMPORT = QStringLiteral("BUTTON_ImportMacro");
inline const QString NAME_LIST = QStringLiteral("BUTTON_List_MacroName");
// Differs from DialogElement::MACRO_SELECT by the underscore alone, and the two are not
// interchangeable: ShowSelectedName sets the caption of both, while ShowMacroMenu chooses between
// them by mode.
inline const QString SELECT = QStringLiteral("Macro_Select");
inline const QString SELECT_CAPTION = QStringLiteral("Caption Macro Select");
inline const QString NAME_EDIT = QStringLiteral("Edit_Macro_Name");
inline const QString NAME_CAPTION = QStringLiteral("Caption Macro Name");
inline const QString RECORD = QStringLiteral("BUTTON_Start_Record");
// UpdateEnabled lists the delay, record and loop controls one by one; a control added to these
// groups must be added there as well to go off while the window is busy.
inline const QString DELAY_ON_OFF = QStringLiteral("BUTTON_Delay_ON_OFF");
inline const QString DELAY_ON = QStringLiteral("BUTTON_Delay_ON");
inline const QString DELAY_OFF = QStringLiteral("BUTTON_Delay_OFF");
inline const QString DELAY_FIXED = QStringLiteral("BUTTON_Delay_ON_FIXED");
inline const QString DELAY_ON_CAPTION = QStringLiteral("Caption Delay On");
inline const QString DELAY_OFF_CAPTION = QStringLiteral("Caption Delay Off");
inline const QString DELAY_FIXED_CAPTION = QStringLiteral("Caption Delay Fixed");
inline const QString DELAY_TIME_CAPTION = QStringLiteral("Caption Delay Time");
inline const QString FIXED_DELAY_EDIT = QStringLiteral("Edit_Fixed_Delay");
inline const QString MS_CAPTION = QStringLiteral("Caption Edit Delay");
inline const QString RECORD_AFTER = QStringLiteral("Record After");
inline const QString RECORD_BEFORE = QStringLiteral("Record Before");
inline const QString RECORD_MODE_CAPTION = QStringLiteral("Caption Record Mode");
inline const QString RECORD_BEFORE_CAPTION = QStringLiteral("Caption Record Before");
inline const QString RECORD_AFTER_CAPTION = QStringLiteral("Caption Record After");
inline const QString LOOP_TIMES = QStringLiteral("BUTTON_LoopTimes");
inline const QString LOOP_UNTIL_PRESS = QStringLiteral("BUTTON_LoopTimes_Until_Press");
inline const QString LOOP_UNTIL_RELEASE = QStringLiteral("BUTTON_LoopTimes_Until_Release");
inline const QString LOOP_UNTIL_PRESS_CAPTION = QStringLiteral("Caption LoopTimes Until Press");
inline const QString LOOP_UNTIL_RELEASE_CAPTION = QStringLiteral("Caption LoopTimes Until Release");
inline const QString TIMES_CAPTION = QStringLiteral("Caption Edit Times");
inline const QString TIMES_EDIT = QStringLiteral("Edit_Times");
inline const QString INSERT_OPTION_CAPTION = QStringLiteral("Caption Insert Option");
// The four column names below extend this string, so a search by prefix would find them too.
inline const QString EVENT_LIST = QStringLiteral("BUTTON_List_key_sequence_ex");
inline const QString COLUMN_NO = QStringLiteral("BUTTON_List_key_sequence_ex_No");
inline const QString COLUMN_DEVICE = QStringLiteral("BUTTON_List_key_sequence_ex_Device");
inline const QString COLUMN_ACTION = QStringLiteral("BUTTON_List_key_sequence_ex_Action");
inline const QString COLUMN_KEY = QStringLiteral("BUTTON_List_key_sequence_ex_Key");
inline const QString HEAD_NO = QStringLiteral("Caption Key SeqEx NO");
inline const QString HEAD_DEVICE = QStringLiteral("Caption Key SeqEx Device");
inline const QString HEAD_ACTION = QStringLiteral("Caption Key SeqEx Action");
inline const QString HEAD_KEY = QStringLiteral("Caption Key SeqEx Key");
// Needs exactly one selected row and a list below its capacity.
inline const QString INSERT_DELAY = QStringLiteral("Insert_Delay");
inline const QString ITEM_DELETE = QStringLiteral("Macro_Item_Delete");
// Needs a macro with events but no selection, unlike ITEM_DELETE, which needs at least one
// selected row.
inline const QString ITEM_DELETE_ALL = QStringLiteral("Macro_Item_Delete_All");
// On top of the conditions for INSERT_DELAY, both insert skins must be present.
inline const QString ITEM_INSERT = QStringLiteral("Macro_Item_Insert");
inline const QString ITEM_UP = QStringLiteral("Macro_Item_Up");
inline const QString ITEM_DOWN = QStringLiteral("Macro_Item_Down");
inline const QString INSERT_PAGE = QStringLiteral("Page Insert Option");
inline const QString INSERT_MODE_SELECT = QStringLiteral("Insert Mode Select");

} // namespace kavix::MacroElement

namespace kavix::DialogElement {

// Elements of the other assignment dialogs' skins.
// Shortcut: the modifiers as checks, each with its caption, and the key field.
inline const QString NONE = QStringLiteral("None");
inline const QString NONE_CAPTION = QStringLiteral("Caption None");
inline const QString CTRL = QStringLiteral("Ctrl");
inline const QString SHIFT = QStringLiteral("Shift");
inline const QString ALT = QStringLiteral("Alt");
// The plus sign is part of the element's name, here and in WIN_CAPTION.
inline const QString WIN = QStringLiteral("Win+");
inline const QString CTRL_CAPTION = QStringLiteral("Caption Ctrl");
inline const QString SHIFT_CAPTION = QStringLiteral("Caption Shift");
inline const QString ALT_CAPTION = QStringLiteral("Caption Alt");
inline const QString WIN_CAPTION = QStringLiteral("Caption Win+");
inline const QString SINGLE_KEY = QStringLiteral("Single Key");
inline const QString SINGLE_KEY_CAPTION = QStringLiteral("Caption Single Key");
// Fire button and fire key: the button (or the key field), speed and times.
inline const QString FIRE = QStringLiteral("btn");
inline const QString SPEED = QStringLiteral("speed");
inline const QString TIMES = QStringLiteral("times");
inline const QString SPEED_CAPTION = QStringLiteral("Caption speed");
inline const QString SPEED_UNIT = QStringLiteral("Caption speed ms");
inline const QString TIMES_CAPTION = QStringLiteral("Caption times");
// Macro select: the macro pop-up and the repeat modes.
inline const QString MACRO_SELECT = QStringLiteral("Macro Select");
// These are the names in the macro select dialog; the manager's own loop controls are the LOOP_
// names of MacroElement.
inline const QString REPEAT_TIMES = QStringLiteral("Repeat Times");
inline const QString REPEAT_ALWAYS = QStringLiteral("Repeat Always");
inline const QString REPEAT_BREAK = QStringLiteral("Repeat Break");
inline const QString REPEAT_TIMES_CAPTION = QStringLiteral("Caption Repeat Times");
inline const QString REPEAT_ALWAYS_CAPTION = QStringLiteral("Caption Repeat Always");
inline const QString REPEAT_BREAK_CAPTION = QStringLiteral("Caption Repeat Break");
// Smart key: the delay edit between its two texts.
inline const QString SMART_KEY = QStringLiteral("Smart Key");
inline const QString SMART_KEY_STRING1 = QStringLiteral("Smart Key String1");
inline const QString SMART_KEY_STRING2 = QStringLiteral("Smart Key String2");

} // namespace kavix::DialogElement

namespace kavix {

// Every name the macro manager looks up.
inline TSkinWindowNames MacroManagerSkinNames() {
    return {QStringLiteral("skin_macro_manager.ini"),
            {MacroElement::TITLE,
             MacroElement::OK,
             MacroElement::CANCEL,
             MacroElement::EXIT,
             MacroElement::NEW,
             MacroElement::DELETE,
             MacroElement::EXPORT,
             MacroElement::IMPORT,
             MacroElement::NAME_LIST,
             MacroElement::SELECT,
             MacroElement::SELECT_CAPTION,
             MacroElement::NAME_EDIT,
             MacroElement::NAME_CAPTION,
             MacroElement::RECORD,
             MacroElement::DELAY_ON_OFF,
             MacroElement::DELAY_ON,
             MacroElement::DELAY_OFF,
             MacroElement::DELAY_FIXED,
             MacroElement::DELAY_ON_CAPTION,
             MacroElement::DELAY_OFF_CAPTION,
             MacroElement::DELAY_FIXED_CAPTION,
             MacroElement::DELAY_TIME_CAPTION,
             MacroElement::FIXED_DELAY_EDIT,
             MacroElement::MS_CAPTION,
             MacroElement::RECORD_AFTER,
             MacroElement::RECORD_BEFORE,
             MacroElement::RECORD_MODE_CAPTION,
             MacroElement::RECORD_BEFORE_CAPTION,
             MacroElement::RECORD_AFTER_CAPTION,
             MacroElement::LOOP_TIMES,
             MacroElement::LOOP_UNTIL_PRESS,
             MacroElement::LOOP_UNTIL_PRESS_CAPTION,
             MacroElement::LOOP_UNTIL_RELEASE,
             MacroElement::LOOP_UNTIL_RELEASE_CAPTION,
             MacroElement::TIMES_CAPTION,
             MacroElement::TIMES_EDIT,
             MacroElement::INSERT_OPTION_CAPTION,
             MacroElement::EVENT_LIST,
             MacroElement::COLUMN_NO,
             MacroElement::COLUMN_DEVICE,
             MacroElement::COLUMN_ACTION,
             MacroElement::COLUMN_KEY,
             MacroElement::HEAD_NO,
             MacroElement::HEAD_DEVICE,
             MacroElement::HEAD_ACTION,
             MacroElement::HEAD_KEY,
             MacroElement::INSERT_DELAY,
             MacroElement::ITEM_DELETE,
             MacroElement::ITEM_DELETE_ALL,
             MacroElement::ITEM_INSERT,
             MacroElement::ITEM_UP,
             MacroElement::ITEM_DOWN,
             MacroElement::INSERT_PAGE},
            {}};
}

// Every name the insert panels and the other assignment dialogs look up, a list per skin.
inline QList<TSkinWindowNames> MacroDialogSkinNames() {
    QList<TSkinWindowNames> windows = {
        {QStringLiteral("skin_macro_insert.ini"),
         {MacroElement::OK, MacroElement::CANCEL, MacroElement::RECORD,
          MacroElement::INSERT_MODE_SELECT, MacroElement::DELAY_ON_OFF, MacroElement::DELAY_ON,
          MacroElement::DELAY_OFF, MacroElement::DELAY_FIXED, MacroElement::DELAY_ON_CAPTION,
          MacroElement::DELAY_OFF_CAPTION, MacroElement::DELAY_FIXED_CAPTION,
          MacroElement::FIXED_DELAY_EDIT, MacroElement::INSERT_PAGE},
         {}},
        {QStringLiteral("skin_macro_insert_delay.ini"),
         {MacroElement::DELAY_FIXED_CAPTION, MacroElement::FIXED_DELAY_EDIT},
         {}},
        {QStringLiteral("skin_shortcut.ini"),
         {MacroElement::TITLE, MacroElement::OK, MacroElement::CANCEL, MacroElement::EXIT,
          DialogElement::NONE, DialogElement::NONE_CAPTION, DialogElement::CTRL,
          DialogElement::SHIFT, DialogElement::ALT, DialogElement::WIN, DialogElement::CTRL_CAPTION,
          DialogElement::SHIFT_CAPTION, DialogElement::ALT_CAPTION, DialogElement::WIN_CAPTION,
          DialogElement::SINGLE_KEY, DialogElement::SINGLE_KEY_CAPTION},
         {}},
    };
    for (const char* file : {"skin_fire_button.ini", "skin_fire_click.ini"}) {
        windows.append(
            {QLatin1String(file),
             {MacroElement::TITLE, MacroElement::OK, MacroElement::CANCEL, MacroElement::EXIT,
              DialogElement::FIRE, DialogElement::SPEED, DialogElement::TIMES},
             {DialogElement::SPEED_CAPTION, DialogElement::SPEED_UNIT,
              DialogElement::TIMES_CAPTION}});
    }
    windows.append({QStringLiteral("skin_select_macro.ini"),
                    {MacroElement::TITLE, MacroElement::OK, MacroElement::CANCEL,
                     MacroElement::EXIT, DialogElement::MACRO_SELECT, MacroElement::SELECT_CAPTION,
                     DialogElement::REPEAT_TIMES, DialogElement::REPEAT_ALWAYS,
                     DialogElement::REPEAT_BREAK, DialogElement::REPEAT_TIMES_CAPTION,
                     DialogElement::REPEAT_ALWAYS_CAPTION, DialogElement::REPEAT_BREAK_CAPTION},
                    {}});
    windows.append({QStringLiteral("skin_mouse_smartkey_delay.ini"),
                    {MacroElement::TITLE, MacroElement::OK, MacroElement::CANCEL,
                     MacroElement::EXIT, DialogElement::SMART_KEY_STRING1,
                     DialogElement::SMART_KEY_STRING2, DialogElement::SMART_KEY},
                    {}});
    return windows;
}

} // namespace kavix
