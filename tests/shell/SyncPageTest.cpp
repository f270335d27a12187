/*
 * Drives the synchronize page the way a user does, with clicks on skin elements, typed keys and
 * mouse events, against the fixture's fake main window and two demo devices that record their
 * previews. Input changes the working lighting setting, and the tests then compare that copy, the
 * state of the skin elements and controls, and the preview calls each device got. The saved
 * setting and the lighting file are checked apart from it, since they may change only on apply or
 * reset. A test opens the page before it clicks, and clears the recorded calls when those made by
 * opening would blur its counts.
 */
#include "SyncPageFixture.h"

#include <QElapsedTimer>
#include <QMouseEvent>

namespace kavix::test {
namespace {

// The ninth swatch is left out because it stays disabled in both colour modes, so the loops that
// expect these to follow the mode cannot include it.
const QStringList SWATCHES_1_TO_8 = {"UserDef1", "UserDef2", "UserDef3", "UserDef4",
                                     "UserDef5", "UserDef6", "UserDef7", "UserDef8"};
const QStringList CHANNEL_BARS = {"red", "green", "blue"};
// Bits of deviceMask: 1 is the keyboard, 2 the mouse, and 3 means both are chosen.
constexpr uint32_t KEYBOARD_BIT = 1;
constexpr uint32_t MOUSE_BIT = 2;

class SyncPageTest : public SyncPageFixture {};

// The fixture makes the mouse the current device and saves a mask of 0, so the mouse bit can only
// come from opening the page.
TEST_F(SyncPageTest, OpeningFromTheMouseAddsItsKindAndPreviewsOnIt) {
    ASSERT_EQ(core->savedLighting.deviceMask, 0u);
    page->OpenSyncPage();

    EXPECT_TRUE(page->IsActive());
    EXPECT_EQ(Working().deviceMask, MOUSE_BIT);
    EXPECT_EQ(core->savedLighting.deviceMask, 0u) << "only the working copy changes";
    // Both kinds are present; only the chosen one is pressed.
    EXPECT_TRUE(Element("Device Icon Mouse").enabled);
    EXPECT_TRUE(Element("Device Icon Mouse").down);
    EXPECT_TRUE(Element("Device Icon Keyboard").enabled);
    EXPECT_FALSE(Element("Device Icon Keyboard").down);
    EXPECT_FALSE(Element("Device Icon Fan").enabled);

    // Opening makes one call per available device: the chosen one gets the working setting, the
    // other a null setting, which the recorder notes as given == false.
    ASSERT_EQ(mouse->calls.size(), 1u);
    EXPECT_TRUE(mouse->calls[0].given);
    EXPECT_EQ(mouse->calls[0].setting, Working());
    EXPECT_FALSE(mouse->calls[0].store);
    ASSERT_EQ(keyboard->calls.size(), 1u);
    EXPECT_FALSE(keyboard->calls[0].given) << "a kind not chosen keeps its own lighting";

    // The factory colour (0, 255, 170) in the edits, which sit on their elements.
    for (int channel = 0; channel < 3; ++channel) {
        // Edits are children of the main form while textRect is relative to the page, so the fake
        // host's page position (286, 144) has to be added.
        QLineEdit* edit = page->ChannelEdit(channel);
        EXPECT_EQ(edit->text(), QStringList({"0", "255", "170"})[channel]);
        EXPECT_TRUE(edit->isVisible());
        const TSkinRect& r = Element(TSyncPage::CHANNEL_EDITS[channel]).textRect;
        EXPECT_EQ(edit->geometry().topLeft(), QPoint(r.left + 286, r.top + 144));
    }
    EXPECT_EQ(page->Panel()->Color(), QColor(0, 255, 170));
    EXPECT_TRUE(page->Panel()->isVisible());
    EXPECT_TRUE(Element("UserDef8").down) << "the swatch holding the colour is pressed";
}

// The saved mask names both kinds, yet without demo mode the keyboard is not available. It must
// get no call at all, not even the null one that an available but unchosen kind receives.
TEST_F(SyncPageTest, KindsThatAreNotAvailableAreNeitherShownNorPreviewed) {
    keyboard->SetDemo(false);
    core->savedLighting.deviceMask = KEYBOARD_BIT | MOUSE_BIT;
    page->OpenSyncPage();

    EXPECT_FALSE(Element("Device Icon Keyboard").enabled);
    EXPECT_FALSE(Element("Device Icon Keyboard").down);
    EXPECT_TRUE(keyboard->calls.empty());
    EXPECT_EQ(mouse->calls.size(), 1u);
}

TEST_F(SyncPageTest, RgbModeDisablesTheColourControlsAndSingleModeEnablesThem) {
    page->OpenSyncPage();
    ClearCalls();

    struct TStep {
        const char* radio;
        uint8_t rgbMode;
    };
    // RGB comes first because the page opens in single mode; this way both steps really change the
    // mode.
    for (const TStep& step : {TStep{"Led RGB Mode", 1}, TStep{"Led Single Mode", 0}}) {
        SCOPED_TRACE(step.radio);
        Click(step.radio);
        const bool single = step.rgbMode == 0;
        EXPECT_EQ(Working().rgbMode, step.rgbMode);
        EXPECT_TRUE(Element(step.radio).down);
        for (const QString& name : SWATCHES_1_TO_8 + CHANNEL_BARS) {
            EXPECT_EQ(Element(name).enabled, single) << name.toStdString();
        }
        for (int channel = 0; channel < 3; ++channel) {
            EXPECT_EQ(page->ChannelEdit(channel)->isEnabled(), single);
        }
        EXPECT_EQ(page->Panel()->isEnabled(), single);
        EXPECT_EQ(page->Bar()->isEnabled(), single);
        EXPECT_FALSE(Element("UserDef9").enabled);
        EXPECT_EQ(Element("UserDef9").rainbow, !single) << "the ninth shows the colour cycle";
        // Guards the back() below, which is undefined on an empty vector.
        ASSERT_FALSE(mouse->calls.empty());
        EXPECT_EQ(mouse->calls.back().setting.rgbMode, step.rgbMode);
    }
}

TEST_F(SyncPageTest, SpeedBarIsDisabledOnlyForASteadySingleColour) {
    page->OpenSyncPage();
    struct TCase {
        int effect;
        const char* mode;
        const char* name;
        bool speed;
    };
    // Speed matters when the effect moves or the colours cycle: effect 0 in single mode is the one
    // combination that switches the bar off, while effect 0 in RGB mode keeps it on.
    const TCase cases[] = {
        {0, "Led Single Mode", "FULL LIGHTENED", false},
        {0, "Led RGB Mode", "FULL LIGHTENED", true},
        {1, "Led Single Mode", "BREATHING CYCLE", true},
        {2, "Led Single Mode", "BLINK", true},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        Click(c.mode);
        // The answer must be queued before the click, since the fake host takes it while the click
        // is being handled and answers -1 when the queue is empty.
        host->menuAnswers.push_back(c.effect);
        Click("Light Effect Select");
        ASSERT_FALSE(host->menus.empty());
        EXPECT_EQ(host->menus.back().items,
                  QStringList({"FULL LIGHTENED", "BREATHING CYCLE", "BLINK"}));
        EXPECT_EQ(Working().effect, c.effect);
        EXPECT_EQ(Skin().GetCaption("Light Effect Select"), c.name);
        EXPECT_EQ(Element("Light Speed TrackBar").enabled, c.speed);
        EXPECT_EQ(Element("Light Speed Slow Caption").dimmed, !c.speed);
        EXPECT_EQ(Element("Light Speed Fast Caption").dimmed, !c.speed);
        EXPECT_EQ(mouse->calls.back().setting.effect, c.effect);
    }
}

// With no answer queued the host returns -1, as for a dismissed menu. The effect must stay at its
// opening value and no preview may go out.
TEST_F(SyncPageTest, ClosingTheEffectMenuWithoutChoiceChangesNothing) {
    page->OpenSyncPage();
    ClearCalls();
    Click("Light Effect Select");
    EXPECT_EQ(Working().effect, kLightEffectBreathing);
    EXPECT_TRUE(mouse->calls.empty());
}

TEST_F(SyncPageTest, TrackBarsSetSpeedBrightnessAndChannels) {
    page->OpenSyncPage();
    ClickTrack("Light Bright TrackBar", 1);
    EXPECT_EQ(Working().brightness, 1);
    ClickTrack("Light Speed TrackBar", 2);
    EXPECT_EQ(Working().speed, 2);
    // The bar may have no pixel for exactly 200, so the value really clicked is used from here on,
    // and it may differ by at most 2. Green 255 and blue 170 remain from the factory colour.
    const int red = ClickTrack("red", 200);
    ASSERT_NEAR(red, 200, 2);
    EXPECT_EQ(Working().colour, SkinRgb(red, 255, 170));
    EXPECT_EQ(page->ChannelEdit(0)->text(), QString::number(red));
    EXPECT_EQ(page->Panel()->Color(), QColor(red, 255, 170)) << "the field follows the bars";
    EXPECT_FALSE(Element("UserDef8").down) << "no swatch holds the colour any more";
    EXPECT_EQ(mouse->calls.back().setting, Working());
}

TEST_F(SyncPageTest, SwatchClickTakesItsColourAndCtrlClickStoresTheColour) {
    page->OpenSyncPage();
    const auto swatchesBefore = Working().swatches;

    Click("UserDef5"); // blue
    EXPECT_EQ(Working().colour, SkinRgb(0, 0, 255));
    EXPECT_TRUE(Element("UserDef5").down);
    EXPECT_FALSE(Element("UserDef8").down);
    EXPECT_EQ(page->ChannelEdit(2)->text(), "255");
    EXPECT_EQ(Working().swatches, swatchesBefore);

    // Red is added to the blue just taken, for instance 10 giving (10, 0, 255). At 0 the mix would
    // equal the plain blue and the bar would have changed nothing.
    const int red = ClickTrack("red", 10);
    ASSERT_GT(red, 0);
    const uint32_t mixed = SkinRgb(red, 0, 255);
    // Ctrl is held through the window system's entry so that the application's modifier state is
    // set during both clicks. It is released afterwards so that it does not leak into later input.
    qt_handleKeyEvent(host->form.windowHandle(), QEvent::KeyPress, Qt::Key_Control,
                      Qt::ControlModifier);
    Click("UserDef3");
    Click("UserDef9");
    qt_handleKeyEvent(host->form.windowHandle(), QEvent::KeyRelease, Qt::Key_Control,
                      Qt::NoModifier);
    // Element names count from 1 and the array from 0, so UserDef3 is swatches[2] and UserDef9 is
    // swatches[8].
    EXPECT_EQ(Working().swatches[2], mixed);
    EXPECT_EQ(Working().colour, mixed);
    EXPECT_TRUE(Element("UserDef3").down);
    EXPECT_EQ(Element("UserDef3").color, mixed);
    EXPECT_EQ(Working().swatches[8], 0u) << "the ninth slot never changes";

    page->ApplyLighting();
    TLightingSetting stored;
    ASSERT_TRUE(DecodeLightingFile(ReadAll(LightingFile()), stored));
    EXPECT_EQ(stored.swatches[2], mixed);
    EXPECT_EQ(stored.swatches[8], 0u);
}

TEST_F(SyncPageTest, TypedChannelValuesAreClampedAndMoveTheBar) {
    page->OpenSyncPage();
    // Keys are sent to the window and passed on to its focus widget, so the form must be active
    // and the edit focused before typing.
    QApplication::setActiveWindow(&host->form);
    QLineEdit* red = page->ChannelEdit(0);
    red->setFocus();
    ASSERT_TRUE(red->hasFocus());

    struct TCase {
        const char* typed;
        const char* shown;
        int value;
    };
    // 300 is cut to 255, and an emptied edit reads 0. The last case therefore starts from that 0,
    // which must not remain in front of or behind the 42.
    for (const TCase& c : {TCase{"300", "255", 255}, TCase{"", "0", 0}, TCase{"42", "42", 42}}) {
        SCOPED_TRACE(c.typed);
        red->selectAll();
        Key(Qt::Key_Backspace, Qt::NoModifier);
        for (QChar ch : QString::fromLatin1(c.typed)) {
            // Qt numbers its digit keys consecutively, so '4' becomes Qt::Key_0 + 4, which is
            // Qt::Key_4.
            Key(Qt::Key_0 + ch.digitValue(), Qt::NoModifier, QString(ch));
        }
        EXPECT_EQ(red->text(), c.shown);
        EXPECT_EQ(Element("red").trackPosition, c.value);
        EXPECT_EQ(Working().colour & 0xFF, static_cast<uint32_t>(c.value));
        EXPECT_EQ(mouse->calls.back().setting.colour, Working().colour);
    }
}

TEST_F(SyncPageTest, DraggingInTheFieldPreviewsOnceAfterAPause) {
    page->OpenSyncPage();
    ClearCalls();
    TColorPanel* field = page->Panel();
    auto send = [field](QEvent::Type type, QPoint at, Qt::MouseButtons buttons) {
        QMouseEvent e(type, at, field->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
        QApplication::sendEvent(field, &e);
    };
    // The last argument is the set of buttons still held after the event, hence none on the
    // release.
    send(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    send(QEvent::MouseMove, {60, 40}, Qt::LeftButton);
    send(QEvent::MouseMove, {100, 70}, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, {100, 70}, Qt::NoButton);

    const QColor picked = field->Color();
    EXPECT_EQ(Working().colour, ColorToBgr(picked));
    EXPECT_EQ(page->ChannelEdit(1)->text(), QString::number(picked.green()));
    EXPECT_EQ(Element("green").trackPosition, picked.green());
    // Colour, edits and bars follow the drag at once; only the call to the device waits for the
    // timer.
    EXPECT_TRUE(mouse->calls.empty()) << "no preview while dragging";
    EXPECT_TRUE(page->PreviewTimer().isActive());

    QElapsedTimer waited;
    waited.start();
    // The event loop has to run for the timer to fire. After 2 seconds the loop gives up, and the
    // count below fails instead of the test hanging.
    while (mouse->calls.empty() && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    }
    ASSERT_EQ(mouse->calls.size(), 1u);
    EXPECT_EQ(mouse->calls[0].setting.colour, ColorToBgr(picked));
    EXPECT_FALSE(page->PreviewTimer().isActive());
}

// Each icon toggles its own bit: the mask goes from 2 to 3 with the keyboard, then to 1 when the
// mouse is clicked off. The device whose icon was not clicked gets no call.
TEST_F(SyncPageTest, DeviceIconsChooseKindsAndPreviewOnThatKindOnly) {
    page->OpenSyncPage();
    ClearCalls();

    Click("Device Icon Keyboard");
    EXPECT_EQ(Working().deviceMask, KEYBOARD_BIT | MOUSE_BIT);
    ASSERT_EQ(keyboard->calls.size(), 1u);
    EXPECT_TRUE(keyboard->calls[0].given);
    EXPECT_TRUE(mouse->calls.empty());

    Click("Device Icon Mouse");
    EXPECT_EQ(Working().deviceMask, KEYBOARD_BIT);
    ASSERT_EQ(mouse->calls.size(), 1u);
    EXPECT_FALSE(mouse->calls[0].given) << "the mouse goes back to its own lighting";
}

TEST_F(SyncPageTest, LeavingWithoutApplyRestoresOwnLightingAndKeepsTheFile) {
    page->OpenSyncPage();
    Click("Led RGB Mode");
    // Both kinds are now being previewed, so closing has to give each of them back its own
    // lighting.
    Click("Device Icon Keyboard");
    ClearCalls();

    page->EndLightingPreview();
    EXPECT_FALSE(page->IsActive());
    for (auto* calls : {&mouse->calls, &keyboard->calls}) {
        ASSERT_EQ(calls->size(), 1u);
        EXPECT_FALSE(calls->front().given);
    }
    EXPECT_EQ(ReadAll(LightingFile()), fileBefore);
    EXPECT_EQ(core->savedLighting, FactoryLightingSetting());

    // Neither closing a second time nor clicking on the closed page may add a call, so the count
    // stays at the one from the first close.
    page->EndLightingPreview();
    Click("Led Single Mode");
    EXPECT_EQ(mouse->calls.size(), 1u) << "nothing is previewed once the page has closed";

    // The RGB mode and the keyboard bit chosen earlier were never applied, so both are gone.
    page->OpenSyncPage();
    EXPECT_EQ(Working().rgbMode, 0) << "reopening starts from the saved setting";
    EXPECT_EQ(Working().deviceMask, MOUSE_BIT);
}

TEST_F(SyncPageTest, ApplySavesBeforeTheDevicesKeepTheSetting) {
    page->OpenSyncPage();
    ClickTrack("Light Bright TrackBar", 2);
    ClearCalls();

    page->ApplyLighting();
    EXPECT_EQ(core->savedLighting, Working());
    ASSERT_EQ(mouse->calls.size(), 1u);
    const TPreviewCall& sent = mouse->calls[0];
    EXPECT_TRUE(sent.given);
    EXPECT_TRUE(sent.store);
    EXPECT_FALSE(sent.keep);
    // The recorder reads the file at the moment of the call. Finding the new setting in that copy
    // proves the order; reading the file after ApplyLighting would not.
    TLightingSetting onDisk;
    ASSERT_TRUE(DecodeLightingFile(sent.file, onDisk)) << "the file was written first";
    EXPECT_EQ(onDisk, Working());
    EXPECT_EQ(onDisk.brightness, 2);
    ASSERT_EQ(keyboard->calls.size(), 1u);
    EXPECT_FALSE(keyboard->calls[0].given);
}

TEST_F(SyncPageTest, ResetSavesTheFactorySettingAndReopensThePage) {
    // Only the copy in memory is changed, which makes the page open in RGB mode and gives the
    // reset something visible to undo.
    core->savedLighting.rgbMode = 1;
    page->OpenSyncPage();
    page->ResetLighting();
    EXPECT_EQ(ReadAll(LightingFile()), EncodeLightingFile(FactoryLightingSetting()));
    // The page asks the host for main page -1, and the fake host answers by opening the
    // synchronize page again. That reloads the working copy from the setting just saved.
    EXPECT_EQ(host->shownPages, std::vector<int>{-1});
    EXPECT_EQ(Working().rgbMode, 0);
    EXPECT_TRUE(Element("Led Single Mode").down);
}

} // namespace
} // namespace kavix::test
