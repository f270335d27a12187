// The device pages as the main window opens them: the first page at once, the others when
// their tab is first clicked, each coming up over the others.
#include "ShellFixture.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "pages/mouse/MousePageNames.h"
#include "pages/mouse/MousePages.h"
#include "skin/SkinWidget.h"

namespace kavix::test {
namespace {

class ShellPagesTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Start({.simulate = {"mouse"}});
        mouse = dynamic_cast<TClassDevicePV21HK5*>(core->registry.FindModel("PV21HK5"));
        ASSERT_NE(mouse, nullptr);
        ASSERT_TRUE(window->isVisible());
    }
    // The picture of the page window the pointer would meet inside the page area.
    const QImage* ShownPicture() {
        const auto* shown =
            qobject_cast<TSkinImage*>(window->childAt(window->PagePos() + QPoint(100, 100)));
        return shown != nullptr ? shown->Picture() : nullptr;
    }
    const QImage* PagePicture(int page) {
        return &PagesOf(mouse)[static_cast<size_t>(page)]->Surface().work;
    }

    TClassDevicePV21HK5* mouse = nullptr;
};

TEST_F(ShellPagesTest, TheWindowOpensOnItsFirstPageAndBuildsTheOthersWhenTheirTabIsClicked) {
    EXPECT_EQ(PagesOf(mouse)[MousePage::LIGHTING], nullptr);
    EXPECT_EQ(PagesOf(mouse)[MousePage::SENSITIVITY], nullptr);
    ASSERT_NE(PagesOf(mouse)[MousePage::BUTTON], nullptr);
    EXPECT_EQ(ShownPicture(), PagePicture(MousePage::BUTTON));

    ClickElement(Main(), "Page2");
    ASSERT_NE(PagesOf(mouse)[MousePage::LIGHTING], nullptr);
    EXPECT_EQ(ShownPicture(), PagePicture(MousePage::LIGHTING));
    EXPECT_EQ(Caption("Page Caption"), "LIGHTING");

    // Pages built later do not cover the first one when it comes back.
    ClickElement(Main(), "Page1");
    EXPECT_EQ(ShownPicture(), PagePicture(MousePage::BUTTON));

    ClickElement(Main(), "Page3");
    TSkin* dpi = static_cast<TMousePages&>(window->PagesOf(*mouse)).Tab(MousePage::TAB_DPI);
    ASSERT_NE(dpi, nullptr);
    const auto* shown =
        qobject_cast<TSkinImage*>(window->childAt(dpi->Host().ImagePos() + QPoint(20, 20)));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->Picture(), &dpi->Surface().work) << "the DPI tab lies over the page";
}

// Pages built later (a device's pages, its first among them, when it is first shown) must still
// be there when the window is built: without them the window is not made, as before.
class ShellMissingPageTest : public ShellFixture {};

TEST_F(ShellMissingPageTest, TheWindowIsNotBuiltWithoutASkinItOpensLater) {
    for (const char* missing :
         {"skin_main_synchronize.ini", "skin_PV21HK5_sensitivity.ini", "skin_PV21HK5_button.ini",
          "skin_PV21HK5_sensitivity_dpi.ini", "skin_QK408RB_button.ini"}) {
        SCOPED_TRACE(missing);
        // The staged skins one by one, but one (links are removed, never followed).
        if (!QFile::remove(ProgramFile("skins"))) {
            QDir(ProgramFile("skins")).removeRecursively();
        }
        ASSERT_TRUE(QDir().mkpath(ProgramFile("skins")));
        const QDir staged(QStringLiteral(KAVIX_STAGE_DIR "/skins"));
        for (const QString& name :
             staged.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
            if (name != QLatin1String(missing)) {
                ASSERT_TRUE(QFile::link(staged.filePath(name), ProgramFile("skins/" + name)));
            }
        }
        QStringList failure;
        window.reset();
        MakeCore({"mouse"});
        ASSERT_TRUE(core->LoadConfiguration(failure));
        window = std::make_unique<TMainWindow>(*core, TMainWindow::TOptions{&locale, &fonts});
        EXPECT_FALSE(window->Construct());
    }
}

} // namespace
} // namespace kavix::test
