#pragma once

#include "skin/WindowHost.h"

#include <QRect>
#include <QString>

class QWidget;

namespace kavix {

class TSkin;

// What the colour choice window needs of the shell.
class TColorChoiceHost : public TWindowHost {
public:
    // PlaceControlAtElement, with the background taken from the skin's picture at the element's
    // corner.
    virtual bool PlaceControlAtElementSampled(TSkin& skin, const QString& element,
                                              QWidget* control) = 0;
};

} // namespace kavix
