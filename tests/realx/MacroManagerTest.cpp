// The macro manager as a user works it in a real X session: opened from the keyboard's BUTTON
// page, recording keys and clicks, and the results in the macro store.
#include "macro/ButtonRecords.h"
#include "realx/RealXFixture.h"

#include <QFile>
#include <X11/keysym.h>

namespace kavix::realx {
namespace {

const QString kPage = QStringLiteral("skin_QK408RB_button.ini");
const QString kManager = QStringLiteral("skin_macro_manager.ini");

class MacroManagerTest : public RealXTest {
protected:
    TView Open() {
        ClickElement(PageView(kPage), QStringLiteral("Macro Manager"));
        std::optional<TView> manager = WaitForSkinWindow(kManager);
        EXPECT_TRUE(manager.has_value()) << "the macro manager did not open";
        if (manager) {
            EXPECT_TRUE(WaitUntil([&] { return x->FocusWindow() == manager->window.id; }))
                << "the macro manager did not get the focus";
        }
        return manager.value_or(TView{});
    }

    void Close(const TView& manager, const QString& button) {
        ClickElement(manager, button);
        EXPECT_TRUE(WaitForSkinWindowGone(kManager)) << "the macro manager did not close";
    }

    // A new macro that ignores delays (so that the events recorded do not depend on timing),
    // recording. OK is disabled while recording: its look says when the click on START
    // RECORDING has been taken (the button's own look changes already on the press).
    void StartNewRecording(const TView& manager, bool ignoreDelays = true) {
        ClickElement(manager, QStringLiteral("BUTTON_New"));
        if (ignoreDelays) {
            ClickElement(manager, QStringLiteral("BUTTON_Delay_OFF"));
        }
        const QImage ok = GrabElement(manager, QStringLiteral("BUTTON_OK"));
        ClickElement(manager, QStringLiteral("BUTTON_Start_Record"));
        ASSERT_TRUE(WaitForChange(manager, QStringLiteral("BUTTON_OK"), ok))
            << "recording did not start";
    }

    // The stored macros' event counts by name, from kavixctl once the driver has ended.
    std::map<QString, int> StoredMacros() {
        EXPECT_TRUE(EndDriver());
        int status = -1;
        const QString out = Ctl({QStringLiteral("macros")}, &status);
        EXPECT_EQ(status, 0) << out.toStdString();
        std::printf("stored macros:\n%s", out.toUtf8().constData());
        std::map<QString, int> macros;
        for (const QString& line : out.split('\n', Qt::SkipEmptyParts)) {
            const QStringList fields = line.split('\t');
            if (fields.size() == 3) {
                macros[fields[1]] = fields[2].toInt();
            }
        }
        return macros;
    }

    // The event count of the one macro made with NEW (the keyboard's own macros are stored
    // too); -1 when there is not exactly one.
    int NewMacroEvents() {
        int found = 0, events = -1;
        for (const auto& [name, count] : StoredMacros()) {
            if (name.startsWith(QStringLiteral("New-"))) {
                ++found;
                events = count;
            }
        }
        return found == 1 ? events : -1;
    }

    // The macro NAME as kavixctl exports it, once the driver has ended.
    QByteArray ExportedMacro(const QString& name) {
        EXPECT_TRUE(EndDriver());
        const QString file = DataPath(QStringLiteral("exported.macro"));
        int status = -1;
        Ctl({QStringLiteral("macro-export"), name, file}, &status);
        EXPECT_EQ(status, 0);
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // STOP RECORDING, waited for.
    void StopRecording(const TView& manager) {
        const QImage ok = GrabElement(manager, QStringLiteral("BUTTON_OK"));
        ClickElement(manager, QStringLiteral("BUTTON_Start_Record"));
        EXPECT_TRUE(WaitForChange(manager, QStringLiteral("BUTTON_OK"), ok))
            << "recording did not stop";
    }
};

// The event list is drawn on every opening, also after a cancelled one: what is recorded
// shows up in it.
TEST_F(MacroManagerTest, EventListShowsOnEveryOpening) {
    StartDriver({QStringLiteral("keyboard")});
    Close(Open(), QStringLiteral("BUTTON_CANCEL"));
    const TView manager = Open();
    const QImage empty = GrabElement(manager, QStringLiteral("BUTTON_List_key_sequence_ex"));
    StartNewRecording(manager);
    x->Tap(XK_a);
    EXPECT_TRUE(WaitForChange(manager, QStringLiteral("BUTTON_List_key_sequence_ex"), empty))
        << "the recorded key does not show in the list";
    Shot(manager, QStringLiteral("recorded"));
    StopRecording(manager);
    Close(manager, QStringLiteral("BUTTON_OK"));
    EXPECT_EQ(NewMacroEvents(), 2);
}

// A click on the window's surface while recording is a button press and its release.
TEST_F(MacroManagerTest, RecordsMouseClicks) {
    StartDriver({QStringLiteral("keyboard")});
    const TView manager = Open();
    StartNewRecording(manager);
    const QImage empty = GrabElement(manager, QStringLiteral("BUTTON_List_key_sequence_ex"));
    // A plain part of the window, beside the list.
    x->Click(ElementPoint(manager, QStringLiteral("Caption Record Mode"), QPoint(-4, 0)), 1);
    x->Click(ElementPoint(manager, QStringLiteral("Caption Record Mode"), QPoint(-4, 0)), 3);
    EXPECT_TRUE(WaitForChange(manager, QStringLiteral("BUTTON_List_key_sequence_ex"), empty));
    StopRecording(manager);
    Close(manager, QStringLiteral("BUTTON_OK"));
    EXPECT_EQ(NewMacroEvents(), 4);
}

// A held key is one press and one release, however long the server repeats it.
TEST_F(MacroManagerTest, HeldKeyRecordsOnePressAndOneRelease) {
    StartDriver({QStringLiteral("keyboard")});
    const TView manager = Open();
    StartNewRecording(manager);
    x->KeyDown(XK_b);
    // The server's auto-repeat starts after its delay (660 ms by default) and repeats 25 times
    // a second: held this long, the key repeats whatever the machine's load.
    const auto until = std::chrono::steady_clock::now() + 1500ms;
    WaitUntil([&] { return std::chrono::steady_clock::now() >= until; }, 2s);
    x->KeyUp(XK_b);
    x->Tap(XK_c);
    StopRecording(manager);
    Close(manager, QStringLiteral("BUTTON_OK"));
    EXPECT_EQ(NewMacroEvents(), 4);
}

// A second click on the same spot, without a move between, is a click of its own: START
// RECORDING clicked twice stops again, so the key typed after it is not recorded.
TEST_F(MacroManagerTest, SecondClickWithoutMoveCounts) {
    StartDriver({QStringLiteral("keyboard")});
    const TView manager = Open();
    StartNewRecording(manager);
    const QImage ok = GrabElement(manager, QStringLiteral("BUTTON_OK"));
    x->Press(1);
    x->Release(1);
    EXPECT_TRUE(WaitForChange(manager, QStringLiteral("BUTTON_OK"), ok))
        << "the second click did not stop the recording";
    x->MoveTo(ElementPoint(manager, QStringLiteral("Caption Record Mode"), QPoint(-4, 0)));
    x->Tap(XK_a);
    Close(manager, QStringLiteral("BUTTON_OK"));
    EXPECT_EQ(NewMacroEvents(), 0);
}

// The DELAY check box turns delays off and on again, and follows the choice below it. Its state
// is read with the pointer aside, once the box shows no pointer over it: a checked box is drawn
// pressed, an unchecked one at rest.
TEST_F(MacroManagerTest, DelayCheckBoxFollowsTheDelayChoice) {
    using TLook = TSkinFile::TLook;
    StartDriver({QStringLiteral("keyboard")});
    const TView manager = Open();
    ClickElement(manager, QStringLiteral("BUTTON_New"));
    const QString box = QStringLiteral("BUTTON_Delay_ON_OFF");
    const QString on = QStringLiteral("BUTTON_Delay_ON");
    const QString off = QStringLiteral("BUTTON_Delay_OFF");
    const QPoint aside =
        ElementPoint(manager, QStringLiteral("Caption Record Mode"), QPoint(-4, 0));
    x->MoveTo(aside);
    ASSERT_TRUE(WaitForLook(manager, box, TLook::Down)) << "a new macro's DELAY is not checked";
    ClickElement(manager, box);
    x->MoveTo(aside);
    ASSERT_TRUE(WaitForLook(manager, box, TLook::Normal)) << "DELAY does not uncheck";
    Shot(manager, QStringLiteral("unchecked"));
    ClickElement(manager, on);
    x->MoveTo(aside);
    EXPECT_TRUE(WaitForLook(manager, box, TLook::Down)) << "RECORDED DELAY leaves DELAY unchecked";
    ClickElement(manager, off);
    x->MoveTo(aside);
    EXPECT_TRUE(WaitForLook(manager, box, TLook::Normal))
        << "DELAY shows checked beside IGNORE DELAY";
    Close(manager, QStringLiteral("BUTTON_CANCEL"));
}

// A click inside the open delay editor leaves it open: what is typed after it is the delay.
TEST_F(MacroManagerTest, ClickInsideTheDelayEditorKeepsItOpen) {
    StartDriver({QStringLiteral("keyboard")});
    const TView manager = Open();
    StartNewRecording(manager);
    x->Tap(XK_a);
    StopRecording(manager);
    const QString list = QStringLiteral("BUTTON_List_key_sequence_ex");
    const QImage before = GrabElement(manager, list);
    // INSERT DELAY puts a delay before the selected event and opens its editor on that row.
    ClickElement(manager, QStringLiteral("Insert_Delay"));
    ASSERT_TRUE(WaitForChange(manager, list, before));
    Shot(manager, QStringLiteral("editor"));
    // The editor is the changed part of the key column: click into it.
    const QImage open = GrabElement(manager, list);
    const QRect keyColumn =
        Skin(kManager).Element(QStringLiteral("BUTTON_List_key_sequence_ex_Key")).value_or(QRect());
    const QRect listRect = Skin(kManager).Element(list).value_or(QRect());
    std::optional<QPoint> inside;
    for (int y = 0; y < open.height() && !inside; ++y) {
        const int column = keyColumn.left() - listRect.left() + 8;
        if (open.pixel(column, y) != before.pixel(column, y)) {
            inside = QPoint(column, y + 3);
        }
    }
    ASSERT_TRUE(inside.has_value()) << "no delay editor in the list";
    const QPoint at = ElementPoint(manager, list, *inside);
    x->MoveTo(at);
    x->Press(1);
    x->Release(1);
    for (int i = 0; i < 8; ++i) {
        x->Tap(XK_BackSpace);
        x->Tap(XK_Delete);
    }
    x->Type(QStringLiteral("777"));
    x->Tap(XK_Return);
    const QImage typed = GrabElement(manager, list);
    WaitUntil([&] { return GrabElement(manager, list) != typed; }, 1s);
    Shot(manager, QStringLiteral("typed"));
    Close(manager, QStringLiteral("BUTTON_OK"));
    const uint16_t word = EventWord::DELAY | 777;
    const char bytes[] = {char(word & 0xFF), char(word >> 8)};
    EXPECT_TRUE(ExportedMacro(QStringLiteral("New-00001")).contains(QByteArray(bytes, 2)))
        << "the delay typed after the click was not taken";
}

// A click in the name list is no click elsewhere: the name half typed into the field is not
// taken, and the macro clicked in the list becomes the one shown.
TEST_F(MacroManagerTest, ClickInTheNameListLeavesAHalfTypedName) {
    StartDriver({QStringLiteral("keyboard")});
    const TView manager = Open();
    ClickElement(manager, QStringLiteral("BUTTON_New"));
    // The field holds the new macro's name, selected: typing replaces it. The pointer rests on
    // the field, away from NEW (a click while NEW is lit is NEW's own).
    const QString field = QStringLiteral("Edit_Macro_Name");
    const QImage lit = GrabElement(manager, QStringLiteral("BUTTON_New"));
    x->MoveTo(ElementPoint(manager, field));
    ASSERT_TRUE(WaitForChange(manager, QStringLiteral("BUTTON_New"), lit));
    Shot(manager, QStringLiteral("new"));
    const QImage named = GrabElement(manager, field);
    x->Type(QStringLiteral("half"));
    ASSERT_TRUE(WaitForChange(manager, field, named)) << "the name field took no typing";
    // The first row: the keyboard's own macros are in the list before the new one.
    const QString list = QStringLiteral("BUTTON_List_MacroName");
    const QImage rows = GrabElement(manager, list);
    x->Click(ElementPoint(manager, list, QPoint(40, 8)));
    ASSERT_TRUE(WaitForChange(manager, list, rows)) << "the click did not select the row";
    Shot(manager, QStringLiteral("selected"));
    Close(manager, QStringLiteral("BUTTON_OK"));
    const std::map<QString, int> macros = StoredMacros();
    EXPECT_EQ(macros.count(QStringLiteral("half")), 0u) << "the half-typed name was taken";
    EXPECT_EQ(macros.count(QStringLiteral("New-00001")), 1u);
}

// The message box answers Escape with cancel and Enter with its default button, OK: DELETE's
// question refused keeps the macro, confirmed deletes it.
TEST_F(MacroManagerTest, MessageBoxAnswersEscapeAndEnter) {
    StartDriver({QStringLiteral("keyboard")});
    const TView manager = Open();
    ClickElement(manager, QStringLiteral("BUTTON_New"));
    const QString box = QStringLiteral("skin_message.ini");
    for (const unsigned long key : {XK_Escape, XK_Return}) {
        ClickElement(manager, QStringLiteral("BUTTON_Delete"));
        const std::optional<TView> question = WaitForSkinWindow(box);
        ASSERT_TRUE(question.has_value()) << "DELETE asked nothing";
        ASSERT_TRUE(WaitUntil([&] { return x->FocusWindow() == question->window.id; }));
        Shot(*question, QStringLiteral("question"));
        x->Tap(key);
        ASSERT_TRUE(WaitForSkinWindowGone(box)) << "the box ignored the key";
        if (key == XK_Escape) {
            // Refused: the macro is still selected, and asked about again.
            ASSERT_TRUE(WaitUntil([&] { return x->FocusWindow() == manager.window.id; }));
        }
    }
    Close(manager, QStringLiteral("BUTTON_OK"));
    EXPECT_EQ(NewMacroEvents(), -1) << "Enter did not delete the new macro";
}

} // namespace
} // namespace kavix::realx
