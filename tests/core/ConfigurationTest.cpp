/*
 * Checks what the driver core reads and writes when it loads its configuration: the main settings,
 * the device classes with their ini files, and the lighting data. Each test prepares files in the
 * program or data folder first, then makes a core and loads, and compares the core's state with
 * the files on disk. The program folder supplies templates, while the data folder holds the copies
 * in use.
 */
#include "CoreFixture.h"
#include "device/LightingSettings.h"
#include "util/IniFile.h"

namespace kavix::test {
namespace {

using ConfigurationTest = CoreFixture;

TEST_F(ConfigurationTest, FirstStartCopiesTheTemplateAndAddsTheLanguage) {
    // Replaces the staged template that SetUp copied, so the expected text below is known to the
    // byte.
    WriteAll(ProgramFile("main_config-set.ini"), "; factory settings\n[Setting]\nWWW=https://x/\n");
    QStringList failure;
    ASSERT_TRUE(MakeCore().LoadConfiguration(failure));
    EXPECT_EQ(core->state.webAddress, QStringLiteral("https://x/"));
    EXPECT_EQ(core->state.languageSetting, -1);
    // The comment line and the order of the template survive, and the missing Language key is
    // added at the end of its section.
    EXPECT_EQ(ReadAll(DataFile("main_config.ini")),
              "; factory settings\n[Setting]\nWWW=https://x/\nLanguage=-1\n");
}

TEST_F(ConfigurationTest, AnExistingConfigurationIsNeverOverwritten) {
    WriteAll(DataFile("main_config.ini"), "[Setting]\nLanguage=0\nWWW=\n");
    QStringList failure;
    ASSERT_TRUE(MakeCore().LoadConfiguration(failure));
    EXPECT_EQ(core->state.languageSetting, 0);
    EXPECT_EQ(ReadAll(DataFile("main_config.ini")), "[Setting]\nLanguage=0\nWWW=\n");
}

TEST_F(ConfigurationTest, NoConfigurationAndNoTemplateIsNoError) {
    // SetUp put the template there, so it has to go for this case.
    QFile::remove(ProgramFile("main_config-set.ini"));
    QStringList failure;
    ASSERT_TRUE(MakeCore().LoadConfiguration(failure));
    EXPECT_TRUE(core->state.webAddress.isEmpty());
    EXPECT_EQ(core->state.languageSetting, -1);
    EXPECT_FALSE(QFile::exists(DataFile("main_config.ini")));
}

TEST_F(ConfigurationTest, ALanguageThatIsNoNumberEndsStartUpAndKeepsTheFile) {
    WriteAll(DataFile("main_config.ini"), "[Setting]\nLanguage=english\n");
    QStringList failure;
    EXPECT_FALSE(MakeCore().LoadConfiguration(failure));
    EXPECT_EQ(failure, QStringList{QStringLiteral("'english' is not a valid integer value")});
    // The flag belongs to the process and not to the core, which is why the fixture clears it
    // after each test.
    EXPECT_TRUE(IsTerminating());
    EXPECT_EQ(ReadAll(DataFile("main_config.ini")), "[Setting]\nLanguage=english\n");
}

TEST_F(ConfigurationTest, RegistryHoldsTheKeyboardThenTheMouseWhateverIsPlugged) {
    QStringList failure;
    ASSERT_TRUE(MakeCore({"mouse"}).LoadConfiguration(failure));
    // Both classes exist though only the mouse is plugged. Other tests rely on this order: index 0
    // is the keyboard, index 1 the mouse.
    ASSERT_EQ(core->registry.Count(), 2);
    EXPECT_EQ(core->registry.At(0)->GetModelCode(), QStringLiteral("QK408RB"));
    EXPECT_EQ(core->registry.At(1)->GetModelCode(), QStringLiteral("PV21HK5"));
    EXPECT_TRUE(QFile::exists(DataFile("QK408RB_config.ini")));
    EXPECT_TRUE(QFile::exists(DataFile("PV21HK5_config.ini")));
}

TEST_F(ConfigurationTest, LightingFileIsCreatedAndADamagedOneReplaced) {
    QStringList failure;
    ASSERT_TRUE(MakeCore().LoadConfiguration(failure));
    const QString file = DataFile("config/lightSyncData.bin");
    const QByteArray factory = ReadAll(file);
    ASSERT_EQ(factory.size(), 50);
    EXPECT_EQ(core->savedLighting, FactoryLightingSetting());
    EXPECT_EQ(core->workingLighting, core->savedLighting);

    // A checksum off by one.
    QByteArray damaged = factory;
    // The size stays at 50 bytes, so the file can be told as damaged only by its content.
    damaged[48] = static_cast<char>(damaged[48] + 1);
    WriteAll(file, damaged);
    // A second core over the same data folder acts like a restart of the driver. The factory data
    // is written anew and the damaged bytes are kept beside it.
    ASSERT_TRUE(MakeCore().LoadConfiguration(failure));
    EXPECT_EQ(ReadAll(file), factory);
    EXPECT_EQ(ReadAll(file + ".corrupt"), damaged);
}

TEST_F(ConfigurationTest, DemoModeMarksEveryClass) {
    QStringList failure;
    TDriverCore& c = MakeCore();
    // Set between making the core and loading, so that loading sees it.
    c.state.demoMode = true;
    ASSERT_TRUE(c.LoadConfiguration(failure));
    for (const auto& device : c.registry.Classes()) {
        EXPECT_TRUE(device->IsDemo());
    }
}

} // namespace
} // namespace kavix::test
