/*
 * Drives the program's modal message box and checks its answers, its captions, its place over the
 * main window and the fit of its texts. Showing the box blocks until it is answered, so a test
 * first queues its checks and clicks on a zero-delay timer, and the box's own loop runs them while
 * it is up. The first four tests go through the window's host service; the last one builds a box
 * for each language table and measures the captions in the font made for each element.
 */
#include "ShellFixture.h"
#include "app/texts/StringTables.h"
#include "pages/mouse/MousePageNames.h"
#include "skin/SkinCaption.h"
#include "util/FileErrors.h"
#include "util/StringIndex.h"
#include "util/Utility.h"

#include <QFontMetrics>
#include <cerrno>

namespace kavix::test {
namespace {

class MessageBoxTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Start({.simulate = {"mouse"}});
    }
    // Returns only when the box has closed, so whatever answers it must be queued before this
    // call. The result is 1 for OK and 2 for a cancel, an exit, a close or a skin that is missing.
    int Ask(const QString& title, const QString& file = "skin_message.ini") {
        return window->Host().ShowMessageBox(file, "Message", title, "Second");
    }
};

TEST_F(MessageBoxTest, AnswersByThePressedElement) {
    const struct {
        const char* element;
        int answer;
    } cases[] = {{"BUTTON_OK", 1}, {"BUTTON_CANCEL", 2}, {"BUTTON_EXIT", 2}};
    for (const auto& c : cases) {
        // Arranged before Ask, which would otherwise wait for an answer.
        AnswerMessageBox(c.element);
        EXPECT_EQ(Ask("Title"), c.answer) << c.element;
        // The window's box is used again in the next round, so it has to be hidden and without a
        // skin after each answer.
        EXPECT_FALSE(window->MessageBox().isVisible());
        EXPECT_EQ(window->MessageBox().Skin(), nullptr) << "the skin is freed after each message";
    }
    // The list grows over all three rounds, so one entry per answer shows that the box opened once
    // for each.
    EXPECT_EQ(boxTitles, QStringList({"Title", "Title", "Title"}));
    EXPECT_EQ(boxMessages[0], "Message");
}

TEST_F(MessageBoxTest, CaptionsAndTheEmptyTitle) {
    QTimer::singleShot(0, window.get(), [this] {
        TSkin* skin = window->MessageBox().Skin();
        ASSERT_NE(skin, nullptr);
        // Ask passes an empty title below, so this text is the box's own default.
        EXPECT_EQ(skin->GetCaption("Caption Title"), "Warning!");
        EXPECT_EQ(skin->GetCaption("Caption Message1"), "Second");
        EXPECT_EQ(skin->GetCaption("BUTTON_OK"), "OK");
        EXPECT_EQ(skin->GetCaption("BUTTON_CANCEL"), "CANCEL");
        EXPECT_FALSE(skin->FindButton("Caption Message")->enabled) << "text does not react";
        const QRect box = window->MessageBox().geometry();
        EXPECT_EQ(box.center(), window->geometry().center()) << "centred on the main window";
        window->MessageBox().close(); // the window's own close refuses
    });
    // No button was pressed, so the 2 comes from the close alone.
    EXPECT_EQ(Ask(""), 2);
}

TEST_F(MessageBoxTest, OtherElementsDoNotAnswer) {
    QTimer::singleShot(0, window.get(), [this] {
        TSkin* skin = window->MessageBox().Skin();
        ClickElement(*skin, "Caption Message"); // disabled text: nothing
        // Still running after the click, so the text has neither answered nor closed the box. The
        // OK click that follows is needed to let Ask return.
        EXPECT_TRUE(window->MessageBox().Running());
        ClickElement(*skin, "BUTTON_OK");
    });
    EXPECT_EQ(Ask("T"), 1);
}

TEST_F(MessageBoxTest, MissingSkinAnswersRefusedWithoutShowing) {
    // Nothing is queued to answer here: the call has to come back by itself, and with the same 2
    // as a cancel, so a caller that asks for a confirmation does not go ahead.
    EXPECT_EQ(Ask("T", "skin_missing.ini"), 2);
    EXPECT_FALSE(window->MessageBox().isVisible());
}

// Every message the program shows in its box, as each language's table words it: the RESET
// confirmations of the main window and the mouse page, the mouse page's refusal, and the
// firmware warning under either device's name with the widest version range. Each caption of
// the box must fit its element: a wrapped one in lines, a single line without an ellipsis.
TEST_F(MessageBoxTest, EveryMessageFitsItsElementInEveryLanguage) {
    // 0xFFFF is the highest 16-bit version and stands at both ends of the range. The firmware
    // cases hold this string by reference, so it must live as long as the list.
    const QString firmware = ": " + FormatVersion(0xFFFF) + " - " + FormatVersion(0xFFFF);
    const struct {
        const char* what;
        int title; // negative: the box's default title
        // The text is built from the table passed in, so one list of cases serves every language.
        std::function<QString(const TStringTable&)> message;
        // Left null, the case shows an empty second line.
        std::function<QString(const TStringTable&)> detail = nullptr; // the second line
        const char* skin = "skin_message.ini";
        bool smallDetail = false;
    } messages[] = {
        {"reset", STR_WARNING,
         [](const TStringTable& t) {
             return t.Row(STR_ARE_YOU_SURE) + "\n\n" + t.Row(STR_ALL_SETTINGS_LOST);
         }},
        {"mouse page reset", STR_WARNING,
         [](const TStringTable& t) {
             return t.Row(STR_ARE_YOU_SURE) + "\n\n" + t.Row(STR_ALL_SETTINGS_LOST);
         }},
        {"one click", -1,
         [](const TStringTable& t) {
             return t.Row(STR_NEED_LEFT_CLICK);
         }},
        {"keyboard firmware", 126,
         [&](const TStringTable& t) {
             return t.Row(STR_FIRMWARE_REQUIRED) + firmware;
         }},
        {"mouse firmware", 127,
         [&](const TStringTable& t) {
             return t.Row(STR_FIRMWARE_REQUIRED) + firmware;
         }},
        {"replaced store", -1,
         [](const TStringTable& t) {
             return t.Row(STR_MACRO_STORE_REPLACED);
         }},
        {"replaced profile", -1,
         [](const TStringTable& t) {
             // Each arg fills the lowest-numbered marker still open: 5 goes in first, then the
             // text of row 126, which is also the title of the keyboard firmware case.
             return t.Row(STR_PROFILE_REPLACED).arg(5).arg(t.Row(126));
         }},
        {"unapplied changes", STR_WARNING,
         [](const TStringTable& t) {
             // The longest profile name.
             return t.Row(STR_UNAPPLIED_CHANGES).arg(t.Row(126) + " MMMMMMMMMMMMMMMMMMMMM");
         },
         [](const TStringTable& t) { return t.Row(STR_APPLY_OR_DISCARD); },
         "skin_message_apply.ini"},
        {"write failed", STR_WARNING,
         [](const TStringTable& t) {
             return t.Row(STR_SAVE_FAILED) + "\n" + t.Row(STR_DEVICE_WRITE_FAILED) + "\n" +
                    t.Row(STR_CHANGES_KEPT);
         },
         [](const TStringTable&) {
             // ENOSPC is the error of a full disk; with a deep path and the count behind it, this
             // makes a long second line.
             return WriteErrorText("/home/someone/.local/share/kavix-gaming-driver/config/"
                                   "Default1.PV21HK5",
                                   ENOSPC) +
                    " (+1)";
         },
         "skin_message.ini", true},
    };
    for (const TStringTable& table : MakeStringTables()) {
        // The box looks its texts up in this table by reference, so box and table both last for
        // one pass of the loop.
        TMessageBox box([&table](int row) { return table.Row(row); });
        for (const auto& m : messages) {
            const std::string what =
                m.what + std::string(" in ") + table.DisplayName().toStdString();
            // Set at the end of the queued checks. Without it, a box that never ran them would
            // pass the test.
            bool shown = false;
            QTimer::singleShot(0, &box, [&] {
                ASSERT_NE(box.Skin(), nullptr) << what;
                const TSkin& skin = *box.Skin();
                for (const auto& b : skin.Elements()) {
                    // An element without a caption or one that is hidden has no text to fit.
                    if (b->caption.isEmpty() || !b->visible) {
                        continue;
                    }
                    QRect area(b->textRect.left, b->textRect.top, b->textRect.Width(),
                               b->textRect.Height());
                    // Text aligned to a side loses 4 pixels there, and centred text has the full
                    // width: an area 100 wide leaves 96 for a left-aligned caption and 100 for a
                    // centred one.
                    if (b->alignment < 0) {
                        area.setLeft(area.left() + 4);
                    } else if (b->alignment > 0) {
                        area.setRight(area.right() - 4);
                    }
                    const QFontMetrics metrics(
                        MakeSkinFont(skin.Surface().fontName, b->CaptionFont()));
                    // A wrapped caption may grow downwards, so its height is the likely limit; a
                    // single line can only grow in width.
                    const int flags = Qt::AlignLeft | Qt::AlignTop |
                                      (b->wordWrap ? Qt::TextWordWrap : Qt::TextSingleLine);
                    // The result may be larger than the area passed in, which is what lets the two
                    // comparisons below find a caption that does not fit.
                    const QRect needed = metrics.boundingRect(area, flags, b->caption);
                    EXPECT_LE(needed.width(), area.width())
                        << what << ": " << b->name.toStdString() << " too wide";
                    EXPECT_LE(needed.height(), area.height())
                        << what << ": " << b->name.toStdString() << " too high";
                }
                shown = true;
                // Ends the box's loop, so that Show returns and the next message can follow.
                box.Dismiss();
            });
            // Set for every message, also when false, because the same box shows them all and
            // would keep the value of the one before.
            box.smallDetail = m.smallDetail;
            box.Show(window->SkinFolder(), QString::fromLatin1(m.skin), m.message(table),
                     m.title < 0 ? QString() : table.Row(m.title),
                     m.detail ? m.detail(table) : QString(), window->geometry());
            EXPECT_TRUE(shown) << what;
        }
    }
}

} // namespace
} // namespace kavix::test
