#include "ShellFixture.h"
#include "app/games/ProfileSwitchEvent.h"
#include "support/CaseNames.h"
#include "support/DeviceFixture.h"
#include "support/FileFaultScope.h"

#include <QEvent>
#include <cerrno>

namespace kavix::test {
namespace {

// Every write of the window says in one message box what did not go through: OK and APPLY, RESET
// DEFAULT and a game switch, a device that did not take it and a file that could not be saved
// (with the file layer's own message in the box, not in a box of its own). On a full disk the
// device is not written either: its write could not be recorded.
enum class TWrite { Ok, Apply, Reset, GameSwitch };
enum class TFault { FullDisk, DeviceGone };

struct TWriteFailureCase {
    const char* name;
    TWrite write;
    TFault fault;
    const char* message;
};
void PrintTo(const TWriteFailureCase& c, std::ostream* os) {
    *os << c.name;
}

class WriteFailureTest : public ShellFixture,
                         public ::testing::WithParamInterface<TWriteFailureCase> {};

TEST_P(WriteFailureTest, IsSaidInOneBox) {
    const TWriteFailureCase& c = GetParam();
    Start({.simulate = {"mouse", "keyboard"}}); // the window stays when one of them goes
    ASSERT_TRUE(window->SelectDevice(1, true, false));
    TClassDevice* mouse = Mouse();
    ASSERT_TRUE(mouse->IsPresent());
    mouse->GetProfileRecord(-1, nullptr)[0] = 'X'; // something for OK and APPLY to save
    TFileFaultScope faults;
    TFakeTick tick(1000, 1);
    if (c.fault == TFault::FullDisk) {
        faults.Fail(TFileStep::Write, ENOSPC);
    } else {
        core->Emulated()->Find("PV21HK5")->SetFault(TEmulatedFault::UnplugDuringTransfer);
    }
    // The reset's question first, then whatever the write leaves to say.
    TShowWatch watch([this] { AnswerMessageBox("BUTTON_OK"); });
    window->MessageBox().installEventFilter(&watch);
    switch (c.write) {
    case TWrite::Ok:
        ClickElement(Main(), "Ok");
        break;
    case TWrite::Apply:
        ClickElement(Main(), "Apply");
        break;
    case TWrite::Reset:
        ClickElement(Main(), "RESET DEFAULT");
        break;
    case TWrite::GameSwitch:
        QCoreApplication::postEvent(window.get(),
                                    new TProfileSwitchEvent(1 * 256 + 2, window->SwitchGuard()));
        break;
    }
    Pump(20);
    faults.Heal();
    QStringList said = boxMessages;
    if (c.write == TWrite::Reset) {
        ASSERT_FALSE(said.isEmpty());
        EXPECT_EQ(said.takeFirst(), "ARE YOU SURE YOU WANT TO CONTINUE?\n\nALL SETTINGS BE LOST!");
        boxDetails.removeFirst();
    }
    ASSERT_EQ(said.size(), 1) << said.join(" | ").toStdString();
    EXPECT_EQ(said[0], QString::fromUtf8(c.message));
    if (c.fault == TFault::FullDisk) {
        EXPECT_TRUE(boxDetails[0].startsWith("Cannot save ")) << boxDetails[0].toStdString();
        EXPECT_TRUE(boxDetails[0].contains("No space left on device"));
    } else {
        EXPECT_TRUE(boxDetails[0].isEmpty());
    }
    EXPECT_TRUE(faults.said.isEmpty())
        << "said again elsewhere: " << faults.said.join(" | ").toStdString();
    EXPECT_EQ(window->isVisible(), true) << "a write that failed leaves the window open";
}

INSTANTIATE_TEST_SUITE_P(
    Writes, WriteFailureTest,
    ::testing::Values(
        TWriteFailureCase{"OK on a full disk", TWrite::Ok, TFault::FullDisk,
                          "The settings could not be saved!\nThe device did not take the "
                          "settings!\nYour changes are kept; please try again."},
        TWriteFailureCase{"APPLY on a full disk", TWrite::Apply, TFault::FullDisk,
                          "The settings could not be saved!\nThe device did not take the "
                          "settings!\nYour changes are kept; please try again."},
        TWriteFailureCase{"RESET on a full disk", TWrite::Reset, TFault::FullDisk,
                          "The settings could not be saved!\nThe device did not take the "
                          "settings!\nYour changes are kept; please try again."},
        TWriteFailureCase{"RESET with the mouse gone", TWrite::Reset, TFault::DeviceGone,
                          "The device did not take the settings!\n\nYour changes are kept; please "
                          "try again."},
        TWriteFailureCase{"game switch on a full disk", TWrite::GameSwitch, TFault::FullDisk,
                          "The settings could not be saved!\nThe device did not take the "
                          "settings!"},
        TWriteFailureCase{"game switch with the mouse gone", TWrite::GameSwitch, TFault::DeviceGone,
                          "The device did not take the settings!"}),
    TCaseName());

} // namespace
} // namespace kavix::test
