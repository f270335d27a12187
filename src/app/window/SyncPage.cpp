/*
 * Edits one lighting setting through skin elements, number edits and a colour field, and shows the
 * result on the attached devices while the user works. Input changes the core's working copy
 * first; the Refresh methods then bring the controls into line with it, and SendLightingPreview
 * passes it to the devices. Build has to succeed before the page is opened, and previews are sent
 * only between OpenSyncPage and EndLightingPreview. Nothing reaches the saved copy or the settings
 * file until ApplyLighting or ResetLighting.
 */
#include "app/window/SyncPage.h"

#include "app/core/DriverCore.h"
#include "app/window/SyncPageHost.h"
#include "app/window/SyncPageNames.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "skin/GuiUtility.h"
#include "skin/Skin.h"
#include "skin/SkinTheme.h"
#include "skin/SkinWidget.h"
#include "util/StringIndex.h"

#include <QLineEdit>
#include <algorithm>

namespace kavix {

namespace {

// Rows of the string tables the page shows.
// The device tiles' names, in the order of DEVICE_ICONS; the first three are the device kinds'
// rows, shown in capitals.
constexpr std::array<int, TSyncPage::KIND_COUNT> DEVICE_NAMES = {
    STR_KEYBOARD, STR_MOUSE,   STR_MOUSE_PAD, STR_HEADSET,
    STR_SPEAKER,  STR_CHASSIS, STR_FAN,       STR_HUB};
// Names of the effects 0-2: full lightened, breathing cycle, blink.
constexpr int EFFECT_NAMES[3] = {STR_FULL_LIGHTENED, STR_BREATHING, STR_BLINK};

using namespace SyncElement;

constexpr int SWATCH_COUNT = kLightingSwatchCount;
constexpr int CHANNEL_DIGITS = 3;

// A damaged file may hold an effect past the last one; it shows as the last.
int EffectName(uint8_t effect) {
    return EFFECT_NAMES[std::min<int>(effect, 2)];
}

// Text-only elements: string row, alignment, size, colour.
struct TTextElement {
    const char* name;
    // A row of the string table rather than the text, so that the caption can be fetched again
    // when the language changes.
    int text;
    int alignment;
    int size;
    TSkinColor color;
};
// Style takes the whole row from this table and ApplyTexts just the text, so a caption added here
// is covered by both.
constexpr TTextElement TEXT_ELEMENTS[] = {
    {EFFECT_CAPTION, STR_LIGHTING_EFFECT, -1, 16, theme::kWhite},
    {SPEED_CAPTION, STR_SPEED, 0, 16, theme::kWhite},
    {SPEED_SLOW_CAPTION, STR_SLOW, -1, 12, theme::kSilver},
    {SPEED_FAST_CAPTION, STR_FAST, 1, 12, theme::kSilver},
    {BRIGHT_CAPTION, STR_BRIGHTNESS, 0, 16, theme::kWhite},
    {BRIGHT_OFF_CAPTION, STR_OFF, -1, 12, theme::kSilver},
    {BRIGHT_BRIGHT_CAPTION, STR_BRIGHT, 1, 12, theme::kSilver},
    {LED_SETUP_CAPTION, STR_LED_SETTING, -1, 16, theme::kWhite},
    {RGB_MODE_CAPTION, STR_RGB, -1, 12, theme::kSilver},
    {SINGLE_MODE_CAPTION, STR_SINGLE_LED, -1, 12, theme::kSilver},
};

// Channel 0 is red in the lowest byte, 1 green, 2 blue. For 0xFF8040 the channels are 0x40, 0x80
// and 0xFF, that is 64, 128 and 255.
constexpr TSkinColor ChannelOf(TSkinColor color, int channel) {
    return (color >> (8 * channel)) & 0xFF;
}

// Clears the channel's byte and puts the new value in its place: 0xFF8040 with channel 1 set to 16
// gives 0xFF1040. A value above 255 would wrap, so callers keep to 0-255.
constexpr TSkinColor WithChannel(TSkinColor color, int channel, int value) {
    const int shift = 8 * channel;
    return (color & ~(0xFFu << shift)) | (static_cast<TSkinColor>(value & 0xFF) << shift);
}

} // namespace

// The position in this list is the kind's bit number in every device mask, and DEVICE_NAMES runs
// parallel to it. Changing the order of one alone would put wrong names or devices on the tiles.
const std::array<const char*, TSyncPage::KIND_COUNT> TSyncPage::DEVICE_ICONS = {
    "Device Icon Keyboard", "Device Icon Mouse",   "Device Icon MousePad", "Device Icon Headset",
    "Device Icon Speaker",  "Device Icon Chassis", "Device Icon Fan",      "Device Icon Hub"};
// The position is the channel number of ChannelOf and WithChannel; the edits below follow the same
// order.
const std::array<const char*, 3> TSyncPage::CHANNEL_BARS = {"red", "green", "blue"};
const std::array<const char*, 3> TSyncPage::CHANNEL_EDITS = {"red_edit", "green_edit", "blue_edit"};

// The host is kept by reference and has to outlive the page. The timer is only prepared here;
// OnPickerMoved starts it.
TSyncPage::TSyncPage(TSyncPageHost& host, QObject* parent) : QObject(parent), host(host) {
    previewTimer.setInterval(PREVIEW_DELAY_MS);
    connect(&previewTimer, &QTimer::timeout, this, &TSyncPage::OnPreviewTick);
}

TSyncPage::~TSyncPage() {
    // The panel and the bar are children of the owner widget, which may have deleted them already.
    // The QPointer is null in that case, and deleting null does nothing.
    delete panel.data();
    delete bar.data();
    // The page's picture goes before its skin, so that nothing is left showing the skin's
    // work image.
    delete image.data();
    skin.reset();
}

// Gives the core's own working copy, not a duplicate, so a change made through this reference is
// at once what previews and ApplyLighting use.
TLightingSetting& TSyncPage::Working() {
    return host.Core().workingLighting;
}

// Makes the skin first, then the edits, then the colour controls, since each step uses the ones
// before it. When a step after the skin fails, the skin and its picture stay until the destructor
// frees them.
bool TSyncPage::Build() {
    QWidget* owner = host.PageOwner();
    const QPoint pos = host.PagePos();
    image = new TSkinImage(owner);
    skin = LoadSkin(
        host.SkinFolder(), QLatin1String(SKIN_FILE), owner, image,
        [this](TSkin&, TSkinButton& b) { OnElement(b); }, pos.x(), pos.y());
    if (!skin) {
        // Without a skin the picture would stay behind on the owner widget.
        delete image.data();
        return false;
    }

    for (size_t i = 0; i < edits.size(); ++i) {
        // Three digits still leave room for 256 to 999, which is why OnChannelEdit limits the
        // value.
        QLineEdit* edit = host.CreateNumberEdit(CHANNEL_DIGITS);
        if (edit == nullptr) {
            return false;
        }
        edits[i] = edit;
        // The channel number is captured by value because the loop counter is gone when the signal
        // arrives.
        connect(edit, &QLineEdit::textChanged, this,
                [this, channel = static_cast<int>(i)] { OnChannelEdit(channel); });
    }

    // A YCbCr field: red difference across (high at the left), luma down (bright at the top),
    // the blue difference on the bar beside it.
    const TColorAxes axes{TColorSpace::Ycc, TColorAxisOrder::ZXY};
    panel = new TColorPanel(owner);
    bar = new TColorBar(owner);
    // They have no place yet; OpenSyncPage puts them on their elements.
    panel->hide();
    bar->hide();
    panel->SetAxes(axes);
    panel->SetReversed(true, true);
    panel->LinkSkinnedBar(bar);
    // The field and the bar report to the same slot, each with a complete colour, so the slot need
    // not know which one moved.
    connect(panel, &TColorPanel::colorChanged, this, &TSyncPage::OnPickerMoved);
    connect(bar, &TColorBar::colorChanged, this, &TSyncPage::OnPickerMoved);
    if (!host.AddColorControls(panel, bar, edits[0], edits[1], edits[2])) {
        return false;
    }

    Style();
    return true;
}

// Sets what stays the same while the page is used: fonts, ranges and groups. The positions given
// here are mere starting values; OpenSyncPage replaces them with those of the setting.
void TSyncPage::Style() {
    for (const TTextElement& t : TEXT_ELEMENTS) {
        skin->SetCaptionStyle(QLatin1String(t.name), host.GetText(t.text), t.alignment, t.size,
                              t.color, fsBold, false, true);
    }
    for (const char* channel : CHANNEL_BARS) {
        skin->SetCaptionStyle(QLatin1String(channel) + QLatin1String(CHANNEL_CAPTION_SUFFIX),
                              QString(), 0, 9, theme::kWhite, fsBold, false, true);
    }
    skin->SetCaptionStyle(EFFECT_SELECT, host.GetText(EffectName(Working().effect)), 0, 10, fsBold,
                          theme::kWhite, theme::kAccent, theme::kGrey);

    // The positions are stored in the setting unchanged, so these ranges are also the ranges of
    // speed, brightness and a colour channel.
    skin->MakeTrackBar(SPEED_BAR, 0, 2, 0, true);
    skin->MakeTrackBar(BRIGHT_BAR, 0, 3, 0, false);
    for (const char* name : CHANNEL_BARS) {
        skin->MakeTrackBar(QLatin1String(name), 0, 255, 0, false);
    }
    // The two modes share group 0 and the swatches group 1. The tiles further down get -1 instead,
    // as several of them can be down at once, each for its own bit of the device mask.
    skin->SetCheckGroup(QStringList{RGB_MODE, SINGLE_MODE}, 0);
    for (int i = 0; i < SWATCH_COUNT; ++i) {
        skin->SetCheckGroup(SwatchName(i), 1);
        skin->SetColorSwatch(SwatchName(i), false);
    }
    // The last swatch only displays the current colour and cannot be clicked.
    skin->SetEnabled(SwatchName(SWATCH_COUNT - 1), false);
    for (const char* name : DEVICE_ICONS) {
        skin->SetCheckGroup(QLatin1String(name), -1);
        // A tile stays off until RefreshDeviceIcons learns that a device of its kind is present.
        skin->SetEnabled(QLatin1String(name), false);
    }
    SetDeviceNames();
    skin->RedrawAll();
}

// Changes the words and leaves the styles set by Style in place. Before a successful Build there
// is no skin, and nothing to do.
void TSyncPage::ApplyTexts() {
    if (!skin) {
        return;
    }
    for (const TTextElement& t : TEXT_ELEMENTS) {
        skin->SetCaption(QLatin1String(t.name), host.GetText(t.text));
    }
    skin->SetCaption(EFFECT_SELECT, host.GetText(EffectName(Working().effect)));
    SetDeviceNames();
}

void TSyncPage::SetDeviceNames() {
    // As the tiles' pictures draw them: silver, white when pointed at or chosen, dark when off.
    constexpr TSkinColor OFF_TILE = SkinRgb(58, 58, 64);
    for (size_t i = 0; i < DEVICE_ICONS.size(); ++i) {
        TSkinCaptionStyle style;
        style.caption = host.GetText(DEVICE_NAMES[i]).toUpper();
        style.alignment = 0;
        // The position in this list is the number of the caption state it colours, so the order
        // matters.
        const TSkinColor colors[] = {theme::kSilver, theme::kWhite, theme::kWhite, OFF_TILE};
        for (int state = 0; state < 4; ++state) {
            style.fonts[state] = {6, fsBold, colors[state]};
        }
        skin->SetCaptionStyle(QLatin1String(DEVICE_ICONS[i]), style);
    }
}

// Joins the kinds of all available device classes into one mask: a keyboard (bit 0) and a mouse
// (bit 1) give 3. With no device the result is 0 and every tile is off.
uint32_t TSyncPage::AvailableKinds() const {
    uint32_t mask = 0;
    for (const auto& c : host.Core().registry.Classes()) {
        if (c->IsAvailable(false)) {
            mask |= static_cast<uint32_t>(c->GetKindMask());
        }
    }
    return mask;
}

void TSyncPage::OpenSyncPage() {
    if (!skin) {
        return;
    }
    TDriverCore& core = host.Core();
    // Starting from the saved copy drops whatever was changed earlier but not applied.
    core.workingLighting = core.savedLighting;
    if (TClassDevice* current = core.registry.At(core.registry.currentDevice)) {
        // The current device takes part from the start: a saved mask of 1 with a mouse current
        // becomes 3. The saved copy keeps its 1 until the user applies.
        core.workingLighting.deviceMask |= static_cast<uint32_t>(current->GetKindMask());
    }
    // Has to come before the preview below, because SendLightingPreview does nothing while the
    // page is inactive.
    syncActive = true;

    // Both refreshes are told not to preview, so the devices get one message at the end instead of
    // several during the setup.
    RefreshDeviceIcons(AvailableKinds(), false);
    RefreshEffectControls(false);

    skin->BringToFront();
    host.PlaceControlAtElementSampled(*skin, COLOR_PANEL, panel, 0, 0);
    host.PlaceControlAtElementSampled(*skin, COLOR_BAR, bar, 0, 0);
    for (size_t i = 0; i < edits.size(); ++i) {
        host.PlaceControlAtElement(*skin, QLatin1String(CHANNEL_EDITS[i]), edits[i],
                                   TSyncPageHost::ELEMENT_COLOR, TSyncPageHost::ELEMENT_COLOR);
    }

    SendLightingPreview(ALL_KINDS);
    for (const auto& c : core.registry.Classes()) {
        c->SendKeepAlive();
    }
}

// A class can cover several kinds, and one chosen kind is enough for it to take part. With a
// device mask of 1, a keyboard gets the working setting and a mouse, whose bit is 2, gets null and
// so its own lighting.
void TSyncPage::SendLightingPreview(int kind) {
    if (!syncActive || !skin) {
        return;
    }
    const TLightingSetting& working = Working();
    for (const auto& c : host.Core().registry.Classes()) {
        if (!c->IsAvailable(false) || !c->HasSyncPage()) {
            continue;
        }
        const uint32_t kinds = static_cast<uint32_t>(c->GetKindMask());
        // ALL_KINDS is tested first because it is -1, and a shift by a negative count is
        // undefined.
        if (kind != ALL_KINDS && (kinds & (1u << kind)) == 0) {
            continue;
        }
        c->PreviewLighting((kinds & working.deviceMask) != 0 ? &working : nullptr, false, false);
    }
}

// A second call returns at once, so it may be called whenever the page might be open. The working
// copy is left as it is.
void TSyncPage::EndLightingPreview() {
    if (!syncActive) {
        return;
    }
    syncActive = false;
    // A colour change may still be waiting for its preview; it must not follow the null sent
    // below.
    previewTimer.stop();
    for (const auto& c : host.Core().registry.Classes()) {
        if (c->IsAvailable(false) && c->HasSyncPage()) {
            c->PreviewLighting(nullptr, false, false);
        }
    }
}

void TSyncPage::RefreshDeviceIcons(uint32_t mask, bool preview) {
    if (!skin) {
        return;
    }
    const uint32_t chosen = Working().deviceMask;
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        const uint32_t bit = 1u << kind;
        const QString name = QLatin1String(DEVICE_ICONS[static_cast<size_t>(kind)]);
        // A tile is on when its kind is present and down only when it is also chosen. A chosen
        // kind without a device shows as off, but its bit stays in the setting for when the device
        // returns.
        skin->SetEnabled(name, (mask & bit) != 0);
        skin->SetDown(name, (mask & chosen & bit) != 0);
    }
    if (preview) {
        SendLightingPreview(ALL_KINDS);
    }
}

bool TSyncPage::ApplyLighting() {
    TDriverCore& core = host.Core();
    // The saved copy is replaced before the file is written, so it holds the new setting even when
    // writing fails. The devices are updated in that case too; the result tells only about the
    // file.
    core.savedLighting = core.workingLighting;
    const bool saved =
        SaveLightingSettings(core.DeviceContext().ConfigFolder(), core.savedLighting);
    const TLightingSetting& working = core.workingLighting;
    for (const auto& c : core.registry.Classes()) {
        if (!c->IsAvailable(false) || !c->HasSyncPage()) {
            continue;
        }
        if ((static_cast<uint32_t>(c->GetKindMask()) & working.deviceMask) != 0) {
            // The second argument is what sets this apart from a preview: here it is true, and the
            // chosen devices keep the setting.
            c->PreviewLighting(&working, true, false);
        } else {
            // Devices that are not chosen go back to their own lighting.
            c->PreviewLighting(nullptr, false, false);
        }
    }
    for (const auto& c : core.registry.Classes()) {
        c->SendKeepAlive();
    }
    return saved;
}

void TSyncPage::ResetLighting() {
    TDriverCore& core = host.Core();
    // Only the saved copy is replaced here; the working copy follows when the page opens again,
    // because OpenSyncPage starts from the saved one.
    core.savedLighting = FactoryLightingSetting();
    SaveLightingSettings(core.DeviceContext().ConfigFolder(), core.savedLighting);
    host.ShowMainPage(-1);
}

// Brings all controls into line with the working setting. It uses the skin without a check, so it
// may run only after Build has loaded one.
void TSyncPage::RefreshEffectControls(bool preview) {
    const TLightingSetting& w = Working();
    skin->SetTrackPosition(BRIGHT_BAR, w.brightness);
    skin->SetDown(w.rgbMode == 1 ? RGB_MODE : SINGLE_MODE, true);
    skin->SetCaption(EFFECT_SELECT, host.GetText(EffectName(w.effect)));
    skin->SetTrackPosition(SPEED_BAR, w.speed);
    // One colour at full light does not change over time, so speed means nothing there. In RGB
    // mode the bar stays usable with every effect.
    const bool noSpeed = w.rgbMode == 0 && w.effect == kLightEffectFull;
    skin->SetEnabled(SPEED_BAR, !noSpeed);
    skin->SetDimmed(
        {QStringLiteral("Light Speed Slow Caption"), QStringLiteral("Light Speed Fast Caption")},
        noSpeed);
    // The colours come last and carry the preview, so the devices are sent the setting once.
    RefreshColorControls(preview, true);
}

// Shows the working colour in every control that displays it. A caller that reacts to the colour
// field passes false for movePanel, so that the field is not moved under the user's hand.
void TSyncPage::RefreshColorControls(bool preview, bool movePanel) {
    const TLightingSetting& w = Working();
    const bool single = w.rgbMode == 0;

    for (int i = 0; i < SWATCH_COUNT; ++i) {
        // All swatches are lifted first, since the colour may no longer match the one that was
        // down.
        skin->SetDown(SwatchName(i), false);
    }
    for (int i = 0; i < SWATCH_COUNT - 1; ++i) {
        skin->SetColor(SwatchName(i), w.swatches[static_cast<size_t>(i)], 255, true);
        skin->SetEnabled(SwatchName(i), single);
    }
    // If several swatches hold the current colour, the first one is marked; if none does, all stay
    // up.
    const auto match = std::find(w.swatches.begin(), w.swatches.end(), w.colour);
    if (match != w.swatches.end()) {
        skin->SetDown(SwatchName(static_cast<int>(match - w.swatches.begin())), true);
    }
    const QString ninth = SwatchName(SWATCH_COUNT - 1);
    skin->SetEnabled(ninth, false);
    if (single) {
        skin->SetColor(ninth, w.colour, 255, true);
    } else {
        skin->SetRainbow(ninth, true);
    }

    // setText emits textChanged at once, which would bring OnChannelEdit back in here while the
    // controls are half updated. The flag makes it return.
    settingEdits = true;
    for (int channel = 0; channel < 3; ++channel) {
        const int value = static_cast<int>(ChannelOf(w.colour, channel));
        const QString name = QLatin1String(CHANNEL_BARS[static_cast<size_t>(channel)]);
        skin->SetTrackPosition(name, value);
        skin->SetEnabled(name, single);
        QLineEdit* edit = edits[static_cast<size_t>(channel)];
        if (edit != nullptr) {
            // Writing the same text again would move the cursor to the end while the user types. A
            // text such as "07" does differ from "7" and is replaced.
            if (edit->text() != QString::number(value)) {
                edit->setText(QString::number(value));
            }
            edit->setEnabled(single);
        }
    }
    settingEdits = false;
    if (panel) {
        panel->setEnabled(single);
    }
    if (bar) {
        bar->setEnabled(single);
    }

    if (movePanel && panel) {
        panel->SetColor(w.colour);
    }
    if (preview) {
        SendLightingPreview(ALL_KINDS);
    }
}

// Finds the element by its name, changes the working setting and refreshes what depends on it.
// OnChannelEdit comes through here as well, so typing and dragging a bar have the same effect. A
// name that matches nothing is ignored.
void TSyncPage::OnElement(TSkinButton& button) {
    TLightingSetting& w = Working();
    const QString& name = button.name;

    if (name == EFFECT_SELECT) {
        QStringList items;
        for (int row : EFFECT_NAMES) {
            items << host.GetText(row);
        }
        const int chosen = host.ShowElementMenu(*skin, name, items);
        // The menu's rows are in the order of the effect numbers, so the chosen row is the effect.
        // An answer outside the list, such as -1, changes nothing.
        if (chosen >= 0 && chosen < static_cast<int>(items.size())) {
            w.effect = static_cast<uint8_t>(chosen);
            RefreshEffectControls(true);
        }
        return;
    }
    if (name == SPEED_BAR || name == BRIGHT_BAR) {
        (name == SPEED_BAR ? w.speed : w.brightness) = static_cast<uint8_t>(button.trackPosition);
        RefreshEffectControls(true);
        return;
    }
    if (name == RGB_MODE || name == SINGLE_MODE) {
        w.rgbMode = name == RGB_MODE ? 1 : 0;
        RefreshEffectControls(true);
        return;
    }
    for (int channel = 0; channel < 3; ++channel) {
        if (name == QLatin1String(CHANNEL_BARS[static_cast<size_t>(channel)])) {
            // The other two channels keep their values: 0xFF8040 with the red bar at 0 becomes
            // 0xFF8000.
            w.colour = WithChannel(w.colour, channel, button.trackPosition);
            RefreshColorControls(true, true);
            return;
        }
    }
    for (int i = 0; i < SWATCH_COUNT - 1; ++i) {
        if (name == SwatchName(i)) {
            uint32_t& swatch = w.swatches[static_cast<size_t>(i)];
            // With Ctrl held a click stores the current colour in the swatch; a plain click takes
            // the swatch's colour. Either way the change is kept past this visit only if it is
            // applied.
            if (IsKeyDown(VirtualKey::CONTROL)) {
                swatch = w.colour;
            } else {
                w.colour = swatch;
            }
            RefreshColorControls(true, true);
            return;
        }
    }
    for (int kind = 0; kind < KIND_COUNT; ++kind) {
        if (name == QLatin1String(DEVICE_ICONS[static_cast<size_t>(kind)])) {
            const uint32_t bit = 1u << kind;
            // The button already has its new state here. Releasing the mouse's tile turns a mask
            // of 3 into 1, and pressing it again gives 3.
            w.deviceMask = button.down ? (w.deviceMask | bit) : (w.deviceMask & ~bit);
            // Only devices of this kind change sides, so the others need no new message.
            SendLightingPreview(kind);
            return;
        }
    }
}

// Corrects the typed text first, then passes a valid value on to the channel's bar.
void TSyncPage::OnChannelEdit(int channel) {
    if (settingEdits) {
        return;
    }
    QLineEdit* edit = edits[static_cast<size_t>(channel)];
    bool number = false;
    const int typed = edit->text().toInt(&number);
    // An empty edit is not a number and counts as 0; "300" becomes 255.
    const int value = number ? std::clamp(typed, 0, 255) : 0;
    if (!number || typed != value) {
        edit->setText(QString::number(value)); // comes back here with the clamped text
        return;
    }
    // Only typing may change the setting. A text set by the program while the focus is elsewhere
    // stops here.
    if (!edit->hasFocus() || !skin) {
        return;
    }
    const QString name = QLatin1String(CHANNEL_BARS[static_cast<size_t>(channel)]);
    // The bar has to move first, because OnElement reads the new value from its position.
    skin->SetTrackPosition(name, value);
    if (TSkinButton* b = skin->FindButton(name)) {
        OnElement(*b);
    }
}

// Takes the new colour into the setting and the controls at once, but leaves the devices to the
// timer, as a drag brings many colours in a short time.
void TSyncPage::OnPickerMoved(const QColor& color) {
    TLightingSetting& w = Working();
    const uint32_t picked = ColorToBgr(color);
    // A report of the colour that is already set ends here, so a field moved by the page itself
    // starts nothing new.
    if (picked == w.colour) {
        return;
    }
    w.colour = picked;
    RefreshColorControls(false, false);
    // Starting a running timer begins its wait again. Moves at 0, 40 and 80 ms lead to one
    // preview, at 180 ms.
    previewTimer.start();
}

void TSyncPage::OnPreviewTick() {
    // The timer repeats by nature; stopping it here gives one preview for each pause in the
    // movement.
    previewTimer.stop();
    // The page may have been left since the timer was started.
    if (syncActive) {
        RefreshColorControls(true, false);
    }
}

// Lists every name as needed and none as optional. An element that the code above starts to look
// up should be added here too.
TSkinWindowNames SyncPageSkinNames() {
    QStringList names;
    names << EFFECT_CAPTION << EFFECT_SELECT << SPEED_CAPTION << SPEED_SLOW_CAPTION
          << SPEED_FAST_CAPTION << SPEED_BAR << BRIGHT_CAPTION << BRIGHT_OFF_CAPTION
          << BRIGHT_BRIGHT_CAPTION << BRIGHT_BAR << LED_SETUP_CAPTION << RGB_MODE_CAPTION
          << SINGLE_MODE_CAPTION << RGB_MODE << SINGLE_MODE;
    for (const char* channel : TSyncPage::CHANNEL_BARS) {
        names << QLatin1String(channel);
    }
    for (const char* channel : TSyncPage::CHANNEL_BARS) {
        names << QLatin1String(channel) + QLatin1String(CHANNEL_CAPTION_SUFFIX);
    }
    for (const char* edit : TSyncPage::CHANNEL_EDITS) {
        names << QLatin1String(edit);
    }
    names << COLOR_PANEL << COLOR_BAR;
    // The last swatch is included: it cannot be clicked, but the page draws the current colour on
    // it.
    for (int i = 0; i < SWATCH_COUNT; ++i) {
        names << SwatchName(i);
    }
    for (const char* icon : TSyncPage::DEVICE_ICONS) {
        names << QLatin1String(icon);
    }
    return {QLatin1String(TSyncPage::SKIN_FILE), names, {}};
}

} // namespace kavix
