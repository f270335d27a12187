/*
 * Opens the skinned message box through the main window's host and checks the number it answers: 1
 * for OK, 2 for anything that cancels or refuses. The call returns only once the box has been
 * answered, so each test that shows a box arranges the press or the checks before it calls Ask.
 */
#include "ShellFixture.h"

namespace kavix::test {
namespace {

class MessageBoxTest : public ShellFixture {
protected:
    void SetUp() override {
        ShellFixture::SetUp();
        Start({.simulate = {"mouse"}});
    }
    // The last argument is a second message line, which the skin shows in its "Caption Message1"
    // element.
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
        AnswerMessageBox(c.element);
        EXPECT_EQ(Ask("Title"), c.answer) << c.element;
        EXPECT_FALSE(window->MessageBox().isVisible());
        EXPECT_EQ(window->MessageBox().Skin(), nullptr) << "the skin is freed after each message";
    }
    EXPECT_EQ(boxTitles, QStringList({"Title", "Title", "Title"}));
    EXPECT_EQ(boxMessages[0], "Message");
}

TEST_F(MessageBoxTest, CaptionsAndTheEmptyTitle) {
    // The zero timer cannot fire here; it runs once Ask is processing events, when the box is open
    // and its skin loaded.
    QTimer::singleShot(0, window.get(), [this] {
        TSkin* skin = window->MessageBox().Skin();
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->GetCaption("Caption Title"), "Warning!");
        EXPECT_EQ(skin->GetCaption("Caption Message1"), "Second");
        EXPECT_EQ(skin->GetCaption("BUTTON_OK"), "OK");
        EXPECT_EQ(skin->GetCaption("BUTTON_CANCEL"), "CANCEL");
        EXPECT_FALSE(skin->FindButton("Caption Message")->enabled) << "text does not react";
        const QRect box = window->MessageBox().geometry();
        EXPECT_EQ(box.center(), window->geometry().center()) << "centred on the main window";
        window->MessageBox().close(); // the window's own close refuses
    });
    // The empty title passed here is what makes the skin show "Warning!", and closing the box
    // counts as a cancel.
    EXPECT_EQ(Ask(""), 2);
}

TEST_F(MessageBoxTest, OtherElementsDoNotAnswer) {
    QTimer::singleShot(0, window.get(), [this] {
        TSkin* skin = window->MessageBox().Skin();
        ClickElement(*skin, "Caption Message"); // disabled text: nothing
        EXPECT_TRUE(window->MessageBox().Running());
        // The box is still waiting after the click on the text, so this press is needed for Ask to
        // return.
        ClickElement(*skin, "BUTTON_OK");
    });
    EXPECT_EQ(Ask("T"), 1);
}

TEST_F(MessageBoxTest, MissingSkinAnswersRefusedWithoutShowing) {
    // No press is arranged, so the call has to come back by itself.
    EXPECT_EQ(Ask("T", "skin_missing.ini"), 2);
    EXPECT_FALSE(window->MessageBox().isVisible());
}

} // namespace
} // namespace kavix::test
