// A profile activated from outside the window (the driver's service, a game's start) while the
// window holds edits that OK has not confirmed.
#include "ShellFixture.h"
#include "app/core/ProfileActivation.h"
#include "device/mouse/ClassDevicePV21HK5.h"

namespace kavix::test {
namespace {

class OutsideSwitchTest : public ShellFixture {
protected:
    QByteArray ProfileFile(int profile) {
        QFile f(mouse->ProfileFilePath(profile));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    uint8_t& DpiLevel(int profile) {
        return mouse->Profile(profile).Settings()[MouseSettings::DPI_LEVEL];
    }

    TClassDevicePV21HK5* mouse = nullptr;
};

TEST_F(OutsideSwitchTest, TheDeviceGetsTheStoredProfileAndTheEditsStayPending) {
    Start({{"mouse"}});
    mouse = dynamic_cast<TClassDevicePV21HK5*>(Mouse());
    ASSERT_TRUE(mouse != nullptr && mouse->IsPresent());
    const uint8_t stored = DpiLevel(1);
    const QByteArray file1 = ProfileFile(0);
    const QByteArray file2 = ProfileFile(1);
    // Edits on the profile shown and on the one about to be activated, not confirmed.
    DpiLevel(0) = 0;
    DpiLevel(1) = static_cast<uint8_t>(stored == 1 ? 2 : 1);
    const uint8_t edited = DpiLevel(1);

    EXPECT_EQ(ActivateProfile(*core, *mouse, 1), QStringList());
    EXPECT_EQ(mouse->startupProfile, 1);
    EXPECT_EQ(mouse->currentProfile, 1);
    // The mouse holds profile 2 as stored; the files are as they were.
    EXPECT_EQ(mouse->Mirror().settings[MouseSettings::DPI_LEVEL], stored);
    EXPECT_EQ(ProfileFile(0), file1);
    EXPECT_EQ(ProfileFile(1), file2);
    // The window still holds both edits; OK confirms them.
    EXPECT_EQ(DpiLevel(0), 0);
    EXPECT_EQ(DpiLevel(1), edited);
    mouse->ApplySettings(true);
    EXPECT_EQ(mouse->Mirror().settings[MouseSettings::DPI_LEVEL], edited);
    EXPECT_NE(ProfileFile(0), file1);
    EXPECT_NE(ProfileFile(1), file2);
}

} // namespace
} // namespace kavix::test
