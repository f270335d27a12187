// The synchronize page as the main window drives it: its tab, OK and Apply, leaving it.
#include "ShellFixture.h"
#include "app/window/SyncPage.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "skin/SkinWidget.h"

namespace kavix::test {
namespace {

// The mouse class, logging lighting previews and applied settings in the order they come.
class TLoggingMouse : public TClassDevicePV21HK5 {
public:
    // The list is held by reference, so the entries land in the fixture's log, where a test can
    // clear and read them.
    TLoggingMouse(const TDeviceContext& context, QStringList& log)
        : TClassDevicePV21HK5(context), log(log) {}
    // A null setting is logged as "own", the device's own lighting, and any other as "set";
    // storing adds " store", as in "preview set store". The entry is made before the base class
    // runs, so the log keeps the order in which calls begin.
    void PreviewLighting(const TLightingSetting* setting, bool store, bool keep) override {
        log << QStringLiteral("preview %1%2")
                   .arg(setting ? "set" : "own")
                   .arg(store ? " store" : "");
        TClassDevicePV21HK5::PreviewLighting(setting, store, keep);
    }
    void ApplySettings(bool byUser) override {
        log << "apply";
        TClassDevicePV21HK5::ApplySettings(byUser);
    }
    QStringList& log;
};

class ShellSyncPageTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        // The classes are swapped after the configuration is loaded and before the window is
        // built, so the window works with the logging mouse from the start. The keyboard goes in
        // first, because Keyboard() and Mouse() read slots 0 and 1.
        Start({.simulate = {"mouse"}, .beforeWindow = [this] {
                   core->registry.Clear();
                   core->registry.Append(
                       std::make_unique<TClassDeviceQK408RB>(core->DeviceContext()));
                   core->registry.Append(
                       std::make_unique<TLoggingMouse>(core->DeviceContext(), log));
               }});
        ASSERT_EQ(core->registry.currentDevice, 1);
        lightingFile = core->Folders().ConfigFolder() + "lightSyncData.bin";
    }
    TSyncPage& Page() { return *window->SyncPage(); }

    QStringList log;
    QString lightingFile;
};

TEST_F(ShellSyncPageTest, TheTabOpensThePageWithTheMouseBit) {
    // With no device in the saved mask, the mouse bit checked below can only come from opening the
    // page.
    core->savedLighting.deviceMask = 0;
    ClickElement(Main(), "Page4");
    EXPECT_TRUE(Page().IsActive());
    EXPECT_EQ(core->workingLighting.deviceMask & 2u, 2u) << "opened from the mouse";
    EXPECT_TRUE(Page().Panel()->isVisible());
    EXPECT_EQ(Caption("Page Caption"), "SYNCHRONIZE");
    EXPECT_EQ(log.last(), "preview set");
}

TEST_F(ShellSyncPageTest, LeavingWithoutApplyRestoresTheDeviceAndKeepsTheFile) {
    const QByteArray before = ReadAll(lightingFile);
    ClickElement(Main(), "Page4");
    // Picks a value that surely differs from the saved one: 0 becomes 3, anything else becomes 0.
    // Without a real change, the unchanged file would prove nothing.
    core->workingLighting.brightness = core->savedLighting.brightness == 0 ? 3 : 0;
    // Drops the entries from opening the page, so the exact comparison below also shows that
    // leaving neither stores nor applies.
    log.clear();
    ClickElement(Main(), "Page1");
    EXPECT_FALSE(Page().IsActive());
    EXPECT_EQ(log, QStringList({"preview own"}));
    EXPECT_EQ(ReadAll(lightingFile), before);

    // Hiding the window ends the preview as well: the previewed lighting is not applied, so
    // Exit asks first, and DISCARD drops it.
    ClickElement(Main(), "Page4");
    log.clear();
    // Queued before the click, since the box is answered from the event loop while the click on
    // Exit is still being handled.
    AnswerMessageBox("BUTTON_DISCARD");
    ClickElement(Main(), "Exit");
    EXPECT_EQ(boxDetails.value(0), "APPLY OR DISCARD THEM?");
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(Page().IsActive());
    EXPECT_EQ(log, QStringList({"preview own"}));
    EXPECT_EQ(ReadAll(lightingFile), before);
}

TEST_F(ShellSyncPageTest, AnotherTabCoversThePage) {
    ClickElement(Main(), "Page4");
    // A point well inside the page area, used both to compare the two pictures and to ask which
    // widget lies on top there.
    const QPoint inPage = window->PagePos() + QPoint(100, 100);
    const QImage open = window->grab().toImage();
    ClickElement(Main(), "Page1");
    const QImage left = window->grab().toImage();
    EXPECT_NE(open.pixel(inPage), left.pixel(inPage));
    // The mouse's BUTTON page comes up over the synchronize page.
    const auto* shown = qobject_cast<TSkinImage*>(window->childAt(inPage));
    ASSERT_NE(shown, nullptr);
    // Compares addresses, not pixels: the widget on top must draw from the very image the first
    // mouse page paints into.
    EXPECT_EQ(shown->Picture(), &PagesOf(Mouse())[0]->Surface().work);
}

TEST_F(ShellSyncPageTest, OkSavesAndSendsTheLightingBeforeTheClassesApply) {
    ClickElement(Main(), "Page4");
    core->workingLighting.brightness = core->savedLighting.brightness == 0 ? 3 : 0;
    // Copied before OK, so the check does not depend on what the working lighting holds
    // afterwards.
    const uint8_t chosen = core->workingLighting.brightness;
    log.clear();
    ClickElement(Main(), "Ok");
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[0], "preview set store");
    // indexOf gives the first "apply", so 1 means that it follows the stored preview directly and
    // that none came earlier.
    EXPECT_EQ(log.indexOf("apply"), 1) << log.join(", ").toStdString();
    EXPECT_EQ(core->savedLighting.brightness, chosen);
    EXPECT_FALSE(ReadAll(lightingFile).isEmpty());
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ShellSyncPageTest, ResetOnThePageRestoresTheFactoryLighting) {
    ClickElement(Main(), "Page4");
    // Changed after the page is open, so that the reset has a saved value to replace.
    core->savedLighting.brightness = 0;
    // The reset asks for confirmation, so the answer has to be waiting before the element is
    // clicked.
    AnswerMessageBox("BUTTON_OK");
    ClickElement(Main(), "RESET DEFAULT");
    EXPECT_EQ(core->savedLighting.brightness, FactoryLightingSetting().brightness);
    EXPECT_TRUE(Page().IsActive()) << "the page opens again from the factory setting";
}

} // namespace
} // namespace kavix::test
