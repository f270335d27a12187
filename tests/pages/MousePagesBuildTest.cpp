/*
 * Checks how the mouse pages are built, rebuilt, freed and built late on a fake main window. Each
 * test makes its page set through MakePages, then calls BuildPages with a skin folder, a form and
 * an origin, and reads the outcome from the page and tab pointers, where null means not built.
 * Switches on the services decide whether a number edit can be made and whether pages wait for
 * their first showing, so they are set before BuildPages.
 */
#include "MousePagesFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kavix::test {
namespace {

// Derives from the plain mouse fixture because the pages fixture already builds everything in its
// SetUp, while these tests choose the services, the folder and the moment themselves.
class MousePagesBuildTest : public MouseFixture {
protected:
    void TearDown() override {
        pageSet.reset(); // the pages go before the class and the form they draw on
        MouseFixture::TearDown();
    }
    // The class's pages as the shell makes them, with the page services or without.
    void MakePages(bool withServices = true) {
        // The device class and the page set get the same pointer, so a null here takes the
        // services away from both.
        TPageServices* given = withServices ? &services : nullptr;
        real->host = given;
        pageSet = std::make_unique<TMousePages>(*real, given);
    }

    TFakePageServices services;
    std::unique_ptr<TMousePages> pageSet;
};

// Copies every staged skin file but one into the folder.
void CopySkinsExcept(const QTemporaryDir& folder, const QString& left) {
    ASSERT_TRUE(folder.isValid());
    const QDir staged(StagedSkinFolder());
    for (const QString& name : staged.entryList(QDir::Files)) {
        if (name != left) {
            ASSERT_TRUE(QFile::copy(staged.filePath(name), folder.filePath(name)));
        }
    }
}

// A build is all or nothing: each case takes away one thing the pages need, and BuildPages must
// answer false and leave every page pointer null.
TEST_F(MousePagesBuildTest, BuildFailsWithoutWhatThePagesNeed) {
    QTemporaryDir partial;
    CopySkinsExcept(partial, "skin_PV21HK5_sensitivity_scroll_speed.ini");
    struct TCase {
        const char* what;
        bool services;
        bool edits;
        QString folder;
    };
    const TCase cases[] = {
        {"no page services", false, true, StagedSkinFolder()},
        {"no number edit", true, false, StagedSkinFolder()},
        {"no skins", true, true, dataDir.filePath("nothing") + "/"},
        {"a tab's skin missing", true, true, partial.path() + "/"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The pages hold a reference to the class, so they go before the assignment below destroys
        // it.
        pageSet.reset();
        real = std::make_unique<TClassDevicePV21HK5>(context);
        MakePages(c.services);
        // Set in each turn, so the false of the second case does not carry over into the third.
        services.canCreateEdits = c.edits;
        EXPECT_FALSE(pageSet->BuildPages(c.folder, &services.form, 0, 0));
        for (const auto& page : pageSet->pages) {
            EXPECT_EQ(page, nullptr);
        }
    }
}

TEST_F(MousePagesBuildTest, RebuildKeepsTheEditAndTheRecord) {
    MakePages();
    ASSERT_TRUE(pageSet->BuildPages(StagedSkinFolder(), &services.form, 10, 20));
    QLineEdit* edit = pageSet->SmartKeyEdit();
    // Moves away from the first tab and the stored delay; otherwise the checks after the second
    // build would hold even if it reset nothing.
    pageSet->ShowTab(MousePage::TAB_POINTER);
    edit->setText("99");

    ASSERT_TRUE(pageSet->BuildPages(StagedSkinFolder(), &services.form, 10, 20));
    EXPECT_EQ(services.editsCreated, 1) << "the main window's edit is used again";
    EXPECT_EQ(pageSet->SmartKeyEdit(), edit);
    EXPECT_EQ(pageSet->VisibleTab(), MousePage::TAB_DPI) << "a new build starts on the first tab";
    EXPECT_EQ(edit->text(), "20") << "the profile files are read again";
    for (int p = 0; p < MousePage::COUNT; ++p) {
        ASSERT_NE(pageSet->pages[static_cast<size_t>(p)], nullptr);
        EXPECT_EQ(pageSet->pages[static_cast<size_t>(p)]->Host().ImagePos(), QPoint(10, 20));
    }
}

TEST_F(MousePagesBuildTest, FreeingThePagesDropsTheTabWindowsToo) {
    MakePages();
    ASSERT_TRUE(pageSet->BuildPages(StagedSkinFolder(), &services.form, 0, 0));
    ASSERT_NE(pageSet->Tab(MousePage::TAB_DPI), nullptr);
    // Called through the base type, and the tab windows that belong to the mouse pages must go as
    // well.
    TPageSet& base = *pageSet;
    base.FreePages();
    for (int t = 0; t < MousePage::TAB_COUNT; ++t) {
        EXPECT_EQ(pageSet->Tab(t), nullptr) << t;
    }
    // Nothing is left to show or redraw, and nothing breaks trying.
    pageSet->ShowPage(MousePage::SENSITIVITY);
    pageSet->Changed(TClassDevicePV21HK5::PAGE_ALL);
    EXPECT_EQ(pageSet->pages[MousePage::SENSITIVITY], nullptr);
}

// A main window that wants to open quickly gets the BUTTON page at once and the others when
// they are first shown, drawn from the record and in the font as they stand then.
TEST_F(MousePagesBuildTest, PagesBehindTheFirstAreBuiltWhenFirstShown) {
    services.pagesWhenShown = true;
    MakePages();
    ASSERT_TRUE(pageSet->BuildPages(StagedSkinFolder(), &services.form, 10, 20));
    ASSERT_NE(pageSet->pages[MousePage::BUTTON], nullptr);
    EXPECT_EQ(pageSet->pages[MousePage::LIGHTING], nullptr);
    EXPECT_EQ(pageSet->pages[MousePage::SENSITIVITY], nullptr);
    EXPECT_EQ(pageSet->Tab(MousePage::TAB_DPI), nullptr);

    // Changes before the pages exist reach them when they are built.
    pageSet->SetPageFont("Courier", 1);
    // Written straight into the record while the lighting page does not exist; its track bar must
    // stand at 2 once it is built.
    real->Profile(real->currentProfile).settingsImage[MouseSettings::SPEED] = 2;
    pageSet->Changed(TClassDevicePV21HK5::PAGE_ALL);
    pageSet->ShowTab(MousePage::TAB_RATE);

    // The first showing of one waiting page builds the other one and the tab windows too, so all
    // of them are checked after this single call.
    pageSet->ShowPage(MousePage::LIGHTING);
    ASSERT_NE(pageSet->pages[MousePage::LIGHTING], nullptr);
    ASSERT_NE(pageSet->pages[MousePage::SENSITIVITY], nullptr);
    EXPECT_EQ(real->shownPage, MousePage::LIGHTING);
    TSkin& lighting = *pageSet->pages[MousePage::LIGHTING];
    EXPECT_EQ(lighting.FindButton("Light Speed TrackBar")->trackPosition, 2);
    EXPECT_EQ(lighting.Host().ImagePos(), QPoint(10, 20));
    for (int t = 0; t < MousePage::TAB_COUNT; ++t) {
        ASSERT_NE(pageSet->Tab(t), nullptr) << t;
        EXPECT_EQ(pageSet->Tab(t)->Surface().fontName, "Courier") << t;
    }
    EXPECT_EQ(lighting.Surface().fontName, "Courier");
    // The earlier ShowTab came before the tab windows existed and is not remembered, so the first
    // tab shows.
    EXPECT_EQ(pageSet->VisibleTab(), MousePage::TAB_DPI);

    // Showing them again builds nothing new.
    const TSkin* built = pageSet->pages[MousePage::LIGHTING].get();
    pageSet->ShowPage(MousePage::SENSITIVITY);
    pageSet->ShowPage(MousePage::LIGHTING);
    EXPECT_EQ(pageSet->pages[MousePage::LIGHTING].get(), built);
}

// Although only BUTTON is built at once, BuildPages also looks for the skins of the waiting pages
// and tabs and fails early if one is gone. The same page set serves each attempt, so a failed
// build must leave it fit for another.
TEST_F(MousePagesBuildTest, PagesLeftForLaterMustBeThereFromTheStart) {
    services.pagesWhenShown = true;
    MakePages();
    for (const char* missing : {"skin_PV21HK5_lighting.ini", "skin_PV21HK5_sensitivity_dpi.ini"}) {
        SCOPED_TRACE(missing);
        QTemporaryDir partial;
        CopySkinsExcept(partial, missing);
        EXPECT_FALSE(pageSet->BuildPages(partial.path() + "/", &services.form, 0, 0));
        EXPECT_EQ(pageSet->pages[MousePage::BUTTON], nullptr);
    }

    // A skin that goes away after the start leaves its page unbuilt and unshown.
    QTemporaryDir later;
    CopySkinsExcept(later, "");
    ASSERT_TRUE(pageSet->BuildPages(later.path() + "/", &services.form, 0, 0));
    ASSERT_TRUE(QFile::remove(later.filePath("skin_PV21HK5_lighting.ini")));
    // The skin of the page asked for is still there, but the waiting pages are built together, so
    // the missing lighting skin stops this one too and BUTTON stays the shown page.
    pageSet->ShowPage(MousePage::SENSITIVITY);
    EXPECT_EQ(real->shownPage, MousePage::BUTTON);
    EXPECT_EQ(pageSet->pages[MousePage::LIGHTING], nullptr);
    EXPECT_EQ(pageSet->pages[MousePage::SENSITIVITY], nullptr);
    EXPECT_EQ(pageSet->Tab(MousePage::TAB_DPI), nullptr);
    pageSet->Changed(TClassDevicePV21HK5::PAGE_ALL);
    pageSet->ShowPage(MousePage::BUTTON);
    EXPECT_EQ(real->shownPage, MousePage::BUTTON);
}

// A desktop without a wheel setting, as GNOME.
class TNoWheelDesktop : public TMemorySystemSettings {
public:
    bool IsSupported(TSystemValue value) const override {
        return value != TSystemValue::WheelLines;
    }
};

TEST_F(MousePagesBuildTest, ControlsOfValuesTheDesktopLacksAreShownDisabled) {
    TNoWheelDesktop desktop;
    // The class is constructed from the context, so the desktop is put there before the class is
    // made anew.
    context.systemSettings = &desktop;
    pageSet.reset();
    real = std::make_unique<TClassDevicePV21HK5>(context);
    MakePages();
    ASSERT_TRUE(pageSet->BuildPages(StagedSkinFolder(), &services.form, 0, 0));
    struct TCase {
        int tab;
        const char* element;
        bool enabled;
    };
    const TCase cases[] = {
        {MousePage::TAB_SCROLL, "Scroll Speed Track Bar", false},
        {MousePage::TAB_SCROLL, "Scroll 1 Page", false},
        {MousePage::TAB_POINTER, "Point Speed Track Bar", true},
        {MousePage::TAB_POINTER, "Enhance Point Precision", true},
        {MousePage::TAB_DOUBLE_CLICK, "Double Click Track Bar", true},
    };
    for (const TCase& c : cases) {
        pageSet->ShowTab(c.tab);
        TSkin* tab = pageSet->Tab(c.tab);
        ASSERT_NE(tab, nullptr) << c.element;
        const TSkinButton* button = tab->FindButton(c.element);
        ASSERT_NE(button, nullptr) << c.element;
        EXPECT_EQ(button->enabled, c.enabled) << c.element;
        // A disabled control's balloon says why.
        EXPECT_EQ(button->showHint, !c.enabled) << c.element;
        // Scroll 1 Page is disabled, so its hint is row 312 and is switched on; Point Speed Track
        // Bar is enabled, so its hint is empty and off.
        EXPECT_EQ(button->hint, c.enabled ? QString() : TFakePageServices::Row(312)) << c.element;
    }
    // The desktop is a local that ends with this body, before TearDown runs, so the pages and the
    // class go first.
    pageSet.reset();
    real.reset();
}

} // namespace
} // namespace kavix::test
