/*
 * Checks how a device class binds, reads and releases a HID device, and what it loads from its ini
 * file when constructed. Plugging an emulated device leads to UpdateBinding, whose result tells
 * what happened: 1 for a device attached, -1 for one released, 0 for no change. The tests then
 * read the mouse's counters and fields, and the reports in features that the device was sent. A
 * test with its own OnDeviceChange handler has to set it before Plug, since binding happens during
 * that call. The ini tests write the file first and then build a TProbeMouse, because the
 * constructor reads it.
 */
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "hid/ModelDescriptors.h"
#include "support/DeviceFixture.h"
#include "util/IniFile.h"

#include <QFile>
#include <QTemporaryDir>

namespace kavix::test {
namespace {

using BindingTest = DeviceFixture;

// The attach runs inside Plug, so the results can be checked right after it. The version given to
// the scripted mouse comes back as firmwareVersion, and the first attach raises attachGeneration
// to 1.
TEST_F(BindingTest, AttachReadsTheDeviceAndSendsAKeepAlive) {
    Plug(std::make_unique<TScriptedMouse>(0x0123));
    ASSERT_TRUE(mouse->IsPresent());
    EXPECT_EQ(mouse->attachedCalls, 1);
    EXPECT_EQ(mouse->firmwareVersion, 0x0123);
    EXPECT_EQ(mouse->productName, QStringLiteral("Scripted mouse"));
    EXPECT_EQ(mouse->GetDisplayName(), QStringLiteral("Scripted mouse"));
    EXPECT_TRUE(mouse->firmwareSupported);
    EXPECT_EQ(mouse->attachGeneration, 1);
    // Asserted rather than expected, because back() on an empty vector is undefined.
    ASSERT_FALSE(features.empty());
    EXPECT_EQ(features.back()[0], 0x3F);
}

TEST_F(BindingTest, SecondChangeWithTheDeviceStillPluggedChangesNothing) {
    Plug(std::make_unique<TScriptedMouse>());
    ASSERT_EQ(mouse->attachedCalls, 1);
    // Plug has already bound the device, so this call finds the same one and returns 0 without a
    // second attach or a detach.
    EXPECT_EQ(mouse->UpdateBinding(), 0);
    EXPECT_EQ(mouse->attachedCalls, 1);
    EXPECT_EQ(mouse->detachedCalls, 0);
}

TEST_F(BindingTest, ADeferredAttachBindsAtOnceAndReadsWhenFinished) {
    // Passing true defers the attach: the device is bound inside Plug, but the attach itself waits
    // for FinishAttach.
    controller.OnDeviceChange = [this] {
        mouse->UpdateBinding(true);
    };
    Plug(std::make_unique<TScriptedMouse>(0x0123));
    ASSERT_TRUE(mouse->IsPresent());
    // The version and the generation are known as soon as the device is bound. attachedCalls stays
    // 0 until the attach is finished, and the device counts as being read and not yet available.
    EXPECT_EQ(mouse->firmwareVersion, 0x0123);
    EXPECT_EQ(mouse->attachGeneration, 1);
    EXPECT_EQ(mouse->attachedCalls, 0);
    EXPECT_TRUE(mouse->AttachPending());
    EXPECT_TRUE(mouse->IsBeingRead());
    EXPECT_FALSE(mouse->IsAvailable(true));
    EXPECT_TRUE(features.empty()) << "no keep-alive before the attach";

    // FinishAttach returns true when it carries out the pending attach, which also sends the
    // keep-alive. With nothing pending it returns false and leaves attachedCalls at 1.
    EXPECT_TRUE(mouse->FinishAttach());
    EXPECT_EQ(mouse->attachedCalls, 1);
    EXPECT_FALSE(mouse->AttachPending());
    ASSERT_FALSE(features.empty());
    EXPECT_EQ(features.back()[0], 0x3F);
    EXPECT_FALSE(mouse->FinishAttach()) << "attached once";
    EXPECT_EQ(mouse->attachedCalls, 1);
}

TEST_F(BindingTest, ADeviceGoneBeforeItsDeferredAttachIsNeverRead) {
    controller.OnDeviceChange = [this] {
        mouse->UpdateBinding(true);
    };
    TEmulatedHidDevice* device = Plug(std::make_unique<TScriptedMouse>());
    ASSERT_TRUE(mouse->AttachPending());
    // Unplugging at the backend leaves the binding as it is, so the explicit UpdateBinding below
    // is what notices the loss and returns -1.
    backend->Unplug(device);
    EXPECT_EQ(mouse->UpdateBinding(true), -1);
    // The release also drops the pending attach. Otherwise FinishAttach would go on to read a
    // device that is gone.
    EXPECT_FALSE(mouse->AttachPending());
    EXPECT_FALSE(mouse->FinishAttach());
    EXPECT_EQ(mouse->attachedCalls, 0);
}

TEST_F(BindingTest, UnplugReleasesTheDevice) {
    TEmulatedHidDevice* device = Plug(std::make_unique<TScriptedMouse>());
    ASSERT_TRUE(mouse->IsPresent());
    // Both fields are set by hand so that the release has something to clear; with their initial
    // values the checks below would prove nothing.
    mouse->ready = true;
    mouse->gamePaths[2][0] = u'x';
    backend->Unplug(device);
    EXPECT_EQ(mouse->UpdateBinding(), -1);
    EXPECT_EQ(mouse->detachedCalls, 1);
    EXPECT_EQ(mouse->firmwareVersion, -1);
    EXPECT_TRUE(mouse->productName.isEmpty());
    EXPECT_FALSE(mouse->ready);
    EXPECT_EQ(mouse->gamePaths[2][0], u'\0');
    EXPECT_EQ(mouse->Device(), nullptr);
    // The device was released by the call before, so this one has nothing to do and must not run
    // the detach again.
    EXPECT_EQ(mouse->UpdateBinding(), 0) << "detached once only";
    EXPECT_EQ(mouse->detachedCalls, 1);
}

TEST_F(BindingTest, UnplugWithAnotherMatchingDeviceBindsItInTheSameCall) {
    TEmulatedHidDevice* first = Plug(std::make_unique<TScriptedMouse>(0x0100));
    Plug(std::make_unique<TScriptedMouse>(0x0200));
    // The second mouse arrived while the first was bound, and the first keeps the binding. The
    // versions 0x0100 and 0x0200 tell the two apart.
    ASSERT_EQ(mouse->firmwareVersion, 0x0100);
    backend->Unplug(first);
    // One call does both steps, releasing the first mouse and attaching the second. The result is
    // 1 for the new device, not -1 for the lost one, so a caller that sees 1 may have had a detach
    // as well.
    EXPECT_EQ(mouse->UpdateBinding(), 1);
    EXPECT_EQ(mouse->detachedCalls, 1);
    EXPECT_EQ(mouse->attachedCalls, 2);
    EXPECT_EQ(mouse->firmwareVersion, 0x0200);
    EXPECT_EQ(mouse->attachGeneration, 2);
}

TEST_F(BindingTest, DemoModeAttachesAtEveryChangeWithoutHardware) {
    // In demo mode UpdateBinding attaches on each call, unlike with a real device, where a
    // repeated call returns 0. No device is bound, so IsPresent stays false and attachGeneration
    // stays 0 although attachedCalls reaches 3.
    mouse->SetDemo(true);
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(mouse->UpdateBinding(), 1);
        EXPECT_EQ(mouse->attachedCalls, i);
    }
    EXPECT_TRUE(mouse->firmwareSupported);
    EXPECT_TRUE(mouse->IsAvailable(false));
    EXPECT_FALSE(mouse->IsPresent());
    EXPECT_EQ(mouse->attachGeneration, 0);
}

TEST_F(BindingTest, VersionOutOfRangeStillBindsButIsNotSupported) {
    // The keyboard supports versions 1 to 0x0099. Its attach's reads get no reply it takes from
    // the echo device: they wait out the reply time-out on the fake tick, not in real time.
    TFakeTick tick(1000, 1);
    TClassDeviceQK408RB keyboard(Context());
    // The handler updates this keyboard instead of the fixture's mouse, so Plug binds the keyboard
    // under test.
    controller.OnDeviceChange = [&] {
        keyboard.UpdateBinding();
    };
    // The cases sit on both edges of the range: 0x0001 and 0x0099 are its ends, 0x0000 lies just
    // below and 0x0100 is above.
    struct {
        uint16_t version;
        bool supported;
    } const cases[] = {{0x0100, false}, {0x0000, false}, {0x0099, true}, {0x0001, true}};
    for (const auto& c : cases) {
        TVirtualIdentity identity{QStringLiteral("QK408RB"),
                                  QStringLiteral("kbd"),
                                  {SimIds::KEYBOARD_VENDOR, SimIds::KEYBOARD_PRODUCT, c.version},
                                  9,
                                  64,
                                  {0x3F}};
        auto* device = Plug(std::make_unique<TVirtualEchoDevice>(
            identity, std::vector<uint8_t>(std::begin(kKeyboardReportDescriptor),
                                           std::end(kKeyboardReportDescriptor))));
        // An unsupported version must not prevent the binding; it shows in firmwareSupported
        // alone.
        EXPECT_TRUE(keyboard.IsPresent()) << std::hex << c.version;
        EXPECT_EQ(keyboard.firmwareSupported, c.supported) << std::hex << c.version;
        // Unplugged before the next case, so that the next version is read from a newly bound
        // device.
        Unplug(device);
    }
}

// A device is taken only when every part of its identity fits the model.
TEST_F(BindingTest, OnlyAMatchingDeviceIsBound) {
    // The table below holds pointers to these two vectors, so they have to outlive it.
    const std::vector<uint8_t> mouseDescriptor(std::begin(kMouseReportDescriptor),
                                               std::end(kMouseReportDescriptor));
    const std::vector<uint8_t> keyboardDescriptor(std::begin(kKeyboardReportDescriptor),
                                                  std::end(kKeyboardReportDescriptor));
    // Each refused case differs from the first row in one part, so a failure names the part that
    // was not compared. The last row has the mouse's own ids and the keyboard's report descriptor:
    // matching ids are not enough.
    struct TCase {
        const char* what;
        uint16_t vendor;
        uint16_t product;
        const std::vector<uint8_t>* descriptor;
        bool bound;
    } const cases[] = {
        {"the mouse", SimIds::MOUSE_VENDOR, SimIds::MOUSE_PRODUCT, &mouseDescriptor, true},
        {"another vendor", 0x046D, SimIds::MOUSE_PRODUCT, &mouseDescriptor, false},
        {"another product", SimIds::MOUSE_VENDOR, 0x0001, &mouseDescriptor, false},
        {"the keyboard's interface", SimIds::MOUSE_VENDOR, SimIds::MOUSE_PRODUCT,
         &keyboardDescriptor, false},
    };
    for (const TCase& c : cases) {
        TVirtualIdentity identity{QStringLiteral("PV21HK5"),
                                  QStringLiteral("m"),
                                  {c.vendor, c.product, 0x0100},
                                  4,
                                  64,
                                  {0x3F}};
        auto* device = Plug(std::make_unique<TVirtualEchoDevice>(identity, *c.descriptor));
        ASSERT_NE(device, nullptr);
        EXPECT_EQ(mouse->IsPresent(), c.bound) << c.what;
        Unplug(device);
        // The mouse has to be free again here, or the next case would test a binding left over
        // from this one.
        EXPECT_FALSE(mouse->IsPresent());
    }
}

TEST_F(BindingTest, ProfileSelectionKeepsToFiveProfiles) {
    mouse->SelectProfile(2);
    EXPECT_EQ(mouse->currentProfile, 2);
    // A number outside 0 to 4 is ignored, not clamped: 5 leaves profile 2 selected, where clamping
    // would have moved to 4.
    for (int bad : {5, -1, 100}) {
        mouse->SelectProfile(bad);
        EXPECT_EQ(mouse->currentProfile, 2) << bad;
    }
}

// Adds the means to write the model's ini file in the fixture's data folder. A test calls WriteIni
// before it builds its TProbeMouse.
class ModelIniTest : public DeviceFixture {
protected:
    QString IniPath() const { return dataDir.path() + QStringLiteral("/PV21HK5_config.ini"); }
    // Replaces the whole file, since WriteOnly truncates it. The file is closed when the function
    // returns, so a mouse built afterwards reads the complete text. A failed ASSERT ends this
    // helper, not the test that called it.
    void WriteIni(const QByteArray& text) {
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
};

TEST_F(ModelIniTest, ActiveProfileSelectsAllThreeProfiles) {
    WriteIni("[Setting]\nVID=1209\nPID=4B50\nActiveProfile=3\n");
    TProbeMouse m(Context());
    EXPECT_EQ(m.startupProfile, 3);
    EXPECT_EQ(m.userProfile, 3);
    EXPECT_EQ(m.currentProfile, 3);
    // The ids in the file are hexadecimal without a prefix: VID=1209 is read as 0x1209.
    EXPECT_EQ(m.vendorId, 0x1209);
    EXPECT_EQ(m.productId, 0x4B50);
}

TEST_F(ModelIniTest, ProfileOutsideTheFiveStartsOnTheFirst) {
    WriteIni("[Setting]\nVID=1209\nPID=4B50\nActiveProfile=7\n");
    TProbeMouse m(Context());
    // Profile 7 falls back to 0 and is not clamped to the last one, 4.
    EXPECT_EQ(m.currentProfile, 0);
    EXPECT_EQ(m.startupProfile, 0);
}

// PendingProfile: a device write that did not end, and the profile it was giving the device.
// Reading it changes nothing in the file.
TEST_F(ModelIniTest, PendingProfileNamesTheProfileTheDeviceIsToHold) {
    // The file counts profiles from 0, so PendingProfile=3 is profile 4 and wins over
    // ActiveProfile=1. A value that names no profile, 9 or x, still marks the write as unfinished,
    // but the start then falls back to ActiveProfile.
    struct TCase {
        const char* what;
        QByteArray pending; // the line, if any
        int startup;
        bool unfinished;
    } const cases[] = {
        {"none", "", 1, false},
        {"profile 4", "PendingProfile=3\n", 3, true},
        {"no such profile", "PendingProfile=9\n", 1, true},
        {"no number", "PendingProfile=x\n", 1, true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray text = "[Setting]\nVID=1209\nPID=4B50\nActiveProfile=1\n" + c.pending;
        WriteIni(text);
        TProbeMouse m(Context());
        EXPECT_EQ(m.startupProfile, c.startup);
        EXPECT_EQ(m.currentProfile, c.startup);
        EXPECT_EQ(m.DeviceWriteUnfinished(), c.unfinished);
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // Compared byte for byte, so even a rewrite with the same values in another layout would
        // fail.
        EXPECT_EQ(file.readAll(), text);
    }
}

// Ids missing from a template as well (a file missing ids the template has is damaged and
// copied again from the template).
TEST_F(ModelIniTest, MissingIdsMakeADemoLikeClassAndAreWrittenBack) {
    // A program folder of the test's own, whose template has no ids either. With the shipped
    // template the ids would be restored and the case could not occur.
    QTemporaryDir program;
    QFile model(program.filePath("PV21HK5_config-set.ini"));
    ASSERT_TRUE(model.open(QIODevice::WriteOnly));
    model.write("[Setting]\nActiveProfile=1\n");
    // Closed here so that the template is completely on disk before the constructor looks for it.
    model.close();
    TDeviceContext withoutIds = Context();
    withoutIds.programFolder = program.path() + '/';
    WriteIni("[Setting]\nActiveProfile=1\n");
    TProbeMouse m(withoutIds);
    // A missing id becomes -1, and the same 32 bits are written back to the file as FFFFFFFF.
    EXPECT_EQ(m.vendorId, -1);
    EXPECT_EQ(m.productId, -1);
    EXPECT_TRUE(m.IsDemo());
    TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("Setting", "VID", ""), QStringLiteral("FFFFFFFF"));
    EXPECT_EQ(ini.ReadString("Setting", "PID", ""), QStringLiteral("FFFFFFFF"));
}

TEST_F(ModelIniTest, TemplateIsCopiedOnceAndNeverOverwritten) {
    // The fixture's mouse copied the shipped template already.
    TIniFile ini(IniPath());
    EXPECT_EQ(ini.ReadString("Setting", "ActiveProfile", ""), QStringLiteral("0"));
    ini.WriteString("Setting", "ActiveProfile", "4");
    // A second mouse on the same folder finds the file and keeps its 4. Had the template been
    // copied again, startupProfile would be 0.
    TProbeMouse m(Context());
    EXPECT_EQ(m.startupProfile, 4);
}

// The emulated devices carry the ids the shipped templates name, so a fresh data folder binds
// them.
TEST_F(ModelIniTest, EmulatedDevicesMatchTheShippedTemplates) {
    for (const QString& name : VirtualModelNames()) {
        auto model = CreateVirtualDevice(name);
        TIniFile ini(QStringLiteral(KAVIX_STAGE_DIR "/") + model->Name() +
                     QStringLiteral("_config-set.ini"));
        // The ids are text in hexadecimal, so they are converted with base 16 before they are
        // compared with the device's numbers.
        EXPECT_EQ(ini.ReadString("Setting", "VID", "").toInt(nullptr, 16),
                  model->Attributes().vendorId);
        EXPECT_EQ(ini.ReadString("Setting", "PID", "").toInt(nullptr, 16),
                  model->Attributes().productId);
        EXPECT_EQ(ini.ReadString("Setting", "ActiveProfile", ""), QStringLiteral("0"));
    }
}

} // namespace
} // namespace kavix::test
