/*
 * Gathers the names of the elements that the program's windows look up in their skins, and finds
 * one window's entry by the name of its description file. An entry holds the file name, the names
 * the window needs and the names it can do without. The mouse and keyboard entries are put
 * together here from the constants of their names headers; the other windows supply theirs through
 * functions of their own. The list is built once, on the first request, and both public functions
 * read that one copy.
 */
#include "app/window/SkinWindows.h"

#include "app/window/MainWindowNames.h"
#include "app/window/MessageBoxNames.h"
#include "app/window/SyncPageNames.h"
#include "editors/ColorChoiceNames.h"
#include "editors/ProfileManagerNames.h"
#include "macro/window/MacroWindowNames.h"
#include "pages/keyboard/KeyboardPageNames.h"
#include "pages/mouse/MousePageNames.h"
#include "update/window/UpdateWindowNames.h"

#include <QFileInfo>

namespace kavix {
namespace {

// "prefix1" … "prefixN".
QStringList Numbered(const QString& prefix, int count, const QString& suffix = QString()) {
    // Counting starts at 1 and includes count itself: "Btn" with 16 gives Btn1 to Btn16. A count
    // of 0 gives an empty list, and the suffix follows the number.
    QStringList names;
    for (int i = 1; i <= count; ++i) {
        names.append(prefix + QString::number(i) + suffix);
    }
    return names;
}

// Entry i of a names header's list of files.
template <class TFiles> QString File(const TFiles& files, int i) {
    // The index is not checked, so i must be a valid position in the list. The cast only avoids a
    // signed index.
    return QLatin1String(files[static_cast<size_t>(i)]);
}

// A names header's list of element names.
template <class TNames> QStringList Names(const TNames& names) {
    // The order of the header's array is kept, and each name is read as Latin-1 text.
    QStringList list;
    for (const char* name : names) {
        list << QLatin1String(name);
    }
    return list;
}

// The mouse's three pages and the five tab windows of its sensitivity page.
void AppendMouseWindows(QList<TSkinWindowNames>& windows) {
    // The third member, the optional names, stays empty for all mouse windows, so every name
    // listed here counts as needed.
    windows.append(
        {File(MousePage::FILES, MousePage::BUTTON),
         Numbered("Btn", 16) + Numbered("Ext Btn", 16) +
             QStringList{"Mouse Image Ext Area", "Smart Key Caption", "Smart Key Caption1",
                         "Smart Key", "Macro Manager", "RESET DEFAULT", "RESET DEFAULT String",
                         "Layer1 Caption", "Layer2 Caption", "Layer2 Badge"},
         {}});
    windows.append({File(MousePage::FILES, MousePage::LIGHTING),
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
    // The page itself needs just its tab buttons and the place where a tab is shown; the contents
    // of the five tabs are separate files with entries of their own below.
    windows.append({File(MousePage::FILES, MousePage::SENSITIVITY),
                    Names(MousePage::TAB_NAMES) << QLatin1String(MousePage::TAB_PLACE),
                    {}});
    // Five rows of six numbered elements and four captions make 34 names; the loop below adds 54
    // more.
    QStringList dpi =
        Numbered("DPI Mode", 6) + Numbered("DPI Caption", 6) + Numbered("DPI Enable", 6) +
        Numbered("DPI Color", 6) + Numbered("DPI Level TrackBar", 6) +
        QStringList{"Dpi Level Caption", "Dpi On Caption", "Dpi Color Caption", "Dpi Step Caption"};
    for (int level = 1; level <= 6; ++level) {
        // The level goes into the middle of the name and Numbered puts the second number at its
        // end: level 3 gives "DPI Level3 Check1" to "DPI Level3 Check9".
        dpi += Numbered(QStringLiteral("DPI Level%1 Check").arg(level), 9);
    }
    windows.append({File(MousePage::TAB_FILES, MousePage::TAB_DPI), dpi, {}});
    windows.append({File(MousePage::TAB_FILES, MousePage::TAB_RATE),
                    {"125 Hz", "250 Hz", "500 Hz", "1000 Hz"},
                    {}});
    windows.append({File(MousePage::TAB_FILES, MousePage::TAB_DOUBLE_CLICK),
                    {"Double Click Track Bar", "Low Caption", "High Caption"},
                    {}});
    windows.append(
        {File(MousePage::TAB_FILES, MousePage::TAB_POINTER),
         {"Point Speed Track Bar", "Enhance Point Precision", "Enhance Point Precision Caption"},
         {}});
    windows.append({File(MousePage::TAB_FILES, MousePage::TAB_SCROLL),
                    {"Scroll Speed Track Bar", "Scroll Line Caption", "Scroll 1 Page",
                     "Scroll 1 Page Caption"},
                    {}});
}

// The keyboard's three pages.
void AppendKeyboardWindows(QList<TSkinWindowNames>& windows) {
    using namespace KeyboardElement;
    windows.append({File(KeyboardPage::FILES, KeyboardPage::BUTTON),
                    Names(LAYERS) + Names(G_KEYS) +
                        QStringList{MACRO_MANAGER, RESET, RESET_STRING, "Macro Caption"},
                    {}});
    windows.append(
        {File(KeyboardPage::FILES, KeyboardPage::LIGHTING),
         QStringList{EFFECT_SELECT} + Names(EFFECTS) + Names(COLOUR_MODES) + Names(COLOUR_SETS) +
             Names(COLOUR_BOXES) +
             QStringList{SPEED_BAR, BRIGHT_BAR, EFFECT_STR, MODE_CAPTION, SPEED_CAPTION, SPEED_SLOW,
                         SPEED_FAST, BRIGHTNESS_CAPTION, BRIGHTNESS_OFF, BRIGHTNESS_BRIGHT},
         {}});
    windows.append(
        {File(KeyboardPage::FILES, KeyboardPage::SENSITIVITY),
         QStringList{POLLING_BAR} + Names(REPEAT_DELAYS) +
             QStringList{REPEAT_DELAY_STR, REPEAT_RATE_BAR, REPEAT_TEST, "POLLING RATE str",
                         "REPEAT RATE str", "REPEAT RATE Low str", "REPEAT RATE High str",
                         "REPEAT TEST str", "REPEAT TEST script str"},
         {}});
}

// The order of these calls is the fixed order that callers of AllSkinWindowNames see. A new window
// has to be added here, or SkinWindowNames returns empty lists for its file.
QList<TSkinWindowNames> Build() {
    QList<TSkinWindowNames> windows;
    windows.append(MainWindowSkinNames());
    windows.append(SyncPageSkinNames());
    windows.append(ColorChoiceSkinNames());
    windows.append(MacroManagerSkinNames());
    windows.append(ProfileManagerSkinNames());
    windows.append(MacroDialogSkinNames());
    AppendMouseWindows(windows);
    AppendKeyboardWindows(windows);
    windows.append(MessageBoxSkinNames());
    windows.append(ApplyQuestionSkinNames());
    windows.append(UpdateWindowSkinNames());
    return windows;
}

} // namespace

const QList<TSkinWindowNames>& AllSkinWindowNames() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid and later calls cost nothing. It also keeps the work out of static start-up, when the
    // QString constants of the names headers may not be set yet.
    static const QList<TSkinWindowNames> windows = Build();
    return windows;
}

TSkinWindowNames SkinWindowNames(const QString& file) {
    // Backslashes are turned first because QFileInfo splits at them on Windows only.
    // "skin\Skin_Message.INI" becomes "Skin_Message.INI", which then matches skin_message.ini
    // because the comparison ignores case.
    const QString name = QFileInfo(QString(file).replace(u'\\', u'/')).fileName();
    for (const TSkinWindowNames& window : AllSkinWindowNames()) {
        if (window.file.compare(name, Qt::CaseInsensitive) == 0) {
            return window;
        }
    }
    // An unknown file is no error: the caller gets the bare file name back with nothing needed and
    // nothing optional.
    return {name, {}, {}};
}

} // namespace kavix
