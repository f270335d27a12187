#pragma once

#include "device/PageServices.h"

#include <QPoint>
#include <QString>
#include <QStringList>
#include <cstdint>

class QLineEdit;
class QWidget;

namespace kavix {

class TColorBar;
class TColorPanel;
class TDriverCore;
class TSkin;

// What the synchronize page needs of the main window it lives in.
class TSyncPageHost {
public:
    // As a colour argument of PlaceControlAtElement: the element's own colour.
    static constexpr int32_t ELEMENT_COLOR = TPageServices::ELEMENT_COLOR;

    virtual ~TSyncPageHost() = default;

    // The main form: the page's picture, its edits, colour field and colour bar are its
    // children.
    virtual QWidget* PageOwner() = 0;
    // The folder of the skin files, ending with a separator.
    virtual QString SkinFolder() const = 0;
    // Left and top of the main skin's "Page Pos" on the form: where the page's picture goes.
    virtual QPoint PagePos() const = 0;
    // The device registry with the current device, and the saved and working lighting.
    virtual TDriverCore& Core() = 0;
    virtual QString GetText(int index) const = 0;
    // Shows a page of the current device; negative: the current page.
    virtual void ShowMainPage(int page) = 0;

    // Opens a popup menu with the items under the element, left-aligned with it; answers the
    // index of the chosen item, or -1 when the menu was closed without a choice.
    virtual int ShowElementMenu(TSkin& skin, const QString& element, const QStringList& items) = 0;
    // A hidden number edit on the form: centred text, digits and control characters only, at
    // most maxLength characters. Null when no more edits can be made.
    virtual QLineEdit* CreateNumberEdit(int maxLength) = 0;
    // Registers the colour field and bar with their channel edits, so that the form hides them
    // with its other controls. False when no more sets can be registered.
    virtual bool AddColorControls(TColorPanel* panel, TColorBar* bar, QLineEdit* red,
                                  QLineEdit* green, QLineEdit* blue) = 0;
    // Puts the control over the element's caption rectangle in the element's font, without
    // focus; the skin stops reacting to the element. Colours are 0x00BBGGRR or ELEMENT_COLOR.
    // False (the control hidden) when the element does not exist.
    virtual bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control,
                                       int32_t fontColor, int32_t backgroundColor) = 0;
    // The same, with the background sampled from the page's picture at the element's top-left
    // corner moved by (dx, dy).
    virtual bool PlaceControlAtElementSampled(TSkin& skin, const QString& element, QWidget* control,
                                              int dx, int dy) = 0;
};

} // namespace kavix
