#pragma once

#include "skin/SkinButton.h"
#include "skin/SkinPicture.h"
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

// A state picture that is read from its file the first time something draws with it or asks
// for it. Most windows never show some of their states (nothing hovered, disabled or hidden
// yet), so their pictures cost neither time nor memory until then.
class TLazyPicture {
public:
    // The file to read when the picture is first needed; empty: no picture.
    void SetFile(const QString& path) {
        file = path;
        image = QImage();
        loaded = path.isEmpty();
    }
    const QImage& Get() const {
        if (!loaded) {
            image = LoadSkinPicture(file);
            loaded = true;
        }
        return image;
    }
    // The picture for changing it in place.
    QImage& Edit() {
        Get();
        return image;
    }
    bool isNull() const { return Get().isNull(); }
    bool IsLoaded() const { return loaded; }

private:
    QString file;
    mutable QImage image;
    mutable bool loaded = true;
};

// What an element draws with and into: the skin's pictures and its work image.
struct TSkinSurface {
    QImage normal;
    TLazyPicture over;
    TLazyPicture down;
    TLazyPicture disable;
    TLazyPicture hide;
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
