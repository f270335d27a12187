#pragma once

#include <QRect>
#include <QString>

class QWidget;

namespace kavix {

class TSkin;

// What the colour choice window needs of the shell.
class TColorChoiceHost {
public:
    virtual ~TColorChoiceHost() = default;

    // The folder of the skin files, ending with a separator.
    virtual QString SkinFolder() const = 0;
    // The main window's bounds on the screen: the window opens centred on them.
    virtual QRect MainWindowRect() const = 0;
    virtual QString GetText(int index) const = 0;
    // Puts the control over the element's caption rectangle in the element's font and colours;
    // the skin stops reacting to the element. False (the control hidden) when there is no such
    // element.
    virtual bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control) = 0;
    // The same, with the background taken from the skin's picture at the element's corner.
    virtual bool PlaceControlAtElementSampled(TSkin& skin, const QString& element,
                                              QWidget* control) = 0;
};

} // namespace kavix
