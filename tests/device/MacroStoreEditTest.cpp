/*
 * Checks the edits a macro store offers: adding, importing, renaming, deleting and giving names to
 * unnamed macros. Most of these calls take a second entry, here working, which stands for the
 * macro being edited and gets the result written back, so the tests compare it with the stored
 * entry. Adding overwrites it with the new macro, which is why tests that depend on its contents
 * set it up again after filling the store.
 */
#include "macro/MacroEntry.h"
#include "macro/MacroStore.h"
#include "support/CaseNames.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

class MacroStoreEditTest : public ::testing::Test {
protected:
    // A store holding macros of these names, each with one event.
    void Fill(std::initializer_list<std::u16string> names) {
        for (const std::u16string& name : names) {
            ASSERT_GE(store.AddMacro(name, working), 0);
        }
    }
    std::vector<std::u16string> Names() const {
        std::vector<std::u16string> names;
        for (int i = 0; i < store.Count(); ++i) {
            names.push_back(store.Entry(i).Name());
        }
        return names;
    }
    static TButtonEntry FileEntry(const std::u16string& name, uint16_t event) {
        TButtonEntry entry;
        InitAssignmentEntry(entry);
        entry.SetName(name);
        // The OR gives an int, which a braced list of uint16_t does not take, hence the cast;
        // 0x0004 gives the events 0x0004 and 0x4004.
        entry.block.SetEvents({event, static_cast<uint16_t>(event | 0x4000)});
        entry.SetRepeatCount(9); // the file's settings never replace the edited ones
        return entry;
    }

    QTemporaryDir dir;
    TMacroStore store{dir.path() + QStringLiteral("/config/")};
    TButtonEntry working;
};

struct TImportNameCase {
    const char* label;
    std::vector<std::u16string> stored;
    std::u16string fileName;
    std::u16string imported;
};
void PrintTo(const TImportNameCase& c, std::ostream* os) {
    *os << c.label;
}

class MacroImportNameTest : public MacroStoreEditTest,
                            public ::testing::WithParamInterface<TImportNameCase> {};

TEST_P(MacroImportNameTest, ImportedMacroTakesTheFirstFreeName) {
    for (const std::u16string& name : GetParam().stored) {
        ASSERT_GE(store.AddMacro(name, working), 0);
    }
    InitAssignmentEntry(working);
    const int index = store.ImportMacro(FileEntry(GetParam().fileName, 0x0004), working);
    ASSERT_GE(index, 0);
    EXPECT_EQ(store.Entry(index).Name(), GetParam().imported);
    EXPECT_EQ(working.Name(), GetParam().imported);
}

// A taken name gets #1, then #2, and is shortened so that the result stays within 15 units: 15
// letters become 13 plus #1. The emoji and the marked letter take two units each, 14 with the 12
// letters before them; cutting at 13 would split them, so they go whole and the result has 14
// units. Names that differ only in case do not clash.
INSTANTIATE_TEST_SUITE_P(
    Names, MacroImportNameTest,
    ::testing::Values(TImportNameCase{"free", {u"Other"}, u"Macro", u"Macro"},
                      TImportNameCase{"only", {u"Macro"}, u"Macro", u"Macro#1"},
                      TImportNameCase{"second", {u"Macro", u"Macro#1"}, u"Macro", u"Macro#2"},
                      TImportNameCase{"full length",
                                      {u"ABCDEFGHIJKLMNO"},
                                      u"ABCDEFGHIJKLMNO",
                                      u"ABCDEFGHIJKLM#1"},
                      TImportNameCase{"case differs", {u"abc"}, u"Abc", u"Abc"},
                      TImportNameCase{"suffix after a whole emoji",
                                      {u"ABCDEFGHIJKL\U0001F600"},
                                      u"ABCDEFGHIJKL\U0001F600",
                                      u"ABCDEFGHIJKL#1"},
                      TImportNameCase{"suffix after a letter with its mark",
                                      {u"ABCDEFGHIJKLe\u0301"},
                                      u"ABCDEFGHIJKLe\u0301",
                                      u"ABCDEFGHIJKL#1"}),
    TCaseName());

TEST_F(MacroStoreEditTest, ImportFillsAnUnnamedEntryAndKeepsTheEditedSettings) {
    // The empty name at index 1 is a free place, which an import fills before it appends.
    Fill({u"First", u"", u"Third"});
    InitAssignmentEntry(working);
    working.SetRepeatCount(3);
    const TButtonEntry file = FileEntry(u"Shared", 0x0005);

    EXPECT_EQ(store.ImportMacro(file, working), 1);

    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"First", u"Shared", u"Third"}));
    // The count of 3 comes from working; the file's 9 is dropped and only its name and block are
    // taken.
    EXPECT_EQ(store.Entry(1).RepeatCount(), 3);
    EXPECT_EQ(store.Entry(1).block, file.block);
    EXPECT_EQ(store.Entry(1), working);
}

TEST_F(MacroStoreEditTest, ImportIntoAFullStoreChangesNothing) {
    for (int i = 0; i < TMacroStore::CAPACITY; ++i) {
        ASSERT_GE(store.AddMacro(QString::number(i).toStdU16String(), working), 0);
    }
    const std::vector<std::u16string> before = Names();
    EXPECT_EQ(store.ImportMacro(FileEntry(u"Late", 0x0004), working), -1);
    EXPECT_EQ(Names(), before);
}

TEST_F(MacroStoreEditTest, NamesAreCutTo15CharactersAndEmptyNamesRefused) {
    Fill({u"Start"});
    EXPECT_TRUE(store.RenameMacro(0, u"ABCDEFGHIJKLMNOPQRST", working));
    EXPECT_EQ(store.Entry(0).Name(), u"ABCDEFGHIJKLMNO");
    EXPECT_FALSE(store.RenameMacro(0, u"", working));
    // With one entry stored, 1 is the first index past the end and -1 lies before the start.
    EXPECT_FALSE(store.RenameMacro(1, u"Past", working));
    EXPECT_FALSE(store.SetMacroName(-1, u"Before", nullptr));
    EXPECT_EQ(store.Entry(0).Name(), u"ABCDEFGHIJKLMNO");
}

struct TNameCutCase {
    const char* text;
    std::u16string given;
    std::u16string stored;
};
void PrintTo(const TNameCutCase& c, std::ostream* os) {
    *os << c.text;
}

class MacroNameCutTest : public MacroStoreEditTest,
                         public ::testing::WithParamInterface<TNameCutCase> {};

// The cut to 15 units keeps whole characters: a surrogate pair or a letter and its combining
// mark that would reach past the limit are left out together.
TEST_P(MacroNameCutTest, NamesAreCutAtAWholeCharacter) {
    Fill({u"Start"});
    ASSERT_TRUE(store.RenameMacro(0, GetParam().given, working));
    EXPECT_EQ(store.Entry(0).Name(), GetParam().stored);
    EXPECT_EQ(working.Name(), GetParam().stored);
    // Null means that there is no edited entry to update. The stored entry already has the cut
    // name by now, and setting it again still succeeds.
    ASSERT_TRUE(store.SetMacroName(0, GetParam().given, nullptr));
    EXPECT_EQ(store.Entry(0).Name(), GetParam().stored);
}

// 14 letters and an emoji of two units make 16, so the emoji goes; 13 letters and the emoji make
// exactly 15, so only the Z goes. An e at place 15 would fit alone, but its mark would be the 16th
// unit, so both go.
INSTANTIATE_TEST_SUITE_P(
    Cuts, MacroNameCutTest,
    ::testing::Values(
        TNameCutCase{"emoji past the limit", u"ABCDEFGHIJKLMN\U0001F600", u"ABCDEFGHIJKLMN"},
        TNameCutCase{"emoji that fits", u"ABCDEFGHIJKLM\U0001F600Z", u"ABCDEFGHIJKLM\U0001F600"},
        TNameCutCase{"combining mark past the limit", u"ABCDEFGHIJKLMNe\u0301", u"ABCDEFGHIJKLMN"},
        TNameCutCase{"combining mark that fits", u"ABCDEFGHIJKLMe\u0301Z",
                     u"ABCDEFGHIJKLMe\u0301"}),
    TCaseName());

TEST_F(MacroStoreEditTest, DeleteMovesTheFollowingEntriesDown) {
    Fill({u"A", u"B", u"C"});
    EXPECT_TRUE(store.DeleteMacro(0));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"B", u"C"}));
    EXPECT_FALSE(store.DeleteMacro(2));
    EXPECT_TRUE(store.DeleteMacro(1));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"B"}));
}

TEST_F(MacroStoreEditTest, UnnamedMacrosGetTheFirstFreeNewNames) {
    Fill({u"", u"New-00001", u"", u"Kept"});
    InitAssignmentEntry(working);

    // With false only index 2 is named, and it gets 00002 because 00001 is taken; the unnamed
    // entry 0 stays.
    EXPECT_TRUE(store.NameUnnamedMacros(false, 2, working));
    EXPECT_EQ(Names(), (std::vector<std::u16string>{u"", u"New-00001", u"New-00002", u"Kept"}));
    EXPECT_EQ(working.Name(), u"New-00002");

    // With true every entry still unnamed is named, here only entry 0, which takes 00003.
    EXPECT_TRUE(store.NameUnnamedMacros(true, 2, working));
    EXPECT_EQ(Names(),
              (std::vector<std::u16string>{u"New-00003", u"New-00001", u"New-00002", u"Kept"}));
    EXPECT_FALSE(store.NameUnnamedMacros(true, 2, working));
}

TEST_F(MacroStoreEditTest, AddedMacroStartsFromTheDefaults) {
    // Neither these events nor the count of 7 may reach the new macro: adding uses the defaults
    // and puts them into working too.
    working.block.SetEvents({0x0004});
    working.SetRepeatCount(7);
    const int index = store.AddMacro(u"Fresh", working);
    TButtonEntry expected;
    InitAssignmentEntry(expected);
    expected.SetName(u"Fresh");
    EXPECT_EQ(store.Entry(index), expected);
    EXPECT_EQ(working, expected);
}

} // namespace
} // namespace kavix::test
