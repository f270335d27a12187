/*
 * Checks the step tables, the choice of a desktop backend, and the GNOME and Plasma backends, by
 * setting values through a backend and reading what arrives in the desktop's own store. The GNOME
 * tests share one configuration folder, which has to be in the environment before GLib first asks
 * for it, so their keys are reset before each test. The Plasma tests work on a fresh folder per
 * test and replace the announce callback to record the notices. A backend with a
 * TMemorySystemSettings in `live` behaves as on X11, and one without it as on Wayland. The second
 * argument of the repeat setters tells a save (true) from a try-out (false).
 */
#include "desktop/DesktopSettings.h"

#include "desktop/DesktopScales.h"
#include "desktop/GnomeSystemSettings.h"
#include "desktop/KdeSystemSettings.h"
#include "desktop/ScaleRoundTrip.h"
#include "util/IniFile.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gio/gio.h>
#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace kavix::test {
namespace {

// Two equal neighbours would make a step read back as the other one, so the order has to be
// strict. The repeat intervals fall while the rate rises, because a faster repeat means a shorter
// wait.
TEST(DesktopScales, TablesAreOrderedSoThatEveryStepReadsBackAsItself) {
    const auto strictly = [](const auto& table, bool rising) {
        for (size_t i = 1; i < table.size(); ++i) {
            // The comparison is negated instead of turned round, so that equal neighbours count as
            // out of order too.
            if (rising ? !(table[i - 1] < table[i]) : !(table[i - 1] > table[i])) {
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(strictly(kLibinputSpeeds, true));
    EXPECT_TRUE(strictly(kRepeatDelaysMs, true));
    EXPECT_TRUE(strictly(kRepeatIntervalsMs, false));
    // Speeds count from 1 and the table from 0: speed 10 is entry 9.
    EXPECT_DOUBLE_EQ(kLibinputSpeeds[9], 0.0) << "speed 10 is the desktop's default";
    // With the strict order above, checking the two ends is enough to keep the whole table within
    // -1 to 1.
    EXPECT_GE(kLibinputSpeeds.front(), -1.0);
    EXPECT_LE(kLibinputSpeeds.back(), 1.0);

    // A desktop's value between two steps reads as the nearer one.
    struct TCase {
        int intervalMs;
        int rate;
    };
    // Values beyond either end fall on the end step: 1000 ms is slower than step 0's 400 ms and
    // reads as 0, while 5 ms is faster than step 31's 33 ms and reads as 31.
    for (const TCase c : {TCase{1000, 0}, TCase{400, 0}, TCase{300, 1}, TCase{33, 31}, TCase{5, 31},
                          TCase{30, 31}}) {
        EXPECT_EQ(NearestStep(kRepeatIntervalsMs, c.intervalMs), c.rate) << c.intervalMs;
    }
    // 0.04 lies closer to entry 9, which is 0.0, than to the next entry up. The result is a table
    // index, so the speed it stands for is one more.
    EXPECT_EQ(NearestStep(kLibinputSpeeds, 0.04), 9);
    EXPECT_EQ(NearestStep(kLibinputSpeeds, -1.0), 0);
}

// The desktop's name may be a list parted by colons, where one matching entry is enough, and upper
// or lower case makes no difference. GNOME and KDE win over the session type; the X11 flag decides
// only between X11 and None for the other names and for an empty one.
TEST(DesktopSettings, TheSessionsDesktopChoosesTheBackend) {
    struct TCase {
        const char* desktop;
        bool x11;
        TDesktopKind kind;
    };
    const TCase cases[] = {
        {"GNOME", false, TDesktopKind::Gnome},
        {"ubuntu:GNOME", true, TDesktopKind::Gnome},
        {"Budgie:GNOME", false, TDesktopKind::Gnome},
        {"KDE", false, TDesktopKind::Kde},
        {"kde", true, TDesktopKind::Kde},
        {"XFCE", false, TDesktopKind::None},
        {"", false, TDesktopKind::None},
        {"X-Cinnamon", false, TDesktopKind::None},
        {"XFCE", true, TDesktopKind::X11},
        {"", true, TDesktopKind::X11},
        {"i3", true, TDesktopKind::X11},
    };
    for (const TCase& c : cases) {
        EXPECT_EQ(ChooseDesktop(c.desktop, c.x11), c.kind) << c.desktop << " x11 " << c.x11;
    }
}

// A session type that is set decides by itself: "x11" holds even with no display, and "wayland"
// holds although DISPLAY is set. With an empty type the displays decide, and then X11 needs a
// DISPLAY and no WAYLAND_DISPLAY. An empty variable counts as one that is not set.
TEST(DesktopSettings, AnX11SessionIsToldFromTheSessionTypeOrTheDisplays) {
    struct TCase {
        const char* sessionType;
        const char* display;
        const char* waylandDisplay;
        bool x11;
    };
    const TCase cases[] = {
        {"x11", ":0", "", true},
        {"x11", "", "", true},
        {"wayland", ":0", "wayland-0", false},
        {"wayland", ":0", "", false},
        {"tty", "", "", false},
        {"", ":0", "", true},
        {"", ":0", "wayland-0", false}, // an X11 program inside Wayland
        {"", "", "", false},
    };
    // The environment belongs to the whole process, so the values are put back at the end for the
    // tests that run after this one.
    const QByteArray saved[] = {qgetenv("XDG_SESSION_TYPE"), qgetenv("DISPLAY"),
                                qgetenv("WAYLAND_DISPLAY")};
    for (const TCase& c : cases) {
        qputenv("XDG_SESSION_TYPE", c.sessionType);
        qputenv("DISPLAY", c.display);
        qputenv("WAYLAND_DISPLAY", c.waylandDisplay);
        // EXPECT and not ASSERT: a failed ASSERT would leave the function before the variables are
        // restored.
        EXPECT_EQ(IsX11Session(), c.x11)
            << c.sessionType << " / " << c.display << " / " << c.waylandDisplay;
    }
    qputenv("XDG_SESSION_TYPE", saved[0]);
    qputenv("DISPLAY", saved[1]);
    qputenv("WAYLAND_DISPLAY", saved[2]);
}

// GNOME's backend against GSettings' keyfile store with Debian's schemas, in a configuration
// folder of the tests' own: what reaches the store is read back by another process, as the
// desktop would read it, with the keys' real names and types.
class GnomeSettingsTest : public ::testing::Test {
protected:
    // Runs once before the first test of the suite. Both variables must be in place before the
    // first GSettings object is made, because GLib picks its backend and folder at first use and
    // keeps them.
    static void SetUpTestSuite() {
        folder = new QTemporaryDir;
        savedConfigHome = qgetenv("XDG_CONFIG_HOME");
        qputenv("GSETTINGS_BACKEND", "keyfile");
        qputenv("XDG_CONFIG_HOME", folder->path().toUtf8());
    }
    // Deleting the QTemporaryDir removes the folder from the disk with the keyfile in it.
    static void TearDownTestSuite() {
        qunsetenv("GSETTINGS_BACKEND");
        qputenv("XDG_CONFIG_HOME", savedConfigHome);
        delete folder;
        folder = nullptr;
    }
    void SetUp() override {
        // GLib takes the configuration folder once a process: a test that came too late would
        // write the user's own settings.
        ASSERT_EQ(QString::fromUtf8(g_get_user_config_dir()), folder->path());
        settings = TGnomeSystemSettings::Create();
        // Without the schemas there is no backend to test, and the test counts as skipped, not
        // failed. The check also has to come before the loop below, since g_settings_new ends the
        // program when a schema is missing.
        if (!settings) {
            GTEST_SKIP() << "gsettings-desktop-schemas is not installed";
        }
        // The store outlives a single test, so the keys go back to their schema defaults;
        // otherwise a value written by one test would show up in the next.
        for (const auto& [schema, key] : kKeys) {
            GSettings* group = g_settings_new(schema);
            g_settings_reset(group, key);
            g_object_unref(group);
        }
        // GSettings writes in the background; this waits until the resets have gone out.
        g_settings_sync();
    }
    void TearDown() override { settings.reset(); }

    // The stored value as `gsettings get` prints it in a process of its own.
    static std::string Stored(const char* schema, const char* key) {
        // Without the sync the other process could read the store before a pending write has
        // reached it.
        g_settings_sync();
        QProcess get;
        get.start(QStringLiteral("gsettings"),
                  {QStringLiteral("get"), QLatin1String(schema), QLatin1String(key)});
        // waitForFinished also answers false when gsettings could not be started or needs more
        // than ten seconds. The text returned then equals no stored value, so the caller's
        // comparison fails and shows the cause.
        if (!get.waitForFinished(10000) || get.exitCode() != 0) {
            return "<gsettings failed>";
        }
        return get.readAllStandardOutput().trimmed().toStdString();
    }

    static constexpr const char* kMouse = "org.gnome.desktop.peripherals.mouse";
    static constexpr const char* kKeyboard = "org.gnome.desktop.peripherals.keyboard";
    // The keys that are reset before each test. A key that a new test writes belongs here too, or
    // its value stays for the tests after it.
    static constexpr std::pair<const char*, const char*> kKeys[] = {{kMouse, "speed"},
                                                                    {kMouse, "accel-profile"},
                                                                    {kMouse, "double-click"},
                                                                    {kKeyboard, "delay"},
                                                                    {kKeyboard, "repeat-interval"}};
    // Static because the folder has to stay the same for the whole suite: GLib would not follow a
    // change of it between two tests.
    static QTemporaryDir* folder;
    static QByteArray savedConfigHome;
    std::unique_ptr<TGnomeSystemSettings> settings;
};
QTemporaryDir* GnomeSettingsTest::folder = nullptr;
QByteArray GnomeSettingsTest::savedConfigHome;

TEST_F(GnomeSettingsTest, WholeScalesRoundTripAndWheelLinesAreUnsupported) {
    ExpectWholeScalesRoundTrip(*settings);
    EXPECT_FALSE(settings->IsSupported(TSystemValue::WheelLines));
    EXPECT_TRUE(settings->IsSupported(TSystemValue::RepeatRate));
    // A start value that no call here sets, to show that a refused read leaves the caller's
    // variable alone.
    int lines = 7;
    EXPECT_FALSE(settings->SetWheelLines(3));
    EXPECT_FALSE(settings->GetWheelLines(lines));
    EXPECT_EQ(lines, 7);
}

// Traces one value per scale into the store: speed 15 becomes 0.5, delay step 2 becomes 750 ms and
// rate step 31 an interval of 33 ms. The double-click time is stored as the milliseconds it was
// given.
TEST_F(GnomeSettingsTest, WritesTheDesktopsOwnKeysAndUnits) {
    ASSERT_TRUE(settings->SetPointerSpeed(15));
    ASSERT_TRUE(settings->SetAcceleration(false));
    ASSERT_TRUE(settings->SetDoubleClickTime(350));
    ASSERT_TRUE(settings->SetRepeatDelay(2, true));
    ASSERT_TRUE(settings->SetRepeatRate(31, true));
    EXPECT_EQ(Stored(kMouse, "speed"), "0.5");
    EXPECT_EQ(Stored(kMouse, "accel-profile"), "'flat'");
    EXPECT_EQ(Stored(kMouse, "double-click"), "350");
    // gsettings prints the type in front of an unsigned number and puts strings in quotes, so
    // these comparisons check the type of the key as well as its value.
    EXPECT_EQ(Stored(kKeyboard, "delay"), "uint32 750");
    EXPECT_EQ(Stored(kKeyboard, "repeat-interval"), "uint32 33");
    // A value the desktop's own panel set reads as the nearest step.
    GSettings* keyboard = g_settings_new(kKeyboard);
    // 30 ms lies past the fastest step, 33 ms, and so reads as that step, 31.
    g_settings_set_uint(keyboard, "repeat-interval", 30); // GNOME's default
    g_object_unref(keyboard);
    int rate = 0;
    ASSERT_TRUE(settings->GetRepeatRate(rate));
    EXPECT_EQ(rate, 31);
}

TEST_F(GnomeSettingsTest, OnX11ARepeatTryOutIsLiveOnlyAndASaveIsStored) {
    // Saved while `live` is still empty, so that the store holds a known 500 ms that the try-out
    // below must leave alone.
    ASSERT_TRUE(settings->SetRepeatDelay(1, true));
    auto server = std::make_unique<TMemorySystemSettings>();
    // The backend takes ownership of the server in the next line; this plain pointer is for
    // looking inside and is valid as long as the backend keeps it.
    TMemorySystemSettings* live = server.get();
    settings->live = std::move(server);
    EXPECT_TRUE(settings->TriesOutRepeat());
    ASSERT_TRUE(settings->SetRepeatDelay(0, false));
    EXPECT_EQ(Stored(kKeyboard, "delay"), "uint32 500") << "a try-out reached the store";
    // The try-out's step 0 arrived at the live side while the store kept step 1.
    EXPECT_EQ(live->repeatDelay, 0);
    int delay = -1;
    ASSERT_TRUE(settings->GetRepeatDelay(delay));
    EXPECT_EQ(delay, 0) << "the value in force is the live one";
    // A save goes both ways: step 3 is stored as 1000 ms and is in force on the live side at once.
    ASSERT_TRUE(settings->SetRepeatDelay(3, true));
    EXPECT_EQ(Stored(kKeyboard, "delay"), "uint32 1000");
    EXPECT_EQ(live->repeatDelay, 3);
}

// On Wayland the compositor reads only the store: a try-out changes nothing there, so that a
// program killed after it leaves the user's values as they were; a save stores the value.
TEST_F(GnomeSettingsTest, OnWaylandARepeatTryOutLeavesTheStoreAsItWas) {
    ASSERT_TRUE(settings->SetRepeatDelay(1, true));
    ASSERT_TRUE(settings->SetRepeatRate(20, true));
    // The stored text is taken as it is and compared later, so the test does not depend on which
    // interval step 20 has.
    const std::string rateBefore = Stored(kKeyboard, "repeat-interval");
    EXPECT_FALSE(settings->TriesOutRepeat());
    // False tells the caller that the try-out had no effect.
    EXPECT_FALSE(settings->SetRepeatDelay(0, false));
    EXPECT_FALSE(settings->SetRepeatRate(31, false));
    EXPECT_EQ(Stored(kKeyboard, "delay"), "uint32 500");
    EXPECT_EQ(Stored(kKeyboard, "repeat-interval"), rateBefore);
    int delay = -1;
    ASSERT_TRUE(settings->GetRepeatDelay(delay));
    EXPECT_EQ(delay, 1) << "the value in force is the stored one";
    ASSERT_TRUE(settings->SetRepeatDelay(0, true));
    EXPECT_EQ(Stored(kKeyboard, "delay"), "uint32 250");
}

// Plasma's backend on files in a temporary folder, with the change notices recorded.
class KdeSettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = std::make_unique<TKdeSystemSettings>(folder.path());
        // The callback takes the place of the real notice to the desktop and keeps the order of
        // the changes.
        settings->announce = [this](TKdeSystemSettings::TChange change) {
            notices.push_back(change);
        };
    }
    QString Read(const char* file, const char* section, const char* key) {
        return TIniFile(folder.path() + '/' + file).ReadString(section, key, "<none>");
    }

    // Declared before the settings, so it is destroyed after them and the folder still exists
    // while they go.
    QTemporaryDir folder;
    std::unique_ptr<TKdeSystemSettings> settings;
    std::vector<TKdeSystemSettings::TChange> notices;
};

TEST_F(KdeSettingsTest, WholeScalesRoundTripThroughPlasmasFiles) {
    ExpectWholeScalesRoundTrip(*settings);
    for (int lines : {1, 3, 12}) {
        ASSERT_TRUE(settings->SetWheelLines(lines));
        int back = 0;
        ASSERT_TRUE(settings->GetWheelLines(back));
        EXPECT_EQ(back, lines);
    }
    EXPECT_FALSE(settings->SetWheelLines(-1)) << "Plasma has no page-wise scrolling";
}

TEST_F(KdeSettingsTest, WritesPlasmasKeysKeepsTheRestAndAnnouncesEachChange) {
    {
        // A key of another program in the same section the backend writes to; it has to be there
        // unchanged at the end. The block closes this object before the backend opens the file.
        TIniFile input(folder.path() + "/kcminputrc");
        ASSERT_TRUE(input.WriteString("Mouse", "cursorTheme", "breeze_cursors"));
    }
    ASSERT_TRUE(settings->SetPointerSpeed(5));
    ASSERT_TRUE(settings->SetAcceleration(false));
    ASSERT_TRUE(settings->SetDoubleClickTime(350));
    ASSERT_TRUE(settings->SetWheelLines(5));
    ASSERT_TRUE(settings->SetRepeatDelay(0, true));
    ASSERT_TRUE(settings->SetRepeatRate(0, true));
    // Speed 5 is as far below the middle as 15 is above it: -0.5.
    EXPECT_EQ(Read("kcminputrc", "Mouse", "XLbInptPointerAcceleration"), "-0.5");
    EXPECT_EQ(Read("kcminputrc", "Mouse", "XLbInptAccelProfileFlat"), "true");
    EXPECT_EQ(Read("kcminputrc", "Mouse", "cursorTheme"), "breeze_cursors");
    EXPECT_EQ(Read("kdeglobals", "KDE", "DoubleClickInterval"), "350");
    EXPECT_EQ(Read("kdeglobals", "KDE", "WheelScrollLines"), "5");
    EXPECT_EQ(Read("kcminputrc", "Keyboard", "RepeatDelay"), "250");
    // Plasma stores repeats per second, not the wait between them: rate step 0 is 400 ms, and 1000
    // / 400 gives 2.50.
    EXPECT_EQ(Read("kcminputrc", "Keyboard", "RepeatRate"), "2.50");
    EXPECT_EQ(Read("kcminputrc", "Keyboard", "KeyRepeat"), "repeat");
    using C = TKdeSystemSettings::TChange;
    // Six setters give six notices in the order of the calls. Double-click time and wheel lines
    // are announced as Mouse although they are written to kdeglobals.
    EXPECT_EQ(notices,
              (std::vector<C>{C::Mouse, C::Mouse, C::Mouse, C::Mouse, C::Keyboard, C::Keyboard}));
}

TEST_F(KdeSettingsTest, OnX11TheServerTakesPointerAndRepeatChangesAtOnceBesidesTheFile) {
    auto server = std::make_unique<TMemorySystemSettings>();
    TMemorySystemSettings* live = server.get();
    settings->live = std::move(server);
    ASSERT_TRUE(settings->SetPointerSpeed(5));
    ASSERT_TRUE(settings->SetAcceleration(true));
    ASSERT_TRUE(settings->SetRepeatDelay(2, true));
    ASSERT_TRUE(settings->SetRepeatRate(7, true));
    ASSERT_TRUE(settings->SetDoubleClickTime(350)); // the toolkits read kdeglobals themselves
    EXPECT_EQ(Read("kcminputrc", "Mouse", "XLbInptPointerAcceleration"), "-0.5");
    EXPECT_EQ(Read("kcminputrc", "Keyboard", "RepeatDelay"), "750");
    EXPECT_EQ(live->pointerSpeed, 5);
    EXPECT_TRUE(live->acceleration);
    EXPECT_EQ(live->repeatDelay, 2);
    EXPECT_EQ(live->repeatRate, 7);
    // Speed, acceleration, delay and rate make four; the double-click time went to the file alone.
    EXPECT_EQ(live->changes, 4);
}

TEST_F(KdeSettingsTest, OnX11ARepeatTryOutIsLiveOnlyAndASaveIsWritten) {
    auto server = std::make_unique<TMemorySystemSettings>();
    TMemorySystemSettings* live = server.get();
    settings->live = std::move(server);
    ASSERT_TRUE(settings->SetRepeatDelay(0, false));
    ASSERT_TRUE(settings->SetRepeatRate(3, false));
    EXPECT_EQ(Read("kcminputrc", "Keyboard", "RepeatDelay"), "<none>");
    EXPECT_EQ(Read("kcminputrc", "Keyboard", "RepeatRate"), "<none>");
    // A notice would make the desktop read its files again, where nothing has changed.
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(live->repeatDelay, 0);
    EXPECT_EQ(live->repeatRate, 3);
    ASSERT_TRUE(settings->SetRepeatDelay(0, true));
    EXPECT_EQ(Read("kcminputrc", "Keyboard", "RepeatDelay"), "250");
    EXPECT_EQ(live->savedRepeatDelay, 0);
}

// On Wayland KWin takes key repeat from kcminputrc alone: a try-out writes nothing, so that a
// program killed after it leaves the file as it was; a save writes it.
TEST_F(KdeSettingsTest, OnWaylandARepeatTryOutLeavesTheFileAsItWas) {
    ASSERT_TRUE(settings->SetRepeatDelay(1, true));
    ASSERT_TRUE(settings->SetRepeatRate(7, true));
    // Drops the notices of the two saves above, so that the check below sees those of the try-outs
    // alone.
    notices.clear();
    const QString path = folder.path() + "/kcminputrc";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray before = file.readAll();
    // A QFile cannot be opened twice, so it is closed before it is used again for the second
    // reading.
    file.close();
    EXPECT_FALSE(settings->TriesOutRepeat());
    EXPECT_FALSE(settings->SetRepeatDelay(0, false));
    EXPECT_FALSE(settings->SetRepeatRate(31, false));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), before);
    file.close();
    EXPECT_TRUE(notices.empty());
    ASSERT_TRUE(settings->SetRepeatDelay(0, true));
    EXPECT_EQ(Read("kcminputrc", "Keyboard", "RepeatDelay"), "250");
}

TEST_F(KdeSettingsTest, MissingKeysReadAsPlasmasDefaults) {
    // The start values differ from the expected answers, so a getter that returns true without
    // writing its result is caught.
    int speed = 0, delay = -1, rate = -1, lines = 0, ms = 0;
    bool accel = false;
    ASSERT_TRUE(settings->GetPointerSpeed(speed));
    ASSERT_TRUE(settings->GetAcceleration(accel));
    ASSERT_TRUE(settings->GetRepeatDelay(delay));
    ASSERT_TRUE(settings->GetRepeatRate(rate));
    ASSERT_TRUE(settings->GetWheelLines(lines));
    ASSERT_TRUE(settings->GetDoubleClickTime(ms));
    EXPECT_EQ(speed, 10);
    EXPECT_TRUE(accel);
    // The distance to 500 is 100 ms and the distance to 750 is 150 ms, so step 1 wins.
    EXPECT_EQ(delay, 1); // 600 ms is nearest to 500
    // Plasma's default of 25 repeats per second is a wait of 1000 / 25 = 40 ms.
    EXPECT_EQ(rate, NearestStep(kRepeatIntervalsMs, 40));
    EXPECT_EQ(lines, 3);
    EXPECT_EQ(ms, 400);
    EXPECT_TRUE(notices.empty()) << "reading announces nothing";
}

} // namespace
} // namespace kavix::test
