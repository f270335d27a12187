// A skinned window on a screen with more device pixels than the skin has: the captions are drawn
// at the screen's resolution, not scaled up from the skin's pixels.
#include "SkinTestSupport.h"
#include "skin/SkinWidget.h"

#include <QPainter>
#include <gtest/gtest.h>

namespace kavix {
namespace {

// The blocks of ratio × ratio device pixels inside the rectangle (in skin pixels) whose pixels
// are not all alike: none when the picture was only scaled up.
int DetailedBlocks(const QImage& shown, const QRect& rect, int ratio) {
    int detailed = 0;
    for (int y = rect.top(); y <= rect.bottom(); ++y) {
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb first = shown.pixel(x * ratio, y * ratio);
            bool alike = true;
            for (int dy = 0; dy < ratio && alike; ++dy) {
                for (int dx = 0; dx < ratio && alike; ++dx) {
                    alike = shown.pixel(x * ratio + dx, y * ratio + dy) == first;
                }
            }
            detailed += alike ? 0 : 1;
        }
    }
    return detailed;
}

TEST(SkinScale, CaptionsAreDrawnAtTheScreensResolution) {
    test::TSkinFolder folder;
    folder.WriteSkin("skin.ini", {"Label,10,10,200,40"}, 240, 80);
    QWidget owner;
    auto skin = LoadSkin(folder.Path(), "skin.ini", &owner, nullptr, {});
    ASSERT_TRUE(skin);
    skin->SetCaptionStyle("Label", "SHARP TEXT", 0, 16, 0xFFFFFF, fsBold);
    skin->RedrawAll();
    const QImage& work = skin->Surface().work;
    const QRect caption(10, 10, 200, 40);

    constexpr int kRatio = 2;
    QImage shown(work.size() * kRatio, QImage::Format_RGB32);
    shown.setDevicePixelRatio(kRatio);
    {
        QPainter painter(&shown);
        PaintSkinPicture(painter, work, skin.get(), work.rect(), kRatio);
    }
    EXPECT_GT(DetailedBlocks(shown, caption, kRatio), 40) << "the caption was scaled up";

    // At one device pixel per skin pixel the picture is shown as it is.
    QImage plain(work.size(), QImage::Format_RGB888);
    {
        QPainter painter(&plain);
        PaintSkinPicture(painter, work, skin.get(), work.rect(), 1.0);
    }
    EXPECT_EQ(plain, work.convertToFormat(QImage::Format_RGB888));
}

} // namespace
} // namespace kavix
