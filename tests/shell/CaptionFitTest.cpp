#include "ShellFixture.h"
#include "app/bridges/UpdateWindowShell.h"
#include "app/startup/Screenshot.h"
#include "app/texts/Languages.h"
#include "editors/ColorChoice.h"
#include "skin/SkinCaption.h"
#include "update/window/UpdateWindow.h"

#include <QSet>
#include <QTemporaryDir>

namespace kavix::test {
namespace {

// Every window in every language, on the fonts the package depends on (the tests' font
// configuration holds only those): no caption may be cut short or elided.
class CaptionFitTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        installedFonts = &packageFonts;
        Start({.simulate = {"keyboard", "mouse"}});
    }

    // Every page of both devices, the macro manager and its dialogs, the game profile editor
    // (as the screenshot run shows them), the update window and the colour choice.
    void ShowEveryWindow(const QString& folder) {
        QString error;
        EXPECT_FALSE(WriteScreenshots(*window, folder, &error).isEmpty());
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
        QTimer::singleShot(0, window.get(), [this] {
            if (TUpdateWindow* w = window->Host().UpdateWindow().Existing()) {
                w->CloseWindow();
            }
        });
        ClickElement(Main(), "Update Tool");
        CloseWhenUp<TColorChoice>("BUTTON_CANCEL", 100);
        uint32_t color = 0;
        window->Host().ChooseColor(color, 0, nullptr);
    }

    // Presses `element` of the modal window once it is up, which ends its loop.
    template <class TWindow> void CloseWhenUp(const QString& element, int tries) {
        QTimer::singleShot(0, window.get(), [this, element, tries] {
            TWindow* shown = TWindow::Running();
            if (shown == nullptr || shown->Skin() == nullptr) {
                if (tries > 0) {
                    CloseWhenUp<TWindow>(element, tries - 1); // not up yet
                }
                return;
            }
            ClickElement(*shown->Skin(), element);
        });
    }

    TQtInstalledFonts packageFonts;
};

TEST_F(CaptionFitTest, EveryCaptionFitsItsElementInEveryLanguage) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    for (const TLanguageEntry& entry : LANGUAGE_LIST) {
        const QString code = QString::fromLatin1(LANGUAGE_CODES[entry.tag]);
        SCOPED_TRACE(code.toStdString());
        // The font changes before the texts do; what is drawn in between is never seen.
        window->Languages().SetLanguage(entry.tag, QString());
        ASSERT_EQ(window->Languages().CurrentTable()->id, entry.table);
        QSet<QString> cut;
        const TCaptionOverflowSink before =
            SetCaptionOverflowSink([&cut](const TCaptionOverflow& o) {
                cut << QStringLiteral("\"%1\" needs %2x%3, has %4x%5")
                           .arg(o.text)
                           .arg(o.needed.width())
                           .arg(o.needed.height())
                           .arg(o.room.width())
                           .arg(o.room.height());
            });
        ShowEveryWindow(folder.filePath(code));
        SetCaptionOverflowSink(before);
        QStringList lines = cut.values();
        lines.sort();
        EXPECT_TRUE(lines.isEmpty()) << lines.join(QLatin1Char('\n')).toStdString();
    }
}

} // namespace
} // namespace kavix::test
