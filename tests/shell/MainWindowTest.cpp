/*
 * Runs the whole program against emulated devices and checks what the main window, its tray entry
 * and its message boxes show. Each test starts it through the fixture, acts as the user by
 * clicking elements and choosing from menus, or as the hardware by plugging, unplugging and
 * refusing access, and then compares captions, element states and the registry. In the registry
 * the keyboard has index 0 and the mouse index 1. Answers to menus and boxes are arranged before
 * the action that opens them, and files the program should find at startup are written before
 * Start.
 */
#include "ShellFixture.h"
#include "device/ModelDevice.h"
#include "sim/VirtualModels.h"
#include "support/CaseNames.h"
#include "support/FileContents.h"

#include <QDir>
#include <QEvent>
#include <QFile>
#include <functional>

namespace kavix::test {
namespace {

class MainWindowTest : public ShellFixture {};

TEST_F(MainWindowTest, FirstMouseAttachOpensTheWindowOnTheMouse) {
    Start({.simulate = {"mouse"}});
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(core->registry.currentDevice, 1) << "the keyboard slot is skipped";
    EXPECT_TRUE(Tray().visible);
    EXPECT_TRUE(Tray().configEnabled);
    EXPECT_TRUE(Tray().menuAttached);
    EXPECT_EQ(Tray().picture, TTrayPicture::Normal);
    EXPECT_EQ(Tray().configCaption, "Configuration");
    EXPECT_EQ(Tray().exitCaption, "Exit");

    EXPECT_EQ(Caption("Device Caption"), "GAMING MOUSE");
    EXPECT_EQ(Caption("Device Caption1"), "GAMING MOUSE");
    EXPECT_EQ(Caption("Device Select Popup"), "GAMING MOUSE");
    EXPECT_EQ(Caption("HW Version"), "FW: 1.02");
    EXPECT_TRUE(Caption("SW/FW Version").startsWith("SW: "));
    EXPECT_TRUE(Caption("SW/FW Version").endsWith("   FW: 1.02   Version 1.0"));
    EXPECT_EQ(Caption("Page Caption"), "BUTTON");
    EXPECT_EQ(Caption("Profile Select"), "PROFILE1");
    EXPECT_EQ(Caption("Language"), "ENGLISH");
    EXPECT_EQ(Caption("Ok"), "OK");
    // Next, previous and the device list need a second device to go to, so with the mouse alone
    // they are disabled.
    EXPECT_FALSE(Enabled("Next Device Page")) << "one device: no navigation";
    EXPECT_FALSE(Enabled("Prev Device Page"));
    EXPECT_FALSE(Enabled("Device Select Popup"));
    EXPECT_TRUE(Enabled("Update Tool"));
    EXPECT_TRUE(Main().GetDown("Page1"));
}

TEST_F(MainWindowTest, KeyboardThenMouseKeepsTheKeyboardShown) {
    Start({.simulate = {"keyboard"}});
    ASSERT_TRUE(window->isVisible());
    ASSERT_EQ(core->registry.currentDevice, 0);
    EXPECT_EQ(Caption("HW Version"), "FW: 0.15");
    EXPECT_FALSE(Enabled("Next Device Page"));

    // The second device arrives while the window is already open. It enables navigation but must
    // not take the view away from the keyboard.
    core->Emulated()->Plug(CreateVirtualMouse());
    Pump();
    EXPECT_EQ(core->registry.currentDevice, 0);
    EXPECT_EQ(Caption("Device Caption"), "GAMING KEYBOARD");
    EXPECT_TRUE(Enabled("Next Device Page"));
    EXPECT_TRUE(Enabled("Prev Device Page"));
    EXPECT_TRUE(Enabled("Device Select Popup"));
}

// A keyboard whose update was cut off comes back as its bootloader alone: the window opens for
// it, lists it as needing firmware, says so in the header and offers the update.
TEST_F(MainWindowTest, KeyboardLeftWithoutFirmwareIsListedAndOffersTheUpdate) {
    // The simulated keyboard's stored firmware has to be on disk before Start, so that the device
    // already comes up as a bootloader.
    QDir().mkpath(DataFile("simulated"));
    // The length is given because the text holds zero bytes, at which a plain C string would end.
    QByteArray stored("KVFW\x15\x00\x00\x00", 8); // version 0.15, image not whole
    stored += QByteArray(0x10000, '\xFF');
    WriteAll(DataFile("simulated/QK408RB.firmware"), stored);
    Start({.simulate = {"keyboard", "mouse"}});
    ASSERT_FALSE(Keyboard()->IsPresent());
    ASSERT_TRUE(Keyboard()->NeedsFirmware());
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Tray().visible);
    // Selected by index because the keyboard is not present as a normal device, and the test does
    // not rely on which device the window opened on.
    ASSERT_TRUE(window->SelectDevice(0, false, false));
    EXPECT_EQ(Caption("HW Version"), "FW: needs firmware");
    EXPECT_TRUE(Enabled("Update Tool"));
    menuPicks = {-1};
    ClickElement(Main(), "Device Select Popup");
    ASSERT_FALSE(shownMenus.empty());
    const QList<QAction*> items = shownMenus.back()->actions();
    // Two entries: the keyboard keeps its place in the list, marked in its text, although
    // IsPresent is false for it.
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), "GAMING KEYBOARD (needs firmware)");

    // With the bootloader gone too, the keyboard is no longer listed.
    Unplug("QK408RB");
    EXPECT_FALSE(Keyboard()->NeedsFirmware());
    EXPECT_FALSE(Keyboard()->IsAvailable(false));
}

TEST_F(MainWindowTest, UnplugTheShownDeviceWhileTheOtherStays) {
    Start({.simulate = {"keyboard", "mouse"}});
    ASSERT_EQ(core->registry.currentDevice, 0);
    // Losing the shown device moves the view to the one that remains, from index 0 to 1. Window
    // and tray stay because a device is left.
    Unplug("QK408RB");
    EXPECT_EQ(core->registry.currentDevice, 1);
    EXPECT_EQ(Caption("Device Caption"), "GAMING MOUSE");
    EXPECT_FALSE(Enabled("Next Device Page"));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Tray().visible);
}

TEST_F(MainWindowTest, UnplugTheLastDeviceHidesWindowAndTrayAndPlugDoesNotReopen) {
    Start({.simulate = {"mouse"}});
    ASSERT_TRUE(window->isVisible());
    Unplug("PV21HK5");
    // With no device left, the window, the tray entry and the shell hook all go, yet the program
    // keeps running so that a later plug can bring the tray back.
    EXPECT_FALSE(window->isVisible());
    EXPECT_FALSE(Tray().visible);
    EXPECT_FALSE(Tray().configEnabled);
    EXPECT_EQ(Tray().picture, TTrayPicture::Unplug);
    EXPECT_FALSE(window->ShellHook().active);
    EXPECT_FALSE(core->state.exitMark) << "the window only hides";

    core->Emulated()->Plug(CreateVirtualMouse());
    Pump();
    EXPECT_TRUE(Tray().visible);
    EXPECT_EQ(Tray().picture, TTrayPicture::Normal);
    EXPECT_FALSE(window->isVisible()) << "only the first attach opens the window";
    EXPECT_TRUE(window->ShellHook().active);

    // The user can still open the window by hand after the replug; only the automatic opening is
    // used up.
    window->Tray().DoubleClick();
    EXPECT_TRUE(window->isVisible());
}

// Where no tray shows the program, a second start's show request opens the window also without
// a device: nothing there names or acts on a device, and a right click on the header offers the
// tray's menu. A device plugged in then takes the window over as usual.
TEST_F(MainWindowTest, AShowRequestWithoutADeviceOpensTheWindowWithTheTrayMenu) {
    Start({.simulate = {"mouse"}});
    Unplug("PV21HK5");
    ASSERT_FALSE(window->isVisible());
    // The mouse is gone and the window hidden at this point, so what opens here is the state
    // without a device.
    window->ShowOnRequest();
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(window->ShowingNoDevice());
    // These act on a device and are disabled without one. The elements of the next list concern
    // the window or the program and stay usable.
    for (const char* element : {"Ok", "Apply", "Profile Select", "RESET DEFAULT", "Update Tool"}) {
        EXPECT_FALSE(Enabled(element)) << element;
    }
    for (const char* element : {"Cancel", "Exit", "Min", "Language"}) {
        EXPECT_TRUE(Enabled(element)) << element;
    }
    EXPECT_EQ(Caption("Device Caption"), "");
    EXPECT_FALSE(Main().FindButton("Page1")->visible);
    // The two points differ in height alone: 300 is refused and 20 accepted. The single menu
    // counted below shows that the refused call opened none.
    EXPECT_FALSE(window->ShowTrayMenuAt(QPoint(400, 300))) << "below the header";
    EXPECT_TRUE(window->ShowTrayMenuAt(QPoint(400, 20)));
    ASSERT_EQ(shownMenus.size(), 1u);
    EXPECT_EQ(shownMenus.back(), window->Tray().Menu());

    core->Emulated()->Plug(CreateVirtualMouse());
    Pump();
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->ShowingNoDevice());
    EXPECT_TRUE(Enabled("Ok"));
    // Without a device the first caption was empty; the plug has to fill it, and both captions
    // must name the same device.
    EXPECT_EQ(Caption("Device Caption"), Caption("Device Caption1"));
    EXPECT_FALSE(Caption("Device Caption").isEmpty());
    EXPECT_TRUE(Main().FindButton("Page1")->visible);
}

TEST_F(MainWindowTest, HideStartsInTheTray) {
    // The device is attached and the tray appears, but the automatic opening is held back.
    // Choosing the configuration entry then opens the window on the mouse.
    Start({.simulate = {"mouse"}, .hide = true});
    EXPECT_TRUE(Tray().visible);
    EXPECT_FALSE(window->isVisible());
    window->Tray().ChooseConfig();
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(core->registry.currentDevice, 1);
}

// A damaged file that was replaced is said once: when it happened while the window was closed,
// as the window opens; while it is open, at once.
TEST_F(MainWindowTest, AReplacedFileIsSaidOnceInTheWindow) {
    // Written and closed before Start, so the profile is already damaged on disk when the program
    // first reads it. A hundred times the letter x is not a valid profile.
    QDir().mkpath(DataFile("config"));
    QFile damaged(DataFile("config/Default3.PV21HK5"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write(QByteArray(100, 'x'));
    damaged.close();
    Start({.simulate = {"mouse"}, .hide = true});
    ASSERT_FALSE(window->isVisible());
    EXPECT_TRUE(boxMessages.isEmpty()) << "nothing is said while the window is closed";

    // The box waits until no command is in flight.
    AnswerMessageBox("BUTTON_OK", 10000);
    window->Tray().ChooseConfig();
    Pump();
    ASSERT_EQ(boxMessages.size(), 1);
    // The profile number in the text is the one in the file name: Default3 is called Profile 3.
    EXPECT_EQ(boxMessages[0], "Profile 3 of the GAMING MOUSE was damaged and has been replaced by "
                              "the factory profile. The damaged file was kept as:");
    EXPECT_EQ(boxDetails[0], "Default3.PV21HK5.corrupt");
    EXPECT_TRUE(QFile::exists(DataFile("config/Default3.PV21HK5.corrupt")));

    // The second notice arises while the window is open, so loading the damaged store is enough to
    // bring it up.
    QFile store(core->MacroStore().FilePath());
    ASSERT_TRUE(store.open(QIODevice::WriteOnly));
    store.write(QByteArray(100, 'x'));
    store.close();
    AnswerMessageBox("BUTTON_OK", 10000);
    core->MacroStore().Load(); // as the macro manager does when it opens
    Pump();
    ASSERT_EQ(boxMessages.size(), 2);
    EXPECT_EQ(boxMessages[1], "The macro store was damaged and has been replaced by an empty one. "
                              "The damaged file was kept as:");
    EXPECT_EQ(boxDetails[1], "macro.qor.corrupt");

    // Closing and opening again would repeat both notices if they were still kept after being
    // shown; the count has to stay at 2.
    window->hide();
    window->Tray().ChooseConfig();
    Pump();
    EXPECT_EQ(boxMessages.size(), 2) << "each is said once";
}

TEST_F(MainWindowTest, DemoWithoutHardwareShowsVirtualDevice) {
    Start({.demo = true});
    ASSERT_TRUE(window->isVisible());
    // The demo starts on the keyboard, index 0, and both device kinds are available, so navigation
    // is enabled although nothing is plugged in.
    EXPECT_EQ(core->registry.currentDevice, 0);
    EXPECT_EQ(Caption("HW Version"), "FW: (Virtual Device)");
    EXPECT_TRUE(Caption("SW/FW Version").endsWith("   FW: (Virtual Device)   Demo 1.0"));
    EXPECT_FALSE(Enabled("Update Tool")) << "nothing to update without hardware";
    EXPECT_TRUE(Enabled("Next Device Page"));
}

// A mouse plugged in that this user may not open: the window opens on it, as a virtual device
// on its stored profiles, and says why and what mends it; the tray says it too.
TEST_F(MainWindowTest, ADeviceThisUserMayNotOpenIsShownWithTheReason) {
    // Declared outside the callback because access is granted through the same pointer later in
    // the test.
    TEmulatedHidDevice* mouse = nullptr;
    Start({.simulate = {"mouse"}, .beforeWindow = [&] {
               // The emulated mouse exists by this time but the window does not, so access is
               // already refused when the window first opens.
               mouse = core->Emulated()->Find(QStringLiteral("PV21HK5"));
               mouse->DenyAccess(true);
           }});
    ASSERT_NE(mouse, nullptr);
    const QString line = "no permission for " + mouse->Path() +
                         ": plug the device in again, or install the package's udev rule";
    ASSERT_TRUE(window->isVisible());
    EXPECT_EQ(core->registry.currentDevice, 1);
    // The mouse counts as not present, and still the window and tray are shown for it; being
    // refused access is kept apart from being unplugged.
    EXPECT_FALSE(Mouse()->IsPresent());
    EXPECT_EQ(Caption("Device Caption"), "GAMING MOUSE");
    EXPECT_EQ(Caption("SW/FW Version"), line);
    EXPECT_EQ(Caption("HW Version"), "The device cannot be opened");
    const TSkinButton* version = Main().FindButton("SW/FW Version");
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->showHint);
    // The hint carries the longer help, naming the rule file, while the caption keeps to one line.
    EXPECT_TRUE(version->hint.contains("70-kavix-gaming-driver.rules"));
    EXPECT_FALSE(Enabled("Update Tool"));
    EXPECT_TRUE(Tray().visible);
    EXPECT_TRUE(Tray().showHint);
    EXPECT_EQ(Tray().hint, "GAMING MOUSE: " + line);

    // Access granted (a rule reload): the mouse itself is shown, and nothing is said any more.
    mouse->DenyAccess(false);
    // Nothing was plugged in or out, so the core is told to look at the devices again.
    core->HandleDeviceChange();
    Pump();
    EXPECT_TRUE(Mouse()->IsPresent());
    EXPECT_TRUE(Caption("SW/FW Version").endsWith("   FW: 1.02   Version 1.0"));
    EXPECT_EQ(Caption("HW Version"), "FW: 1.02");
    // The element looked up before the change is read again: its hint has to be switched off, not
    // just its caption replaced.
    EXPECT_FALSE(version->showHint);
    EXPECT_EQ(Tray().hint, "Kavix Gaming Driver");

    // Plugged in again without access and then unplugged: the virtual device goes with it.
    Unplug("PV21HK5");
    // Plug returns the new emulated device, so access is refused on it before Pump runs the event
    // loop.
    core->Emulated()->Plug(CreateVirtualMouse())->DenyAccess(true);
    Pump();
    ASSERT_TRUE(Mouse()->IsAccessDenied());
    EXPECT_TRUE(Tray().visible);
    Unplug("PV21HK5");
    // Unplugging has to clear the refused state as well. If it stayed, the mouse would still count
    // as available and keep the tray entry alive.
    EXPECT_FALSE(Mouse()->IsAccessDenied());
    EXPECT_FALSE(Mouse()->IsAvailable(false));
    EXPECT_FALSE(Tray().visible);
    EXPECT_EQ(Tray().hint, "Kavix Gaming Driver");
}

TEST_F(MainWindowTest, ADemoStillSaysThatAPluggedDeviceCannotBeOpened) {
    TEmulatedHidDevice* mouse = nullptr;
    Start({.simulate = {"mouse"}, .demo = true, .beforeWindow = [&] {
               mouse = core->Emulated()->Find(QStringLiteral("PV21HK5"));
               mouse->DenyAccess(true);
           }});
    ASSERT_NE(mouse, nullptr);
    ASSERT_EQ(core->registry.currentDevice, 0);
    EXPECT_TRUE(Caption("SW/FW Version").endsWith("Demo 1.0")) << "the keyboard is only a demo";
    // The reason belongs to the mouse alone, so it appears in the header when the view moves from
    // index 0 to 1.
    ClickElement(Main(), "Next Device Page");
    ASSERT_EQ(core->registry.currentDevice, 1);
    EXPECT_EQ(Caption("SW/FW Version"), "no permission for " + mouse->Path() +
                                            ": plug the device in again, or install the "
                                            "package's udev rule");
    EXPECT_TRUE(Tray().hint.startsWith("GAMING MOUSE: no permission for "));
}

TEST_F(MainWindowTest, NextAndPreviousWrapAround) {
    Start({.demo = true});
    ASSERT_EQ(core->registry.currentDevice, 0);
    // With two devices the index goes 0, 1, 0 on Next, and Prev then leads from 0 back to 1.
    ClickElement(Main(), "Next Device Page");
    EXPECT_EQ(core->registry.currentDevice, 1);
    EXPECT_EQ(Caption("Device Caption"), "GAMING MOUSE");
    ClickElement(Main(), "Next Device Page");
    EXPECT_EQ(core->registry.currentDevice, 0) << "the mouse wraps to the keyboard";
    ClickElement(Main(), "Prev Device Page");
    EXPECT_EQ(core->registry.currentDevice, 1) << "the keyboard wraps back to the mouse";
}

TEST_F(MainWindowTest, DeviceListOffersAvailableDevicesAndFallsBackWhenOneVanished) {
    Start({.simulate = {"keyboard", "mouse"}});
    ASSERT_EQ(core->registry.currentDevice, 0);
    // Picks the second entry of the next menu. That entry's data holds the registry index of its
    // device, which is what the selection is checked against.
    menuPicks = {1};
    ClickElement(Main(), "Device Select Popup");
    ASSERT_EQ(shownMenus.size(), 1u);
    ASSERT_EQ(shownMenus[0]->actions().size(), 2);
    EXPECT_EQ(shownMenus[0]->actions()[1]->data().toInt(), 1);
    EXPECT_EQ(core->registry.currentDevice, 1);
    const TSkinButton* popup = Main().FindButton("Device Select Popup");
    // A menu is placed in screen coordinates, so the expected point adds up the window's position,
    // the image's position in the window and the element's own rectangle.
    EXPECT_EQ(menuPoints[0], window->geometry().topLeft() + window->Image()->pos() +
                                 QPoint(popup->elementRect.left + 1, popup->elementRect.bottom))
        << "the list opens below the element, left-aligned";

    // The keyboard leaves while the list is open; choosing it moves on to the next device.
    window->Host().platform.execMenu = [this](QMenu* menu, QPoint) -> QAction* {
        QAction* keyboard = menu->actions()[0];
        UnplugQuietly("QK408RB");
        Pump();
        return keyboard;
    };
    // Starts on the mouse. The choice asks for index 0, which is no longer available, so the
    // selection goes on to 1.
    core->registry.currentDevice = 1;
    ClickElement(Main(), "Device Select Popup");
    EXPECT_EQ(core->registry.currentDevice, 1);
    EXPECT_EQ(Caption("Device Caption"), "GAMING MOUSE");
}

TEST_F(MainWindowTest, TabsFollowThePageTableAndUnusedTabsAreRenamed) {
    Start({.demo = true});
    for (int i = 1; i <= 4; ++i) {
        EXPECT_NE(Main().FindButton(QStringLiteral("Page%1").arg(i)), nullptr);
    }
    EXPECT_EQ(Caption("Page4"), "SYNCHRONIZE");

    // A model without the synchronize page has three tabs.
    class TThreePages : public TClassDevice {
    public:
        explicit TThreePages(const TDeviceContext& context) : TClassDevice(context) {
            ready = true;
        }
        QString GetModelCode() const override { return "TEST"; }
        uint8_t GetOutputReportId() const override { return 1; }
        bool HasSyncPage() const override { return false; }
        void DeleteModelFiles() override {}
        QString GetDeviceImageName() const override { return "none.bmp"; }
        // The window takes the device's caption from this string index; it reads "Mouse Pad"
        // below.
        int GetNameStringIndex() const override { return 85; }
        int GetKindMask() const override { return 4; }
        uint16_t GetMinFirmwareVersion() const override { return 1; }
        uint16_t GetMaxFirmwareVersion() const override { return 2; }
        QString GetProfileFileExt() const override { return ".T"; }
        QString GetProfileFileDescription() const override { return "T"; }
        bool CanUpdateFirmware() const override { return false; }
        int GetFirmwareUpdateMethod() const override { return 0; }
        QString GetFirmwareFileMask() const override { return {}; }
        QString GetFirmwareFileNamePattern() const override { return {}; }
        QString GetBootloaderName() const override { return {}; }
    };
    // Borrows the mouse's context, so the added device works with the same surroundings as the
    // real ones.
    auto three = std::make_unique<TThreePages>(Mouse()->Context());
    three->SetDemo(true);
    // The registry takes ownership. Keyboard and mouse hold 0 and 1, so the new device gets index
    // 2.
    core->registry.Append(std::move(three));
    ASSERT_TRUE(window->SelectDevice(2, false, false));
    EXPECT_EQ(Caption("Device Caption"), "Mouse Pad");
    EXPECT_NE(Main().FindButton("Page3"), nullptr);
    EXPECT_EQ(Main().FindButton("Page4"), nullptr);
    // The number in the replacement name counts from zero, so Page4 becomes 3. The tab is kept
    // under that name and hidden, which lets it be restored later.
    const TSkinButton* renamed = Main().FindButton("[Qor-Remove-Page-3]");
    ASSERT_NE(renamed, nullptr);
    EXPECT_FALSE(renamed->visible);

    // Going back to a device with four pages has to undo both changes, the name and the hiding.
    ASSERT_TRUE(window->SelectDevice(1, false, false));
    EXPECT_NE(Main().FindButton("Page4"), nullptr) << "the tab gets its name back";
    EXPECT_TRUE(Main().FindButton("Page4")->visible);
}

TEST_F(MainWindowTest, TabsShowPagesAndTheirCaptions) {
    Start({.simulate = {"mouse"}});
    ClickElement(Main(), "Page2");
    EXPECT_EQ(Caption("Page Caption"), "LIGHTING");
    // Tabs are named from 1 while pages are counted from 0: Page2 requests page 1, and Page4 below
    // gives page 3.
    EXPECT_EQ(Mouse()->requestedPage, 1);
    EXPECT_TRUE(Main().GetDown("Page2"));
    EXPECT_FALSE(Main().GetDown("Page1"));
    ClickElement(Main(), "Page4");
    EXPECT_EQ(Caption("Page Caption"), "SYNCHRONIZE");
    EXPECT_EQ(window->CurrentPage(), 3);
}

TEST_F(MainWindowTest, VersionTexts) {
    Start({.simulate = {"mouse"}});
    const struct {
        int32_t version;
        const char* text;
    } cases[] = {{0x0105, "FW: 1.05"}, {0x1234, "FW: 12.34"}};
    for (const auto& c : cases) {
        Mouse()->firmwareVersion = c.version;
        // Setting the field alone changes no caption; the header has to be refreshed to show it.
        window->RefreshHeader();
        EXPECT_EQ(Caption("HW Version"), c.text);
    }
}

TEST_F(MainWindowTest, FirmwareOutOfRangeWarnsWhenTheWindowIsShown) {
    Start({.simulate = {"mouse"}});
    ASSERT_TRUE(window->isVisible());
    // The warning is held back while the window is inactive, so the window is activated before the
    // unsupported state is set.
    window->activateWindow();
    Pump();
    Mouse()->firmwareSupported = false; // as the binding finds a version outside the range
    AnswerMessageBox("BUTTON_OK");
    // Choosing the configuration entry shows the window again, and this showing brings up the
    // warning. The mouse was supported at the first one.
    window->Tray().ChooseConfig();
    ASSERT_EQ(boxTitles.size(), 1);
    EXPECT_EQ(boxTitles[0], "GAMING MOUSE");
    EXPECT_EQ(boxMessages[0],
              "The version of the device at least required for this application: 0.01 - 99.99");
}

TEST_F(MainWindowTest, FirmwareWarningWaitsUntilTheWindowIsActivated) {
    Start({.simulate = {"mouse"}});
    ASSERT_TRUE(window->isVisible());
    QWidget other; // holds the activation, as the desktop does until it hands it over
    other.show();
    other.activateWindow();
    Pump();
    ASSERT_FALSE(window->isActiveWindow());

    // As right after the window was shown.
    Mouse()->firmwareSupported = false;
    // Selecting the device that is already current runs the firmware check again. With the other
    // window active, the warning must be put off rather than dropped.
    window->SelectDevice(core->registry.currentDevice, false, true);
    EXPECT_TRUE(boxTitles.isEmpty()) << "no warning over an inactive window";

    // Activated, then activated again when the warning closes: one warning.
    for (int activation = 0; activation < 2; ++activation) {
        AnswerMessageBox("BUTTON_OK");
        window->activateWindow();
        Pump();
    }
    ASSERT_EQ(boxTitles.size(), 1);
    EXPECT_EQ(boxTitles[0], "GAMING MOUSE");
}

TEST_F(MainWindowTest, ProfileMenuChoosesProfiles) {
    Start({.simulate = {"mouse"}});
    menuPicks = {2};
    // The pick 2 counts from zero and so means PROFILE3. The profile menu marks the current
    // profile in bold and the others not.
    ClickElement(Main(), "Profile Select");
    EXPECT_EQ(Mouse()->currentProfile, 2);
    EXPECT_EQ(Caption("Profile Select"), "PROFILE3");
    ASSERT_EQ(window->ProfileMenu()->actions().size(), 5);
    EXPECT_TRUE(window->ProfileMenu()->actions()[2]->font().bold());
    EXPECT_FALSE(window->ProfileMenu()->actions()[0]->font().bold());
}

TEST_F(MainWindowTest, ResetAnsweredWithCancelChangesNothing) {
    Start({.simulate = {"mouse"}});
    TClassDevice* mouse = Mouse();
    // The pointer is kept over both resets, so the test reads the very bytes the window works on.
    // The first one belongs to the profile's name.
    uint8_t* record = mouse->GetProfileRecord(-1, nullptr);
    ASSERT_NE(record, nullptr);
    record[0] = 'X';
    // The answer is arranged first because the click opens the question and goes on only once it
    // is closed.
    AnswerMessageBox("BUTTON_CANCEL");
    ClickElement(Main(), "RESET DEFAULT");
    ASSERT_EQ(boxTitles.size(), 1);
    EXPECT_EQ(boxTitles[0], "Warning!");
    EXPECT_EQ(boxMessages[0], "ARE YOU SURE YOU WANT TO CONTINUE?\n\nALL SETTINGS BE LOST!");
    EXPECT_EQ(record[0], 'X');

    AnswerMessageBox("BUTTON_OK");
    ClickElement(Main(), "RESET DEFAULT");
    EXPECT_EQ(record[0], 'P') << "OK resets the profile to PROFILE<n>";
}

TEST_F(MainWindowTest, ExitAndCancelHideOkApplies) {
    Start({.simulate = {"mouse"}});
    const int applied = Mouse()->userProfile;
    // Selecting changes the profile being edited, while userProfile stays at the applied one until
    // the settings are applied. The remainder makes 4 wrap to 0.
    Mouse()->SelectProfile((applied + 1) % 5);
    ClickElement(Main(), "Cancel");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Mouse()->userProfile, applied) << "Cancel applies nothing";

    window->Tray().ChooseConfig();
    ASSERT_TRUE(window->isVisible());
    // Selected again after the reopening, so the outcome of OK does not depend on what Cancel did
    // with the earlier selection.
    Mouse()->SelectProfile((applied + 1) % 5);
    ClickElement(Main(), "Ok");
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(Mouse()->userProfile, (applied + 1) % 5);
    EXPECT_FALSE(core->state.exitMark);
}

TEST_F(MainWindowTest, ClicksDuringAWriteStartNoSecondOne) {
    Start({.simulate = {"mouse"}});
    int beginWrites = 0;
    core->Controller().OnTrace = [&beginWrites](THidDevice*, char direction, const uint8_t* report,
                                                size_t size) {
        // Counts outgoing reports whose second byte is 2, which the test takes as the start of a
        // write. The size is checked first so that a shorter report is not read past its end.
        beginWrites += direction == 'o' && size > 1 && report[1] == 2 ? 1 : 0;
    };
    Mouse()->GetProfileRecord(-1, nullptr)[0] = 'X'; // something to write
    // Both flags start at the value that fails, so the test cannot pass if the callback below
    // never runs inside the write.
    bool busyInside = false;
    bool trayEnabledInside = true;
    // Queued before the click, so it runs when the write turns the event loop. The two clicks in
    // it then fall in the middle of the first Apply.
    QTimer::singleShot(0, window.get(), [&] {
        busyInside = window->Host().BusyDepth() > 0 && !window->Image()->isEnabled();
        trayEnabledInside = Tray().enabled;
        ClickElement(Main(), "Apply");
        ClickElement(Main(), "Ok");
    });
    ClickElement(Main(), "Apply");
    Pump();
    // The trace function refers to a local counter, so it is taken out before that counter goes.
    core->Controller().OnTrace = nullptr;

    EXPECT_TRUE(busyInside) << "the window takes no clicks while the mouse is written";
    EXPECT_FALSE(trayEnabledInside);
    EXPECT_EQ(beginWrites, 1);
    // The busy count must be back at 0, or the image would stay disabled after the write.
    EXPECT_EQ(window->Host().BusyDepth(), 0);
    EXPECT_TRUE(window->Image()->isEnabled());
    EXPECT_TRUE(window->isVisible()) << "the Ok inside was not taken";
}

TEST_F(MainWindowTest, TheLanguageMenuChangesTheLanguageAtOnceAndKeepsTheChoice) {
    Start({.simulate = {"mouse"}});
    menuPicks = {1}; // the second entry: French
    ClickElement(Main(), "Language");
    ASSERT_EQ(shownMenus.size(), 1u);
    QStringList entries;
    for (const QAction* a : shownMenus[0]->actions()) {
        entries << a->text();
    }
    // Each language is listed under its own name, so the entries read the same whichever language
    // is in use.
    EXPECT_EQ(entries, (QStringList{"ENGLISH", "FRANÇAIS", "中文(简体)", "中文(繁體)"}));
    EXPECT_EQ(Caption("Language"), "FRANÇAIS");
    EXPECT_EQ(Caption("Apply"), "APPLIQUER");
    EXPECT_EQ(Caption("Update Tool"), "MISE À JOUR DU FIRMWARE");
    EXPECT_EQ(core->state.languageSetting, 1);
    // The choice is in the main configuration file right after the click, without APPLY or OK.
    EXPECT_TRUE(ReadAll(core->Folders().MainConfigPath()).contains("Language=1"));
}

TEST_F(MainWindowTest, HelpOpensOnlyWebAddresses) {
    Start({.simulate = {"mouse"}, .beforeWindow = [this] {
               // Set before the window is built so that Help is enabled. The loop then changes
               // just the address, and each click reaches the check of the address itself.
               core->state.webAddress = "https://example.com";
           }});
    const struct {
        const char* address;
        bool opened;
    } cases[] = {
        {"https://example.com/help", true}, {"http://example.com", true},  {"", false},
        {"/usr/bin/xterm", false},          {"file:///etc/passwd", false}, {"xterm -e sh", false}};
    for (const auto& c : cases) {
        // Emptied for each case, so the count tells about this address alone: 1 for http and
        // https, 0 for paths, file addresses, commands and an empty text.
        openedUrls.clear();
        core->state.webAddress = c.address;
        ClickElement(Main(), "Help");
        EXPECT_EQ(openedUrls.size(), c.opened ? 1 : 0) << c.address;
    }
}

// Elements that show only a sign have a hint; without a web address the help and web signs
// would do nothing, so they are disabled (no hover, no hand) and have none.
TEST_F(MainWindowTest, SignOnlyElementsSayWhatTheyDo) {
    Start({.simulate = {"mouse"}});
    ASSERT_TRUE(core->state.webAddress.isEmpty());
    const struct {
        const char* element;
        const char* hint;
    } signs[] = {{"Min", "Minimise"},
                 {"Exit", "Close the window"},
                 {"Prev Device Page", "Previous device"},
                 {"Next Device Page", "Next device"},
                 {"Help", ""},
                 {"Web1", ""}};
    for (const auto& sign : signs) {
        const TSkinButton* b = Main().FindButton(sign.element);
        ASSERT_NE(b, nullptr) << sign.element;
        EXPECT_EQ(b->hint, sign.hint) << sign.element;
        // A hint is switched on exactly where its text is not empty, so Help and Web1 expect
        // false.
        EXPECT_EQ(b->showHint, *sign.hint != 0) << sign.element;
    }
    EXPECT_FALSE(Main().FindButton("Help")->enabled);
    EXPECT_FALSE(Main().FindButton("Web1")->enabled);
    EXPECT_TRUE(Main().FindButton("Language")->enabled) << "it opens the language menu";
}

// OK and APPLY say a write that did not go through, and keep the changes in the window, which
// OK then leaves open, so the user can try again.
struct TApplyFailureCase {
    // Names the case in the test's name and in failure output.
    const char* name;
    const char* model;
    bool deviceFails; // else a profile file cannot be saved
    const char* button;
};
// The test library finds this by the type's namespace and prints the case's name instead of its
// raw bytes.
void PrintTo(const TApplyFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class ApplyFailureTest : public ShellFixture,
                         public ::testing::WithParamInterface<TApplyFailureCase> {};

TEST_P(ApplyFailureTest, IsSaidAndTheChangesStayInTheWindow) {
    const TApplyFailureCase& c = GetParam();
    Start({.simulate = {"mouse", "keyboard"}}); // the window stays when one of them goes
    // Compared as text; comparing the two C strings directly would compare their addresses.
    TClassDevice* device = QLatin1String(c.model) == "QK408RB" ? Keyboard() : Mouse();
    ASSERT_TRUE(device->IsPresent());
    // The edit gives the click something to write, and it is the mark that must still be there
    // after the failure.
    device->GetProfileRecord(-1, nullptr)[0] = 'X'; // an edit of the profile's name
    if (c.deviceFails) {
        // The fault is set now but strikes during the transfer that the click starts, so the
        // device is still present when the write begins.
        core->Emulated()->Find(c.model)->SetFault(TEmulatedFault::UnplugDuringTransfer);
    } else {
        // A folder where the profile's file belongs: it cannot be replaced.
        const QString path =
            dynamic_cast<TModelDevice*>(device)->ProfileFilePath(device->currentProfile);
        // The file must have existed: a failed removal would mean that the path is wrong and that
        // the folder made next blocks nothing.
        ASSERT_TRUE(QFile::remove(path));
        // The inner folder keeps the blocking folder from being empty, so it cannot simply be
        // removed to make room for the file.
        ASSERT_TRUE(QDir().mkpath(path + "/kept"));
    }
    // Answers when the box is shown, because the failure comes up at some point during the write.
    // Qt drops the filter when the watch is destroyed at the end of the test.
    TShowWatch watch([this] { AnswerMessageBox("BUTTON_OK"); });
    window->MessageBox().installEventFilter(&watch);
    ClickElement(Main(), c.button);
    Pump();
    ASSERT_EQ(boxMessages.size(), 1);
    EXPECT_EQ(boxTitles[0], "Warning!");
    // The first sentence tells which side failed, the device or the file. The second is the same
    // for both.
    EXPECT_EQ(boxMessages[0], QString(c.deviceFails ? "The device did not take the settings!"
                                                    : "The settings could not be saved!") +
                                  "\n\nYour changes are kept; please try again.");
    // This matters for the OK cases, since a successful OK hides the window. The edited byte has
    // to survive as well.
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(device->GetProfileRecord(-1, nullptr)[0], 'X');
}

// Four cases cover each model with both kinds of failure, and each kind of failure with both
// buttons, without running all eight combinations.
INSTANTIATE_TEST_SUITE_P(
    Writes, ApplyFailureTest,
    ::testing::Values(TApplyFailureCase{"mouse unplugged on OK", "PV21HK5", true, "Ok"},
                      TApplyFailureCase{"keyboard unplugged on APPLY", "QK408RB", true, "Apply"},
                      TApplyFailureCase{"mouse file on APPLY", "PV21HK5", false, "Apply"},
                      TApplyFailureCase{"keyboard file on OK", "QK408RB", false, "Ok"}),
    TCaseName());

} // namespace
} // namespace kavix::test
