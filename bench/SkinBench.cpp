#include "skin/BmpCodec.h"
#include "skin/Skin.h"
#include "skin/SkinInspect.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace kavix::bench {
namespace {

// A host that publishes as the image control does: it keeps a reference to the work image.
class TReferenceHost final : public TSkinHost {
public:
    void Publish(const QImage& work) override { shown = &work; }
    QPoint ImagePos() const override { return {}; }
    void SetImagePos(QPoint) override {}
    void BringImageToFront() override {}
    QRect OwnerGeometry() const override { return {}; }
    void SetOwnerGeometry(const QRect&) override {}
    void SetOwnerShape(const std::optional<QRegion>&) override {}
    void PostMoved() override {}
    QSize ScreenSize() const override { return {1920, 1080}; }
    QPoint CursorPos() const override { return {}; }
    bool PrimaryButtonDown() const override { return false; }
    bool PointerGone() const override { return false; }
    void SetHandCursor(bool) override {}
    void ShowBalloon(QPoint, bool, const QString&) override {}
    void CancelBalloon() override {}
    bool BalloonShowing() const override { return false; }
    const QImage* shown = nullptr;
};

// A hover change on a window of 100 captioned buttons: the pointer moves from one button to
// the next, so two elements are redrawn and the window published.
void BM_SkinHoverChange(benchmark::State& state) {
    QTemporaryDir dir;
    QImage normal(1000, 500, QImage::Format_RGB888);
    normal.fill(QColor(20, 20, 24));
    QByteArray ini = "[SCREEN]\nNormal=n.bmp\nOver=o.bmp\nDown=d.bmp\n[BUTTONPOS]\n";
    for (int i = 0; i < 100; ++i) {
        ini += QStringLiteral("b%1=Button %1,%2,%3,90,40\n")
                   .arg(i)
                   .arg(10 + (i % 10) * 98)
                   .arg(10 + (i / 10) * 48)
                   .toUtf8();
    }
    for (const char* name : {"n.bmp", "o.bmp", "d.bmp"}) {
        QFile file(dir.path() + "/" + name);
        file.open(QIODevice::WriteOnly);
        file.write(EncodeBmp24(normal));
        normal.fill(normal.pixelColor(0, 0).lighter(150));
    }
    QFile file(dir.path() + "/s.ini");
    file.open(QIODevice::WriteOnly);
    file.write(ini);
    file.close();
    auto skin =
        TSkin::Load(dir.path() + "/", "s.ini", std::make_unique<TReferenceHost>(), {}, 0, 0);
    for (int i = 0; i < 100; ++i) {
        skin->SetCaptionStyle(QStringLiteral("Button %1").arg(i), QStringLiteral("ITEM %1").arg(i),
                              0, 10, SkinRgb(255, 255, 255), fsBold);
    }
    skin->RedrawAll();
    bool first = true;
    for (auto _ : state) {
        skin->MouseUpdate(first ? 50 : 150, 30, false, true);
        first = !first;
    }
}
BENCHMARK(BM_SkinHoverChange)->Unit(benchmark::kMicrosecond);

// Redrawing every element of the generated main window with its captions.
void BM_SkinRedrawAllMain(benchmark::State& state) {
    auto skin = LoadSkinFile(QStringLiteral(KAVIX_STAGE_DIR "/skins/skin_main.ini"));
    if (!skin) {
        state.SkipWithError("the generated skins are missing; build kavix_skins first");
        return;
    }
    const TSkinColor white = SkinRgb(255, 255, 255);
    skin->SetFont("Liberation Sans", 1, false);
    for (const auto& element : skin->Elements()) {
        skin->SetCaptionStyle(element->name, element->name.toUpper(), 0, 10, white, fsBold, true);
    }
    for (auto _ : state) {
        skin->RedrawAll();
    }
}
BENCHMARK(BM_SkinRedrawAllMain)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kavix::bench
