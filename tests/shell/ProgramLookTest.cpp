// Qt's own menus and dialogs take the skins' look: the dark panel, light text, the red highlight
// and the skins' font, as the skinned windows have.
#include "app/window/ProgramLook.h"

#include "ShellFixture.h"
#include "app/window/FileDialogs.h"
#include "skin/SkinTheme.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCompleter>
#include <QDeadlineTimer>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMessageBox>
#include <QToolTip>
#include <QTreeView>

namespace kavix::test {
namespace {

constexpr const char* kLookClasses[] = {"QMenu", "QDialog"};

QColor Color(TSkinColor c) {
    return QColor(SkinRed(c), SkinGreen(c), SkinBlue(c));
}

class ProgramLookTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        for (const char* name : kLookClasses) {
            saved.push_back({QApplication::palette(name), QApplication::font(name)});
        }
        ApplyProgramLook();
    }
    void TearDown() override {
        ShellFixture::TearDown();
        for (size_t i = 0; i < saved.size(); ++i) {
            QApplication::setPalette(saved[i].first, kLookClasses[i]);
            QApplication::setFont(saved[i].second, kLookClasses[i]);
        }
        QToolTip::setPalette(savedHintPalette);
        QToolTip::setFont(savedHintFont);
    }

    // A menu or dialog as it is shown, with the widgets inside it.
    void ExpectLook(QWidget* widget, const std::string& what) {
        widget->ensurePolished();
        const QPalette& p = widget->palette();
        EXPECT_EQ(p.color(QPalette::Window), Color(theme::kPanelTop)) << what;
        EXPECT_EQ(p.color(QPalette::Base), Color(theme::kPanelBottom)) << what;
        EXPECT_EQ(p.color(QPalette::Text), Color(theme::kWhite)) << what;
        EXPECT_EQ(p.color(QPalette::WindowText), Color(theme::kWhite)) << what;
        EXPECT_EQ(p.color(QPalette::Highlight), Color(theme::kAccent)) << what;
        EXPECT_EQ(p.color(QPalette::Inactive, QPalette::Highlight), Color(theme::kAccent)) << what;
        EXPECT_EQ(widget->font().family(), theme::kFontFamily) << what;
    }
    void ExpectMenuLook(QMenu* menu, const std::string& what) {
        ExpectLook(menu, what);
        for (QAction* a : menu->actions()) {
            if (a->menu()) {
                ExpectMenuLook(a->menu(), what + " > " + a->objectName().toStdString());
            }
        }
    }

    std::vector<std::pair<QPalette, QFont>> saved;
    QPalette savedHintPalette = QToolTip::palette();
    QFont savedHintFont = QToolTip::font();
};

int Lightness(QRgb pixel) {
    return QColor(pixel).lightness();
}

// The most common lightness of a picture: a button's face.
int FaceLightness(const QImage& image) {
    std::array<int, 256> counts{};
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[static_cast<size_t>(Lightness(image.pixel(x, y)))];
        }
    }
    return static_cast<int>(std::max_element(counts.begin(), counts.end()) - counts.begin());
}

// Each element's menu in the look, as wide as its element at least, and inside the window (the
// effect element sits at the window's right, the language caption at its bottom).
TEST_F(ProgramLookTest, MenusAndDialogsTakeTheSkinsLook) {
    Start({.simulate = {"mouse"}});
    std::vector<std::string> looked;
    std::string what;
    int elementWidth = 0;
    window->Host().platform.execMenu = [&](QMenu* menu, QPoint at) -> QAction* {
        ExpectMenuLook(menu, what); // as sized and styled for its element
        const QRect shown(at, menu->sizeHint().expandedTo(menu->minimumSize()));
        EXPECT_GE(shown.width(), elementWidth) << what;
        EXPECT_TRUE(window->geometry().contains(shown))
            << what << " at " << shown.left() << "," << shown.top() << " to " << shown.right()
            << "," << shown.bottom();
        looked.push_back(what);
        return nullptr;
    };
    const struct {
        const char* what;
        int page; // -1: the main window's own element
        const char* element;
    } menus[] = {
        {"profile list", -1, "Profile Select"},
        {"languages", -1, "Language"}, // at the window's bottom
        {"button functions", 0, "Btn7"},
        {"lighting effects", 1, "Mode Effect Sel"},
    };
    for (const auto& m : menus) {
        what = m.what;
        if (m.page >= 0) {
            window->ShowMainPage(m.page); // built when first shown
        }
        TSkin& skin = m.page < 0 ? Main() : *PagesOf(Mouse())[m.page];
        ASSERT_NE(skin.FindButton(m.element), nullptr);
        elementWidth = skin.FindButton(m.element)->elementRect.Width();
        ClickElement(skin, m.element);
    }
    EXPECT_EQ(looked, std::vector<std::string>(
                          {"profile list", "languages", "button functions", "lighting effects"}));

    QFileDialog files(window.get());
    files.setOption(QFileDialog::DontUseNativeDialog);
    ExpectLook(&files, "file dialog");
    ASSERT_NE(files.findChild<QTreeView*>(), nullptr);
    ExpectLook(files.findChild<QTreeView*>(), "file dialog's list");
    ExpectLook(files.findChild<QLineEdit*>(), "file dialog's name");
    QMessageBox message(QMessageBox::Information, "Kavix Gaming Driver", "text");
    ExpectLook(&message, "message dialog");
}

// The file dialog as the program opens it: every part dark (its completion list is a window of
// its own), a disabled button that still reads, and room for all its columns.
TEST_F(ProgramLookTest, FileDialogIsDarkAllThroughAndShowsItsColumns) {
    QTemporaryDir folder;
    for (const char* name : {"profile one.PV21HK5", "profile two.PV21HK5", "play.macro"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    PrepareFileDialog(dialog, {folder.path(), QString(), ".PV21HK5", "Profile (*.PV21HK5)"}, false);
    dialog.show();
    QApplication::processEvents();

    const auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(name->completer(), nullptr);
    ExpectLook(name->completer()->popup(), "file dialog's completion list");

    const auto* box = dialog.findChild<QDialogButtonBox*>();
    ASSERT_NE(box, nullptr);
    QAbstractButton* open = box->buttons().value(0);
    ASSERT_NE(open, nullptr);
    ASSERT_FALSE(open->isEnabled()); // nothing chosen yet
    const QImage face = open->grab().toImage();
    int brightest = 0;
    for (int y = 0; y < face.height(); ++y) {
        for (int x = 0; x < face.width(); ++x) {
            brightest = std::max(brightest, Lightness(face.pixel(x, y)));
        }
    }
    EXPECT_GE(brightest - FaceLightness(face), 40) << "the disabled caption hardly shows";
    EXPECT_LT(brightest, 200) << "something near white on the disabled button";

    auto* list = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(list, nullptr);
    dialog.setViewMode(QFileDialog::Detail);
    QApplication::processEvents();
    EXPECT_LE(list->header()->length(), list->viewport()->width())
        << "the columns are cut at " << dialog.width() << "x" << dialog.height();
    const QDeadlineTimer listed(5000); // the folder is read on a thread of Qt's
    while (list->model()->rowCount(list->rootIndex()) < 2 && !listed.hasExpired()) {
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    ASSERT_EQ(list->model()->rowCount(list->rootIndex()), 2); // the profiles, not the macro
    QApplication::processEvents();
    for (int column = 0; column < list->header()->count(); ++column) {
        EXPECT_GE(list->header()->sectionSize(column),
                  static_cast<QAbstractItemView*>(list)->sizeHintForColumn(column))
            << "column " << column << " cuts what it shows";
    }
}

// An element's hint is a tool tip in the program's look, not the desktop's yellow one.
TEST_F(ProgramLookTest, ElementHintsTakeTheLook) {
    Start({.simulate = {"keyboard"}});
    TSkin& page = *PagesOf(Keyboard())[0];
    const TSkinButton* g1 = page.FindButton(QStringLiteral("BtnG1"));
    ASSERT_NE(g1, nullptr);
    window->show();
    QApplication::processEvents();
    page.MouseUpdate(g1->elementRect.left + 4, g1->elementRect.top + 4, false, true);
    QApplication::processEvents();
    QWidget* hint = nullptr;
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->inherits("QTipLabel") && w->isVisible()) {
            hint = w;
        }
    }
    ASSERT_NE(hint, nullptr);
    const QImage picture = hint->grab().toImage();
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 2), Color(theme::kPanelTop));
    EXPECT_EQ(hint->font().family(), theme::kFontFamily);
}

} // namespace
} // namespace kavix::test
