/*
 * Drives the colour choice window as a user would and checks its controls, the colour it returns
 * and the file of user colours. ChooseColor does not return until the window closes, so a test's
 * steps are queued first, run inside the window's loop and end with a press of OK or CANCEL. OK
 * hands back the colour and writes the user colours; CANCEL does neither. A test that needs
 * certain user colours therefore writes the file before it opens the window, and reads it again
 * only after the call has returned. The last test works without a loop, on a window whose skin
 * cannot be loaded.
 */
#include "editors/ColorChoice.h"

#include "ShellFixture.h"
#include "editors/ColorChoiceHost.h"
#include "editors/CustomColors.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMouseEvent>
#include <QWindow>

// The window system's key entry, as the Qt test library uses it: the key reaches the focus
// widget and the application's modifier state the way a real key press does.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key,
                                    Qt::KeyboardModifiers modifiers,
                                    const QString& text = QString(), bool autorep = false,
                                    ushort count = 1);

namespace kavix::test {
namespace {

// Names of skin elements, used for pressing them and for looking up their captions.
const QString OK = QStringLiteral("BUTTON_OK");
const QString CANCEL = QStringLiteral("BUTTON_CANCEL");

// Colours as the pages pass them, 0x00BBGGRR.
constexpr uint32_t ORANGE_CELL = 0x0080FF; // "[0][1]", painted 255, 128, 0
// Blue sits in the top byte, so 0xFF0000 is full blue and not red.
constexpr uint32_t BLUE_CELL = 0xFF0000;   // "[1][0]"

// The main window with the mouse; each test opens the colour choice through the host service
// and acts in the window while its loop runs, as a user would.
class ColorChoiceTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Start({.simulate = {"mouse"}});
    }

    // The name is appended as it is, so the folder has to end with its separator.
    QString ColorFile() const {
        return core->DeviceContext().ConfigFolder() + QLatin1String(CUSTOM_COLORS_FILE_NAME);
    }
    // Call it before Choose: the window takes its user colours from the file when it opens.
    void WriteColors(const TCustomColors& colors) {
        WriteAll(ColorFile(), EncodeCustomColors(colors));
    }

    // Opens the window for the colour; `act` runs once the window's loop is up, then `answer`
    // is pressed (also when `act` failed, so the loop always ends).
    bool Choose(uint32_t& color, const std::function<void(TColorChoice&)>& act,
                const QString& answer, uint8_t* option = nullptr) {
        // Queued before the window opens, because ChooseColor blocks until it is closed. The
        // result is true only when the choice was confirmed with another colour than it began
        // with.
        WhenRunning(act, answer, 100);
        return window->Host().ChooseColor(color, 0, option);
    }
    void WhenRunning(const std::function<void(TColorChoice&)>& act, const QString& answer,
                     int tries) {
        // The function and the answer are captured by value: a retry is queued from inside the
        // previous timer call, whose own copies are gone by the time the next one runs. Each retry
        // passes through the event loop, which gives the window the chance to come up.
        QTimer::singleShot(0, window.get(), [this, act, answer, tries] {
            TColorChoice* shown = TColorChoice::Running();
            if (shown == nullptr || shown->Skin() == nullptr) {
                if (tries > 0) {
                    WhenRunning(act, answer, tries - 1); // not up yet
                }
                return;
            }
            act(*shown);
            // Pressed even if `act` has already closed the window. The test that closes the
            // shell's windows relies on this to send a late OK.
            ClickElement(*shown->Skin(), answer);
        });
    }

    static TSkinButton& Element(TColorChoice& w, const QString& name) {
        TSkinButton* b = w.Skin()->FindButton(name);
        EXPECT_NE(b, nullptr) << name.toStdString();
        return *b;
    }
    static void Click(TColorChoice& w, const QString& name) { ClickElement(*w.Skin(), name); }
    // The click carries no modifier of its own, so Ctrl is put into the application's state by a
    // key press. The release has to follow, or later clicks would count as Ctrl clicks as well.
    static void CtrlClick(TColorChoice& w, const QString& name) {
        qt_handleKeyEvent(w.windowHandle(), QEvent::KeyPress, Qt::Key_Control, Qt::ControlModifier);
        Click(w, name);
        qt_handleKeyEvent(w.windowHandle(), QEvent::KeyRelease, Qt::Key_Control, Qt::NoModifier);
    }
    // Types over the edit's text, key by key (nothing typed: the text is deleted).
    static void Type(TColorChoice& w, QLineEdit* edit, const QString& text) {
        // Keys go to the focus widget of the active window, so the window is activated before the
        // edit takes the focus.
        QApplication::setActiveWindow(&w);
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        edit->selectAll(); // the first key replaces the selection
        if (text.isEmpty()) {
            Key(w, Qt::Key_Backspace, QString());
        }
        for (QChar ch : text) {
            // Handles digits and the letters A to Z only, since the key code is computed: "7"
            // gives Key_0 + 7 and "f" gives Key_A + 5. The character itself goes along as the text
            // to insert.
            Key(w,
                ch.isDigit() ? Qt::Key_0 + ch.digitValue()
                             : Qt::Key_A + (ch.toUpper().unicode() - 'A'),
                QString(ch));
        }
    }
    static void Key(TColorChoice& w, int key, const QString& text) {
        qt_handleKeyEvent(w.windowHandle(), QEvent::KeyPress, key, Qt::NoModifier, text);
        qt_handleKeyEvent(w.windowHandle(), QEvent::KeyRelease, key, Qt::NoModifier, text);
    }
    // In the order red, green, blue, the same as the channel numbers 0 to 2.
    static QStringList ChannelTexts(TColorChoice& w) {
        return {w.ChannelEdit(0)->text(), w.ChannelEdit(1)->text(), w.ChannelEdit(2)->text()};
    }
};

TEST_F(ColorChoiceTest, OpensWithTheColourInEveryControl) {
    // Three different values, so that two swapped channels would show. As a number this is
    // 0x336699, while the hex edit shows red first, "996633".
    uint32_t color = SkinRgb(0x99, 0x66, 0x33);
    const bool changed = Choose(
        color,
        [this](TColorChoice& w) {
            EXPECT_EQ(ChannelTexts(w), QStringList({"153", "102", "51"}));
            EXPECT_EQ(w.HexEdit()->text(), "996633");
            EXPECT_EQ(Element(w, "green").trackPosition, 102);
            EXPECT_EQ(w.Skin()->GetCaption("blue_caption"), "51");
            EXPECT_EQ(Element(w, "current color").color, SkinRgb(0x99, 0x66, 0x33));
            EXPECT_EQ(w.Panel()->Color(), QColor(0x99, 0x66, 0x33));
            EXPECT_TRUE(w.Panel()->isVisible());
            EXPECT_EQ(w.Skin()->GetCaption("Caption Title"), "COLOR SELECTION");
            EXPECT_EQ(w.Skin()->GetCaption(OK), "OK");
            EXPECT_EQ(w.Skin()->GetCaption(CANCEL), "CANCEL");
            // The window opens centred over the main window.
            EXPECT_EQ(w.geometry().center(), window->geometry().center());
            const TSkinRect& r = Element(w, "red_edit").textRect;
            EXPECT_TRUE(w.ChannelEdit(0)->geometry().intersects(
                QRect(r.left, r.top, r.Width(), r.Height())))
                << "the edit sits on its element";
            // -1 means that no swatch is selected, as this colour is none of the user colours.
            EXPECT_EQ(w.SelectedSlot(), -1);
            EXPECT_TRUE(Element(w, "[0][0]").enabled) << "the standard list is active";
            EXPECT_TRUE(w.isModal());
        },
        CANCEL);
    EXPECT_FALSE(changed);
    EXPECT_EQ(color, SkinRgb(0x99, 0x66, 0x33));
    EXPECT_EQ(TColorChoice::Running(), nullptr);
}

TEST_F(ColorChoiceTest, ConfirmReturnsThePickedColourAndTheOptionByte) {
    struct TCase {
        const char* name;
        const char* cell; // none: confirm without a change
        bool changed;
        uint32_t result;
    };
    // The last case confirms the colour it opened with, so the call reports no change although OK
    // was pressed.
    const TCase cases[] = {{"palette cell", "[0][1]", true, ORANGE_CELL},
                           {"another cell", "[1][0]", true, BLUE_CELL},
                           {"nothing picked", nullptr, false, 0x00336699}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        uint32_t color = 0x00336699;
        uint8_t option = 5;
        const bool changed = Choose(
            color,
            [&c](TColorChoice& w) {
                if (c.cell != nullptr) {
                    Click(w, c.cell);
                }
            },
            OK, &option);
        EXPECT_EQ(changed, c.changed);
        EXPECT_EQ(color, c.result);
        EXPECT_EQ(option, 5) << "the option byte comes back as it was";
        EXPECT_TRUE(QFileInfo::exists(ColorFile())) << "confirm writes the user colours";
    }
}

TEST_F(ColorChoiceTest, PaletteCellsCarryThePicturesColoursAndOnlyWithTheStandardList) {
    uint32_t color = 0;
    Choose(
        color,
        [](TColorChoice& w) {
            // Cells are counted row by row, eight to a row: cell 1 is "[0][1]", cell 8 is "[1][0]"
            // and cell 24 is "[3][0]".
            EXPECT_EQ(w.CellColor(0), SkinRgb(255, 0, 0));
            EXPECT_EQ(w.CellColor(1), ORANGE_CELL);
            EXPECT_EQ(w.CellColor(24), SkinRgb(255, 255, 255)) << "[3][0]";
            // Switching to the user's list disables the palette cells, and the click below has to
            // leave the opening colour 0 in place.
            Click(w, "custom color");
            EXPECT_FALSE(Element(w, "[0][1]").enabled);
            EXPECT_FALSE(Element(w, "[3][4]").enabled);
            Click(w, "[0][1]");
            EXPECT_EQ(w.Color(), 0u) << "a disabled cell picks nothing";
            Click(w, "standard color");
            EXPECT_TRUE(Element(w, "[0][1]").enabled);
        },
        CANCEL);
}

TEST_F(ColorChoiceTest, TypedChannelValuesAreReplacedByTheirLimits) {
    struct TCase {
        const char* typed;
        const char* shown;
        int value;
    };
    // A value above 255 becomes 255, and text without a number, or none at all, becomes 0. "07" is
    // within the limits and keeps its text, although the value is 7.
    const TCase cases[] = {
        {"300", "255", 255}, {"abc", "0", 0}, {"42", "42", 42}, {"", "0", 0}, {"07", "07", 7}};
    uint32_t color = SkinRgb(1, 2, 3);
    Choose(
        color,
        [&cases](TColorChoice& w) {
            for (const TCase& c : cases) {
                SCOPED_TRACE(c.typed);
                // The cases share one open window; each replaces the text that the one before it
                // left.
                Type(w, w.ChannelEdit(0), QString::fromLatin1(c.typed));
                EXPECT_EQ(w.ChannelEdit(0)->text(), c.shown);
                EXPECT_EQ(Element(w, "red").trackPosition, c.value);
                EXPECT_EQ(w.Skin()->GetCaption("red_caption"), QString::number(c.value));
                // Only red is typed, so the 2 and 3 of the opening colour must survive each case.
                EXPECT_EQ(w.Color(), SkinRgb(c.value, 2, 3));
                // Two digits per channel with a leading zero: 42 gives "2A0203" and 7 gives
                // "070203".
                EXPECT_EQ(w.HexEdit()->text(),
                          QStringLiteral("%1").arg(c.value, 2, 16, QChar('0')).toUpper() + "0203");
                EXPECT_EQ(w.ChannelEdit(1)->text(), "2");
            }
        },
        OK);
    // The last case, "07", decides the confirmed colour. A case added after it changes this value.
    EXPECT_EQ(color, SkinRgb(7, 2, 3));
}

TEST_F(ColorChoiceTest, HexTextAndFieldChangeTheOtherControls) {
    uint32_t color = 0;
    Choose(
        color,
        [](TColorChoice& w) {
            // Typed with red first: 00, FF, 80 become 0, 255 and 128, which is 0x80FF00 as the
            // window holds it.
            Type(w, w.HexEdit(), "00FF80");
            EXPECT_EQ(w.Color(), SkinRgb(0, 255, 128));
            EXPECT_EQ(ChannelTexts(w), QStringList({"0", "255", "128"}));
            EXPECT_EQ(w.HexEdit()->text(), "00FF80");
            EXPECT_EQ(Element(w, "blue").trackPosition, 128);

            TColorPanel* field = w.Panel();
            for (auto [type, buttons] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                                         std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
                // A point inside the field and away from its edges, whatever size the skin gives
                // it. The release reports no button held down any more, as a real one does.
                const QPoint at(field->width() / 3, field->height() / 4);
                QMouseEvent e(type, at, field->mapToGlobal(at), Qt::LeftButton, buttons,
                              Qt::NoModifier);
                QApplication::sendEvent(field, &e);
            }
            // The expected colour is read back from the field itself, so the test checks that the
            // controls agree and does not depend on which colour lies at that point.
            const QColor picked = field->Color();
            EXPECT_EQ(w.Color(), ColorToBgr(picked));
            EXPECT_EQ(w.ChannelEdit(2)->text(), QString::number(picked.blue()));
            EXPECT_EQ(Element(w, "current color").color, ColorToBgr(picked));
        },
        CANCEL);
}

TEST_F(ColorChoiceTest, UserSwatchClickTakesItsColourAndCtrlClickStoresTheColour) {
    uint32_t color = 0;
    const bool changed = Choose(
        color,
        [](TColorChoice& w) {
            Click(w, "UserDef5"); // blue, as the file holds it
            EXPECT_EQ(w.Color(), 0xFF0000u);
            // Slots count from zero and the swatches from one, so "UserDef5" is slot 4.
            EXPECT_EQ(w.SelectedSlot(), 4);
            EXPECT_TRUE(Element(w, "UserDef5").down);
            EXPECT_EQ(ChannelTexts(w), QStringList({"0", "0", "255"}));

            // Makes the current colour differ from the selected swatch, so that storing it in
            // another swatch can be told from selecting one.
            Click(w, "[0][1]");
            CtrlClick(w, "UserDef2");
            EXPECT_EQ(w.UserColors()[1], ORANGE_CELL);
            EXPECT_EQ(Element(w, "UserDef2").color, ORANGE_CELL);
            EXPECT_EQ(w.SelectedSlot(), 4) << "storing does not select";
            EXPECT_TRUE(Element(w, "UserDef5").down);
            EXPECT_FALSE(Element(w, "UserDef2").down);
            EXPECT_EQ(w.Color(), ORANGE_CELL);
        },
        OK);
    EXPECT_TRUE(changed);
    // Slot 1 is "UserDef2": the stored colour reaches the file once OK is pressed.
    EXPECT_EQ(ParseCustomColors(ReadAll(ColorFile()))[1], ORANGE_CELL);
}

TEST_F(ColorChoiceTest, ThirdLineWithAWrongNameIsRewrittenClean) {
    // The third line should be named ColorC. Its value is ignored because of the name, and the
    // slot gets its default instead.
    WriteAll(ColorFile(), "ColorA=112233\nColorB=007FFF\nColorX=123456\n");
    // Equal to the value in the ColorA line, which is why the window opens with slot 0 selected.
    uint32_t color = 0x112233;
    Choose(
        color,
        [](TColorChoice& w) {
            EXPECT_EQ(w.UserColors()[2], 0x00FFFFu);
            EXPECT_EQ(w.UserColors()[5], 0xFFFF00u) << "missing lines are defaults";
            EXPECT_EQ(w.SelectedSlot(), 0) << "the colour is the first user colour";
            EXPECT_TRUE(Element(w, "UserDef1").down);
        },
        OK);
    const QList<QByteArray> lines = ReadAll(ColorFile()).split('\n');
    // One line for each colour from ColorA to ColorP; the final line break may add an empty entry
    // to the list.
    ASSERT_GE(lines.size(), 16);
    EXPECT_EQ(lines[0], "ColorA=112233");
    // The default is written under the right name, so neither ColorX nor its value is left in the
    // file.
    EXPECT_EQ(lines[2], "ColorC=00FFFF");
    EXPECT_EQ(lines[15], "ColorP=000000");
}

TEST_F(ColorChoiceTest, CancelWritesNothing) {
    TCustomColors colors = DefaultCustomColors();
    // A value set by the test, so the file differs from the defaults and a rewrite with those
    // would show.
    colors[3] = 0x010203;
    WriteColors(colors);
    {
        // An old time stamp, so that a rewrite within the same second would still show.
        QFile file(ColorFile());
        // Opened for reading and writing, which keeps the content; the time can only be set on an
        // open file. The block closes the file before its content and time are read.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                         QFileDevice::FileModificationTime);
    }
    const QByteArray before = ReadAll(ColorFile());
    const QDateTime stamp = QFileInfo(ColorFile()).lastModified();

    uint32_t color = 0x00445566;
    const bool changed = Choose(
        color,
        [](TColorChoice& w) {
            // Goes through the ways of changing the user colours, a Ctrl click and the append
            // button, with a selection in between, so that CANCEL has something to drop.
            Click(w, "[0][3]");
            CtrlClick(w, "UserDef4");
            Click(w, "UserDef6");
            Click(w, "AppendToUser");
        },
        CANCEL);
    EXPECT_FALSE(changed);
    EXPECT_EQ(color, 0x00445566u);
    EXPECT_EQ(ReadAll(ColorFile()), before);
    // The content alone would not reveal a rewrite with the same bytes; the time stamp does.
    EXPECT_EQ(QFileInfo(ColorFile()).lastModified(), stamp);

    // The second round starts without a file, to show that opening the window and cancelling
    // creates none.
    QFile::remove(ColorFile());
    Choose(
        color, [](TColorChoice&) {}, CANCEL);
    EXPECT_FALSE(QFileInfo::exists(ColorFile())) << "cancel makes no file either";
}

TEST_F(ColorChoiceTest, AppendToUserStoresIntoTheSelectedOrTheFirstFreeSlot) {
    struct TCase {
        const char* name;
        std::vector<int> freeSlots;
        uint32_t opening; // a user colour selects its slot
        int slot;         // -1: the button is disabled
    };
    // The first case opens with a user colour that sits in slot 3, and this selected slot goes
    // before the free slot 5. In the second, 4 is taken before 6 because the lowest slot counts,
    // not the order of the list.
    const TCase cases[] = {
        {"selected slot", {5}, 0x00FF00, 3},
        {"first free slot", {6, 4}, 0x010101, 4},
        {"free slot past the shown nine does not count", {12}, 0x010101, -1},
        {"no free slot", {}, 0x010101, -1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        TCustomColors colors = DefaultCustomColors();
        for (int s : c.freeSlots) {
            colors[static_cast<size_t>(s)] = FREE_CUSTOM_COLOR;
        }
        // Written anew for each case, because OK in the round before has saved its own colours.
        WriteColors(colors);
        uint32_t color = c.opening;
        Choose(
            color,
            [&c, &colors](TColorChoice& w) {
                EXPECT_EQ(Element(w, "AppendToUser").enabled, c.slot >= 0);
                Click(w, "[1][0]");
                // Clicked in each case, even when the button is disabled: then the colours must
                // equal those in the file.
                Click(w, "AppendToUser");
                TCustomColors expected = colors;
                if (c.slot >= 0) {
                    expected[static_cast<size_t>(c.slot)] = BLUE_CELL;
                    // Appending selects the slot it stored into, even if none was selected before.
                    EXPECT_EQ(w.SelectedSlot(), c.slot);
                    EXPECT_TRUE(Element(w, QStringLiteral("UserDef%1").arg(c.slot + 1)).down);
                }
                EXPECT_EQ(w.UserColors(), expected);
            },
            OK);
    }
}

TEST_F(ColorChoiceTest, PreviewComesOnceAfterThePause) {
    uint32_t color = 0;
    std::vector<uint32_t> previews;
    Choose(
        color,
        [&previews](TColorChoice& w) {
            // Can only be set here, inside the loop, because the window belongs to the call that
            // is running.
            w.previewColour = [&previews](TClassDevice*, const TColorChoiceRecord& r) {
                previews.push_back(r.Color());
            };
            // Two picks in quick succession: the second comes before the pause has run out, so the
            // first colour must never be previewed.
            Click(w, "[0][1]");
            Click(w, "[1][0]");
            EXPECT_TRUE(w.TimerLightSync().isActive());
            EXPECT_TRUE(previews.empty());
            QElapsedTimer waited;
            waited.start();
            // The timer needs the event loop, so events are processed here while waiting. The
            // limit of two seconds ends the wait if no preview comes.
            while (previews.empty() && waited.elapsed() < 2000) {
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
            }
            // Compares the whole list, so a second preview or one with the first colour would fail
            // as well.
            EXPECT_EQ(previews, std::vector<uint32_t>{BLUE_CELL});
        },
        CANCEL);
}

TEST_F(ColorChoiceTest, ClosingTheShellsWindowsCancelsTheChoice) {
    uint32_t color = 0x00445566;
    const bool changed = Choose(
        color,
        [this](TColorChoice& w) {
            // A colour is picked first, so that a confirmation let through by mistake would change
            // the result.
            Click(w, "[0][1]");
            // Running() is null as soon as this returns, but the helper still presses OK on the
            // same window afterwards.
            window->Host().CloseWindows(false);
            EXPECT_EQ(TColorChoice::Running(), nullptr);
            // A press that arrives after the window was told to close changes nothing.
        },
        OK);
    EXPECT_FALSE(changed);
    EXPECT_EQ(color, 0x00445566u);
    EXPECT_FALSE(QFileInfo::exists(ColorFile()));
}

// The shell's services as the window sees them, without a main window.
class TPlainColorChoiceHost : public TColorChoiceHost {
public:
    // The real skin folder, so that the test below fails to load because of the file name and not
    // because of the folder.
    QString SkinFolder() const override { return QStringLiteral(KAVIX_STAGE_DIR "/skins/"); }
    QRect MainWindowRect() const override { return {0, 0, 800, 600}; }
    QString GetText(int) const override { return {}; }
    // Reports success without placing anything, so no layout is needed for the test.
    bool PlaceControlAtElement(TSkin&, const QString&, QWidget*, int32_t, int32_t) override {
        return true;
    }
    int ShowElementMenu(TSkin&, const QString&, const QStringList&) override { return -1; }
    QLineEdit* CreateNumberEdit(int) override { return nullptr; }
    bool PlaceControlAtElementSampled(TSkin&, const QString&, QWidget*) override { return true; }
};

TEST_F(ColorChoiceTest, SkinThatDoesNotLoadCancelsWithoutShowingOrWriting) {
    TPlainColorChoiceHost host;
    TColorChoice choice(host);
    TColorChoiceRecord record = TColorChoiceRecord::Make(0x123456, 0, nullptr);
    // A copy to compare with: a failed start has to leave the caller's record as it was, byte for
    // byte.
    const TColorChoiceRecord before = record;
    // Called directly and without a queued answer: the call has to return by itself, as nothing
    // would press a button to end a loop.
    EXPECT_EQ(choice.ShowColourChoice(nullptr, "skin_missing.ini", record, ColorFile()),
              COLOR_CHOICE_CANCELLED);
    EXPECT_FALSE(choice.isVisible());
    EXPECT_EQ(record.bytes, before.bytes);
    EXPECT_FALSE(QFileInfo::exists(ColorFile()));
}

} // namespace
} // namespace kavix::test
