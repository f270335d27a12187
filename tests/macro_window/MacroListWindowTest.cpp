// The stored macros in the macro manager: new, rename, delete, the pop-up list, macro files.
#include "MacroWindowFixture.h"
#include "macro/FunctionCatalogue.h"

#include <QFile>

namespace kavix::test {
namespace {

const QString NEW = QStringLiteral("BUTTON_New");
const QString DELETE = QStringLiteral("BUTTON_Delete");
const QString SELECT = QStringLiteral("Macro_Select");
const QString EXPORT = QStringLiteral("BUTTON_ExportMacro");
const QString IMPORT = QStringLiteral("BUTTON_ImportMacro");

// Works on the store it is given rather than on the fixture's own, so a test can also use it on a
// second store read back from disk. The order is that of the store's indices.
QStringList Names(TMacroStore& store) {
    QStringList names;
    for (int i = 0; i < store.Count(); ++i) {
        names << QString::fromStdU16String(store.Entry(i).Name());
    }
    return names;
}

// A file that cannot be opened gives an empty array, the same as an empty file.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

class MacroListWindowTest : public MacroWindowFixture {
protected:
    void SetUp() override {
        MacroWindowFixture::SetUp();
        StoreMacro(u"One", {Word::A_DOWN, Word::A_UP});
        StoreMacro(u"Two", {Word::B_DOWN, Word::B_UP});
        StoreMacro(u"Three", {Word::C_DOWN, Word::C_UP});
        // The entry names the middle macro, so the window opens on row 1 with a neighbour on
        // either side. The repeat count of 7 belongs to the assignment and serves as a marker: it
        // must survive when another macro is chosen or imported.
        entry.SetName(u"Two");
        entry.SetRepeatCount(7);
    }
    // Reads the names as the list shows them, in contrast to Names, which reads the store.
    // Comparing both reveals a list that was not refreshed.
    QStringList ListTexts(TMacroWindow& w) {
        QStringList texts;
        for (int i = 0; i < w.NameList()->count(); ++i) {
            texts << w.NameList()->item(i)->text();
        }
        return texts;
    }
};

TEST_F(MacroListWindowTest, OpensOnTheEntrysMacro) {
    Run([&](TMacroWindow& w) {
        EXPECT_EQ(w.SelectedMacro(), 1);
        EXPECT_EQ(w.NameEdit()->text(), "Two");
        EXPECT_EQ(w.Skin()->GetCaption(SELECT), "Two");
        EXPECT_EQ(ListTexts(w), QStringList({"One", "Two", "Three"}));
        EXPECT_EQ(ListWords(w), (std::vector<uint16_t>{Word::B_DOWN, Word::B_UP}));
        EXPECT_EQ(w.RepeatEdit()->text(), "7");
    });
    // An entry naming no stored macro selects nothing: the index is -1 and the caption and the
    // event list are empty.
    entry.SetName(u"Gone");
    Run([&](TMacroWindow& w) {
        EXPECT_EQ(w.SelectedMacro(), -1);
        EXPECT_EQ(w.Skin()->GetCaption(SELECT), "");
        EXPECT_TRUE(w.Events().IsEmpty());
    });
}

TEST_F(MacroListWindowTest, SelectedNameIsMarkedInTheSkinsRed) {
    Run([&](TMacroWindow& w) {
        QListWidget* list = w.NameList();
        const QRect row = list->visualItemRect(list->item(1));
        ASSERT_FALSE(row.isEmpty());
        // Focused or not, the selected row is red, never the desktop's blue.
        for (const bool focused : {true, false}) {
            SCOPED_TRACE(focused);
            if (focused) {
                list->setFocus();
            } else {
                // Moving the focus to the name field leaves the row selected but unfocused, a
                // state that Qt styles often draw in another colour.
                w.NameEdit()->setFocus();
            }
            const QImage shot = list->viewport()->grab().toImage();
            // The sample is taken 2 pixels inside the row's right edge at half its height, away
            // from the start of the name, so it hits the marking rather than a letter.
            const QColor marked = shot.pixelColor(row.right() - 2, row.center().y());
            // Red has to be more than twice the blue. A grey such as 60, 60, 60 fails this, since
            // 60 is not above 120, and so does a blue marking.
            EXPECT_GT(marked.red(), 2 * marked.blue()) << marked.name().toStdString();
        }
    });
}

// While the typed name is another macro's, the name turns to the accent on the field's own dark
// face; a free name is drawn as before.
TEST_F(MacroListWindowTest, ATakenNameShowsInTheAccentOnTheDarkField) {
    Run([&](TMacroWindow& w) {
        QLineEdit* edit = w.NameEdit();
        const auto type = [&](const QString& text) {
            // setText does not emit textEdited, so the signal is sent by hand to let the window
            // judge the name as if it had been typed. The field's picture is taken right
            // afterwards.
            edit->setText(text);
            emit edit->textEdited(edit->text());
            return edit->grab().toImage();
        };
        const QImage free = type("Zwei");
        // The window is on Two, so One is the name of another macro.
        const QImage taken = type("One");
        const QPoint face(free.width() - 3, free.height() / 2); // past the text
        EXPECT_EQ(taken.pixelColor(face), free.pixelColor(face)) << "the field's face changed";
        // Finds how far red exceeds the stronger of green and blue in the reddest pixel. White and
        // grey give 0, while a pixel of 220, 40, 50 gives 170. Taking the maximum over the image
        // lets thin letters count although most of the field is background.
        const auto reddest = [](const QImage& image) {
            int most = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    const QColor c = image.pixelColor(x, y);
                    most = std::max(most, c.red() - std::max(c.green(), c.blue()));
                }
            }
            return most;
        };
        EXPECT_GT(reddest(taken), 120) << "the taken name is not in the accent";
        // The free name is typed again after the taken one, so this also shows that the accent
        // goes away.
        EXPECT_LT(reddest(type("Zwei")), 60) << "a free name stays in its own colour";
    });
}

TEST_F(MacroListWindowTest, NamingAndSelecting) {
    struct TCase {
        const char* label;
        // Runs inside the open window. The loop below then compares the store, the visible list
        // and the selection with the expected values of the case.
        std::function<void(TMacroWindow&)> act;
        QStringList names;
        int selected;
    };
    // A new macro never duplicates a name: a taken or empty one gives New-00001, added at row 3. A
    // rename keeps 15 characters, so the 20 letters A to T end at O. After row 1 is deleted the
    // selection stays on row 1, which is then Three.
    const TCase cases[] = {
        {"new with a typed name",
         [](TMacroWindow& w) {
             w.NameEdit()->setText("Four");
             Click(w, NEW);
         },
         {"One", "Two", "Three", "Four"},
         3},
        {"new with a taken name",
         [](TMacroWindow& w) {
             w.NameEdit()->setText("One");
             Click(w, NEW);
         },
         {"One", "Two", "Three", "New-00001"},
         3},
        {"new with an empty field shows its default name, ready to be typed over",
         [](TMacroWindow& w) {
             w.NameEdit()->clear();
             Click(w, NEW);
             EXPECT_EQ(w.NameEdit()->text(), "New-00001");
             // The default name is selected as a whole, so the next typed character replaces it.
             EXPECT_EQ(w.NameEdit()->selectedText(), "New-00001");
         },
         {"One", "Two", "Three", "New-00001"},
         3},
        {"rename cuts to 15",
         [](TMacroWindow& w) { TypeAndEnter(w.NameEdit(), "ABCDEFGHIJKLMNOPQRST"); },
         {"One", "ABCDEFGHIJKLMNO", "Three"},
         1},
        {"the name of another selects it",
         [](TMacroWindow& w) { TypeAndEnter(w.NameEdit(), "Three"); },
         {"One", "Two", "Three"},
         2},
        {"a left click elsewhere commits",
         [](TMacroWindow& w) {
             w.NameEdit()->setText("Deux");
             // Ending the edit with the left button renames the selected macro, while the case
             // with the right button restores the old text.
             MouseClick(w.Surface(), Background(w), Qt::LeftButton, 10);
         },
         {"One", "Deux", "Three"},
         1},
        {"a right click elsewhere reverts",
         [](TMacroWindow& w) {
             w.NameEdit()->setText("Deux");
             MouseClick(w.Surface(), Background(w), Qt::RightButton, 10);
             EXPECT_EQ(w.NameEdit()->text(), "Two");
         },
         {"One", "Two", "Three"},
         1},
        {"pop-up list",
         [this](TMacroWindow& w) {
             // The pick is a position in the pop-up list, where 2 is Three. It has to be set
             // before the click that opens the list.
             menuPicks = {2};
             Click(w, SELECT);
             EXPECT_EQ(w.Skin()->GetCaption(SELECT), "Three");
             EXPECT_EQ(w.RepeatEdit()->text(), "7") << "the assignment's settings stay";
             EXPECT_EQ(ListWords(w), (std::vector<uint16_t>{Word::C_DOWN, Word::C_UP}));
         },
         {"One", "Two", "Three"},
         2},
        {"delete confirmed",
         [this](TMacroWindow& w) {
             AnswerMessageBox("BUTTON_OK");
             Click(w, DELETE);
         },
         {"One", "Three"},
         1},
        {"delete refused",
         [this](TMacroWindow& w) {
             AnswerMessageBox("BUTTON_CANCEL");
             Click(w, DELETE);
         },
         {"One", "Two", "Three"},
         1},
    };
    // The file as SetUp left it, with three macros. It is written back before the window opens for
    // each case, because the cases add, rename and delete macros.
    const QByteArray original = ReadAll(StoreFile());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.label);
        WriteAll(StoreFile(), original);
        Run([&](TMacroWindow& w) {
            c.act(w);
            EXPECT_EQ(Names(Store()), c.names);
            EXPECT_EQ(ListTexts(w), c.names) << "the name list follows the store";
            EXPECT_EQ(w.SelectedMacro(), c.selected);
            // The window's own index and the list's current row have to agree, or later actions
            // would work on a different macro from the one marked.
            EXPECT_EQ(w.NameList()->currentRow(), c.selected);
        });
    }
}

// A name stored with control characters shows them as spaces everywhere the window shows it;
// the field refuses them, and the name as shown is not taken for a new one.
TEST_F(MacroListWindowTest, ControlCharactersInNamesShowAsSpaces) {
    // Stored as the fourth macro, so its index is 3.
    StoreMacro(u"a\tb\nc", {Word::A_DOWN, Word::A_UP});
    entry.SetName(u"a\tb\nc");
    Run([&](TMacroWindow& w) {
        EXPECT_EQ(w.SelectedMacro(), 3);
        EXPECT_EQ(ListTexts(w), QStringList({"One", "Two", "Three", "a b c"}));
        EXPECT_EQ(w.NameEdit()->text(), "a b c");
        EXPECT_EQ(w.Skin()->GetCaption(SELECT), "a b c");
        // No entry has the position -1; the menu is opened just to read the texts it shows.
        menuPicks = {-1};
        Click(w, SELECT);
        ASSERT_FALSE(shownMenus.empty());
        EXPECT_EQ(shownMenus.back()->actions().value(3)->text(), "a b c");

        // Committed unchanged, the shown name renames nothing.
        MouseClick(w.Surface(), Background(w), Qt::LeftButton, 10);
        // The shown "a b c" differs from the stored name with its tab and line break. Treating
        // that difference as an edit would overwrite the original name merely because the field
        // was left.
        EXPECT_EQ(Store().Entry(3).Name(), u"a\tb\nc");

        // Typed or pasted, control characters are refused.
        w.NameEdit()->setText("Four");
        // The inserted text is refused as a whole: not even its X and Y are added.
        w.NameEdit()->insert("\tX\nY");
        EXPECT_EQ(w.NameEdit()->text(), "Four");
        // The same path is tried with a printable character and a control character. Z is accepted
        // and the other is not, giving FourZ.
        for (const QString& typed : {QStringLiteral("Z"), QStringLiteral("\x01")}) {
            QKeyEvent key(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, typed);
            QApplication::sendEvent(w.NameEdit(), &key);
        }
        EXPECT_EQ(w.NameEdit()->text(), "FourZ");
    });
}

TEST_F(MacroListWindowTest, OkSavesTheStoreAndAssignsTheMacro) {
    // The last argument names the button that closes the window, and Run returns the dialog's
    // answer, which is 1 for OK.
    const int answer = Run(
        [&](TMacroWindow& w) {
            w.NameEdit()->setText("Four");
            Click(w, NEW);
        },
        QStringLiteral("BUTTON_OK"));
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(QString::fromStdU16String(entry.Name()), "Four");
    EXPECT_EQ(entry.block.Kind(), 8) << "a macro";
    // A second store reads the same folder anew, so the names checked below come from the saved
    // file and not from the window's memory.
    TMacroStore reread(core->DeviceContext().ConfigFolder());
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(Names(reread), QStringList({"One", "Two", "Three", "Four"}));
}

TEST_F(MacroListWindowTest, ExportWritesTheSelectedMacro) {
    // The path is the prepared reply to the file dialog, so it has to be set before Export is
    // clicked.
    saveAnswer = DataFile("Two.macro");
    Run([&](TMacroWindow& w) { Click(w, EXPORT); });
    EXPECT_EQ(proposedNames.size(), 1);
    // The proposed file name is derived from the selected macro's name, here Two.
    EXPECT_TRUE(proposedNames.value(0).endsWith("/Two.macro"));
    TButtonEntry read;
    ASSERT_TRUE(DecodeMacroFile(ReadAll(saveAnswer), read));
    EXPECT_EQ(read.Name(), u"Two");
    EXPECT_EQ(read.block.EventCount(), 2);
    EXPECT_EQ(read.block.Event(0), Word::B_DOWN);
}

TEST_F(MacroListWindowTest, ImportTakesAFreeNameAndSelectsTheMacro) {
    TButtonEntry file;
    // The entry gets its initial settings first, and the name and events are then put over them.
    InitAssignmentEntry(file);
    // Two is already taken in the store, so the imported macro becomes Two#1. It is appended at
    // index 3 and the existing Two stays as it was.
    file.SetName(u"Two");
    file.block.SetEvents({Word::C_DOWN, Word::Delay(5), Word::C_UP});
    openAnswer = DataFile("in.macro");
    WriteAll(openAnswer, EncodeMacroFile(file));
    Run([&](TMacroWindow& w) {
        Click(w, IMPORT);
        EXPECT_EQ(ListTexts(w), QStringList({"One", "Two", "Three", "Two#1"}));
        EXPECT_EQ(w.SelectedMacro(), 3);
        EXPECT_EQ(w.Skin()->GetCaption(SELECT), "Two#1");
        EXPECT_EQ(ListWords(w), (std::vector<uint16_t>{Word::C_DOWN, Word::Delay(5), Word::C_UP}));
        EXPECT_EQ(w.RepeatEdit()->text(), "7") << "the assignment's settings stay";
    });
}

TEST_F(MacroListWindowTest, ADamagedFileIsReportedAndChangesNothing) {
    TButtonEntry file;
    InitAssignmentEntry(file);
    file.SetName(u"Bad");
    const QByteArray good = EncodeMacroFile(file);
    QByteArray badSum = good;
    // Changing one byte keeps the length right, so the file can be refused only for its content.
    badSum[10] = static_cast<char>(badSum[10] + 1);
    // Sealed, but a key assignment rather than a macro.
    TButtonEntry shift = file;
    // This entry is encoded like a proper macro file, so neither its length nor its sum gives it
    // away; the import has to look at what kind of assignment it contains.
    shift.block.SetKindByte(FK_DEVICE);
    shift.block.SetFunctionCode(FunctionCode::SHIFT);
    shift.block.SetEvents({0x3007});
    // In order: a file cut to 296 bytes, one with an extra byte at the end, one with an altered
    // byte, and one that holds something other than a macro.
    const QByteArray cases[] = {good.left(296), good + QByteArray(1, 0), badSum,
                                EncodeMacroFile(shift)};
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        openAnswer = DataFile("bad.macro");
        WriteAll(openAnswer, bytes);
        const QByteArray before = ReadAll(StoreFile());
        // Messages of earlier cases are cleared, because the check below expects exactly one.
        boxMessages.clear();
        Run([&](TMacroWindow& w) {
            AnswerMessageBox("BUTTON_OK");
            Click(w, IMPORT);
            EXPECT_EQ(ListTexts(w), QStringList({"One", "Two", "Three"}));
            EXPECT_EQ(w.SelectedMacro(), 1);
        });
        EXPECT_EQ(boxMessages, QStringList{"The file format error"});
        EXPECT_EQ(Names(Store()), QStringList({"One", "Two", "Three"}));
        // The store file is compared byte for byte after the window has closed, so a rewrite that
        // left the names alone but changed other content would be noticed too.
        EXPECT_EQ(ReadAll(StoreFile()), before);
    }
}

} // namespace
} // namespace kavix::test
