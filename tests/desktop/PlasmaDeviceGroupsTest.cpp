/*
 * Checks how pointer speed and profile are written into the device groups of Plasma's kcminputrc,
 * whose headers carry a vendor number, a product number and a name. Each test writes a whole file,
 * lets TKdeSystemSettings or WritePlasmaPointerGroups change it, and compares the complete result,
 * so that a lost comment or a changed line end shows up. Without a known mouse, the groups that
 * already hold an acceleration key are taken for pointers and changed. With a known mouse its own
 * group alone is changed, and it is added when it is missing.
 */
#include "desktop/PlasmaDeviceGroups.h"

#include "desktop/KdeSystemSettings.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

// A file that cannot be opened gives a text of its own, so that it is not mistaken for an empty
// file.
QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Opening for writing empties an existing file, so nothing of an earlier case is left. The file is
// closed when the function returns, before the code under test opens it.
bool WriteAll(const QString& path, const QByteArray& data) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// Plasma on Wayland's kcminputrc: two mice with device groups, a touchpad whose group holds no
// acceleration key, and keys of others that must stay byte for byte.
const QByteArray kPlasmaInput = "[Keyboard]\n"
                                "NumLock=0\n"
                                "\n"
                                "[Libinput][1133][49271][Logitech USB Optical Mouse]\n"
                                "NaturalScroll=false\n"
                                "PointerAcceleration=0.200\n"
                                "\n"
                                "[Libinput][1267][12345][ELAN Touchpad]\n"
                                "TapToClick=true\n"
                                "\n"
                                "[Libinput][7504][24866][Gadget Laboratories UHK 60 v1]\n"
                                "LeftHanded=true\n"
                                "PointerAccelerationProfile=2\n"
                                "  # the lab's own note\n"
                                "\n"
                                "[Mouse]\n"
                                "cursorTheme=breeze_cursors\n";

// The settings are not told which mouse is meant, so both mice change. The touchpad's group has no
// acceleration key and is left out.
TEST(PlasmaDeviceGroups, ThePointersGroupsTakeSpeedAndProfileAndEveryOtherByteStays) {
    QTemporaryDir folder;
    const QString path = folder.path() + "/kcminputrc";
    ASSERT_TRUE(WriteAll(path, kPlasmaInput));
    TKdeSystemSettings settings(folder.path());
    int notices = 0;
    settings.announce = [&](TKdeSystemSettings::TChange) {
        ++notices;
    };

    // The first mouse has the speed key, which changes in place from 0.200 to 0.5. The second has
    // just the profile key, so the speed is added behind it, ahead of the indented note and the
    // blank line.
    ASSERT_TRUE(settings.SetPointerSpeed(15));
    // Now it is the other way round: the first mouse gets a new profile line behind its speed, and
    // the second has its 2 replaced by 1. No acceleration is 1 here, and acceleration is 2.
    ASSERT_TRUE(settings.SetAcceleration(false));

    // Compared as std::string, so that a failure prints readable text.
    EXPECT_EQ(ReadAll(path).toStdString(),
              "[Keyboard]\n"
              "NumLock=0\n"
              "\n"
              "[Libinput][1133][49271][Logitech USB Optical Mouse]\n"
              "NaturalScroll=false\n"
              "PointerAcceleration=0.5\n"
              "PointerAccelerationProfile=1\n"
              "\n"
              "[Libinput][1267][12345][ELAN Touchpad]\n"
              "TapToClick=true\n"
              "\n"
              "[Libinput][7504][24866][Gadget Laboratories UHK 60 v1]\n"
              "LeftHanded=true\n"
              "PointerAccelerationProfile=1\n"
              "PointerAcceleration=0.5\n"
              "  # the lab's own note\n"
              "\n"
              "[Mouse]\n"
              "cursorTheme=breeze_cursors\n"
              "XLbInptPointerAcceleration=0.5\n"
              "XLbInptAccelProfileFlat=true\n");
    EXPECT_EQ(notices, 2) << "one notice for [Mouse] and the device groups together";

    // The way back replaces the value where it stands; the line neither moves nor appears twice.
    ASSERT_TRUE(settings.SetAcceleration(true));
    EXPECT_TRUE(
        ReadAll(path).contains("UHK 60 v1]\nLeftHanded=true\nPointerAccelerationProfile=2\n"));
}

TEST(PlasmaDeviceGroups, OnlyWholeDeviceGroupsOfPointersAreWritten) {
    // Keys and values as they will stand in the file. The same list is used for all cases, so they
    // differ just in the file they start from.
    const std::vector<std::pair<QByteArray, QByteArray>> keys = {{"PointerAcceleration", "0.5"}};
    struct TCase {
        const char* what;
        QByteArray before;
        QByteArray after;
    };
    // The first three cases must come out unchanged: [Mouse] is no device group, "Defaults" is no
    // number, and [$i] is KDE's mark for a group that may not be changed. In the last case the
    // profile key alone marks the group as a pointer's; its line first gets the missing line end
    // and then the speed follows.
    const TCase cases[] = {
        {"no device group", "[Mouse]\nPointerAcceleration=0\n", "[Mouse]\nPointerAcceleration=0\n"},
        {"not numbered", "[Libinput][Defaults][x][y]\nPointerAcceleration=0\n",
         "[Libinput][Defaults][x][y]\nPointerAcceleration=0\n"},
        {"immutable", "[Libinput][1][2][M][$i]\nPointerAcceleration=0\n",
         "[Libinput][1][2][M][$i]\nPointerAcceleration=0\n"},
        {"value already there", "[Libinput][1][2][M]\nPointerAcceleration=0.5",
         "[Libinput][1][2][M]\nPointerAcceleration=0.5"},
        {"line ends kept", "[Libinput][1][2][M]\r\nPointerAcceleration=0\r\nA=b\r\n",
         "[Libinput][1][2][M]\r\nPointerAcceleration=0.5\r\nA=b\r\n"},
        {"no line end at the end", "[Libinput][1][2][M]\nPointerAccelerationProfile=2",
         "[Libinput][1][2][M]\nPointerAccelerationProfile=2\nPointerAcceleration=0.5\n"},
    };
    QTemporaryDir folder;
    const QString path = folder.path() + "/kcminputrc";
    for (const TCase& c : cases) {
        ASSERT_TRUE(WriteAll(path, c.before));
        // Having nothing to write counts as success, so the answer is true for the unchanged cases
        // too.
        EXPECT_TRUE(WritePlasmaPointerGroups(path, keys)) << c.what;
        EXPECT_EQ(ReadAll(path).toStdString(), c.after.toStdString()) << c.what;
    }
    // A missing file is also a success here: with no mouse named there is no group that could be
    // added.
    EXPECT_TRUE(WritePlasmaPointerGroups(folder.path() + "/none", keys));
    EXPECT_FALSE(QFile::exists(folder.path() + "/none")) << "no file is made";
}

TEST(PlasmaDeviceGroups, OurMousesGroupAloneChangesAndIsMadeWhenMissing) {
    const std::vector<std::pair<QByteArray, QByteArray>> keys = {{"PointerAcceleration", "0.5"}};
    // Vendor, product and name in the order of the header. Plasma writes the numbers in decimal:
    // 4617 is 0x1209 and 19280 is 0x4b50.
    const TPlasmaPointer mouse{4617, 19280, "Kavix PV21HK5 Gaming Mouse"};
    const QByteArray group = "[Libinput][4617][19280][Kavix PV21HK5 Gaming Mouse]\n";
    // This group has a speed key and would be changed if no mouse were named, so it shows that
    // naming one narrows the choice.
    const QByteArray other = "[Libinput][1133][49271][Logitech USB Optical Mouse]\n"
                             "PointerAcceleration=0.200\n";
    struct TCase {
        const char* what;
        QByteArray before;
        QByteArray after;
    };
    // A new group goes to the end, with one blank line between it and what was there. After "A=b"
    // that takes two line ends, one to finish the line and one for the blank line. A new file
    // starts with the header directly.
    const TCase cases[] = {
        {"our group changes, another mouse's stays",
         other + "\n" + group + "PointerAcceleration=0\n",
         other + "\n" + group + "PointerAcceleration=0.5\n"},
        {"no group of ours: one is added after a blank line", other,
         other + "\n" + group + "PointerAcceleration=0.5\n"},
        {"no line end at the end", "[Mouse]\nA=b",
         "[Mouse]\nA=b\n\n" + group + "PointerAcceleration=0.5\n"},
        {"the file is made", QByteArray(), group + "PointerAcceleration=0.5\n"},
    };
    QTemporaryDir folder;
    const QString path = folder.path() + "/kcminputrc";
    for (const TCase& c : cases) {
        // The file of the case before must go, since an empty `before` stands for no file at all.
        QFile::remove(path);
        if (!c.before.isEmpty()) {
            ASSERT_TRUE(WriteAll(path, c.before));
        }
        EXPECT_TRUE(WritePlasmaPointerGroups(path, keys, mouse)) << c.what;
        EXPECT_EQ(ReadAll(path).toStdString(), c.after.toStdString()) << c.what;
    }
    // A name that would end the header early makes no group.
    QFile::remove(path);
    // The bracket in "a]b" would close the header after the "a". The call still answers true, but
    // writes nothing.
    EXPECT_TRUE(WritePlasmaPointerGroups(path, keys, {4617, 19280, "a]b"}));
    EXPECT_FALSE(QFile::exists(path));
}

} // namespace
} // namespace kavix::test
