#pragma once

#include "skin/SkinBlit.h"
#include "skin/SkinButton.h"
#include "skin/SkinPicture.h"
#include "skin/SkinStateImage.h"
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
// for it, and kept as what differs from the window's Normal picture (TStateImage). Most
// windows never show some of their states (nothing hovered, disabled or hidden yet), so their
// pictures cost neither time nor memory until then.
class TLazyPicture {
public:
    explicit TLazyPicture(const QImage& base) : base_(&base) {}
    TLazyPicture(const TLazyPicture&) = delete;
    TLazyPicture& operator=(const TLazyPicture&) = delete;

    // The file to read when the picture is first needed; empty: no picture.
    void SetFile(const QString& path) {
        file_ = path;
        picture_ = TStateImage();
        loaded_ = path.isEmpty();
    }
    const TStateImage& Get() const {
        if (!loaded_) {
            picture_ = LoadStatePicture(file_, *base_);
            loaded_ = true;
        }
        return picture_;
    }
    // The picture for changing it in place (over the Normal picture).
    TStateImage& Edit() {
        Get();
        return picture_;
    }
    // What to copy from: the picture over the Normal picture.
    TPictureRows Rows() const { return {Get(), *base_}; }
    // The whole picture.
    QImage Image() const { return Get().ToImage(*base_); }
    bool isNull() const { return Get().isNull(); }
    bool IsLoaded() const { return loaded_; }
    // Takes the picture when start-up has read it ahead (or is reading it), so that the work
    // is not lost when Normal is about to change; true when the picture is loaded now.
    bool TakeAhead() {
        if (!loaded_) {
            if (auto ahead = TakePrefetchedStatePicture(file_, *base_)) {
                picture_ = std::move(*ahead);
                loaded_ = true;
            }
        }
        return loaded_;
    }

private:
    const QImage* base_;
    QString file_;
    mutable TStateImage picture_;
    mutable bool loaded_ = true;
};

// What an element draws with and into: the skin's pictures and its work image.
struct TSkinSurface {
    TSkinSurface() = default;
    TSkinSurface(const TSkinSurface&) = delete;
    TSkinSurface& operator=(const TSkinSurface&) = delete;

    QImage normal;
    TLazyPicture over{normal};
    TLazyPicture down{normal};
    TLazyPicture disable{normal};
    TLazyPicture hide{normal};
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
    TPictureRows Picture(TSkinButton::TPicture picture) const;
    // Normal for a change inside the area: the state pictures loaded so far keep their own
    // pixels there first.
    QImage& EditNormal(const QRect& area);
    // The enabled arrow picture that is the thumb of a track bar with this orientation.
    int ThumbArrow(int orientation) const { return orientation * 2; }
};

} // namespace kavix
