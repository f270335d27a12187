#include "ShellFixture.h"
#include "app/texts/Languages.h"
#include "device/ModelDevice.h"
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "device/keyboard/KeyboardProtocol.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseProtocol.h"
#include "sim/VirtualKeyboard.h"
#include "sim/VirtualMouse.h"
#include "support/CaseNames.h"
#include "support/DeviceFixture.h"
#include "support/FileContents.h"
#include "util/StringIndex.h"

#include <QDir>
#include <QFile>
#include <QSet>

namespace kavix::test {
namespace {

// Whether the window's profiles are on the device: APPLY's mark, the header's profile line and
// the question before a profile switch or a close leaves changes behind.
class AppliedStateTest : public ShellFixture {
protected:
    bool ApplyMarked() {
        window->RefreshAppliedState();
        return Main().GetDown("Apply");
    }
    QString ProfileFile(TClassDevice* device, int profile) {
        return dynamic_cast<TModelDevice*>(device)->ProfileFilePath(profile);
    }
    // An edit of the shown profile's name, as a page edit changes the record.
    void EditName(TClassDevice* device) { device->GetProfileRecord(-1, nullptr)[0] = 'X'; }
    char NameStart(TClassDevice* device, int profile) {
        return static_cast<char>(device->GetProfileRecord(profile, nullptr)[0]);
    }
};

TEST_F(AppliedStateTest, ApplyIsMarkedUntilTheChangesAreWritten) {
    Start({.simulate = {"mouse"}});
    EXPECT_FALSE(ApplyMarked()) << "a profile as its file and the mouse hold it";
    EditName(Mouse());
    EXPECT_TRUE(ApplyMarked());
    EXPECT_EQ(Main().FindButton("Apply")->hint, "Changes not applied yet");
    ClickElement(Main(), "Apply");
    Pump();
    EXPECT_FALSE(Main().GetDown("Apply")) << "APPLY itself clears the mark";
    EXPECT_TRUE(Main().FindButton("Apply")->hint.isEmpty());
    EXPECT_EQ(ReadAll(ProfileFile(Mouse(), Mouse()->currentProfile)).at(0), 'X');
}

TEST_F(AppliedStateTest, AWriteThatFailedLeavesTheMark) {
    Start({.simulate = {"mouse"}});
    EditName(Mouse());
    // A folder where the profile's file belongs: it cannot be replaced.
    const QString path = ProfileFile(Mouse(), Mouse()->currentProfile);
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkpath(path + "/kept"));
    // The boxes come up once the write's waits are over.
    TShowWatch watch([this] { AnswerMessageBox("BUTTON_OK"); });
    window->MessageBox().installEventFilter(&watch);
    ClickElement(Main(), "Apply");
    Pump();
    ASSERT_EQ(boxMessages.size(), 1);
    EXPECT_TRUE(ApplyMarked());

    // Saved, but the mouse did not take it: still not on the device.
    ASSERT_TRUE(QDir(path).removeRecursively());
    {
        TFakeTick tick(1000, 1); // the lost reply times out without real time passing
        core->Emulated()->Find("PV21HK5")->SetFault(TEmulatedFault::DropReply);
        ClickElement(Main(), "Apply");
        Pump();
    }
    ASSERT_EQ(boxMessages.size(), 2);
    EXPECT_EQ(ReadAll(path).at(0), 'X');
    EXPECT_TRUE(ApplyMarked());
    ClickElement(Main(), "Apply");
    Pump();
    EXPECT_FALSE(ApplyMarked());
}

TEST_F(AppliedStateTest, TheHeaderNamesTheHeldProfileWhileAnotherIsShown) {
    Start({.simulate = {"mouse"}});
    window->RefreshAppliedState();
    EXPECT_EQ(Caption("Profile State"), "");
    menuPicks = {2};
    ClickElement(Main(), "Profile Select");
    ASSERT_EQ(Mouse()->currentProfile, 2);
    EXPECT_TRUE(boxMessages.isEmpty()) << "nothing to lose: no question";
    EXPECT_EQ(Caption("Profile State"), "DEVICE: PROFILE1   SHOWN: PROFILE3");
    ClickElement(Main(), "Apply");
    Pump();
    EXPECT_EQ(Mouse()->startupProfile, 2);
    EXPECT_EQ(Caption("Profile State"), "");
}

// A profile switch from the menu with changes not applied asks first.
struct TSwitchCase {
    const char* answer;
    int shownAfter;
    char recordAfter; // the first profile's name, first letter
    char fileAfter;
};
void PrintTo(const TSwitchCase& c, std::ostream* os) {
    *os << c.answer;
}

class ProfileSwitchTest : public AppliedStateTest,
                          public ::testing::WithParamInterface<TSwitchCase> {};

TEST_P(ProfileSwitchTest, AsksBeforeTheChangesAreLeft) {
    const TSwitchCase& c = GetParam();
    Start({.simulate = {"mouse"}});
    ASSERT_EQ(Mouse()->currentProfile, 0);
    EditName(Mouse());
    AnswerMessageBox(c.answer);
    menuPicks = {2};
    ClickElement(Main(), "Profile Select");
    Pump();
    ASSERT_EQ(boxMessages.size(), 1);
    EXPECT_EQ(boxMessages[0], "GAMING MOUSE XROFILE1 HAS CHANGES THAT ARE NOT APPLIED YET.");
    EXPECT_EQ(boxDetails[0], "APPLY OR DISCARD THEM?");
    EXPECT_EQ(Mouse()->currentProfile, c.shownAfter);
    EXPECT_EQ(NameStart(Mouse(), 0), c.recordAfter);
    EXPECT_EQ(ReadAll(ProfileFile(Mouse(), 0)).at(0), c.fileAfter);
    EXPECT_EQ(ApplyMarked(), c.recordAfter != c.fileAfter);
}

INSTANTIATE_TEST_SUITE_P(Answers, ProfileSwitchTest,
                         ::testing::Values(TSwitchCase{"BUTTON_APPLY", 2, 'X', 'X'},
                                           TSwitchCase{"BUTTON_DISCARD", 2, 'P', 'P'},
                                           TSwitchCase{"BUTTON_CANCEL", 0, 'X', 'P'},
                                           TSwitchCase{"BUTTON_EXIT", 0, 'X', 'P'}),
                         TCaseName());

TEST_F(AppliedStateTest, ExitAsksAndCancelDropsTheChangesAsBefore) {
    Start({.simulate = {"mouse"}});
    EditName(Mouse());
    AnswerMessageBox("BUTTON_CANCEL");
    ClickElement(Main(), "Exit");
    ASSERT_EQ(boxMessages.size(), 1);
    EXPECT_TRUE(window->isVisible()) << "the user stays";
    EXPECT_EQ(NameStart(Mouse(), 0), 'X');

    AnswerMessageBox("BUTTON_DISCARD");
    window->close(); // the desktop's close asks as Exit does
    ASSERT_EQ(boxMessages.size(), 2);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(NameStart(Mouse(), 0), 'P');

    window->Tray().ChooseConfig();
    ASSERT_TRUE(window->isVisible());
    EditName(Mouse());
    ClickElement(Main(), "Cancel");
    EXPECT_EQ(boxMessages.size(), 2) << "CANCEL asks nothing";
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ReadAll(ProfileFile(Mouse(), 0)).at(0), 'P');

    window->Tray().ChooseConfig();
    EditName(Mouse());
    AnswerMessageBox("BUTTON_APPLY");
    ClickElement(Main(), "Exit");
    ASSERT_EQ(boxMessages.size(), 3);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(ReadAll(ProfileFile(Mouse(), 0)).at(0), 'X');
}

// A change the device made itself (the mouse's DPI button, the keyboard's M keys) is on the
// device already: the host takes it in, and only the user's own edits mark APPLY or ask.
struct TDeviceChangeCase {
    const char* name;
    const char* model;
    bool userEdit;
};
void PrintTo(const TDeviceChangeCase& c, std::ostream* os) {
    *os << c.name;
}

class DeviceMadeChangeTest : public AppliedStateTest,
                             public ::testing::WithParamInterface<TDeviceChangeCase> {
protected:
    bool IsMouse() const { return QString(GetParam().model) == "mouse"; }
    TClassDevice* Shown() { return IsMouse() ? Mouse() : Keyboard(); }
    // The value the device's own button changes, as profile 0's record holds it.
    uint8_t& Held() {
        if (IsMouse()) {
            return dynamic_cast<TClassDevicePV21HK5*>(Mouse())
                ->Profile(0)
                .settingsImage[MouseSettings::DPI_LEVEL];
        }
        return dynamic_cast<TClassDeviceQK408RB*>(Keyboard())
            ->Profile(0)
            .settingsImage[KeyboardSettings::MACRO_LAYER];
    }
    // Presses the device's own button for another value than the one it is on.
    uint8_t PressOwnButton() {
        if (IsMouse()) {
            const auto level = static_cast<uint8_t>((Held() + 1) % MouseSettings::LEVEL_COUNT);
            static_cast<TVirtualMouse*>(core->Emulated()->Find("PV21HK5")->Model()->Unwrapped())
                ->PressDpiLevel(level);
            Pump();
            return level;
        }
        const auto layer = static_cast<uint8_t>((Held() + 1) % 3);
        static_cast<TVirtualKeyboard*>(core->Emulated()->Find("QK408RB")->Model()->Unwrapped())
            ->PressMacroLayer(layer);
        Pump();
        return layer;
    }
    void PickProfile(int profile) {
        menuPicks = {profile};
        ClickElement(Main(), "Profile Select");
        Pump();
    }
};

TEST_P(DeviceMadeChangeTest, MarksAndAsksOnlyForTheUsersEdits) {
    const TDeviceChangeCase& c = GetParam();
    Start({.simulate = {c.model}});
    ASSERT_EQ(window->CurrentDevice(), Shown());
    ASSERT_EQ(Shown()->currentProfile, 0);
    const QByteArray file = ReadAll(ProfileFile(Shown(), 0));
    if (c.userEdit) {
        EditName(Shown());
    }
    const uint8_t pressed = PressOwnButton();
    EXPECT_EQ(Held(), pressed) << "the host takes in what the device did";
    EXPECT_EQ(ApplyMarked(), c.userEdit);
    EXPECT_EQ(ReadAll(ProfileFile(Shown(), 0)), file) << "the file waits for the user's apply";

    // A profile switch asks only about the user's edit; dropping it keeps what the device did.
    AnswerMessageBox("BUTTON_DISCARD");
    PickProfile(2);
    EXPECT_EQ(boxMessages.size(), c.userEdit ? 1 : 0);
    ASSERT_EQ(Shown()->currentProfile, 2);
    EXPECT_EQ(NameStart(Shown(), 0), 'P');
    EXPECT_EQ(Held(), pressed);

    PickProfile(0);
    EXPECT_EQ(boxMessages.size(), c.userEdit ? 1 : 0);
    EXPECT_FALSE(ApplyMarked());
    if (c.userEdit) {
        EditName(Shown());
    }
    PressOwnButton();
    EXPECT_EQ(ApplyMarked(), c.userEdit);
    AnswerMessageBox("BUTTON_CANCEL");
    ClickElement(Main(), "Exit");
    EXPECT_EQ(boxMessages.size(), c.userEdit ? 2 : 0) << "Exit asks only about the edit";
    EXPECT_EQ(window->isVisible(), c.userEdit);
}

INSTANTIATE_TEST_SUITE_P(
    OwnButtons, DeviceMadeChangeTest,
    ::testing::Values(TDeviceChangeCase{"MouseDpiButton", "mouse", false},
                      TDeviceChangeCase{"MouseDpiButtonOverAnEdit", "mouse", true},
                      TDeviceChangeCase{"KeyboardMKey", "keyboard", false},
                      TDeviceChangeCase{"KeyboardMKeyOverAnEdit", "keyboard", true}),
    TCaseName());

// The question's buttons and text come from the string tables of every language.
TEST_F(AppliedStateTest, TheQuestionSpeaksTheWindowsLanguage) {
    Start({.simulate = {"mouse"}});
    QStringList seen;
    for (const TLanguageEntry& entry : LANGUAGE_LIST) {
        window->Languages().SetLanguage(entry.tag, QString());
        EditName(Mouse());
        QTimer::singleShot(0, window.get(), [this, &seen] {
            TSkin* box = window->MessageBox().Skin();
            ASSERT_NE(box, nullptr);
            seen << box->GetCaption("BUTTON_APPLY") + "|" + box->GetCaption("BUTTON_DISCARD") +
                        "|" + box->GetCaption("BUTTON_CANCEL");
            ClickElement(*box, "BUTTON_CANCEL");
        });
        ClickElement(Main(), "Exit");
        ASSERT_TRUE(window->isVisible());
        EXPECT_EQ(seen.last(), window->GetText(STR_APPLY) + "|" + window->GetText(STR_DISCARD) +
                                   "|" + window->GetText(STR_CANCEL));
        EXPECT_FALSE(window->GetText(STR_DISCARD).isEmpty());
    }
    EXPECT_EQ(seen.size(), static_cast<qsizetype>(std::size(LANGUAGE_LIST)));
    EXPECT_EQ(QSet<QString>(seen.begin(), seen.end()).size(), seen.size())
        << "each language words them its own way";
}

} // namespace
} // namespace kavix::test
