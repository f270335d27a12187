/*
 * Tests the profile manager: the fixed-size record it edits, the way its changes reach the mouse's
 * profiles, and the fit of its captions in each language. The editor runs a loop of its own, so
 * Open queues the test's action and the closing click first and then calls the host service, which
 * returns when the editor is closed. Changes gather in a working record and reach the device with
 * Apply or OK, so tests read the result from the device and not from the editor. The language test
 * replaces the shell with TTableHost.
 */
#include "editors/ProfileManager.h"

#include "ShellFixture.h"
#include "app/games/GameWatch.h"
#include "app/texts/StringTables.h"
#include "editors/ProfileListRecord.h"
#include "editors/ProfileManagerHost.h"
#include "skin/SkinCaption.h"
#include "util/IniFile.h"

#include <QApplication>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

TEST(ProfileListRecord, NamesAndPathsAreCutAndZeroed) {
    TProfileListRecord record{};
    // Filled with a value other than zero, so that bytes a setter forgets to clear can be seen.
    std::memset(&record, 0xAA, sizeof record);
    struct TCase {
        QString name;
        QString stored;
    };
    // A name keeps at most 20 characters, counted in UTF-16 units: 25 are cut to 20, while 20
    // accented letters stay whole although they take 40 bytes in UTF-8. The empty name comes last
    // and must wipe the 20 letters left in the same slot.
    const TCase cases[] = {
        {"FPS", "FPS"},
        {QString(25, 'N'), QString(20, 'N')},
        {QString(20, u'é'), QString(20, u'é')},
        {"", ""},
    };
    for (const TCase& c : cases) {
        record.SetName(2, c.name);
        EXPECT_EQ(record.Name(2), c.stored);
        // Everything after the name is zero, the terminator included.
        for (int i = static_cast<int>(c.stored.size()) * 2; i < TProfileListRecord::NAME_BYTES;
             ++i) {
            // The index counts bytes, two for each character: FPS takes bytes 0 to 5, so the check
            // begins at byte 6.
            EXPECT_EQ(record.names[2][i], 0) << i;
        }
    }
    // Paths are cut in the same way, at 520 characters.
    record.SetPath(4, QString(530, 'p'));
    EXPECT_EQ(record.Path(4), QString(520, 'p'));
    record.SetSelected(3);
    EXPECT_EQ(record.selected[0], 3);
    // The field held 0xAA bytes before, so reading 3 shows that no leftover gets into the number.
    EXPECT_EQ(record.Selected(), 3);
    // 0xAAAA is what two filler bytes give as one number, the kind of index an unset record could
    // deliver.
    EXPECT_EQ(record.Name(0xAAAA), QString()) << "a profile out of range reads as nothing";
}

// The main window with the mouse; each test opens the profile manager through the host
// service and acts in it while its loop runs.
class ProfileManagerTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Start({.simulate = {"mouse"}});
    }

    // Queues first and opens second, because the call below does not return before the editor is
    // closed. The action must leave the editor open, as the answer is clicked after it.
    int Open(const std::function<void(TProfileManager&)>& act, const QString& answer) {
        WhenRunning(act, answer, 100);
        return window->Host().OpenProfileManager(0, QRect());
    }
    // Waits for the editor by queueing itself again: a timer may fire before the window or its
    // skin is there. Each round uses up one try, so 100 allows 101 looks; after the last one it
    // gives up and clicks nothing.
    void WhenRunning(const std::function<void(TProfileManager&)>& act, const QString& answer,
                     int tries) {
        // Action and answer are captured as copies, since this function has returned by the time
        // the timer fires.
        QTimer::singleShot(0, window.get(), [this, act, answer, tries] {
            TProfileManager* shown = TProfileManager::Running();
            if (shown == nullptr || shown->Skin() == nullptr) {
                if (tries > 0) {
                    WhenRunning(act, answer, tries - 1);
                }
                return;
            }
            // The edits can take the keyboard focus only in an active window.
            shown->activateWindow();
            act(*shown);
            ClickElement(*shown->Skin(), answer);
        });
    }
    // Changes only the text in the edit. How the edit ends, by Enter, Escape or a click elsewhere,
    // decides whether the text is stored, so a test has to follow up with one of these.
    static void Type(QLineEdit* edit, const QString& text) {
        edit->setFocus();
        edit->setText(text);
    }
    static void Press(QLineEdit* edit, int key) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        // Sent straight to the edit, so the key arrives whichever widget has the focus.
        QApplication::sendEvent(edit, &press);
    }
    // A real press of the mouse on a widget of the window, outside the edits.
    static void PressMouse(QWidget* widget, Qt::MouseButton button) {
        const QPointF at(5, 5);
        QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), button, button,
                          Qt::NoModifier);
        QApplication::sendEvent(widget, &press);
        // On release the button is named as the cause but is no longer among the buttons held
        // down, as in a real click.
        QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), button,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(widget, &release);
    }
    // Reads the device's record, not the editor's working copy, so it shows only what Apply or OK
    // has carried over.
    QString MouseName(int profile) {
        return ProfileName(Mouse()->GetProfileRecord(profile, nullptr));
    }
    QString MousePath(int profile) {
        // The path comes back through the second argument; if that stays null, the profile counts
        // as having no path.
        char16_t* path = nullptr;
        Mouse()->GetProfileRecord(profile, &path);
        return path ? QString::fromUtf16(path) : QString();
    }
};

TEST_F(ProfileManagerTest, NameEditsFollowEnterEscapeAndClicks) {
    const QString before = MouseName(0);
    struct TCase {
        const char* what;
        QString typed;
        std::function<void(TProfileManager&)> then;
        QString stored;
    };
    const TCase cases[] = {
        {"Enter stores", "ENTERED", [](TProfileManager& w) { Press(w.NameEdit(), Qt::Key_Return); },
         "ENTERED"},
        {"Escape puts the stored name back", "ESCAPED",
         [](TProfileManager& w) {
             // The edit itself must show the stored name again at once, before OK is pressed.
             Press(w.NameEdit(), Qt::Key_Escape);
             EXPECT_EQ(w.NameEdit()->text(), w.Working().Name(0));
         },
         before},
        {"a left click elsewhere stores", "CLICKED",
         [](TProfileManager& w) { PressMouse(&w, Qt::LeftButton); }, "CLICKED"},
        {"a right click elsewhere puts the stored name back", "RIGHT",
         [](TProfileManager& w) { PressMouse(&w, Qt::RightButton); }, before},
        {"a 25-character name is stored as 20", QString(25, 'X'),
         [](TProfileManager& w) { Press(w.NameEdit(), Qt::Key_Return); }, QString(20, 'X')},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from profile 0 with its first name, because the case before may have
        // stored another one.
        Mouse()->SelectProfile(0);
        char16_t* path = nullptr;
        uint8_t* record = Mouse()->GetProfileRecord(0, &path);
        // 42 bytes are 21 UTF-16 units: the 20 characters a name may have and the terminating
        // zero, which remains after the copy below.
        std::memset(record, 0, 42);
        std::copy_n(before.utf16(), before.size(), reinterpret_cast<char16_t*>(record));
        // Every case ends with OK, so where the old name survives, it is the end of the edit that
        // dropped the typed text and not a cancel.
        const int answer = Open(
            [&c](TProfileManager& w) {
                Type(w.NameEdit(), c.typed);
                c.then(w);
            },
            "BUTTON_OK");
        EXPECT_EQ(answer, 0);
        EXPECT_EQ(MouseName(0), c.stored);
    }
}

TEST_F(ProfileManagerTest, CancelAfterApplyKeepsWhatWasApplied) {
    // Starts on another profile than the one edited, so that the change of the current profile by
    // Apply can be seen.
    Mouse()->SelectProfile(1);
    const int answer = Open(
        [](TProfileManager& w) {
            // Profile3 on the skin is profile 2 in the code, which counts from 0.
            ClickElement(*w.Skin(), "Profile3");
            Type(w.NameEdit(), "RACING");
            Press(w.NameEdit(), Qt::Key_Return);
            Type(w.PathEdit(), "/home/me/Games/race.exe");
            Press(w.PathEdit(), Qt::Key_Return);
            ClickElement(*w.Skin(), "Profile Apply");
            // Stored in the working record after Apply, so the cancel must drop this name and
            // leave RACING on the device.
            Type(w.NameEdit(), "LATER");
            Press(w.NameEdit(), Qt::Key_Return);
        },
        "BUTTON_CANCEL");
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(MouseName(2), "RACING");
    EXPECT_EQ(MousePath(2), "/home/me/Games/race.exe");
    EXPECT_EQ(Mouse()->currentProfile, 2) << "Apply selected the profile";
    // The applied path takes part in the game switch.
    Mouse()->ApplySettings(true);
    // The asked path differs from the stored one only in the capitals of HOME, so the match must
    // ignore case. A result of 0 or more is a match.
    EXPECT_GE(Mouse()->MatchGamePath(2, "/HOME/me/Games/race.exe"), 0);
}

TEST_F(ProfileManagerTest, GameSwitchingPausesWhileTheEditorIsOpen) {
    ASSERT_TRUE(window->ShellHook().active);
    // Both start as true, the failing value, so the test cannot pass if the action never runs.
    bool whileOpen = true;
    bool afterBusy = true;
    Open(
        [&](TProfileManager&) {
            // Either of the two ways to notice a game would count as active, so both must be off.
            whileOpen = window->ShellHook().active || window->GameWatch().IsActive();
            // A device write inside the editor (Apply) ends its busy section, not the pause.
            window->BeginBusy();
            window->EndBusy();
            afterBusy = window->ShellHook().active || window->GameWatch().IsActive();
        },
        "BUTTON_CANCEL");
    EXPECT_FALSE(whileOpen);
    EXPECT_FALSE(afterBusy);
    // Both are on again as soon as the editor has closed, also after a cancel.
    EXPECT_TRUE(window->ShellHook().active);
    EXPECT_TRUE(window->GameWatch().IsActive());
}

TEST_F(ProfileManagerTest, CancelWithoutApplyChangesNothing) {
    const QString before = MouseName(0);
    const int answer = Open(
        [](TProfileManager& w) {
            // Enter stores the name in the working record only; with no Apply before the cancel,
            // the device never sees it.
            Type(w.NameEdit(), "NEVER");
            Press(w.NameEdit(), Qt::Key_Return);
        },
        "BUTTON_CANCEL");
    EXPECT_EQ(answer, -1);
    EXPECT_EQ(MouseName(0), before);
}

TEST_F(ProfileManagerTest, TheProgramDialogStartsAtTheCurrentPathAndStoresTheChoice) {
    QString askedFolder;
    // Stands in for the desktop's dialog: it notes the folder it was asked to open and answers
    // with a fixed program.
    window->Host().platform.getOpenFileName = [&](QWidget*, const TFileDialogRequest& r) {
        askedFolder = r.folder;
        return QStringLiteral("/opt/games/new/run");
    };
    Mouse()->SelectProfile(0);
    const int answer = Open(
        [](TProfileManager& w) {
            Type(w.PathEdit(), "/opt/games/old/run");
            // The old path has to be stored first, as the dialog takes its starting folder from
            // it.
            Press(w.PathEdit(), Qt::Key_Return);
            ClickElement(*w.Skin(), "browser1");
            EXPECT_EQ(w.PathEdit()->text(), "/opt/games/new/run");
        },
        "BUTTON_OK");
    EXPECT_EQ(answer, 0);
    // The folder is the stored path without its last part: /opt/games/old/run gives
    // /opt/games/old.
    EXPECT_EQ(askedFolder, "/opt/games/old");
    EXPECT_EQ(MousePath(0), "/opt/games/new/run");
}

// The option "switch when the game has the focus": off at first, kept by OK and Apply, not by
// Cancel alone, in the model ini.
TEST_F(ProfileManagerTest, TheFocusOptionIsKeptByOkAndApplyInTheModelIni) {
    EXPECT_FALSE(Mouse()->focusSwitch) << "off by default";
    struct TCase {
        const char* what;
        std::vector<const char*> clicks;
        const char* answer;
        bool kept;
    };
    // The order matters, as each case starts with what the one before left. The option is off,
    // stays off after the cancel, goes on with OK, is switched off by the third case through Apply
    // although a cancel follows, and is back where it was after two clicks.
    const TCase cases[] = {
        {"on, then cancel", {"Focus Switch"}, "BUTTON_CANCEL", false},
        {"on, then OK", {"Focus Switch"}, "BUTTON_OK", true},
        {"off, then apply and cancel", {"Focus Switch", "Profile Apply"}, "BUTTON_CANCEL", false},
        {"on and off, then OK", {"Focus Switch", "Focus Switch"}, "BUTTON_OK", false},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const bool before = Mouse()->focusSwitch;
        // Starts as the opposite of the expected value, so the comparison fails if the action
        // never runs.
        bool shown = !before;
        Open(
            [&](TProfileManager& w) {
                // Read before the clicks, so it shows the state the editor opened with.
                shown = w.Skin()->GetDown("Focus Switch");
                for (const char* element : c.clicks) {
                    ClickElement(*w.Skin(), element);
                }
            },
            c.answer);
        EXPECT_EQ(shown, before) << "the check shows the option";
        EXPECT_EQ(Mouse()->focusSwitch, c.kept);
        // Opened only after the editor has closed, to read what was written. A missing entry reads
        // as 0 and so counts as off.
        TIniFile ini(Mouse()->ModelIniPath());
        EXPECT_EQ(ini.ReadString("Setting", "FocusSwitch", "0") == "1", c.kept);
    }
}

// The window over the staged skins, with one language's texts and no shell behind it.
class TTableHost : public TProfileManagerHost {
public:
    // Keeps a reference, so the table must outlive the host.
    explicit TTableHost(const TStringTable& table) : table(table) {}
    QString SkinFolder() const override { return QStringLiteral(KAVIX_STAGE_DIR "/skins/"); }
    QRect MainWindowRect() const override { return QRect(0, 0, 1000, 700); }
    QString GetText(int index) const override { return table.Row(index); }
    // Lays the control over the text area of the element and shows it. The two numbers are not
    // used, and an element the skin lacks gives false.
    bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control, int32_t,
                               int32_t) override {
        const TSkinButton* b = skin.FindButton(element);
        if (b == nullptr) {
            return false;
        }
        control->setGeometry(b->textRect.left, b->textRect.top, b->textRect.Width(),
                             b->textRect.Height());
        control->show();
        return true;
    }
    int ShowElementMenu(TSkin&, const QString&, const QStringList&) override { return -1; }
    QLineEdit* CreateNumberEdit(int) override { return nullptr; }
    void SetMainDrawing(bool) override {}
    // This call and the ones below do nothing, as the language test only measures the window and
    // dismisses it without a click.
    void ApplyProfiles(const TProfileListRecord&) override {}
    void RefreshProfiles(TProfileListRecord&) override {}
    bool ImportProfile(int) override { return false; }
    void ExportProfile(int) override {}
    QString ChooseProgram(const QString&) override { return {}; }

private:
    const TStringTable& table;
};

TEST(ProfileManagerLanguages, EveryCaptionFitsItsElementInEveryLanguage) {
    for (const TStringTable& table : MakeStringTables()) {
        const std::string language = table.DisplayName().toStdString();
        TTableHost host(table);
        TProfileManager window(host);
        TProfileListRecord record{};
        for (int p = 0; p < TProfileListRecord::PROFILES; ++p) {
            // Gives the profiles names in the language under test, the word of row 86 and a number
            // from 1 up, so that names shown as captions are measured with real words.
            record.SetName(p, table.Row(86) + QString::number(p + 1));
        }
        bool checked = false;
        QTimer::singleShot(0, &window, [&] {
            ASSERT_NE(window.Skin(), nullptr) << language;
            const TSkin& skin = *window.Skin();
            for (const auto& b : skin.Elements()) {
                if (b->caption.isEmpty() || !b->visible) {
                    continue;
                }
                QRect area(b->textRect.left, b->textRect.top, b->textRect.Width(),
                           b->textRect.Height());
                // Left-aligned text loses 4 pixels at its left side; all other captions are
                // measured against the full width.
                if (b->alignment < 0) {
                    area.setLeft(area.left() + 4);
                }
                const QFontMetrics metrics(MakeSkinFont(skin.Surface().fontName, b->CaptionFont()));
                // Each caption is measured as one line, so a text that would need to wrap fails on
                // its width.
                const QRect needed =
                    metrics.boundingRect(area, Qt::AlignLeft | Qt::TextSingleLine, b->caption);
                EXPECT_LE(needed.width(), area.width())
                    << language << ": " << b->name.toStdString() << " too wide";
                EXPECT_LE(needed.height(), area.height())
                    << language << ": " << b->name.toStdString() << " too high";
            }
            checked = true;
            // Ends the editor's loop without an answer, which the call below reports as cancelled.
            window.Dismiss();
        });
        EXPECT_EQ(window.EditProfiles(TProfileManager::SKIN_FILE, record, QRect()),
                  PROFILES_CANCELLED);
        // Without this, a window that closed before its captions were measured would pass.
        EXPECT_TRUE(checked) << language;
    }
}

} // namespace
} // namespace kavix::test
