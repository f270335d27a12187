/*
 * Feeds hand-built input reports to the keyboard class and checks which state each one may touch.
 * The helpers lay out 63 bytes with the command code first, and Offer passes them to
 * ParseInputReport under report id 9, so no device is needed. Read replies go to the device
 * mirror, status reports to a profile and the mirror, and a memory change notification starts a
 * timer. The tests copy the state before a report and compare it afterwards.
 */
#include "support/FakeDeviceHost.h"
#include "support/KeyboardFixture.h"

#include <QTimer>
#include <cstring>

namespace kavix::test {
namespace {

// Input reports offered straight to the class, without a device.
class KeyboardParseTest : public KeyboardFixture {
protected:
    // A report's 63 data bytes: code, then the given bytes.
    static std::vector<uint8_t> Report(uint8_t code, std::initializer_list<uint8_t> bytes = {}) {
        std::vector<uint8_t> data(63, 0);
        data[0] = code;
        std::copy(bytes.begin(), bytes.end(), data.begin() + 1);
        return data;
    }
    // The header takes four bytes, address low byte first: 0x0310 becomes 0x10, 0x03. That leaves
    // 59 bytes for data. The fill runs on past length, so a parser that copies too much leaves a
    // visible trace.
    static std::vector<uint8_t> ReadReply(uint16_t address, uint8_t length, uint8_t fill) {
        std::vector<uint8_t> data(63, fill);
        data[0] = KeyboardCommand::READ;
        data[1] = static_cast<uint8_t>(address & 0xFF);
        data[2] = static_cast<uint8_t>(address >> 8);
        data[3] = length;
        return data;
    }
    static std::vector<uint8_t> Status(const uint8_t* settings19) {
        std::vector<uint8_t> data(63, 0);
        data[0] = KeyboardCommand::STATUS;
        std::memcpy(data.data() + 1, settings19, 19);
        return data;
    }
    bool Offer(const std::vector<uint8_t>& data) {
        return keyboard->ParseInputReport(9, data.data(), static_cast<uint16_t>(data.size()));
    }
    TFakeDeviceHost host;
};

struct TReadCase {
    const char* what;
    uint16_t address;
    uint8_t length;
    int settingsAt; // -1: not in the settings mirror
    int buttonsAt;  // -1: not in the button mirror
};

// The settings image is 21 bytes at 0x0000, the button image 3840 bytes at 0x0300, ending at
// 0x11FF. Four bytes from 0x11FC just fit and land at 3836; with five, none is stored. A length of
// 200 is cut to 59 before the range counts, so offsets 100 to 158 are filled.
TEST_F(KeyboardParseTest, ReadRepliesLandInTheirMirrorOnlyWhenTheyFitWhole) {
    const TReadCase cases[] = {
        {"whole settings image", 0x0000, 21, 0, -1},
        {"settings tail", 0x0010, 5, 0x10, -1},
        {"settings overrun", 0x0010, 8, -1, -1},
        {"between the images", 0x0100, 4, -1, -1},
        {"first key block", 0x0300, 59, -1, 0},
        {"last bytes of the button image", 0x11FF - 3, 4, -1, 3840 - 4},
        {"button image overrun", 0x11FF - 3, 5, -1, -1},
        {"length above 59 is cut", 0x0300 + 100, 200, -1, 100},
    };
    for (const TReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        const TKeyboardDeviceImage before = keyboard->Mirror();
        ASSERT_TRUE(Offer(ReadReply(c.address, c.length, 0xA5)));
        const TKeyboardDeviceImage& after = keyboard->Mirror();
        // Index of the first changed byte, or 21 when nothing changed. It relies on 0xA5 differing
        // from the byte it replaces at the start of the range.
        const int changedSettings = static_cast<int>(
            std::mismatch(before.settings, before.settings + 21, after.settings).first -
            before.settings);
        const int changedButtons = static_cast<int>(
            std::mismatch(before.buttons, before.buttons + 3840, after.buttons).first -
            before.buttons);
        EXPECT_EQ(changedSettings == 21 ? -1 : changedSettings, c.settingsAt);
        EXPECT_EQ(changedButtons == 3840 ? -1 : changedButtons, c.buttonsAt);
        if (c.buttonsAt >= 0) {
            const int n = std::min<int>(c.length, 59);
            EXPECT_EQ(after.buttons[c.buttonsAt + n - 1], 0xA5);
            if (c.buttonsAt + n < 3840) {
                EXPECT_NE(after.buttons[c.buttonsAt + n], 0xA5);
            }
        }
        // Without the reload the second case would write 0xA5 over the 0xA5 left by the first and
        // look like no change.
        keyboard->LoadProfiles(-1); // the mirror back to the start-up profile
    }
}

TEST_F(KeyboardParseTest, StatusOfAnotherProfileWithTheWindowHiddenChangesNothing) {
    keyboard->host = &host;
    host.windowVisible = false;
    keyboard->SelectProfile(2);
    ASSERT_EQ(keyboard->startupProfile, 0);
    uint8_t settings[19];
    std::memcpy(settings, keyboard->Profile(0).Settings(), 19);
    settings[KeyboardSettings::MACRO_LAYER] = 2;
    settings[KeyboardSettings::EFFECT] = KeyboardSettings::EFFECT_BLINK;
    // Deep copies of the whole records, so a change to a single byte shows, checksum included.
    const QByteArray before2(reinterpret_cast<const char*>(keyboard->Profile(2).Bytes()), 40640);
    const QByteArray before0(reinterpret_cast<const char*>(keyboard->Profile(0).Bytes()), 40640);
    const TKeyboardDeviceImage mirror = keyboard->Mirror();
    const int redraws = keyboard->redraws;
    EXPECT_TRUE(Offer(Status(settings)));
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(keyboard->Profile(2).Bytes()), 40640),
              before2);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(keyboard->Profile(0).Bytes()), 40640),
              before0);
    EXPECT_EQ(std::memcmp(&mirror, &keyboard->Mirror(), sizeof mirror), 0);
    EXPECT_EQ(keyboard->redraws, redraws);
    // The host is a member of this class and is destroyed before the inherited members, so the
    // keyboard must let go of it first.
    keyboard->host = nullptr;
}

TEST_F(KeyboardParseTest, StatusOfTheShownProfileIsTakenSealedAndRedrawn) {
    keyboard->host = &host;
    uint8_t settings[19];
    std::memcpy(settings, keyboard->Profile(0).Settings(), 19);
    settings[KeyboardSettings::MACRO_LAYER] = 1;
    const int redraws = keyboard->redraws;
    EXPECT_TRUE(Offer(Status(settings)));
    const TKeyboardProfileRecord& record = keyboard->Profile(0);
    EXPECT_EQ(record.Settings()[KeyboardSettings::MACRO_LAYER], 1);
    EXPECT_TRUE(IsKeyboardSettingsValid(record.Settings()));
    EXPECT_EQ(record.ComputeChecksum(), record.StoredChecksum());
    EXPECT_EQ(keyboard->Mirror().settings[KeyboardSettings::MACRO_LAYER], 1);
    // The report brings 19 bytes while the mirror's settings are 21, so after a changed byte the
    // image is valid only if it was sealed again.
    EXPECT_TRUE(IsKeyboardSettingsValid(keyboard->Mirror().settings));
    EXPECT_GT(keyboard->redraws, redraws);
    keyboard->host = nullptr;
}

TEST_F(KeyboardParseTest, MemoryChangedNotificationStartsTheRereadTimerAndOtherCodesDoNothing) {
    // The result tells whether id and size match, not whether the code is known: 0x55 is accepted
    // and ignored.
    EXPECT_TRUE(Offer(Report(0x55)));
    EXPECT_FALSE(keyboard->RereadTimer().isActive());
    EXPECT_TRUE(Offer(Report(KeyboardCommand::MEMORY_CHANGED)));
    EXPECT_TRUE(keyboard->RereadTimer().isActive());
    EXPECT_EQ(keyboard->RereadTimer().interval(), 200);
    // Wrong id or size: not the keyboard's report.
    const std::vector<uint8_t> data = Report(KeyboardCommand::STATUS);
    EXPECT_FALSE(keyboard->ParseInputReport(4, data.data(), 63));
    EXPECT_FALSE(keyboard->ParseInputReport(9, data.data(), 62));
}

struct TEntryCase {
    uint8_t layer;
    int g;
    int entry; // -1: none
};

// The entry index is 5 * layer + g, so layer 2 with g 3 gives 13. Layers run from 0 to 2 and g
// from 0 to 4; anything outside gives null. Layer 0 with g 5 would otherwise reach into layer 1.
TEST_F(KeyboardParseTest, GKeysMapToTheEntryOfTheCurrentLayer) {
    const TEntryCase cases[] = {
        {0, 0, 0},  {0, 4, 4},  {1, 0, 5},   {2, 3, 13},
        {2, 4, 14}, {2, 5, -1}, {0, -1, -1}, {3, 0, -1},
    };
    for (const TEntryCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "layer " << int(c.layer) << " g " << c.g);
        keyboard->Profile(0).Settings()[KeyboardSettings::MACRO_LAYER] = c.layer;
        TButtonEntry* entry = keyboard->GetButtonEntry(c.g);
        if (c.entry < 0) {
            EXPECT_EQ(entry, nullptr);
        } else {
            // Comparing addresses shows that the caller gets the profile's own entry and not a
            // copy.
            EXPECT_EQ(entry, &keyboard->Profile(0).entries[c.entry]);
        }
    }
}

} // namespace
} // namespace kavix::test
