// Start-up shortcuts of the picture reader: pictures decoded ahead on workers, small pictures
// shared between readers, and state pictures read only when something draws with them. Each
// must give exactly what a plain read gives.
#include "skin/BmpCodec.h"
#include "skin/Skin.h"
#include "skin/SkinInspect.h"
#include "skin/SkinPicture.h"
#include "skin/SkinPrefetch.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix {
namespace {

class PictureSharingTest : public ::testing::Test {
protected:
    void TearDown() override { EndSkinPrefetch(); }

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
        paths << WritePicture(QStringLiteral("p%1.bmp").arg(i), QColor::fromHsv(i * 60, 255, 255),
                              {1000, 640});
    }
    const QString other = WritePicture("other.bmp", Qt::green);
    PrefetchSkinPictures(paths + QStringList{dir.filePath("missing.bmp")}, 2);

    // Whether a worker got to a file first or the reader did, the reader gets the file's
    // picture, and only once from the workers.
    for (const QString& path : paths) {
        EXPECT_EQ(LoadSkinPicture(path), DecodeSkinPictureFile(path)) << path.toStdString();
        EXPECT_FALSE(TakePrefetchedPicture(path).has_value()) << "taken twice";
    }
    EXPECT_TRUE(LoadSkinPicture(dir.filePath("missing.bmp")).isNull());
    EXPECT_FALSE(TakePrefetchedPicture(other).has_value()) << "never asked for";

    PrefetchSkinPictures({other}, 1);
    EndSkinPrefetch();
    EXPECT_FALSE(TakePrefetchedPicture(other).has_value()) << "dropped at the end";
}

TEST_F(PictureSharingTest, ASharedPictureIsReadAgainWhenItsFileChanges) {
    const QString path = WritePicture("icon.bmp", Qt::red);
    EXPECT_EQ(LoadSkinPicture(path).pixelColor(0, 0), QColor(Qt::red));

    WritePicture("icon.bmp", Qt::green);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(
        f.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    f.close();
    EXPECT_EQ(LoadSkinPicture(path).pixelColor(0, 0), QColor(Qt::green));

    // A reader that paints on its copy leaves the shared picture alone.
    QImage mine = LoadSkinPicture(path);
    mine.fill(Qt::black);
    EXPECT_EQ(LoadSkinPicture(path).pixelColor(0, 0), QColor(Qt::green));
}

TEST(StartupSkinPictures, ListsEveryStateOfTheNamedSkinsAndTheCommonOnesOfPrefixedSkins) {
    const QString skins = QStringLiteral(KAVIX_STAGE_DIR) + "/skins/";
    if (!QFileInfo::exists(skins + "skin_main.ini")) {
        GTEST_SKIP() << "skins not generated in this build";
    }
    const QStringList pictures = StartupSkinPictures(skins, {"skin_main.ini"}, {"main"});
    ASSERT_FALSE(pictures.isEmpty());
    EXPECT_TRUE(pictures.first().endsWith("main_normal.bmp"));
    for (const char* name : {"main_over.bmp", "main_hide.bmp", "main_synchronize_normal.bmp",
                             "main_synchronize_down.bmp"}) {
        EXPECT_TRUE(pictures.contains(skins + name)) << name;
    }
    EXPECT_FALSE(pictures.contains(skins + "main_synchronize_over.bmp"));
    EXPECT_FALSE(pictures.contains(skins + "message_normal.bmp"));
}

TEST(LazyStatePictures, AreReadWhenFirstDrawnAndMatchTheFile) {
    const QString skins = QStringLiteral(KAVIX_STAGE_DIR) + "/skins/";
    if (!QFileInfo::exists(skins + "skin_message.ini")) {
        GTEST_SKIP() << "skins not generated in this build";
    }
    const auto skin = LoadSkinFile(skins + "skin_message.ini");
    ASSERT_TRUE(skin);
    EXPECT_FALSE(skin->Surface().over.IsLoaded());

    const TSkinButton* ok = skin->FindButton("BUTTON_OK");
    ASSERT_NE(ok, nullptr);
    skin->MouseUpdate((ok->elementRect.left + ok->elementRect.right) / 2,
                      (ok->elementRect.top + ok->elementRect.bottom) / 2, false, true);
    EXPECT_TRUE(skin->Surface().over.IsLoaded());
    EXPECT_EQ(skin->Surface().over.Get(), DecodeSkinPictureFile(skins + "message_over.bmp"));
}

} // namespace
} // namespace kavix
