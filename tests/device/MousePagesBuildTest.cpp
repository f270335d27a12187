/*
 * Checks how a mouse device builds its settings pages and what it does when something they need is
 * missing. The first test takes away one need per case and expects the build to fail with no page
 * left behind. The second builds twice on the same form and expects the existing number edit to be
 * reused while tab and values start afresh.
 */
#include "MousePagesFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kavix::test {
namespace {

class MousePagesBuildTest : public MouseFixture {
protected:
    TFakePageServices services;
};

TEST_F(MousePagesBuildTest, BuildFailsWithoutWhatThePagesNeed) {
    QTemporaryDir partial;
    ASSERT_TRUE(partial.isValid());
    // Every skin file but one tab's.
    const QDir staged(StagedSkinFolder());
    for (const QString& name : staged.entryList(QDir::Files)) {
        if (name != "skin_PV21HK5_sensitivity_scroll_speed.ini") {
            ASSERT_TRUE(QFile::copy(staged.filePath(name), partial.filePath(name)));
        }
    }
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
        // A fresh device per case, so a page found in the loop below can only come from this
        // failed build, which must leave null slots even when it stops partway.
        real = std::make_unique<TClassDevicePV21HK5>(context);
        real->pageServices = c.services ? &services : nullptr;
        services.canCreateEdits = c.edits;
        EXPECT_FALSE(real->BuildPages(c.folder, &services.form, 0, 0));
        for (const auto& page : real->pages) {
            EXPECT_EQ(page, nullptr);
        }
    }
}

TEST_F(MousePagesBuildTest, RebuildKeepsTheEditAndTheRecord) {
    real->pageServices = &services;
    ASSERT_TRUE(real->BuildPages(StagedSkinFolder(), &services.form, 10, 20));
    QLineEdit* edit = real->PageSet()->SmartKeyEdit();
    real->PageSet()->ShowTab(MousePage::TAB_POINTER);
    // Typed but never saved, so the rebuild has to bring back 20 from the profile file; a 99 would
    // mean the old text had survived.
    edit->setText("99");

    ASSERT_TRUE(real->BuildPages(StagedSkinFolder(), &services.form, 10, 20));
    EXPECT_EQ(services.editsCreated, 1) << "the main window's edit is used again";
    EXPECT_EQ(real->PageSet()->SmartKeyEdit(), edit);
    EXPECT_EQ(real->PageSet()->VisibleTab(), MousePage::TAB_DPI)
        << "a new build starts on the first tab";
    EXPECT_EQ(edit->text(), "20") << "the profile files are read again";
    for (int p = 0; p < MousePage::COUNT; ++p) {
        ASSERT_NE(real->pages[static_cast<size_t>(p)], nullptr);
        EXPECT_EQ(real->pages[static_cast<size_t>(p)]->Host().ImagePos(), QPoint(10, 20));
    }
}

} // namespace
} // namespace kavix::test
