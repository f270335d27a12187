// Qt's own menus and dialogs take the skins' look: the dark panel, light text, the red highlight
// and the skins' font, as the skinned windows have.
#include "app/window/ProgramLook.h"

#include "ShellFixture.h"
#include "skin/SkinTheme.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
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
};

TEST_F(ProgramLookTest, MenusAndDialogsTakeTheSkinsLook) {
    Start({.simulate = {"mouse"}});
    std::vector<std::string> looked;
    std::string what;
    window->Host().platform.execMenu = [&](QMenu* menu, QPoint) -> QAction* {
        ExpectMenuLook(menu, what); // as sized and styled for its element
        looked.push_back(what);
        return nullptr;
    };
    const struct {
        const char* what;
        int page; // -1: the main window's own element
        const char* element;
    } menus[] = {
        {"profile list", -1, "Profile Select"},
        {"button functions", 0, "Btn7"},
        {"lighting effects", 1, "Mode Effect Sel"},
    };
    for (const auto& m : menus) {
        what = m.what;
        if (m.page < 0) {
            ClickElement(Main(), m.element);
        } else {
            window->ShowMainPage(m.page);
            ClickElement(*PagesOf(Mouse())[m.page], m.element);
        }
    }
    EXPECT_EQ(looked,
              std::vector<std::string>({"profile list", "button functions", "lighting effects"}));

    QFileDialog files(window.get());
    files.setOption(QFileDialog::DontUseNativeDialog);
    ExpectLook(&files, "file dialog");
    ASSERT_NE(files.findChild<QTreeView*>(), nullptr);
    ExpectLook(files.findChild<QTreeView*>(), "file dialog's list");
    ExpectLook(files.findChild<QLineEdit*>(), "file dialog's name");
    QMessageBox message(QMessageBox::Information, "Kavix Gaming Driver", "text");
    ExpectLook(&message, "message dialog");
}

} // namespace
} // namespace kavix::test
