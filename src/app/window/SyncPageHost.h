#pragma once

#include "skin/WindowHost.h"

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

// What the synchronize page needs of the main window it lives in besides what every window asks.
class TSyncPageHost : public TWindowHost {
public:
    // The main form: the page's picture, its edits, colour field and colour bar are its
    // children.
    virtual QWidget* PageOwner() = 0;
    // Left and top of the main skin's "Page Pos" on the form: where the page's picture goes.
    virtual QPoint PagePos() const = 0;
    // The device registry with the current device, and the saved and working lighting.
    virtual TDriverCore& Core() = 0;
    // Shows a page of the current device; negative: the current page.
    virtual void ShowMainPage(int page) = 0;

    // Registers the colour field and bar with their channel edits, so that the form hides them
    // with its other controls. False when no more sets can be registered.
    virtual bool AddColorControls(TColorPanel* panel, TColorBar* bar, QLineEdit* red,
                                  QLineEdit* green, QLineEdit* blue) = 0;
    // PlaceControlAtElement with the background sampled from the page's picture at the element's
    // top-left corner moved by (dx, dy).
    virtual bool PlaceControlAtElementSampled(TSkin& skin, const QString& element, QWidget* control,
                                              int dx, int dy) = 0;
};

} // namespace kavix
