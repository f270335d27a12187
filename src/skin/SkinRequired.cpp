#include "skin/SkinRequired.h"

#include <QFileInfo>

namespace kavix {
namespace {

// The colour choice window: the 29 palette cells, the channel controls, the user colours.
QStringList ColorChoiceNames() {
    QStringList names;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < (row < 3 ? 8 : 5); ++column) {
            names << QStringLiteral("[%1][%2]").arg(row).arg(column);
        }
    }
    names << "standard color"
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
        names << name << name + "_caption" << name + "_edit";
    }
    for (int i = 1; i <= 9; ++i) {
        names << QStringLiteral("UserDef%1").arg(i);
    }
    return names;
}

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
                    {}});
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
    // A message skin may carry any subset; a title, a message and a confirming button make a
    // usable box.
    windows.append({QStringLiteral("skin_message.ini"),
                    {"Caption Title", "Caption Message", "BUTTON_OK"},
                    {"Caption Message1", "BUTTON_OK1", "BUTTON_CANCEL", "BUTTON_EXIT", "Ok",
                     "Cancle", "Exit", "Cancel"}});
    return windows;
}

} // namespace

const QList<TSkinWindowNames>& AllSkinWindowNames() {
    static const QList<TSkinWindowNames> windows = Build();
    return windows;
}

TSkinWindowNames SkinWindowNames(const QString& file) {
    const QString name = QFileInfo(QString(file).replace(u'\\', u'/')).fileName();
    for (const TSkinWindowNames& window : AllSkinWindowNames()) {
        if (window.file.compare(name, Qt::CaseInsensitive) == 0) {
            return window;
        }
    }
    return {name, {}, {}};
}

} // namespace kavix
