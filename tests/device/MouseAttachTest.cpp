#include "device/LightingSettings.h"
#include "device/mouse/MouseProtocol.h"
#include "macro/FunctionCatalogue.h"
#include "macro/MacroStore.h"
#include "support/MouseFixture.h"

#include <QDir>
#include <algorithm>
#include <cstring>
#include <functional>
#include <string>

namespace kavix::test {
namespace {

using namespace MouseCommand;

// A block image of one primary function (shift layer Button off), sealed.
std::array<uint8_t, 512> BlockOf(const TFunctionBlock& primary) {
    // The two functions take bytes 0 to 253 and 254 to 507, which leaves four bytes at the end.
    // Sealing comes last, as the seal has to match the finished content; a block that fails its
    // check is rewritten by the host.
    std::array<uint8_t, 512> block{};
    std::memcpy(block.data(), primary.bytes, 254);
    std::memcpy(block.data() + 254, ButtonOffBlock().bytes, 254);
    TVirtualMouse::SealBlock(block.data());
    return block;
}

TFunctionBlock MacroBlock(std::initializer_list<uint16_t> events, uint8_t repeat = 1) {
    TFunctionBlock block = MacroTemplateBlock();
    block.SetRepeatCount(repeat);
    block.SetEvents(events);
    return block;
}

TEST_F(MouseFixture, AttachReadsAdoptsSavesAndSendsKeepAlive) {
    // A mouse whose owner set DPI level 1 on it.
    auto model = std::make_unique<TVirtualMouse>();
    model->Settings()[MouseSettings::DPI_LEVEL] = 1;
    // Without a new seal the changed settings would count as damaged, and the host would overwrite
    // them instead of adopting them.
    TVirtualMouse::SealSettings(model->Settings());
    TVirtualMouse* mouseModel = PlugMouse(std::move(model));

    ASSERT_TRUE(real->IsPresent());
    EXPECT_TRUE(real->ready);
    // Status, one settings read, 70 button reads (4096 bytes in chunks of 59 or fewer), and
    // nothing written, since the memory was valid.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.front().code, STATUS);
    // 69 full chunks cover 4071 bytes, and a last one of 25 completes the 4096.
    EXPECT_EQ(CountOf(READ), 1 + 70);
    EXPECT_EQ(static_cast<int>(sent.size()), 72);
    for (const auto& c : sent) {
        EXPECT_LE(c.length, MAX_CHUNK);
    }
    EXPECT_TRUE(real->DpiValuesKnown());
    EXPECT_EQ(real->DpiValues()[0], 400u);

    // Adopted into the start-up profile, whose file holds it.
    const int startup = real->startupProfile;
    EXPECT_EQ(real->Profile(startup).settingsImage[MouseSettings::DPI_LEVEL], 1);
    EXPECT_EQ(std::memcmp(real->Mirror().buttons, mouseModel->Buttons(), 4096), 0);
    QFile file(ProfilePath(startup));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    TMouseProfileRecord saved;
    ASSERT_TRUE(DecodeMouseProfile(file.readAll(), saved));
    EXPECT_EQ(saved.settingsImage[MouseSettings::DPI_LEVEL], 1);

    // The keep-alive went out last.
    ASSERT_FALSE(features.empty());
    EXPECT_EQ(features.back()[0], 0x3F);
}

// What the window may ask of a mouse in the middle of its attach read (clicks handled inside the
// read's waits).
struct TWhileReadCase {
    const char* what;
    std::function<void(TClassDevicePV21HK5&)> call;
    // Another profile shown when the read ends gets no live settings: the mouse holds the
    // start-up profile, and a profile chosen while it was read was not shown on it.
    bool startupShown = true;
};

TEST_F(MouseFixture, NothingOfTheHostsGoesIntoTheMouseBeforeItWasRead) {
    // What an undisturbed attach sends.
    PlugMouse();
    const std::vector<uint8_t> attachCodes = Codes();
    const size_t attachFeatures = features.size();
    Unplug(hid);

    TLightingSetting blue;
    blue.colour = 0xFF0000;
    const TWhileReadCase cases[] = {
        {"apply",
         [](TClassDevicePV21HK5& m) {
             m.ApplySettings(true);
         }},
        {"window shown",
         [](TClassDevicePV21HK5& m) {
             m.Activate(true);
         }},
        {"profile chosen", [](TClassDevicePV21HK5& m) { m.SelectProfile(3); }, false},
        {"lighting preview",
         [&blue](TClassDevicePV21HK5& m) {
             m.PreviewLighting(&blue, false, false);
         }},
        {"window closed",
         [](TClassDevicePV21HK5& m) {
             m.OnMainWindowClose(false);
         }},
    };
    for (const TWhileReadCase& c : cases) {
        SCOPED_TRACE(c.what);
        real->currentProfile = real->startupProfile; // as the case before may have left it
        auto model = std::make_unique<TVirtualMouse>();
        TVirtualMouse* raw = model.get();
        bool called = false;
        raw->onCommandTaken = [&](uint8_t command) {
            if (command == READ && !called) {
                called = true;
                c.call(*real);
            }
        };
        sent.clear();
        features.clear();
        PlugMouse(std::move(model));
        ASSERT_TRUE(called);
        ASSERT_TRUE(real->ready);
        EXPECT_EQ(Codes(), attachCodes);
        EXPECT_EQ(features.size(), attachFeatures - (c.startupShown ? 0 : 1));
        Unplug(hid);
    }
}

// What the mouse holds when it is plugged, and so what the host's start-up profile ends as.
struct TAttachMemoryCase {
    const char* what;
    bool damaged; // adopted when valid, else repaired with the host's profile
};

// How the mouse is read: at once, as kavixctl and the windowless driver read it, or bound first
// and read with other devices' reads, as the window reads it.
struct TAttachPathCase {
    const char* what;
    bool sideBySide;
};

TEST_F(MouseFixture, TheLiveSettingsFollowTheReadWithWhatTheMouseAndTheHostAgreeOn) {
    using namespace MouseSettings;
    const TAttachPathCase paths[] = {{"one command after the other", false},
                                     {"side by side", true}};
    const TAttachMemoryCase memories[] = {{"adopted", false}, {"repaired", true}};
    const int mouseReads = (MouseMemory::SETTINGS_IMAGE_SIZE + MAX_CHUNK - 1) / MAX_CHUNK +
                           (MouseMemory::BUTTONS_IMAGE_SIZE + MAX_CHUNK - 1) / MAX_CHUNK;
    std::vector<uint8_t> readCodes{STATUS};
    readCodes.insert(readCodes.end(), static_cast<size_t>(mouseReads), READ);
    uint8_t owned = 0x20;
    for (const TAttachPathCase& path : paths) {
        for (const TAttachMemoryCase& memory : memories) {
            SCOPED_TRACE(std::string(path.what) + ", " + memory.what);
            // A logo colour the owner set on the mouse, which the host's files never held.
            ++owned;
            auto model = std::make_unique<TVirtualMouse>();
            model->Settings()[LOGO_COLOUR] = owned;
            TVirtualMouse::SealSettings(model->Settings());
            if (memory.damaged) {
                model->DamageChecksum(-1);
            }
            ClearSent();
            controller.OnDeviceChange = [this, &path] {
                real->UpdateBinding(path.sideBySide);
            };
            TVirtualMouse* onMouse = PlugMouse(std::move(model));
            if (path.sideBySide) {
                ASSERT_NO_FATAL_FAILURE(ReadSideBySide(*real));
            }
            ASSERT_TRUE(real->ready);

            // Up to its last read the mouse gets the read's commands and nothing else.
            const auto lastRead =
                std::find_if(written.rbegin(), written.rend(),
                             [](const TWritten& w) { return !w.feature && w.code == READ; });
            ASSERT_NE(lastRead, written.rend());
            std::vector<uint8_t> beforeEnd;
            for (auto w = written.begin(); w != lastRead.base(); ++w) {
                EXPECT_FALSE(w->feature)
                    << "feature report 0x" << std::hex << int{w->code} << " after " << std::dec
                    << beforeEnd.size() << " commands, logo colour "
                    << int{w->data.size() > LOGO_COLOUR ? w->data[LOGO_COLOUR] : uint8_t{0}};
                if (!w->feature) {
                    beforeEnd.push_back(w->code);
                }
            }
            EXPECT_EQ(beforeEnd, readCodes);

            // Then, after a repair's write, one live-settings report: what the mouse holds
            // now, which is the start-up profile.
            std::vector<std::vector<uint8_t>> live;
            for (auto w = lastRead.base(); w != written.end(); ++w) {
                if (w->feature && w->code == MouseReport::LIVE_SETTINGS_ID) {
                    live.push_back(w->data);
                }
            }
            EXPECT_EQ(live.size(), 1u);
            if (live.size() != 1u || live[0].size() != MouseReport::LIVE_SETTINGS_SIZE) {
                Unplug(hid);
                continue;
            }
            const uint8_t* profile = real->Profile(real->startupProfile).settingsImage;
            EXPECT_EQ(std::memcmp(live[0].data(), onMouse->Settings(), SIZE), 0);
            EXPECT_EQ(std::memcmp(live[0].data(), profile, SIZE), 0);
            EXPECT_EQ(live[0][LOGO_COLOUR], memory.damaged ? profile[LOGO_COLOUR] : owned);
            EXPECT_EQ(CountOf(WRITE_SETTINGS), memory.damaged ? 1 : 0);
            Unplug(hid);
        }
    }
}

TEST_F(MouseFixture, DamagedBlockMakesTheHostWriteBack) {
    auto model = std::make_unique<TVirtualMouse>();
    model->DamageChecksum(3);
    TVirtualMouse* mouseModel = PlugMouse(std::move(model));

    // Only the damaged block differs from the host's profile.
    EXPECT_EQ(CountOf(BEGIN_WRITE), 1);
    EXPECT_EQ(CountOf(ERASE_BLOCK), 1);
    // A block is written whole: 512 bytes make eight chunks of 59 and one of 40.
    EXPECT_EQ(CountOf(WRITE_BUTTONS), 9);
    EXPECT_EQ(CountOf(END_WRITE), 1);
    EXPECT_EQ(std::memcmp(mouseModel->Buttons(), FactoryDeviceImage().buttons, 4096), 0);
}

TEST_F(MouseFixture, DamagedSettingsAreRewrittenFromTheHost) {
    auto model = std::make_unique<TVirtualMouse>();
    // An index of -1 damages the checksum of the settings instead of that of a button block.
    model->DamageChecksum(-1);
    TVirtualMouse* mouseModel = PlugMouse(std::move(model));
    EXPECT_EQ(CountOf(WRITE_SETTINGS), 1);
    EXPECT_EQ(std::memcmp(mouseModel->Settings(), FactoryDeviceImage().settings, 50), 0);
}

TEST_F(MouseFixture, UnidentifiedBlocksAreNamedOrTurnedOffAndWrittenBack) {
    auto model = std::make_unique<TVirtualMouse>();
    TFunctionBlock middle = FunctionBlockOf("MouseBtnMid");
    // With code 0 a function can be recognised just by its events. Block 6 keeps those of a middle
    // click and gets its code back; block 7 gets an event that fits no known function, so it is
    // turned off.
    middle.SetFunctionCode(0);
    TFunctionBlock unknown = middle;
    unknown.SetEvent(0, 0x2003);
    model->SetButtonBlock(6, BlockOf(middle).data());
    model->SetButtonBlock(7, BlockOf(unknown).data());
    TVirtualMouse* mouseModel = PlugMouse(std::move(model));

    const TMouseProfileRecord& record = real->Profile(real->startupProfile);
    EXPECT_EQ(record.entries[6][0].block.FunctionCode(), FunctionCode::MIDDLE_CLICK);
    EXPECT_EQ(record.entries[7][0].block, ButtonOffBlock());
    // The fixed blocks went back to the mouse.
    EXPECT_EQ(CountOf(ERASE_BLOCK), 2);
    TFunctionBlock onMouse;
    // Block 6 starts at byte 3072, and its first 254 bytes are the primary function.
    std::memcpy(onMouse.bytes, mouseModel->Buttons() + 512 * 6, 254);
    EXPECT_EQ(onMouse.FunctionCode(), FunctionCode::MIDDLE_CLICK);
}

TEST_F(MouseFixture, DeviceMacroIsStoredUnderAFreeNumberedName) {
    auto model = std::make_unique<TVirtualMouse>();
    model->SetButtonBlock(6, BlockOf(MacroBlock({0x0004, 0xC014, 0x4004})).data());
    PlugMouse(std::move(model));

    const TButtonEntry& entry = real->Profile(real->startupProfile).entries[6][0];
    EXPECT_EQ(entry.Name(), u"[00000]");
    // A new store reads the file, so this shows that the adopted macro was saved and not just
    // named in the profile.
    TMacroStore store(context.ConfigFolder());
    ASSERT_TRUE(store.Load());
    ASSERT_EQ(store.Count(), 1);
    EXPECT_EQ(store.Entry(0).Name(), u"[00000]");
    EXPECT_EQ(store.Entry(0).block.EventCount(), 3);
    // Memory was valid and identified: nothing written.
    EXPECT_EQ(CountOf(BEGIN_WRITE), 0);
}

TEST_F(MouseFixture, DeviceMacroIsReplacedByTheStoredMacroWithTheSameEvents) {
    // The store's macro repeats twice, and its settings say so.
    TMacroStore store(context.ConfigFolder());
    store.Load();
    TButtonEntry stored;
    stored.block = MacroBlock({0x0004, 0xC014, 0x4004}, 2);
    stored.SetRepeatCount(2);
    ASSERT_EQ(store.AppendMacro(u"Reload", stored), 0);
    ASSERT_TRUE(store.Save());
    store.Load();
    // Taken after the reload, so it includes what AppendMacro changed in the entry.
    const TButtonEntry expected = store.Entry(0);

    // The mouse plays the same events three times.
    auto model = std::make_unique<TVirtualMouse>();
    model->SetButtonBlock(6, BlockOf(MacroBlock({0x0004, 0xC014, 0x4004}, 3)).data());
    TVirtualMouse* onMouse = PlugMouse(std::move(model));

    // The whole stored entry, so the settings shown are the ones the button plays.
    const TButtonEntry& entry = real->Profile(real->startupProfile).entries[6][0];
    EXPECT_EQ(entry, expected);
    EXPECT_EQ(entry.block.RepeatCount(), 2);
    store.Load();
    // Still one macro: the match ignores the repeat count, so the mouse's version is not adopted
    // as a second one.
    EXPECT_EQ(store.Count(), 1);
    // The next write gives the mouse that block.
    sent.clear();
    EXPECT_TRUE(real->WriteDevice(true, false));
    EXPECT_EQ(CountOf(ERASE_BLOCK), 1);
    // The repeat count is byte 2 of a block, here byte 3074 of the button memory. It was 3 when
    // the mouse was plugged in.
    EXPECT_EQ(onMouse->Buttons()[512 * 6 + 2], 2);
}

TEST_F(MouseFixture, SingleKeyBlockGetsItsShortcutFlags) {
    TFunctionBlock key = FunctionBlockOf("HotKey");
    key.SetEventCount(5);
    const uint16_t words[5] = {0x0100, 0, 0x0400, 0, 0x003E}; // Ctrl, Alt, F5
    for (int i = 0; i < 5; ++i) {
        key.SetEvent(i, words[i]);
    }
    auto model = std::make_unique<TVirtualMouse>();
    model->SetButtonBlock(6, BlockOf(key).data());
    PlugMouse(std::move(model));

    // The flags lie in the bytes that hold the name in a macro entry. Events 0 and 2 are not zero,
    // so flags 1 and 3 are set and the others are clear.
    const uint8_t* flags = real->Profile(real->startupProfile).entries[6][0].NameBytes();
    EXPECT_EQ(flags[0], 0);
    EXPECT_EQ(flags[1], 1);
    EXPECT_EQ(flags[2], 0);
    EXPECT_EQ(flags[3], 1);
    EXPECT_EQ(flags[4], 0);
}

TEST_F(MouseFixture, ReattachWhilePreviewingAnotherProfileRestoresTheStartupProfile) {
    TVirtualMouse* mouseModel = PlugMouse();
    ASSERT_EQ(real->startupProfile, 0);
    // Profile 2 differs and is being previewed when the mouse's memory goes bad.
    real->Profile(2).entries[5][0].block = FunctionBlockOf("DpiInc");
    real->SaveProfiles(2);
    real->SelectProfile(2);
    // The damage makes the host write block 5, and that button is where profile 2 differs from the
    // start-up profile. The function found there afterwards, DpiCycle or DpiInc, tells which
    // profile was written.
    mouseModel->DamageChecksum(5);
    const auto memory = mouseModel->Memory();
    Unplug(hid);

    auto again = std::make_unique<TVirtualMouse>();
    // The settings come first in the mouse's memory and the button blocks lie behind them, so one
    // copy from the start of the settings carries over both, with the damage.
    std::memcpy(again->Settings(), memory.data(), memory.size());
    TVirtualMouse* second = PlugMouse(std::move(again));
    EXPECT_EQ(real->startupProfile, 0);
    TFunctionBlock onMouse;
    std::memcpy(onMouse.bytes, second->Buttons() + 512 * 5, 254);
    EXPECT_EQ(onMouse, FunctionBlockOf("DpiCycle"));
}

// A settings byte the mouse holds that the pages do not offer, and what the profile keeps.
struct TOutOfRangeCase {
    const char* what;
    int offset;
    uint8_t onMouse;
    uint8_t kept;
};

TEST_F(MouseFixture, OutOfRangeSettingsKeepTheProfilesValuesAndGoBackToTheMouse) {
    using namespace MouseSettings;
    const TMouseDeviceImage factoryImage = FactoryDeviceImage();
    const uint8_t* factory = factoryImage.settings;
    const int level2 = LEVELS + 2 * LEVEL_SIZE;
    const int level5 = LEVELS + 5 * LEVEL_SIZE;
    const TOutOfRangeCase cases[] = {
        {"polling code", POLLING, 3, factory[POLLING]},
        {"DPI level", DPI_LEVEL, LEVEL_COUNT, factory[DPI_LEVEL]},
        // The effect is kept, the colour mode bit beside it is the mouse's.
        {"effect", LIGHTING, LIGHTING_RGB | 3, static_cast<uint8_t>(LIGHTING_RGB | EFFECT_STEADY)},
        {"speed 0", SPEED, 0, factory[SPEED]},
        {"speed 4", SPEED, 4, factory[SPEED]},
        {"brightness", BRIGHTNESS, 5, factory[BRIGHTNESS]},
        {"level enabled", level2 + LEVEL_ENABLED, 2, factory[level2 + LEVEL_ENABLED]},
        {"level step", level5 + LEVEL_STEP, 9, factory[level5 + LEVEL_STEP]},
    };
    // A colour the owner set on the mouse, different in every case: the valid bytes are taken.
    const int colour = LEVELS + LEVEL_COLOUR;
    uint8_t owned = 0x10;
    for (const TOutOfRangeCase& c : cases) {
        SCOPED_TRACE(c.what);
        ++owned;
        auto model = std::make_unique<TVirtualMouse>();
        model->Settings()[c.offset] = c.onMouse;
        model->Settings()[colour] = owned;
        TVirtualMouse::SealSettings(model->Settings());
        TVirtualMouse* onMouse = PlugMouse(std::move(model));
        ASSERT_TRUE(real->ready);

        const int startup = real->startupProfile;
        EXPECT_EQ(real->Profile(startup).settingsImage[c.offset], c.kept);
        EXPECT_EQ(real->Profile(startup).settingsImage[colour], owned);
        // The mouse holds what the host holds, once the whole read went before the write.
        EXPECT_EQ(CountOf(WRITE_SETTINGS), 1);
        EXPECT_EQ(std::memcmp(onMouse->Settings(), real->Profile(startup).settingsImage, 50), 0);

        // The files load again as they were saved.
        real->LoadProfiles(-1);
        EXPECT_TRUE(QDir(context.ConfigFolder()).entryList({"*.corrupt"}).isEmpty());
        EXPECT_EQ(real->Profile(startup).settingsImage[c.offset], c.kept);
        EXPECT_EQ(real->Profile(startup).settingsImage[colour], owned);
        Unplug(hid);
        sent.clear();
    }
}

TEST_F(MouseFixture, AttachAppliesThePointerSettingsOfTheStartupProfile) {
    // Both values start away from those of the profile, so the checks show that the attach set
    // them.
    system.pointerSpeed = 4;
    system.doubleClickTime = 300;
    PlugMouse();
    EXPECT_EQ(system.pointerSpeed, 10);
    EXPECT_EQ(system.doubleClickTime, 550);
    EXPECT_EQ(system.wheelLines, 3);
}

} // namespace
} // namespace kavix::test
