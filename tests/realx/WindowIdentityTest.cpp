// What the desktop sees of the program's windows: their titles, in the current language, and
// the class that ties them to the menu entry.
#include "realx/RealXFixture.h"
#include "support/QtPrinters.h"

#include <QFile>
#include <QRegularExpression>

namespace kavix::realx {
namespace {

// A key of the menu entry's [Desktop Entry] group.
QString DesktopEntryValue(const QString& key) {
    QFile file(QStringLiteral(KAVIX_SOURCE_DIR "/data/com.kavix.GamingDriver.desktop"));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(key),
                                  QRegularExpression::MultilineOption);
    return line.match(QString::fromUtf8(file.readAll())).captured(1).trimmed();
}

TEST_F(RealXTest, WindowsHaveTheirOwnTitlesAndTheMenuEntrysClass) {
    StartDriver({QStringLiteral("keyboard")});
    const TXWindow main = MainView().window;
    EXPECT_EQ(main.title, QStringLiteral("Kavix Gaming Driver"));
    const QString entryClass = DesktopEntryValue(QStringLiteral("StartupWMClass"));
    EXPECT_FALSE(entryClass.isEmpty()) << "the menu entry names no window class";
    EXPECT_EQ(x->ClassHint(main).second, entryClass);

    ClickElement(PageView(QStringLiteral("skin_QK408RB_button.ini")),
                 QStringLiteral("Macro Manager"));
    const std::optional<TView> manager =
        WaitForSkinWindow(QStringLiteral("skin_macro_manager.ini"));
    ASSERT_TRUE(manager.has_value());
    EXPECT_EQ(manager->window.title, QStringLiteral("MACRO SETTINGS"));
    EXPECT_EQ(x->ClassHint(manager->window).second, entryClass);
}

} // namespace
} // namespace kavix::realx
