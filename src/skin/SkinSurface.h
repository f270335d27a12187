#pragma once

#include "skin/SkinButton.h"
#include "skin/SkinTypes.h"

#include <QImage>
#include <QString>
#include <functional>

namespace kavix {

// Arrow pictures of a skin, in the order the track bars pick them.
enum TSkinArrow : int {
    saUp = 0,
    saUpDisabled,
    saDown,
    saDownDisabled,
    saLeft,
    saLeftDisabled,
    saRight,
    saRightDisabled,
    saCount
};

// What an element draws with and into: the skin's pictures and its work image.
struct TSkinSurface {
    QImage normal;
    QImage over;
    QImage down;
    QImage disable;
    QImage hide;
    QImage colorMask;
    QImage arrows[saCount];
    uint32_t arrowKeys[saCount] = {}; // transparent colour of each arrow as 0x00RRGGBB
    QImage work;
    QString fontName = QStringLiteral("Arial");
    int charset = 1;
    bool dirty = false;
    // Finds the first element with a name (for linked elements); may be empty.
    std::function<const TSkinButton*(const QString&)> findButton;

    // The picture of a state; Disable and Hide fall back to Normal. Null when absent.
    const QImage& Picture(TSkinButton::TPicture picture) const;
    // The enabled arrow picture that is the thumb of a track bar with this orientation.
    int ThumbArrow(int orientation) const { return orientation * 2; }
};

} // namespace kavix
