#include "app/startup/XkbKeyNames.h"

#include <QGuiApplication>
#include <gtest/gtest.h>
#include <xkbcommon/xkbcommon-keysyms.h>

namespace kavix::test {
namespace {

TEST(XkbKeyNamesTest, KeysymsNameTheCharacterTheyType) {
    struct TCase {
        uint32_t keysym;
        const char* name;
    };
    const TCase cases[] = {
        {XKB_KEY_a, "A"},         {XKB_KEY_Q, "Q"},
        {XKB_KEY_ampersand, "&"}, {XKB_KEY_eacute, "É"},
        {XKB_KEY_5, "5"},         {XKB_KEY_F5, ""},
        {XKB_KEY_Control_L, ""},  {XKB_KEY_Return, ""},
        {XKB_KEY_Tab, ""},        {XKB_KEY_BackSpace, ""},
        {XKB_KEY_Escape, ""},     {XKB_KEY_Delete, ""},
        {XKB_KEY_space, ""},      {XKB_KEY_KP_7, ""},
        {XKB_KEY_KP_Divide, ""},  {XKB_KEY_dead_circumflex, ""},
        {XKB_KEY_NoSymbol, ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(KeyNameOfKeysym(c.keysym), QString::fromUtf8(c.name)) << std::hex << c.keysym;
    }
}

// On a French layout the key in the Q position types A: it is named "A", and a stored usage of
// that position is shown as "A" too.
TEST(XkbKeyNamesTest, AFrenchLayoutNamesKeysByWhatTheyType) {
    std::unique_ptr<TXkbKeyNames> french = TXkbKeyNames::FromLayout("fr", "");
    ASSERT_NE(french, nullptr) << "the XKB data of the French layout";
    struct TCase {
        int scanCode;
        bool extended;
        const char* name;
    };
    const TCase cases[] = {
        {0x10, false, "A"}, {0x1E, false, "Q"}, {0x2C, false, "W"}, {0x02, false, "&"},
        {0x32, false, ","}, {0x3F, false, ""},  {0x1C, true, ""},   {0x35, true, ""},
        {0x39, false, ""},  {0x1A, false, ""}, // the dead circumflex types nothing by itself
        {0x77, false, ""},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(french->KeyName(c.scanCode, c.extended), QString::fromUtf8(c.name))
            << std::hex << c.scanCode;
    }
    SetSystemKeyNames(std::move(french));
    EXPECT_EQ(KeyNameOfUsage(0x14).name, "A");
    EXPECT_EQ(KeyNameOfUsage(0x3E).name, "F5") << "the table's name where the layout has none";
    SetSystemKeyNames(nullptr);
}

// The offscreen platform has no keyboard layout: the table's names stay.
TEST(XkbKeyNamesTest, TheOffscreenPlatformKeepsTheTableNames) {
    ASSERT_EQ(QGuiApplication::platformName(), "offscreen");
    SetSystemKeyNames(CreateDesktopKeyNames());
    EXPECT_EQ(SystemKeyName(0x10, false), "");
    EXPECT_EQ(KeyNameOfUsage(0x14).name, "Q");
    SetSystemKeyNames(nullptr);
}

} // namespace
} // namespace kavix::test
