#pragma once

#include <QString>

namespace kavix::MacroElement {

// Elements of the macro manager's skin.
inline const QString TITLE = QStringLiteral("Caption Title");
inline const QString OK = QStringLiteral("BUTTON_OK");
inline const QString CANCEL = QStringLiteral("BUTTON_CANCEL");
inline const QString EXIT = QStringLiteral("BUTTON_EXIT");
inline const QString NEW = QStringLiteral("BUTTON_New");
inline const QString DELETE = QStringLiteral("BUTTON_Delete");
inline const QString EXPORT = QStringLiteral("BUTTON_ExportMacro");
inline const QString IMPORT = QStringLiteral("BUTTON_ImportMacro");
inline const QString NAME_LIST = QStringLiteral("BUTTON_List_MacroName");
inline const QString SELECT = QStringLiteral("Macro_Select");
inline const QString SELECT_CAPTION = QStringLiteral("Caption Macro Select");
inline const QString NAME_EDIT = QStringLiteral("Edit_Macro_Name");
inline const QString NAME_CAPTION = QStringLiteral("Caption Macro Name");
inline const QString RECORD = QStringLiteral("BUTTON_Start_Record");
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
inline const QString EVENT_LIST = QStringLiteral("BUTTON_List_key_sequence_ex");
inline const QString COLUMN_NO = QStringLiteral("BUTTON_List_key_sequence_ex_No");
inline const QString COLUMN_DEVICE = QStringLiteral("BUTTON_List_key_sequence_ex_Device");
inline const QString COLUMN_ACTION = QStringLiteral("BUTTON_List_key_sequence_ex_Action");
inline const QString COLUMN_KEY = QStringLiteral("BUTTON_List_key_sequence_ex_Key");
inline const QString HEAD_NO = QStringLiteral("Caption Key SeqEx NO");
inline const QString HEAD_DEVICE = QStringLiteral("Caption Key SeqEx Device");
inline const QString HEAD_ACTION = QStringLiteral("Caption Key SeqEx Action");
inline const QString HEAD_KEY = QStringLiteral("Caption Key SeqEx Key");
inline const QString INSERT_DELAY = QStringLiteral("Insert_Delay");
inline const QString ITEM_DELETE = QStringLiteral("Macro_Item_Delete");
inline const QString ITEM_DELETE_ALL = QStringLiteral("Macro_Item_Delete_All");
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
