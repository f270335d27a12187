// Start-up shortcuts of the picture reader: pictures, drawing copies, window shapes and icons
// read ahead on workers, small pictures shared between readers, and state pictures read only
// when something draws with them. Each must give exactly what a plain read gives.
#include "skin/BmpCodec.h"
#include "skin/Skin.h"
#include "skin/SkinInspect.h"
#include "skin/SkinMask.h"
#include "skin/SkinPicture.h"
#include "skin/SkinPrefetch.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <future>
#include <gtest/gtest.h>
#include <thread>

namespace kavix {
namespace {

// Each test reads pictures through the shortcuts (worker queue, shared small pictures, tiled
// states, pictures read on first draw) and compares them with a plain read of the same file.
// Pictures and icons queued with the prefetch calls are picked up by path later, either through
// the ordinary loaders or by taking them directly. That queue outlives a single call, so the
// fixture ends it after every test and keeps made-up files in a folder of its own. Tests on
// generated skins or icons skip themselves when the build has not staged those files.
class PictureSharingTest : public ::testing::Test {
protected:
    void TearDown() override { EndSkinPrefetch(); }

    // Truncating lets a test write the same name again to replace a picture. The file is flushed
    // and closed when f goes out of scope, so the returned path can be read at once.
    QString WritePicture(const QString& name, QColor color, QSize size = {24, 16}) {
        QImage image(size, QImage::Format_RGB888);
        image.fill(color);
        const QString path = dir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(EncodeBmp24(image));
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(PictureSharingTest, PicturesDecodedAheadMatchAPlainReadAndAreTakenOnce) {
    QStringList paths;
    for (int i = 0; i < 6; ++i) {
        // Hues 0, 60 up to 300 give every file its own colour, so a picture handed out under the
        // wrong path fails the comparison.
        paths << WritePicture(QStringLiteral("p%1.bmp").arg(i), QColor::fromHsv(i * 60, 255, 255),
                              {1000, 640});
    }
    const QString other = WritePicture("other.bmp", Qt::green);
    // The missing file goes through the workers too: a failed read must end as a null picture for
    // the reader and must not disturb the others.
    PrefetchSkinPictures(paths + QStringList{dir.filePath("missing.bmp")}, 2);

    // Whether a worker got to a file first or the reader did, the reader gets the file's
    // picture, and only once from the workers.
    for (const QString& path : paths) {
        EXPECT_EQ(LoadSkinPicture(path), DecodeSkinPictureFile(path)) << path.toStdString();
        // The load above has already used up whatever the worker made, so a direct take must come
        // back empty.
        EXPECT_FALSE(TakePrefetchedPicture(path).has_value()) << "taken twice";
    }
    EXPECT_TRUE(LoadSkinPicture(dir.filePath("missing.bmp")).isNull());
    EXPECT_FALSE(TakePrefetchedPicture(other).has_value()) << "never asked for";

    // Nothing loads this picture before the end, so the request is still outstanding or its result
    // unclaimed when the queue is dropped.
    PrefetchSkinPictures({other}, 1);
    EndSkinPrefetch();
    EXPECT_FALSE(TakePrefetchedPicture(other).has_value()) << "dropped at the end";
}

TEST_F(PictureSharingTest, ASharedPictureIsReadAgainWhenItsFileChanges) {
    const QString path = WritePicture("icon.bmp", Qt::red);
    EXPECT_EQ(LoadSkinPicture(path).pixelColor(0, 0), QColor(Qt::red));

    // The new picture has the same name, dimensions and byte count as the old one, so the file's
    // length cannot reveal the change.
    WritePicture("icon.bmp", Qt::green);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    // Both writes can fall within one tick of the file system's clock. Moving the time 60 seconds
    // ahead makes the modification time differ for certain.
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(LoadSkinPicture(path).pixelColor(0, 0), QColor(Qt::green));

    // A reader that paints on its copy leaves the shared picture alone.
    QImage mine = LoadSkinPicture(path);
    // QImage shares pixels until one holder writes; fill detaches this copy first, which is what
    // keeps black out of the shared picture.
    mine.fill(Qt::black);
    EXPECT_EQ(LoadSkinPicture(path).pixelColor(0, 0), QColor(Qt::green));
}

TEST_F(PictureSharingTest, ASmallPictureDecodedAheadIsSharedByEveryLaterReader) {
    const QString path = WritePicture("arrow.bmp", Qt::blue);
    PrefetchSkinPictures(QStringList{path}, 1);
    const QImage first = LoadSkinPicture(path);
    const QImage second = LoadSkinPicture(path);
    EXPECT_EQ(first, DecodeSkinPictureFile(path));
    // Equal addresses prove one shared buffer, which equal pixels would not. constBits is needed
    // here because bits would detach and give each image its own buffer.
    EXPECT_EQ(first.constBits(), second.constBits()) << "decoded again after the worker's copy";
}

QString StagedSkins() {
    return QStringLiteral(KAVIX_STAGE_DIR) + "/skins/";
}

TEST_F(PictureSharingTest, AWindowTakesItsDrawingCopyAndShapeFromTheWorkDoneAhead) {
    const QString skins = StagedSkins();
    if (!QFileInfo::exists(skins + "skin_main.ini")) {
        GTEST_SKIP() << "skins not generated in this build";
    }
    const TSkinColor white = SkinRgb(255, 255, 255);
    TPrefetchList list;
    AddWindowPictures(list, skins, "skin_main.ini", white);
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].kind, TPrefetchItem::PictureAndCopy);
    EXPECT_EQ(list[1].kind, TPrefetchItem::Shape);
    const QString normal = list[0].path;
    const QString mask = list[1].path;
    PrefetchSkinPictures(list, 2);

    QImage copy;
    const QImage picture = LoadSkinPicture(normal, copy);
    EXPECT_EQ(picture, DecodeSkinPictureFile(normal));
    ASSERT_EQ(copy, picture);
    // Comparing addresses is the real check for a separate buffer: had the two shared pixels, the
    // fill below would detach the copy and the picture would still look right.
    EXPECT_NE(copy.constBits(), picture.constBits()) << "the copy must not share its pixels";
    copy.fill(Qt::black);
    EXPECT_EQ(picture, DecodeSkinPictureFile(normal)) << "drawing on the copy changed the picture";

    // The shape is the one a plain read gives, and only for the colour it was read with.
    const auto plainWhite = ReadMaskRegion(mask, white);
    // Without a value here, the next comparison would also pass when both reads failed.
    ASSERT_TRUE(plainWhite.has_value());
    EXPECT_EQ(LoadMaskRegion(mask, white), plainWhite);
    const TSkinColor black = SkinRgb(0, 0, 0);
    // The shape is read ahead for white but asked for with black, so the result waiting under the
    // same path must not be handed over.
    PrefetchSkinPictures(TPrefetchList{{TPrefetchItem::Shape, mask, white}}, 1);
    EXPECT_EQ(LoadMaskRegion(mask, black), ReadMaskRegion(mask, black));
}

// A state picture kept as tiles takes its other pixels from Normal. The two passes check that it
// still equals its file when the Normal in memory is untouched and when it was painted on after
// the worker compared the files.
TEST_F(PictureSharingTest, AStateReadAheadIsItsFilesPictureAlsoWhenNormalChangedMeanwhile) {
    QImage normal(1000, 640, QImage::Format_RGB888);
    normal.fill(Qt::darkGray);
    QImage over = normal;
    over.fill(Qt::yellow);
    for (int y = 0; y < normal.height(); ++y) {
        for (int x = 0; x < 40; ++x) {
            normal.setPixelColor(x, y, Qt::yellow); // the state differs in most tiles but these
        }
    }
    for (const bool changeNormal : {false, true}) {
        const QString normalPath = dir.filePath(QStringLiteral("n%1.bmp").arg(changeNormal));
        const QString overPath = dir.filePath(QStringLiteral("o%1.bmp").arg(changeNormal));
        // The state file is Normal with a yellow patch at x 100 to 299 and y 100 to 139: 8,000 of
        // 640,000 pixels, few enough to be kept as tiles.
        QImage overFile = normal;
        for (int y = 100; y < 140; ++y) {
            for (int x = 100; x < 300; ++x) {
                overFile.setPixelColor(x, y, over.pixelColor(x, y));
            }
        }
        for (const auto& [path, image] : {std::pair{normalPath, normal}, {overPath, overFile}}) {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(EncodeBmp24(image));
        }
        // The last field of the state's entry names the Normal file it is compared with; the
        // picture entry has no base and leaves it empty.
        PrefetchSkinPictures(TPrefetchList{{TPrefetchItem::PictureAndCopy, normalPath, 0, {}},
                                           {TPrefetchItem::StatePicture, overPath, 0, normalPath}},
                             2);
        WaitForSkinPrefetch(); // the state was made against Normal as the file has it
        QImage copy;
        QImage base = LoadSkinPicture(normalPath, copy);
        if (changeNormal) {
            base.setPixelColor(120, 120, Qt::red); // where the state shows Normal's pixels
            // This point lies outside the patch, where the state file has the same yellow as
            // Normal's file. Unless the tile is kept with the state, the red would show through.
            base.setPixelColor(10, 10, Qt::red);
        }
        const TStateImage state = LoadStatePicture(overPath, base);
        EXPECT_TRUE(state.IsTiled());
        QImage expected = DecodeSkinPictureFile(overPath);
        // The tiles are completed from the same changed base that was passed to the load;
        // completing them from another Normal would give other pixels.
        EXPECT_EQ(state.ToImage(base), expected) << "Normal changed: " << changeNormal;
        // Ending the queue here lets the second pass start with nothing left over from the first.
        EndSkinPrefetch();
    }
}

TEST(StartupPictureLists, NameAWindowsStatesAndTheDevicePicturesOfAModel) {
    const QString skins = StagedSkins();
    if (!QFileInfo::exists(skins + "skin_main.ini")) {
        GTEST_SKIP() << "skins not generated in this build";
    }
    TPrefetchList states;
    AddWindowStatePictures(states, skins, "skin_main.ini");
    QStringList names;
    for (const TPrefetchItem& item : states) {
        EXPECT_EQ(item.kind, TPrefetchItem::StatePicture);
        EXPECT_EQ(QFileInfo(item.base).fileName(), "main_normal.bmp");
        names << QFileInfo(item.path).fileName();
    }
    EXPECT_EQ(names,
              (QStringList{"main_over.bmp", "main_down.bmp", "main_disable.bmp", "main_hide.bmp"}));
    TPrefetchList some;
    // The flags name Disable before Down, yet the list below comes out as Down, Disable: the order
    // is fixed by the function, not by the caller.
    AddWindowStatePictures(some, skins, "skin_main.ini", spDisable | spDown);
    names.clear();
    for (const TPrefetchItem& item : some) {
        names << QFileInfo(item.path).fileName();
    }
    EXPECT_EQ(names, (QStringList{"main_down.bmp", "main_disable.bmp"}));

    TPrefetchList devices;
    AddDevicePictures(devices, skins, {"PV21HK5"});
    // An empty list would let the loop below pass without checking anything.
    ASSERT_FALSE(devices.isEmpty());
    for (const TPrefetchItem& item : devices) {
        EXPECT_TRUE(QFileInfo(item.path).fileName().startsWith("PV21HK5_"))
            << item.path.toStdString();
        EXPECT_TRUE(QFileInfo::exists(item.path));
    }

    // A description or model that does not exist adds no entries, so callers need not check for it
    // first.
    TPrefetchList missing;
    AddWindowPictures(missing, skins, "skin_none.ini", 0);
    AddWindowStatePictures(missing, skins, "skin_none.ini");
    AddDevicePictures(missing, skins, {"NOMODEL"});
    EXPECT_TRUE(missing.isEmpty());
}

TEST_F(PictureSharingTest, ImageFilesReadAheadHoldEveryImageOfTheFile) {
    const QString icon = QStringLiteral(KAVIX_STAGE_DIR) + "/Icon.ico";
    if (!QFileInfo::exists(icon)) {
        GTEST_SKIP() << "icons not staged in this build";
    }
    QFile damaged(dir.filePath("damaged.ico"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    // The length must be given because the data starts with a zero byte, where a plain C string
    // would end. It counts 6 leading bytes, the 7 of the word and the closing zero: 14.
    damaged.write(QByteArray("\0\0\1\0\5\0garbage", 14));
    damaged.close();

    QList<QSize> sizes;
    for (const QImage& image : ReadImageFile(icon)) {
        sizes << image.size();
    }
    EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(48, 48)))
        << "sizes read: " << sizes.size();
    EXPECT_TRUE(ReadImageFile(damaged.fileName()).isEmpty());

    // Whether a worker got to the file first or not, a reader gets what a plain read gives,
    // and only once from the workers.
    const QString key = QFileInfo(icon).absoluteFilePath();
    PrefetchImageFiles({icon}, 1);
    // The take may come back empty if the worker has not got to the file, so the pictures are
    // compared only when there are some.
    if (const auto ahead = TakePrefetchedImages(key)) {
        EXPECT_EQ(*ahead, ReadImageFile(icon));
    }
    // This must hold in both cases: a request that the first take found unfinished must not turn
    // up later either.
    EXPECT_FALSE(TakePrefetchedImages(key).has_value()) << "taken twice";
}

TEST_F(PictureSharingTest, ATaskQueuedBehindPicturesRunsOnAWorker) {
    QStringList paths;
    for (int i = 0; i < 4; ++i) {
        paths << WritePicture(QStringLiteral("w%1.bmp").arg(i), Qt::gray, {1000, 640});
    }
    // With a single worker and four large pictures queued first, the task has to get its turn
    // behind them.
    PrefetchSkinPictures(paths, 1);
    std::promise<std::thread::id> ran;
    PrefetchTask([&ran] { ran.set_value(std::this_thread::get_id()); }, 1);
    auto done = ran.get_future();
    // The time limit turns a task that never runs into a failure instead of a hang, and stopping
    // here keeps get below from blocking.
    ASSERT_EQ(done.wait_for(std::chrono::seconds(30)), std::future_status::ready);
    EXPECT_NE(done.get(), std::this_thread::get_id());
}

TEST(LazyStatePictures, AreReadWhenFirstDrawnAndMatchTheFile) {
    const QString skins = QStringLiteral(KAVIX_STAGE_DIR) + "/skins/";
    if (!QFileInfo::exists(skins + "skin_message.ini")) {
        GTEST_SKIP() << "skins not generated in this build";
    }
    const auto skin = LoadSkinFile(skins + "skin_message.ini");
    ASSERT_TRUE(skin);
    // Loading the skin must leave the Over picture unread; otherwise the check after the pointer
    // moves would prove nothing.
    EXPECT_FALSE(skin->Surface().over.IsLoaded());

    const TSkinButton* ok = skin->FindButton("BUTTON_OK");
    ASSERT_NE(ok, nullptr);
    // The pointer goes to the middle of the button, not pressed and in an active window, so the
    // button has to be drawn from Over, which forces the read.
    skin->MouseUpdate((ok->elementRect.left + ok->elementRect.right) / 2,
                      (ok->elementRect.top + ok->elementRect.bottom) / 2, false, true);
    EXPECT_TRUE(skin->Surface().over.IsLoaded());
    EXPECT_EQ(skin->Surface().over.Image(), DecodeSkinPictureFile(skins + "message_over.bmp"));
}

} // namespace
} // namespace kavix
