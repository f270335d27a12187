/*
 * Holds a table of the windows a skin describes: for each description file, the element names that
 * go with it, split into two lists. The table is put together from written-out lists, helpers for
 * the longer windows and numbered series made in loops. This happens once, on the first request,
 * and the table stays the same afterwards. A lookup goes by file name alone, without folder or
 * letter case, and gives two empty lists for a file the table does not have. The names are data: a
 * changed letter, space or underscore makes another name.
 */
#include "skin/SkinRequired.h"

#include <QFileInfo>

namespace kavix {
namespace {

// The macro manager: the macro list and its settings, recording, the event list's columns and
// its editing buttons.
QStringList MacroManagerNames() {
    // The spellings mix underscores and spaces, as in "Macro_Select" beside "Caption Macro
    // Select". Each of the event list's four columns has a button and a caption, for example
    // "BUTTON_List_key_sequence_ex_Device" and "Caption Key SeqEx Device", so a change to a column
    // touches two names.
    return {"Caption Title",
            "BUTTON_OK",
            "BUTTON_CANCEL",
            "BUTTON_EXIT",
            "BUTTON_New",
            "BUTTON_Delete",
            "BUTTON_ExportMacro",
            "BUTTON_ImportMacro",
            "BUTTON_List_MacroName",
            "Macro_Select",
            "Caption Macro Select",
            "Edit_Macro_Name",
            "Caption Macro Name",
            "BUTTON_Start_Record",
            "BUTTON_Delay_ON_OFF",
            "BUTTON_Delay_ON",
            "BUTTON_Delay_OFF",
            "BUTTON_Delay_ON_FIXED",
            "Caption Delay On",
            "Caption Delay Off",
            "Caption Delay Fixed",
            "Caption Delay Time",
            "Edit_Fixed_Delay",
            "Caption Edit Delay",
            "Record After",
            "Record Before",
            "Caption Record Mode",
            "Caption Record Before",
            "Caption Record After",
            "BUTTON_LoopTimes",
            "BUTTON_LoopTimes_Until_Press",
            "Caption LoopTimes Until Press",
            "BUTTON_LoopTimes_Until_Release",
            "Caption LoopTimes Until Release",
            "Caption Edit Times",
            "Edit_Times",
            "Caption Insert Option",
            "BUTTON_List_key_sequence_ex",
            "BUTTON_List_key_sequence_ex_No",
            "BUTTON_List_key_sequence_ex_Device",
            "BUTTON_List_key_sequence_ex_Action",
            "BUTTON_List_key_sequence_ex_Key",
            "Caption Key SeqEx NO",
            "Caption Key SeqEx Device",
            "Caption Key SeqEx Action",
            "Caption Key SeqEx Key",
            "Insert_Delay",
            "Macro_Item_Delete",
            "Macro_Item_Delete_All",
            "Macro_Item_Insert",
            "Macro_Item_Up",
            "Macro_Item_Down",
            "Page Insert Option"};
}

// The colour choice window: the 29 palette cells, the channel controls, the user colours.
QStringList ColorChoiceNames() {
    // The list comes to 60 names: 29 cells, 13 single names, 9 for the channels and 9 user
    // colours.
    QStringList names;
    for (int row = 0; row < 4; ++row) {
        // Rows 0 to 2 have 8 cells and row 3 has 5, which gives 3 * 8 + 5 = 29, from "[0][0]" to
        // "[3][4]".
        for (int column = 0; column < (row < 3 ? 8 : 5); ++column) {
            // Row and column count from 0, unlike the user colours below, which count from 1. The
            // first arg fills %1 with the row, the second fills the remaining %2 with the column.
            names << QStringLiteral("[%1][%2]").arg(row).arg(column);
        }
    }
    names << "Caption Standard Colors"
          << "Caption User Colors"
          << "Caption Store Hint"
          << "standard color"
          << "custom color"
          << "color_select"
          << "color_select_bar"
          << "current color"
          << "rgb_edit"
          << "AppendToUser"
          << "BUTTON_OK"
          << "BUTTON_CANCEL"
          << "Caption Title";
    for (const char* channel : {"red", "green", "blue"}) {
        const QString name = QLatin1String(channel);
        // + binds tighter than <<, so three names are added: for "red" they are "red",
        // "red_caption" and "red_edit".
        names << name << name + "_caption" << name + "_edit";
    }
    for (int i = 1; i <= 9; ++i) {
        names << QStringLiteral("UserDef%1").arg(i);
    }
    return names;
}

// "prefix1" … "prefixN".
QStringList Numbered(const QString& prefix, int count, const QString& suffix = QString()) {
    // Counts from 1 up to and including count, so Numbered("BtnM", 3) gives "BtnM1", "BtnM2" and
    // "BtnM3"; a count of 0 gives an empty list. No space is put around the number, so a prefix or
    // suffix has to bring its own.
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names.append(prefix + QString::number(i) + suffix);
    }
    return names;
}

// The mouse's three pages and the five tab windows of its sensitivity page.
void AppendMouseWindows(QList<TSkinWindowNames>& windows) {
    // These are 42 names: "Btn1" to "Btn16", "Ext Btn1" to "Ext Btn16" and ten single ones. The
    // single names are wrapped in QStringList because a bare braced list cannot be an operand of
    // +.
    windows.append(
        {QStringLiteral("skin_PV21HK5_button.ini"),
         Numbered("Btn", 16) + Numbered("Ext Btn", 16) +
             QStringList{"Mouse Image Ext Area", "Smart Key Caption", "Smart Key Caption1",
                         "Smart Key", "Macro Manager", "RESET DEFAULT", "RESET DEFAULT String",
                         "Layer1 Caption", "Layer2 Caption", "Layer2 Badge"},
         {}});
    windows.append({QStringLiteral("skin_PV21HK5_lighting.ini"),
                    {"Mode Effect Sel",          "Light Effect Caption",
                     "Light Speed Caption",      "Light Speed Radio Slow",
                     "Light Speed Radio Middle", "Light Speed Radio Fast",
                     "Light Speed TrackBar",     "Light Speed Slow Caption",
                     "Light Speed Fast Caption", "Light Brightness Caption",
                     "Light Bright TrackBar",    "Light Dim Caption",
                     "Light Bright Caption",     "Led Setup Caption",
                     "Led Single Mode",          "Led RGB Mode",
                     "Led Single Mode Caption",  "Led RGB Mode Caption",
                     "Led Logo Color",           "Led Scroll Color",
                     "Led Logo Color Caption",   "Led Scroll Color Caption",
                     "Reset Single Led Setup"},
                    {}});
    // This entry has the names of the five tabs; what stands on a tab is listed under the tab's
    // own file further down. A new tab therefore needs a name here and an entry of its own.
    windows.append({QStringLiteral("skin_PV21HK5_sensitivity.ini"),
                    {"Tab Dpi", "Tab Report Rate", "Tab Double Click", "Tab Point Speed",
                     "Tab Scroll Speed", "Page Posi"},
                    {}});
    // Five series of six and four captions make 34 names. The series and the loop below all cover
    // levels 1 to 6, so another number of levels has to be set in each of them.
    QStringList dpi =
        Numbered("DPI Mode", 6) + Numbered("DPI Caption", 6) + Numbered("DPI Enable", 6) +
        Numbered("DPI Color", 6) + Numbered("DPI Level TrackBar", 6) +
        QStringList{"Dpi Level Caption", "Dpi On Caption", "Dpi Color Caption", "Dpi Step Caption"};
    // Adds 6 * 9 = 54 names, which makes 88 in all. The level goes into the prefix first and
    // Numbered then adds the second number: level 3 gives "DPI Level3 Check", and from it "DPI
    // Level3 Check1" to "DPI Level3 Check9".
    for (int level = 1; level <= 6; ++level) {
        dpi += Numbered(QStringLiteral("DPI Level%1 Check").arg(level), 9);
    }
    windows.append({QStringLiteral("skin_PV21HK5_sensitivity_dpi.ini"), dpi, {}});
    windows.append({QStringLiteral("skin_PV21HK5_sensitivity_polling_rate.ini"),
                    {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"},
                    {}});
    windows.append({QStringLiteral("skin_PV21HK5_sensitivity_double_click.ini"),
                    {"Double Click Track Bar", "Low Caption", "High Caption"},
                    {}});
    windows.append(
        {QStringLiteral("skin_PV21HK5_sensitivity_pointer_speed.ini"),
         {"Point Speed Track Bar", "Enhance Point Precision", "Enhance Point Precision Caption"},
         {}});
    windows.append({QStringLiteral("skin_PV21HK5_sensitivity_scroll_speed.ini"),
                    {"Scroll Speed Track Bar", "Scroll Line Caption", "Scroll 1 Page",
                     "Scroll 1 Page Caption"},
                    {}});
}

// The keyboard's three pages.
void AppendKeyboardWindows(QList<TSkinWindowNames>& windows) {
    // Twelve names: "BtnM1" to "BtnM3", "BtnG1" to "BtnG5" and four single ones.
    windows.append(
        {QStringLiteral("skin_QK408RB_button.ini"),
         Numbered("BtnM", 3) + Numbered("BtnG", 5) +
             QStringList{"Macro Manager", "RESET DEFAULT", "RESET DEFAULT String", "Macro Caption"},
         {}});
    // Numbered serves the names that end in their number; in "QK408RB lighting LED 1 Color" it
    // stands in the middle, and those three are written out. The track bars have underscores here,
    // as in "Light_Speed_TrackBar", but spaces on the mouse's page, so names cannot be copied from
    // one page to the other unchanged.
    windows.append({QStringLiteral("skin_QK408RB_lighting.ini"),
                    QStringList{"Mode Effect Sel", "QK408RB lighting EFFECT BREATH",
                                "QK408RB lighting EFFECT BLINK", "QK408RB lighting EFFECT FULL"} +
                        Numbered("Color Mode", 3) + Numbered("QK408RB lighting COLOR SET", 3) +
                        QStringList{"QK408RB lighting LED 1 Color", "QK408RB lighting LED 2 Color",
                                    "QK408RB lighting LED 3 Color", "Light_Speed_TrackBar",
                                    "Light_Bright_TrackBar", "QK408RB lighting Effect str",
                                    "Mode Caption", "Speed Caption", "Speed Slow Caption",
                                    "Speed Fast Caption", "Brightness Caption",
                                    "Brightness Off Caption", "Brightness Bright Caption"},
                    {}});
    // The delay names end in 1, 2, 4 and 8 and are therefore written out; Numbered would give 1,
    // 2, 3 and 4.
    windows.append({QStringLiteral("skin_QK408RB_sensitivity.ini"),
                    {"POLLING RATE", "REPEAT Delay1", "REPEAT Delay2", "REPEAT Delay4",
                     "REPEAT Delay8", "REPEAT Delay str", "REPEAT RATE", "REPEAT TEST",
                     "POLLING RATE str", "REPEAT RATE str", "REPEAT RATE Low str",
                     "REPEAT RATE High str", "REPEAT TEST str", "REPEAT TEST script str"},
                    {}});
}

// Puts together the 27 entries, each a file name followed by its two lists, where {} leaves a list
// empty. File names must differ by more than letter case, because SkinWindowNames returns the
// first match and would not reach a second one.
QList<TSkinWindowNames> Build() {
    QList<TSkinWindowNames> windows;
    windows.append({QStringLiteral("skin_main.ini"),
                    {"Page Pos",
                     "Min",
                     "Exit",
                     "Ok",
                     "Apply",
                     "Cancel",
                     "Help",
                     "Web1",
                     "Language",
                     "Page1",
                     "Page2",
                     "Page3",
                     "Page4",
                     "Profile Select",
                     "Profile Management",
                     "Profile Management-1",
                     "Macro Group1",
                     "Macro Group2",
                     "Macro Group3",
                     "Device Caption1",
                     "Device Caption",
                     "Page Caption",
                     "Device Select Popup",
                     "SW/FW Version",
                     "SW Version",
                     "HW Version",
                     "Prev Device Page",
                     "Next Device Page",
                     "Update Tool",
                     "Device Image",
                     "RESET DEFAULT",
                     "RESET DEFAULT String"},
                    {"Profile State"}});
    // The channel and user colour names are also made by ColorChoiceNames for the colour choice
    // window. They are written out again here, so a change in one list does not reach the other.
    windows.append({QStringLiteral("skin_main_synchronize.ini"),
                    {"Light Effect Caption",
                     "Light Effect Select",
                     "Light Speed Caption",
                     "Light Speed Slow Caption",
                     "Light Speed Fast Caption",
                     "Light Speed TrackBar",
                     "Light Bright Caption",
                     "Light Bright Off Caption",
                     "Light Bright Bright Caption",
                     "Light Bright TrackBar",
                     "Led Setup Caption",
                     "Led RGB Mode Caption",
                     "Led Single Mode Caption",
                     "Led RGB Mode",
                     "Led Single Mode",
                     "red",
                     "green",
                     "blue",
                     "red_caption",
                     "green_caption",
                     "blue_caption",
                     "red_edit",
                     "green_edit",
                     "blue_edit",
                     "color_select",
                     "color_select_bar",
                     "UserDef1",
                     "UserDef2",
                     "UserDef3",
                     "UserDef4",
                     "UserDef5",
                     "UserDef6",
                     "UserDef7",
                     "UserDef8",
                     "UserDef9",
                     "Device Icon Keyboard",
                     "Device Icon Mouse",
                     "Device Icon MousePad",
                     "Device Icon Headset",
                     "Device Icon Speaker",
                     "Device Icon Chassis",
                     "Device Icon Fan",
                     "Device Icon Hub"},
                    {}});
    windows.append({QStringLiteral("skin_color_choice.ini"), ColorChoiceNames(), {}});
    windows.append({QStringLiteral("skin_macro_manager.ini"), MacroManagerNames(), {}});
    // The second list has similar names side by side, such as "OK", "Ok" and "BUTTON_OK", or
    // "Cancel", "Cancle" and "BUTTON_CANCEL". Each is a name of its own, so merging them would
    // take names out of the table.
    windows.append({QStringLiteral("skin_profile_manager.ini"),
                    {"Profile1", "Profile2", "Profile3", "Profile4", "Profile5", "Profile name",
                     "Gaming path to executeable"},
                    {"Caption Title",
                     "Caption Profile List",
                     "Caption Profile Item",
                     "Caption Profile Name",
                     "Caption Hint Profile Name",
                     "Caption Profile Path",
                     "Profile1_1",
                     "Profile2_1",
                     "Profile3_1",
                     "Profile4_1",
                     "Profile5_1",
                     "browser1",
                     "OK",
                     "Ok",
                     "BUTTON_OK",
                     "Cancel",
                     "Cancle",
                     "Exit",
                     "BUTTON_CANCEL",
                     "BUTTON_EXIT",
                     "Profile Apply",
                     "Import",
                     "Export"}});
    // Apart from "Insert Mode Select", these names are in the macro manager's list as well, but
    // the two lists are separate and are changed separately.
    windows.append({QStringLiteral("skin_macro_insert.ini"),
                    {"BUTTON_OK", "BUTTON_CANCEL", "BUTTON_Start_Record", "Insert Mode Select",
                     "BUTTON_Delay_ON_OFF", "BUTTON_Delay_ON", "BUTTON_Delay_OFF",
                     "BUTTON_Delay_ON_FIXED", "Caption Delay On", "Caption Delay Off",
                     "Caption Delay Fixed", "Edit_Fixed_Delay", "Page Insert Option"},
                    {}});
    windows.append({QStringLiteral("skin_macro_insert_delay.ini"),
                    {"Caption Delay Fixed", "Edit_Fixed_Delay"},
                    {}});
    // The other assignment dialogs.
    windows.append(
        {QStringLiteral("skin_shortcut.ini"),
         {"Caption Title", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT", "None", "Caption None",
          "Ctrl", "Shift", "Alt", "Win+", "Caption Ctrl", "Caption Shift", "Caption Alt",
          "Caption Win+", "Single Key", "Caption Single Key"},
         {}});
    // Both files get the same two lists, with the captions in the second. A name meant for one of
    // the files alone cannot be added inside this loop.
    for (const char* file : {"skin_fire_button.ini", "skin_fire_click.ini"}) {
        windows.append({QLatin1String(file),
                        {"Caption Title", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT", "btn",
                         "speed", "times"},
                        {"Caption speed", "Caption speed ms", "Caption times"}});
    }
    // Times, Always and Break each have a name and a caption. "Macro Select" is written with a
    // space here and with an underscore in the macro manager's list.
    windows.append({QStringLiteral("skin_select_macro.ini"),
                    {"Caption Title", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT", "Macro Select",
                     "Caption Macro Select", "Repeat Times", "Repeat Always", "Repeat Break",
                     "Caption Repeat Times", "Caption Repeat Always", "Caption Repeat Break"},
                    {}});
    windows.append({QStringLiteral("skin_mouse_smartkey_delay.ini"),
                    {"Caption Title", "BUTTON_OK", "BUTTON_CANCEL", "BUTTON_EXIT",
                     "Smart Key String1", "Smart Key String2", "Smart Key"},
                    {}});
    // The two helpers append to the same list, eight windows for the mouse and three for the
    // keyboard.
    AppendMouseWindows(windows);
    AppendKeyboardWindows(windows);
    // A message skin may carry any subset; a title, a message and a confirming button make a
    // usable box.
    windows.append({QStringLiteral("skin_message.ini"),
                    {"Caption Title", "Caption Message", "BUTTON_OK"},
                    {"Caption Message1", "BUTTON_OK1", "BUTTON_CANCEL", "BUTTON_EXIT", "Ok",
                     "Cancle", "Exit", "Cancel"}});
    // The question before unapplied changes are left: apply, discard or stay.
    windows.append({QStringLiteral("skin_message_apply.ini"),
                    {"Caption Title", "Caption Message", "Caption Message1", "BUTTON_APPLY",
                     "BUTTON_DISCARD", "BUTTON_CANCEL"},
                    {"BUTTON_EXIT"}});
    // The update window: the local page does the update; the list page offers no download.
    windows.append({QStringLiteral("skin_update_hint.ini"),
                    {"Caption Title", "Cancel", "Update", "Download"},
                    {"DeviceSel1", "DeviceSel2", "DeviceSel3", "DeviceSel4", "DeviceSel5",
                     "DeviceSel6", "DeviceSel7", "DeviceSel8"}});
    windows.append({QStringLiteral("skin_update_exe.ini"),
                    {"Caption Title", "Caption Path", "Borwse", "Close", "local file name",
                     "ProgressBar", "Caption State", "Caption Download FileName", "Caption Hint"},
                    {}});
    return windows;
}

} // namespace

// The static list is built by the first call, and by one thread even when several call at once.
// The reference stays valid until the program's statics are destroyed, and const keeps callers
// from changing the table they share.
const QList<TSkinWindowNames>& AllSkinWindowNames() {
    static const QList<TSkinWindowNames> windows = Build();
    return windows;
}

// Returns a copy of the entry, which the caller may change freely. A known file comes back with
// the table's spelling of its name, an unknown one with the caller's.
TSkinWindowNames SkinWindowNames(const QString& file) {
    // QFileInfo takes a backslash as a separator on Windows but not elsewhere, so backslashes
    // become slashes first, in a copy because replace changes the string it is called on.
    // "skin\Skin_Main.ini" turns into "skin/Skin_Main.ini", and fileName leaves "Skin_Main.ini".
    const QString name = QFileInfo(QString(file).replace(u'\\', u'/')).fileName();
    for (const TSkinWindowNames& window : AllSkinWindowNames()) {
        // "Skin_Main.ini" finds "skin_main.ini", but the whole name has to match, so it does not
        // find "skin_main_synchronize.ini".
        if (window.file.compare(name, Qt::CaseInsensitive) == 0) {
            return window;
        }
    }
    // The entries in the table all have names in their first list, so an empty first list tells
    // the caller that the file is unknown. A path that ends in a slash has an empty file name and
    // ends up here too.
    return {name, {}, {}};
}

} // namespace kavix
