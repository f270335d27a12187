#pragma once

#include "skin/Skin.h"

#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QWidget>
#include <cstdlib>

namespace kavix::test {

// Drives a skin as a user would: the pointer comes over the point, then the primary button is
// pressed and released there.
inline void ClickSkinAt(TSkin& skin, int x, int y) {
    skin.MouseUpdate(x, y, false, true);
    skin.MouseUpdate(x, y, true, true);
    skin.MouseUpdate(x, y, false, true);
}

// Clicks a track bar where it shows the value nearest to the one asked for (a short bar with a
// wide range skips values); answers the value clicked.
inline int ClickTrackBar(TSkin& skin, const TSkinButton& bar, int value) {
    const int y = (bar.track.rect.top + bar.track.rect.bottom) / 2;
    int bestX = bar.track.rect.left;
    for (int x = bar.track.rect.left; x < bar.track.rect.right; ++x) {
        if (std::abs(bar.ValueAtPoint(x, y) - value) <
            std::abs(bar.ValueAtPoint(bestX, y) - value)) {
            bestX = x;
        }
    }
    ClickSkinAt(skin, bestX, y);
    return bar.ValueAtPoint(bestX, y);
}

// What the main window does for its pages, for the windows that stand in for it: a hidden
// number edit on the form, and a control placed over an element's caption rectangle.
inline QLineEdit* MakeNumberEdit(QWidget* form, int maxLength) {
    auto* edit = new QLineEdit(form);
    edit->hide();
    edit->setMaxLength(maxLength);
    edit->setValidator(new QRegularExpressionValidator(QRegularExpression("[0-9]*"), edit));
    return edit;
}

inline bool PlaceOverElement(TSkin& skin, const QString& element, QWidget* control) {
    const TSkinButton* b = skin.FindButton(element);
    if (b == nullptr) {
        control->hide();
        return false;
    }
    control->setGeometry(
        QRect(b->textRect.left, b->textRect.top, b->textRect.Width(), b->textRect.Height())
            .translated(skin.Host().ImagePos()));
    skin.SetEnabled(element, false);
    control->show();
    control->raise();
    return true;
}

} // namespace kavix::test
