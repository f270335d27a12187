#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>

class QLineEdit;
class QWidget;

namespace kavix {

class TSkin;

// What every skinned window asks of the main window it opens over: texts, skins, where the main
// window is, and the controls, menus and edits it places at its elements. The shell implements
// it once; each window's own host adds what only that window needs.
class TWindowHost {
public:
    // As a colour argument of PlaceControlAtElement: the element's own colour.
    static constexpr int32_t ELEMENT_COLOR = std::numeric_limits<int32_t>::min();

    virtual ~TWindowHost() = default;

    // The text of a string-table row in the current language.
    virtual QString GetText(int row) const = 0;
    // The folder of the skin files, ending with a separator.
    virtual QString SkinFolder() const = 0;
    // The main window's bounds on the screen: windows open centred on them.
    virtual QRect MainWindowRect() const = 0;

    // Puts the control over the element's caption rectangle in the element's font, without
    // focus; the skin stops reacting to the element. Colours are 0x00BBGGRR or ELEMENT_COLOR.
    // False (the control hidden) when the element does not exist.
    virtual bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control,
                                       int32_t fontColor = ELEMENT_COLOR,
                                       int32_t backgroundColor = ELEMENT_COLOR) = 0;
    // Opens a popup menu with the items under the element, left-aligned with it; answers the
    // index of the chosen item, or -1 when the menu was closed without a choice.
    virtual int ShowElementMenu(TSkin& skin, const QString& element, const QStringList& items) = 0;
    // A hidden number edit on the main window: centred text, digits and control characters
    // only, at most maxLength characters. Null when no more edits can be made.
    virtual QLineEdit* CreateNumberEdit(int maxLength) = 0;
};

} // namespace kavix
