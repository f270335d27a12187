/*
 * Drives the button page through clicks and hovers and compares its labels, menus, message boxes,
 * delay field and mouse picture with the profile record. The fake services stand in for the main
 * window: they log the menus and boxes opened and give back answers queued before the click.
 * Values written straight into the record appear only after a redraw, which Reselect brings about.
 * The last tests also read captions on the other pages and tabs, and check that an imported
 * profile is shown.
 */
#include "MousePagesFixture.h"
#include "macro/FunctionCatalogue.h"
#include "skin/SkinPicture.h"

#include <cstring>

namespace kavix::test {
namespace {

using MousePage::BUTTON;
using Fake = TFakePageServices;

class MousePagesButtonTest : public MousePagesFixture {
protected:
    TSkin& Buttons() { return Page(BUTTON); }
    // Elements count from 1 and record entries from 0, so entry 2 is shown by Btn3.
    QString Label(int element) {
        return Buttons().GetCaption(QStringLiteral("Btn%1").arg(element));
    }
    // The pages redraw after a profile is selected again.
    void Reselect() { real->SelectProfile(real->currentProfile); }
};

// Clicking the only first-layer button that holds Left Click gives a message box instead of the
// function menu, so that the user cannot assign it away.
TEST_F(MousePagesButtonTest, MenuOpensOnlyWhileAnotherButtonKeepsLeftClick) {
    struct TCase {
        const char* what;
        int leftClickButton; // -1: factory, Left Click on button 0 only
        const char* element;
        bool menu;
    };
    // Btn9 is entry 8, the shift-layer partner of Btn1 at entry 0, and may be changed. With Left
    // Click also on entry 3, either holder may be changed, because the other still has it.
    const TCase cases[] = {
        {"the only Left Click", -1, "Btn1", false},
        {"a shift-layer entry of that button", -1, "Btn9", true},
        {"another button", -1, "Btn2", true},
        {"Left Click also on button 3", 3, "Btn1", true},
        {"the second Left Click itself", 3, "Btn4", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from the factory profile, or a Left Click added on entry 3 would stay
        // for the next one.
        SetFactoryMouseProfile(Record(), real->currentProfile);
        if (c.leftClickButton >= 0) {
            Record().Entry(c.leftClickButton).block = FunctionBlockOf("MouseBtnLeft");
        }
        services.boxes.clear();
        services.buttonMenus.clear();
        Click(Buttons(), c.element);
        const int index = QString(c.element).mid(3).toInt() - 1;
        if (c.menu) {
            ASSERT_EQ(services.buttonMenus.size(), 1u);
            EXPECT_EQ(services.buttonMenus[0].element, c.element);
            EXPECT_EQ(services.buttonMenus[0].index, index);
            EXPECT_TRUE(services.boxes.empty());
        } else {
            EXPECT_TRUE(services.buttonMenus.empty());
            ASSERT_EQ(services.boxes.size(), 1u);
            EXPECT_EQ(services.boxes[0].file, "skin_message.ini");
            EXPECT_EQ(services.boxes[0].message, Fake::Row(174));
        }
    }
}

TButtonEntry Events(uint8_t kind, std::initializer_list<uint16_t> events) {
    TButtonEntry entry;
    entry.block.SetKindByte(kind);
    entry.block.SetEvents(events);
    return entry;
}

TEST_F(MousePagesButtonTest, LabelsShowWhatEachEntryDoes) {
    // A single key has its code in the fifth event and its modifiers as flags in the name bytes.
    // With bytes 1 and 3 set, the label is the Ctrl row, the Alt row and F5, joined by plus signs.
    TButtonEntry shortcut = Events(FK_SINGLE_KEY, {0, 0, 0, 0, 0x3E});
    shortcut.NameBytes()[1] = 1; // Ctrl
    shortcut.NameBytes()[3] = 1; // Alt
    // The label of a macro is the name stored in its entry and is not worked out from its events.
    TButtonEntry macro = Events(FK_MACRO, {0x0004, 0xC00A, 0x4004});
    macro.SetName(u"Reload");
    TButtonEntry launch;
    launch.block.SetKindByte(FK_DEVICE);
    launch.block.SetFunctionCode(76);
    TButtonEntry plain;
    plain.block = FunctionBlockOf("PlayPause");

    struct TCase {
        const char* what;
        int entry;
        TButtonEntry value;
        const char16_t* launchPath;
        QString label;
    };
    // A launch label is the last part of the path, whether backslashes or slashes divide it, so
    // /usr/games/quake gives quake.
    const TCase cases[] = {
        {"mouse-click repeat", 1, Events(FK_MOUSE_REPEAT, {0x2002, 0xC01E, 0x6002, 0xC01E}),
         nullptr, Fake::Row(217)},
        {"single key", 2, shortcut, nullptr, Fake::Row(181) + "+" + Fake::Row(183) + "+F5"},
        {"key repeat", 3, Events(FK_KEY_REPEAT, {0x3E, 0xC01E, 0x403E, 0xC01E}), nullptr, "F5"},
        {"macro", 12, macro, nullptr, "Reload"},
        {"launch, Windows path", 4, launch, u"C:\\Games\\Arena\\arena.exe", "arena.exe"},
        {"launch, shift layer, plain path", 9, launch, u"/usr/games/quake", "quake"},
        {"plain function", 5, plain, nullptr, Fake::Row(25)},
    };
    // No entry appears twice in the table, so all are written first and a single redraw serves
    // every check.
    for (const TCase& c : cases) {
        Record().Entry(c.entry) = c.value;
        if (c.launchPath != nullptr) {
            std::u16string path(c.launchPath);
            // The extra character is the closing zero: the 16 characters of /usr/games/quake take
            // 17 units.
            std::memcpy(Record().launchPaths[c.entry], path.c_str(),
                        sizeof(char16_t) * (path.size() + 1));
        }
    }
    Reselect();
    for (const TCase& c : cases) {
        EXPECT_EQ(Label(c.entry + 1), c.label) << c.what;
    }
    EXPECT_EQ(Label(1), Fake::Row(FunctionCode::LEFT_CLICK)) << "the factory functions";
    EXPECT_EQ(Label(16), Fake::Row(FunctionCode::BUTTON_OFF));
}

TEST_F(MousePagesButtonTest, LaunchPathWithoutTerminatorStaysInsideTheRecord) {
    TButtonEntry launch;
    launch.block.SetFunctionCode(76);
    Record().Entry(6) = launch;
    // Fills the whole array and leaves no closing zero, so the reader must stop at the array's
    // end. With no separator either, the label is all PATH_CHARS + 1 characters.
    std::fill(std::begin(Record().launchPaths[6]), std::end(Record().launchPaths[6]), u'x');
    Reselect();
    EXPECT_EQ(Label(7).size(), TMouseProfileRecord::PATH_CHARS + 1);
}

TEST_F(MousePagesButtonTest, AssignedFunctionRedrawsItsLabelOnly) {
    // The callback plays the user's choice in the menu: it writes the entry, and its answer tells
    // the page whether the label needs a redraw.
    services.onButtonMenu = [this](int index) {
        Record().Entry(index).block = FunctionBlockOf("PlayPause");
        return true;
    };
    Click(Buttons(), "Btn3");
    EXPECT_EQ(Label(3), Fake::Row(25));

    // The record changes here as well, so the old label shows that the redraw follows the answer
    // and not the record.
    services.onButtonMenu = [this](int index) {
        Record().Entry(index).block = FunctionBlockOf("PlayPause");
        return false; // the menu reports no change: the label is left alone
    };
    Click(Buttons(), "Btn4");
    EXPECT_EQ(Label(4), Fake::Row(FunctionCode::BROWSER_FORWARD));
}

TEST_F(MousePagesButtonTest, CompanionAreaClicksItsButton) {
    Click(Buttons(), "Ext Btn10");
    ASSERT_EQ(services.buttonMenus.size(), 1u);
    EXPECT_EQ(services.buttonMenus[0].index, 9);
}

TEST_F(MousePagesButtonTest, SmartKeyEditSitsOnItsElementAndKeepsTheDelayInRange) {
    pageSet->ShowPage(BUTTON);
    QLineEdit* edit = Pages().SmartKeyEdit();
    ASSERT_NE(edit, nullptr);
    ASSERT_FALSE(services.placed.empty());
    EXPECT_EQ(services.placed.back(), "Smart Key");
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(edit->text(), "20") << "the factory delay";

    struct TCase {
        const char* typed;
        const char* shown;
        uint8_t stored;
    };
    // The range is 1 to 255, and text that is no number counts as 1. The limit has to come before
    // the value is put in a byte: 300 would otherwise be stored as 44 and 256 as 0.
    const TCase cases[] = {
        {"0", "1", 1},    {"300", "255", 255}, {"abc", "1", 1},     {"", "1", 1},
        {"42", "42", 42}, {"255", "255", 255}, {"256", "255", 255}, {"1", "1", 1},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.typed);
        // Typing stores the value in range and leaves the text; the end of editing shows it.
        edit->setText(QString::fromLatin1(c.typed));
        // The text is not corrected while it is being typed: after 300 the record already holds
        // 255, but the field still reads 300.
        EXPECT_EQ(edit->text(), c.typed);
        EXPECT_EQ(Settings()[MouseSettings::SMART_KEY_DELAY], c.stored);
        // Emitted by hand, since setting the text from code does not end the editing.
        Q_EMIT edit->editingFinished();
        EXPECT_EQ(edit->text(), c.shown);
        EXPECT_EQ(Settings()[MouseSettings::SMART_KEY_DELAY], c.stored);
    }

    // The other direction: a delay written to the record reaches the field with the next redraw.
    Settings()[MouseSettings::SMART_KEY_DELAY] = 77;
    Reselect();
    EXPECT_EQ(edit->text(), "77");
}

// The Smart Key dialog, behind a button's menu, changes the delay: the field shows it after.
TEST_F(MousePagesButtonTest, SmartKeyDialogsDelayShowsInTheField) {
    pageSet->ShowPage(BUTTON);
    QLineEdit* edit = Pages().SmartKeyEdit();
    ASSERT_NE(edit, nullptr);
    services.onButtonMenu = [this](int) {
        Settings()[MouseSettings::SMART_KEY_DELAY] = 99;
        return true;
    };
    Click(Buttons(), "Btn3");
    EXPECT_EQ(edit->text(), "99");
}

TEST_F(MousePagesButtonTest, ResetAsksFirstAndCancelChangesNothing) {
    Record().Entry(1).block = FunctionBlockOf("PlayPause");
    Record().pointerPrecision = 1;
    // Comparing encoded profiles covers everything that is encoded, not only the two values
    // changed above.
    const QByteArray before = EncodeMouseProfile(Record());

    // The box is answered inside the click, so its answer is queued beforehand: 2 cancels, and 1
    // further down confirms.
    services.boxAnswers.push_back(2);
    Click(Buttons(), "RESET DEFAULT");
    ASSERT_EQ(services.boxes.size(), 1u);
    EXPECT_EQ(services.boxes[0].file, "skin_message.ini");
    EXPECT_EQ(services.boxes[0].title, Fake::Row(173));
    EXPECT_EQ(services.boxes[0].message, Fake::Row(178) + "\n\n" + Fake::Row(179));
    EXPECT_EQ(EncodeMouseProfile(Record()), before);
    EXPECT_TRUE(sent.empty());

    services.boxAnswers.push_back(1);
    Click(Buttons(), "RESET DEFAULT");
    EXPECT_EQ(Record().Entry(1).block, FunctionBlockOf("MouseBtnRight"));
    EXPECT_EQ(Record().pointerPrecision, 0);
    EXPECT_EQ(Label(2), Fake::Row(FunctionCode::RIGHT_CLICK)) << "the pages show the reset";
    EXPECT_FALSE(sent.empty()) << "the reset profile is written to the mouse";
}

TEST_F(MousePagesButtonTest, MousePictureShowsTheHighlightedButton) {
    const QString images = StagedSkinFolder() + "image/PV21HK5_MouseImage%1.bmp";
    const TSkinRect area = Element(Buttons(), "Mouse Image Ext Area").elementRect;
    const TSkinRect badge = Element(Buttons(), "Layer2 Badge").textRect;
    const QImage& work = Buttons().Surface().work;
    // Picture 0 is the mouse with nothing highlighted, and picture n goes with button n. The drawn
    // area and the file are cut to their common size and brought to one format, since images that
    // differ in either never compare equal.
    auto shows = [&](int picture) {
        const QImage expected = LoadSkinPicture(images.arg(picture));
        if (expected.isNull()) {
            // A fatal assertion needs a function that returns void, so this one records the
            // failure and answers false.
            ADD_FAILURE() << "picture " << picture << " is missing";
            return false;
        }
        const int w = std::min(area.Width(), expected.width());
        const int h = std::min(area.Height(), expected.height());
        QImage shown = work.copy(area.left, area.top, w, h).convertToFormat(QImage::Format_RGB32);
        QImage bare = expected.copy(0, 0, w, h).convertToFormat(QImage::Format_RGB32);
        // A second-layer button's picture carries the badge, whose word the page draws in its
        // language: the badge differs from the bare picture, and the rest is the picture.
        const QRect word(badge.left - area.left, badge.top - area.top, badge.Width(),
                         badge.Height());
        // Taken before the area is blanked below, as afterwards both copies are the same there.
        const bool worded = shown.copy(word) != bare.copy(word);
        EXPECT_EQ(worded, picture > 8) << "picture " << picture;
        for (QImage* image : {&shown, &bare}) {
            // QRect's bottom and right are the last points inside it, hence the inclusive bounds:
            // top 5 and height 10 give bottom 14.
            for (int y = word.top(); y <= word.bottom(); ++y) {
                for (int x = word.left(); x <= word.right(); ++x) {
                    image->setPixel(x, y, 0);
                }
            }
        }
        return shown == bare;
    };
    auto hover = [&](const QString& name) {
        const TSkinRect& r = Element(Buttons(), name).elementRect;
        Buttons().MouseUpdate((r.left + r.right) / 2, (r.top + r.bottom) / 2, false, true);
    };
    // If these two files were alike, the checks that follow could pass without the picture
    // changing.
    ASSERT_NE(LoadSkinPicture(images.arg(0)), LoadSkinPicture(images.arg(3)));
    EXPECT_TRUE(shows(0));
    hover("Btn3");
    EXPECT_TRUE(shows(3));
    Record().Entry(11).block = FunctionBlockOf("PlayPause");
    Reselect();
    EXPECT_TRUE(shows(3)) << "relabelling other buttons keeps the highlighted picture";
    hover("Btn12");
    EXPECT_TRUE(shows(12)) << "from one button straight to another";
    hover("Ext Btn5");
    EXPECT_TRUE(shows(5)) << "the companion highlights its button";
    Buttons().MouseUpdate(area.left + 1, area.top + 1, false, true);
    EXPECT_TRUE(shows(0)) << "nothing highlighted";
}

TEST_F(MousePagesButtonTest, CaptionsComeFromTheLanguage) {
    struct TCase {
        int page; // a page, or -1 - tab for a tab window
        const char* element;
        QString caption;
    };
    const TCase cases[] = {
        {BUTTON, "Macro Manager", Fake::Row(92)},
        {BUTTON, "RESET DEFAULT String", Fake::Row(129)},
        {BUTTON, "RESET DEFAULT", Fake::Row(128)},
        {BUTTON, "Smart Key Caption", Fake::Row(4)},
        {BUTTON, "Smart Key Caption1", "(1-255 ms)"},
        {MousePage::LIGHTING, "Light Speed Caption", Fake::Row(215)},
        {MousePage::LIGHTING, "Light Dim Caption", Fake::Row(116)},
        {MousePage::LIGHTING, "Led Scroll Color Caption", Fake::Row(150)},
        {MousePage::LIGHTING, "Reset Single Led Setup", Fake::Row(128)},
        {MousePage::LIGHTING, "Light Effect Caption", Fake::Row(101)}, // the steady effect
        {MousePage::SENSITIVITY, "Tab Dpi", Fake::Row(94)},
        {MousePage::SENSITIVITY, "Tab Report Rate", Fake::Row(93)},
        {MousePage::SENSITIVITY, "Tab Scroll Speed", Fake::Row(98)},
        {-1 - MousePage::TAB_DOUBLE_CLICK, "High Caption", Fake::Row(137)},
        {-1 - MousePage::TAB_POINTER, "Enhance Point Precision Caption", Fake::Row(97)},
        {-1 - MousePage::TAB_SCROLL, "Scroll 1 Page Caption", Fake::Row(99)},
        {-1 - MousePage::TAB_SCROLL, "Scroll Line Caption", "3"},
        {-1 - MousePage::TAB_DPI, "DPI Caption1", "800"},
    };
    for (const TCase& c : cases) {
        // Tabs are coded below zero so that tab 0 does not clash with page 0: it is stored as -1,
        // and -1 - (-1) gives 0 again.
        TSkin& skin = c.page >= 0 ? Page(c.page) : Tab(-1 - c.page);
        EXPECT_EQ(skin.GetCaption(c.element), c.caption) << c.element;
    }
}

TEST_F(MousePagesButtonTest, ImportedProfileIsShownAtOnce) {
    Record().Entry(2).block = FunctionBlockOf("PlayPause");
    WriteLe32(Record().wheelLines, 9);
    const QString file = dataDir.filePath("exported.PV21HK5");
    ASSERT_TRUE(real->ExchangeProfileFile(false, -1, file));
    // Puts the factory values back after the export, so that the label and the line count seen
    // after the import must come from the file.
    SetFactoryMouseProfile(Record(), real->currentProfile);
    Reselect();
    ASSERT_EQ(Label(3), Fake::Row(FunctionCode::MIDDLE_CLICK));

    // No Reselect follows: the import has to redraw the pages itself.
    ASSERT_TRUE(real->ExchangeProfileFile(true, -1, file));
    EXPECT_EQ(Label(3), Fake::Row(25));
    EXPECT_EQ(Tab(MousePage::TAB_SCROLL).GetCaption("Scroll Line Caption"), "9");
}

} // namespace
} // namespace kavix::test
