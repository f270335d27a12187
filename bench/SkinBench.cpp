#include "PictureSamples.h"
#include "skin/BmpCodec.h"
#include "skin/JpegCodec.h"
#include "skin/Skin.h"
#include "skin/SkinBlit.h"
#include "skin/SkinInspect.h"
#include "skin/SkinMask.h"
#include "skin/SkinPicture.h"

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

// The generated main window's four state pictures as the window keeps them (the tiles that
// differ from Normal): the time to read them, and the megabytes held ("held_MB") against those
// of whole pictures ("whole_MB").
void BM_MainWindowStatePictures(benchmark::State& state) {
    const QString skins = QStringLiteral(KAVIX_STAGE_DIR "/skins/");
    auto skin = LoadSkinFile(skins + QStringLiteral("skin_main.ini"));
    if (!skin) {
        state.SkipWithError("the generated skins are missing; build kavix_skins first");
        return;
    }
    const QImage& normal = skin->Surface().normal;
    double held = 0;
    double whole = 0;
    for (auto _ : state) {
        held = 0;
        whole = 0;
        for (const char* name :
             {"main_over.bmp", "main_down.bmp", "main_disable.bmp", "main_hide.bmp"}) {
            const TStateImage picture = LoadStatePicture(skins + QLatin1String(name), normal);
            held += static_cast<double>(picture.StoredBytes());
            whole += static_cast<double>(normal.sizeInBytes());
        }
    }
    state.counters["held_MB"] = held / 1e6;
    state.counters["whole_MB"] = whole / 1e6;
}
BENCHMARK(BM_MainWindowStatePictures)->Unit(benchmark::kMillisecond);

// Drawing every element of the main window from its Over picture, kept as tiles (0) or whole
// (1): what the tiles cost a hover.
void BM_MainWindowDrawFromOver(benchmark::State& state) {
    auto skin = LoadSkinFile(QStringLiteral(KAVIX_STAGE_DIR "/skins/skin_main.ini"));
    if (!skin) {
        state.SkipWithError("the generated skins are missing; build kavix_skins first");
        return;
    }
    TSkinSurface& s = skin->Surface();
    const QImage whole = s.over.Image();
    for (auto _ : state) {
        for (const auto& element : skin->Elements()) {
            if (state.range(0) == 0) {
                CopySlanted(s.over.Rows(), s.work, element->elementRect, element->slant);
            } else {
                CopySlanted(whole, s.work, element->elementRect, element->slant);
            }
        }
    }
}
BENCHMARK(BM_MainWindowDrawFromOver)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// A picture the size of the main window with a gradient, so no row repeats another.
QImage GradientPicture() {
    QImage image(1000, 640, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y) {
        uchar* row = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            row[3 * x] = static_cast<uchar>(x);
            row[3 * x + 1] = static_cast<uchar>(y);
            row[3 * x + 2] = static_cast<uchar>(x + y);
        }
    }
    return image;
}

// Decoding a 1000 x 640 24-bit bottom-up bitmap, as the main window's pictures are stored,
// through the two steps the fuzz target and the tests use.
void BM_BmpDecodeTwoSteps24(benchmark::State& state) {
    const QByteArray file = EncodeBmp24(GradientPicture());
    for (auto _ : state) {
        const auto bmp = DecodeBmp(file);
        benchmark::DoNotOptimize(BmpToRgb888(*bmp));
    }
}
BENCHMARK(BM_BmpDecodeTwoSteps24)->Unit(benchmark::kMillisecond);

// Reading one such picture file as the skin loader does.
void BM_LoadSkinPicture24(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/p.bmp");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(EncodeBmp24(GradientPicture()));
    file.close();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadSkinPicture(path));
    }
}
BENCHMARK(BM_LoadSkinPicture24)->Unit(benchmark::kMillisecond);

// The window shape of a 1000 x 640 24-bit mask: an opaque disc on the transparent colour.
void BM_LoadMaskRegion24(benchmark::State& state) {
    QTemporaryDir dir;
    QImage mask(1000, 640, QImage::Format_RGB888);
    mask.fill(QColor(255, 0, 255));
    for (int y = 0; y < mask.height(); ++y) {
        for (int x = 0; x < mask.width(); ++x) {
            const int dx = x - 500;
            const int dy = y - 320;
            if (dx * dx + dy * dy < 300 * 300) {
                mask.setPixelColor(x, y, QColor(10, 20, 30));
            }
        }
    }
    const QString path = dir.path() + QStringLiteral("/m.bmp");
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(EncodeBmp24(mask));
    file.close();
    for (auto _ : state) {
        benchmark::DoNotOptimize(LoadMaskRegion(path, SkinRgb(255, 0, 255)));
    }
}
BENCHMARK(BM_LoadMaskRegion24)->Unit(benchmark::kMillisecond);

// A one-pixel 8-bit RLE bitmap followed by the given number of bytes of runs of 255 pixels past
// the picture: the time must follow the file's size read once, not the pixels the runs claim.
void BM_BmpRleRunsPastPicture(benchmark::State& state) {
    const QByteArray file = samples::RlePastPictureBmp(state.range(0));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeBmp(file));
    }
    state.SetBytesProcessed(state.iterations() * file.size());
}
BENCHMARK(BM_BmpRleRunsPastPicture)->Arg(1 << 20)->Arg(64 << 20)->Unit(benchmark::kMillisecond);

// A progressive JPEG of the largest accepted picture with thousands of empty scans, each a pass
// over every block: it is refused at the scan bound, so this is the most such a file costs.
void BM_JpegManyScans(benchmark::State& state) {
    const QByteArray file = samples::ManyScanJpeg(4000, 4000, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(DecodeJpeg(file));
    }
}
BENCHMARK(BM_JpegManyScans)->Arg(kMaxJpegScans)->Arg(10000)->Unit(benchmark::kMillisecond);

} // namespace
} // namespace kavix::bench
