/*
 * Runs a colour picker as a blocking call: ShowColourChoice loads the skin, shows the window and
 * turns its own event loop until End records an answer. Bars, typed numbers, hex text, the picker
 * and palette cells all lead to ChangeColor, which sets the one shared colour, lets ShowColor
 * bring the other controls into line and restarts the preview timer. The colour is held as
 * 0x00BBGGRR, so red is channel 0. The work is done on copies of the caller's record and of the
 * custom colours; both are written back only after a confirmed answer.
 */
#include "editors/ColorChoice.h"

#include "editors/ColorBar.h"
#include "editors/ColorChoiceHost.h"
#include "editors/ColorChoiceNames.h"
#include "editors/ColorPanel.h"
#include "skin/GuiUtility.h"
#include "skin/Skin.h"
#include "skin/SkinTheme.h"
#include "skin/SkinWidget.h"
#include "util/Application.h"
#include "util/StringIndex.h"

#include <QAbstractEventDispatcher>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRegularExpression>
#include <QRegularExpressionValidator>

namespace kavix {
namespace {

using namespace ColorChoiceElement;

constexpr uint32_t COLOR_MASK = 0xFFFFFF;
constexpr int CHANNEL_MAX = 255;
constexpr int CHANNEL_DIGITS = 3;
constexpr int HEX_DIGITS = 6;

// Set only while ShowColourChoice turns its loop. It stays set between End and the loop's exit, so
// a second choice is still refused in that gap although Running() already returns null.
TColorChoice* runningWindow = nullptr;

QString CaptionName(int channel) {
    return QLatin1String(TColorChoice::CHANNEL_BARS[static_cast<size_t>(channel)]) +
           QStringLiteral("_caption");
}

// Channel 0 is the lowest byte: for 0x112233, channel 0 gives 0x33, channel 1 gives 0x22 and
// channel 2 gives 0x11.
int ChannelOf(uint32_t color, int channel) {
    return static_cast<int>((color >> (8 * channel)) & 0xFF);
}

// Clears the channel's byte and puts the new one in, leaving the other two alone: 0x112233 with
// channel 1 set to 255 becomes 0x11FF33. The value is cut to 8 bits, so it cannot spill into a
// neighbouring channel.
uint32_t WithChannel(uint32_t color, int channel, int value) {
    const int shift = 8 * channel;
    return (color & ~(0xFFu << shift)) | (static_cast<uint32_t>(value & 0xFF) << shift);
}

// A typed channel value: text that is not a number, or a negative number, is replaced by 0;
// a number above the maximum by the maximum. `keep` when the text stands as typed.
struct TTypedChannel {
    int value = 0;
    bool keep = false;
};
// An empty field does not match the pattern and gives 0 with keep false, as "-5" does; "300" gives
// 255 with keep false. "+7" and "007" both give 7 with keep true, so the text stays as it was
// typed.
TTypedChannel TypedChannel(const QString& text) {
    static const QRegularExpression number(QStringLiteral("^\\s*([+-]?)(\\d+)\\s*$"));
    const QRegularExpressionMatch m = number.match(text);
    if (!m.hasMatch() || m.captured(1) == QLatin1String("-")) {
        return {0, false};
    }
    bool ok = false;
    const qulonglong value = m.captured(2).toULongLong(&ok);
    // A number too long for 64 bits fails the conversion and counts as above the maximum, not as
    // unreadable text.
    if (!ok || value > CHANNEL_MAX) {
        return {CHANNEL_MAX, false};
    }
    return {static_cast<int>(value), true};
}

// "%06X" of red * 65536 + green * 256 + blue.
QString HexText(uint32_t color) {
    // The bytes change places here because the text reads red first while the stored colour has
    // red lowest: 0x0080FF becomes "FF8000".
    const uint32_t rgb = (static_cast<uint32_t>(SkinRed(color)) << 16) |
                         (static_cast<uint32_t>(SkinGreen(color)) << 8) |
                         static_cast<uint32_t>(SkinBlue(color));
    return QStringLiteral("%1").arg(rgb, HEX_DIGITS, 16, QLatin1Char('0')).toUpper();
}

} // namespace

const std::array<const char*, 3> TColorChoice::CHANNEL_BARS = {"red", "green", "blue"};
const std::array<const char*, 3> TColorChoice::CHANNEL_EDITS = {"red_edit", "green_edit",
                                                                "blue_edit"};

TColorChoice::TColorChoice(TColorChoiceHost& host, QWidget* parent)
    : QWidget(parent, Qt::Dialog | Qt::FramelessWindowHint), host(host) {
    setWindowModality(Qt::ApplicationModal);
    SetDoubleBuffered(this, true);
    // Single shot, so each start() during a drag or while typing pushes the timeout back, and one
    // preview goes out once the colour has rested for PREVIEW_DELAY_MS.
    timerLightSync.setSingleShot(true);
    timerLightSync.setInterval(PREVIEW_DELAY_MS);
    connect(&timerLightSync, &QTimer::timeout, this, &TColorChoice::OnPreviewTick);
}

TColorChoice::~TColorChoice() {
    // Without this, Running() would read a destroyed window and every later choice would be
    // refused.
    if (runningWindow == this) {
        runningWindow = nullptr;
    }
    // The picture goes before its skin, so nothing is left showing the skin's work image.
    delete image.data();
    skin.reset();
}

TColorChoice* TColorChoice::Running() {
    return runningWindow != nullptr && runningWindow->running ? runningWindow : nullptr;
}

// Returns only when the choice is over. The record is changed only for COLOR_CHOICE_CONFIRMED; a
// refused second call, a skin that does not load and the end of the program all return
// COLOR_CHOICE_CANCELLED.
int TColorChoice::ShowColourChoice(TClassDevice* forDevice, const QString& skinFile,
                                   TColorChoiceRecord& record, const QString& customColorFile) {
    if (running || runningWindow != nullptr) {
        return COLOR_CHOICE_CANCELLED; // one colour choice at a time
    }
    device = forDevice;
    request = record;
    // Loaded anew for each choice, so swatches changed in a cancelled one are forgotten.
    userColors = LoadCustomColors(customColorFile);
    color = request.Color() & COLOR_MASK;
    // Must come before ShowColor and ShowUserColors, which use the skin without testing it.
    if (!Build(skinFile)) {
        return COLOR_CHOICE_CANCELLED;
    }

    ShowColor(TSource::Other, -1);
    selectedSlot = -1;
    // Marks the first swatch that already holds the starting colour. That swatch is then also the
    // one "append" overwrites, see AppendSlot.
    for (int slot = 0; slot < SHOWN_CUSTOM_COLORS; ++slot) {
        if (userColors[static_cast<size_t>(slot)] == color) {
            selectedSlot = slot;
            break;
        }
    }
    ShowUserColors();
    skin->RedrawAll();
    skin->UpdateImage(true);

    // The window's own loop runs until an answer or the end of the program.
    result = COLOR_CHOICE_CANCELLED;
    running = true;
    runningWindow = this;
    show();
    BringToForeground(this);
    // WaitForMoreEvents sleeps until something happens, so the condition is tested again only
    // after an event or the wake-up sent by End.
    while (running && !IsTerminating()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
    }
    running = false;
    runningWindow = nullptr;
    // A preview still pending is dropped here, so none follows the answer.
    timerLightSync.stop();
    hide();

    if (result == COLOR_CHOICE_CONFIRMED) {
        SaveCustomColors(customColorFile, userColors);
        request.SetColor(color);
        // The caller's record takes the result from the working copy, which has carried everything
        // but the final colour since the start.
        record.TakeResult(request);
    }
    return result;
}

// The skin and its picture are made anew on each call, while the edits, panel and bar are created
// once and only styled and placed again. On failure there is no skin, and the caller must not go
// on to show the window.
bool TColorChoice::Build(const QString& skinFile) {
    delete image.data();
    skin.reset();
    image = new TSkinImage(this);
    skin = LoadSkin(host.SkinFolder(), skinFile, this, image,
                    [this](TSkin&, TSkinButton& b) { OnElement(b); });
    if (!skin) {
        return false;
    }
    const QRect over = host.MainWindowRect();
    // QRect::right() and bottom() name the last pixel inside, so 1 is added to pass the edge
    // beyond it: a window at 100 that is 800 wide has right() 899 and passes 900.
    skin->PlaceWindow(over.left(), over.top(), over.right() + 1, over.bottom() + 1, true,
                      theme::kWhite);
    ReadCellColors();

    for (size_t i = 0; i < edits.size(); ++i) {
        if (!edits[i]) {
            edits[i] = MakeEdit(CHANNEL_DIGITS);
            connect(edits[i], &QLineEdit::textEdited, this,
                    [this, channel = static_cast<int>(i)] { OnChannelTyped(channel); });
        }
    }
    if (!hexEdit) {
        hexEdit = MakeEdit(HEX_DIGITS);
        hexEdit->setValidator(new QRegularExpressionValidator(
            QRegularExpression(QStringLiteral("[0-9A-Fa-f]{0,6}")), hexEdit));
        connect(hexEdit, &QLineEdit::textEdited, this, &TColorChoice::OnHexTyped);
    }
    // The bar is created together with the panel, so testing the panel covers both.
    if (!panel) {
        // Hue across, saturation up the field, value on the bar.
        panel = new TColorPanel(this);
        bar = new TColorBar(this);
        panel->SetAxes(TColorAxes{TColorSpace::Hsv, TColorAxisOrder::XYZ});
        panel->SetReversed(false, true);
        panel->LinkSkinnedBar(bar);
        connect(panel, &TColorPanel::colorChanged, this, &TColorChoice::OnPickerMoved);
        connect(bar, &TColorBar::colorChanged, this, &TColorChoice::OnPickerMoved);
    }

    Style();
    host.PlaceControlAtElementSampled(*skin, COLOR_PANEL, panel);
    host.PlaceControlAtElementSampled(*skin, COLOR_BAR, bar);
    for (size_t i = 0; i < edits.size(); ++i) {
        host.PlaceControlAtElement(*skin, QLatin1String(CHANNEL_EDITS[i]), edits[i]);
    }
    host.PlaceControlAtElement(*skin, HEX_TEXT, hexEdit);
    return true;
}

QLineEdit* TColorChoice::MakeEdit(int maxLength) {
    auto* edit = new QLineEdit(this);
    edit->hide();
    edit->setFrame(false);
    edit->setAlignment(Qt::AlignCenter);
    edit->setContextMenuPolicy(Qt::NoContextMenu);
    edit->setMaxLength(maxLength);
    return edit;
}

void TColorChoice::Style() {
    skin->SetCaptionStyle(TITLE, host.GetText(STR_COLOR_SELECTION), -1, 18, theme::kAccent, fsBold,
                          false, true);
    skin->SetCaptionStyle(OK_BUTTON, host.GetText(STR_OK), 0, 10, theme::kWhite, fsBold);
    skin->SetCaptionStyle(CANCEL_BUTTON, host.GetText(STR_CANCEL), 0, 10, theme::kWhite, fsBold);
    skin->SetCaptionStyle(STANDARD_CAPTION, host.GetText(STR_STANDARD_COLORS), -1, 10,
                          theme::kSilver, fsBold, false, true);
    skin->SetCaptionStyle(USER_CAPTION, host.GetText(STR_USER_COLORS), -1, 10, theme::kSilver,
                          fsBold, false, true);
    skin->SetCaptionStyle(STORE_HINT, host.GetText(STR_STORE_HINT), -1, 7, theme::kSilver, fsBold,
                          true, true);
    skin->SetCaptionStyle(APPEND_TO_USER, host.GetText(STR_ADD_TO_USER), 0, 9, theme::kWhite,
                          fsBold);
    for (int channel = 0; channel < 3; ++channel) {
        skin->SetCaptionStyle(CaptionName(channel), QString(), 0, 9, theme::kWhite, fsBold, false,
                              true);
        skin->MakeTrackBar(QLatin1String(CHANNEL_BARS[static_cast<size_t>(channel)]), 0,
                           CHANNEL_MAX, 0, false);
        skin->SetCaptionStyle(QLatin1String(CHANNEL_EDITS[static_cast<size_t>(channel)]), QString(),
                              0, 10, theme::kWhite, fsBold);
    }
    skin->SetCaptionStyle(HEX_TEXT, QString(), 0, 10, theme::kWhite, fsBold);
    // The two list buttons share group 0 and the user swatches group 1, so picking a swatch does
    // not release the chosen list.
    skin->SetCheckGroup(QStringList{STANDARD_LIST, CUSTOM_LIST}, 0);
    skin->SetDown(STANDARD_LIST, true);
    for (int slot = 0; slot < SHOWN_CUSTOM_COLORS; ++slot) {
        skin->SetCheckGroup(UserSwatchName(slot), 1);
    }
    skin->SetColorSwatch(CURRENT_SWATCH, false);
    skin->SetEnabled(CURRENT_SWATCH, false);
    // Reads the down state of the standard list, so it has to follow the SetDown above.
    ShowPaletteEnabled();
}

// Takes each palette cell's colour from the pixel at the centre of its element in the skin's
// normal picture, so the picture itself defines the palette. A cell the skin lacks, or whose
// centre lies outside the picture, gets 0, which is black.
void TColorChoice::ReadCellColors() {
    const QImage& picture = skin->Surface().normal;
    for (int cell = 0; cell < PALETTE_CELLS; ++cell) {
        uint32_t value = 0;
        if (const TSkinButton* b = skin->FindButton(CellName(cell))) {
            const QPoint centre((b->elementRect.left + b->elementRect.right) / 2,
                                (b->elementRect.top + b->elementRect.bottom) / 2);
            if (picture.valid(centre)) {
                const QRgb p = picture.pixel(centre);
                value = SkinRgb(qRed(p), qGreen(p), qBlue(p));
            }
        }
        cellColors[static_cast<size_t>(cell)] = value;
    }
}

void TColorChoice::OnElement(TSkinButton& button) {
    const QString& name = button.name;
    if (name == OK_BUTTON || name == CANCEL_BUTTON) {
        End(name == OK_BUTTON ? COLOR_CHOICE_CONFIRMED : COLOR_CHOICE_CANCELLED);
        return;
    }
    if (name == STANDARD_LIST || name == CUSTOM_LIST) {
        // Either button leads here; the down state, not the name, decides whether the cells are
        // enabled.
        ShowPaletteEnabled();
        return;
    }
    if (name == APPEND_TO_USER) {
        OnAppendToUser();
        return;
    }
    for (int channel = 0; channel < 3; ++channel) {
        if (name == QLatin1String(CHANNEL_BARS[static_cast<size_t>(channel)])) {
            ChangeColor(WithChannel(color, channel, button.trackPosition), TSource::Bar, channel);
            return;
        }
    }
    for (int slot = 0; slot < SHOWN_CUSTOM_COLORS; ++slot) {
        if (name == UserSwatchName(slot)) {
            OnUserSwatch(slot);
            return;
        }
    }
    for (int cell = 0; cell < PALETTE_CELLS; ++cell) {
        if (name == CellName(cell)) {
            ChangeColor(cellColors[static_cast<size_t>(cell)], TSource::Other);
            return;
        }
    }
}

void TColorChoice::OnUserSwatch(int slot) {
    uint32_t& stored = userColors[static_cast<size_t>(slot)];
    // With Ctrl held the current colour is stored into the swatch, and neither the selection nor
    // the colour changes. ShowUserColors then sets the down states back to match selectedSlot.
    if (IsKeyDown(VirtualKey::CONTROL)) {
        stored = color;
        ShowUserColors();
        return;
    }
    selectedSlot = slot;
    ShowUserColors();
    // A free slot holds no colour to take.
    if (stored != FREE_CUSTOM_COLOR) {
        ChangeColor(stored, TSource::Other);
    }
}

// A selected slot wins even when it is filled, so appending overwrites it. With none selected the
// first free slot is taken: if 0 and 1 are filled and 2 is free, the result is 2. -1 means there
// is no place, and ShowUserColors disables the button.
int TColorChoice::AppendSlot() const {
    if (selectedSlot >= 0) {
        return selectedSlot;
    }
    for (int slot = 0; slot < SHOWN_CUSTOM_COLORS; ++slot) {
        if (userColors[static_cast<size_t>(slot)] == FREE_CUSTOM_COLOR) {
            return slot;
        }
    }
    return -1;
}

void TColorChoice::OnAppendToUser() {
    const int slot = AppendSlot();
    if (slot < 0) {
        return;
    }
    userColors[static_cast<size_t>(slot)] = color;
    // The slot stays selected, so appending again replaces this same swatch until the user picks
    // another.
    selectedSlot = slot;
    ShowUserColors();
}

void TColorChoice::OnChannelTyped(int channel) {
    QLineEdit* edit = edits[static_cast<size_t>(channel)];
    const TTypedChannel typed = TypedChannel(edit->text());
    if (!typed.keep) {
        // The corrected text has to be written here, because ShowColor leaves the edit being typed
        // in alone: "999" turns into "255" at once.
        edit->setText(QString::number(typed.value)); // not typing: no second call
    }
    ChangeColor(WithChannel(color, channel, typed.value), TSource::Edit, channel);
}

void TColorChoice::OnHexTyped() {
    // Unfinished text counts as a whole number, with missing digits taken as leading zeros: "FF"
    // is 0x0000FF, pure blue, until more digits follow.
    const uint32_t rgb = hexEdit->text().toUInt(nullptr, 16); // empty: black
    ChangeColor(SkinRgb(static_cast<int>((rgb >> 16) & 0xFF), static_cast<int>((rgb >> 8) & 0xFF),
                        static_cast<int>(rgb & 0xFF)),
                TSource::Hex);
}

// Serves both the field and the bar beside it, which are linked and report the same way.
void TColorChoice::OnPickerMoved(const QColor& picked) {
    ChangeColor(ColorToBgr(picked), TSource::Field);
}

void TColorChoice::ChangeColor(uint32_t newColor, TSource source, int channel) {
    color = newColor & COLOR_MASK;
    ShowColor(source, channel);
    timerLightSync.start();
}

// Brings every control to the current colour except the one the change came from, so a dragged bar
// or a half-typed text is not disturbed. The channel matters only for Bar and Edit; Other
// refreshes everything.
void TColorChoice::ShowColor(TSource source, int channel) {
    for (int c = 0; c < 3; ++c) {
        const int value = ChannelOf(color, c);
        if (!(source == TSource::Bar && c == channel)) {
            skin->SetTrackPosition(QLatin1String(CHANNEL_BARS[static_cast<size_t>(c)]), value);
        }
        skin->SetCaption(CaptionName(c), QString::number(value));
        QLineEdit* edit = edits[static_cast<size_t>(c)];
        // setText does not count as typing, so no edit's handler runs here.
        if (edit != nullptr && !(source == TSource::Edit && c == channel)) {
            edit->setText(QString::number(value));
        }
    }
    if (hexEdit != nullptr && source != TSource::Hex) {
        hexEdit->setText(HexText(color));
    }
    skin->SetColor(CURRENT_SWATCH, color, 255, true);
    // The panel already shows what the user picked; setting it from the colour rounded to 8 bits
    // per channel could shift its position.
    if (panel != nullptr && source != TSource::Field) {
        panel->SetColor(color);
    }
    skin->UpdateImage(false);
}

void TColorChoice::ShowUserColors() {
    for (int slot = 0; slot < SHOWN_CUSTOM_COLORS; ++slot) {
        const QString name = UserSwatchName(slot);
        const uint32_t value = userColors[static_cast<size_t>(slot)];
        // A free slot shows the empty swatch of the picture.
        skin->SetColorSwatch(name, value == FREE_CUSTOM_COLOR);
        skin->SetColor(name, value & COLOR_MASK, 255, true);
        skin->SetDown(name, slot == selectedSlot);
    }
    // Both the selection and the free slots decide this, so the method must run after a change to
    // either.
    skin->SetEnabled(APPEND_TO_USER, AppendSlot() >= 0);
    skin->UpdateImage(false);
}

void TColorChoice::ShowPaletteEnabled() {
    const bool standard = skin->GetDown(STANDARD_LIST);
    for (int cell = 0; cell < PALETTE_CELLS; ++cell) {
        skin->SetEnabled(CellName(cell), standard);
    }
    skin->UpdateImage(false);
}

void TColorChoice::OnPreviewTick() {
    // A timeout that arrives after End but before the loop has stopped the timer sends nothing.
    if (!running || !previewColour) {
        return;
    }
    // The preview gets its own copy, so request keeps the starting colour until the answer is
    // confirmed.
    TColorChoiceRecord shown = request;
    shown.SetColor(color);
    previewColour(device, shown);
}

// Only records the answer and lets the loop end; hiding, saving and handing back the result are
// left to ShowColourChoice.
void TColorChoice::End(int answer) {
    if (!running) {
        return; // the first answer stands
    }
    result = answer;
    running = false;
    // The loop may be asleep waiting for events; waking it makes it see that running is false.
    if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
        dispatcher->wakeUp();
    }
}

void TColorChoice::Dismiss() {
    End(COLOR_CHOICE_CANCELLED);
}

void TColorChoice::keyPressEvent(QKeyEvent* event) {
    switch (DialogKeyOf(event)) {
    case TDialogKey::Cancel:
        End(COLOR_CHOICE_CANCELLED);
        return;
    case TDialogKey::Default:
        End(COLOR_CHOICE_CONFIRMED);
        return;
    case TDialogKey::None:
        QWidget::keyPressEvent(event);
        return;
    }
}

void TColorChoice::closeEvent(QCloseEvent* event) {
    event->ignore(); // the window hides itself once the answer is out
    End(COLOR_CHOICE_CANCELLED);
}

// Collects the element names this window uses in its skin, built by the same helpers and constants
// as the lookups above. Each channel adds three: for channel 0 they are "red", "red_caption" and
// "red_edit".
TSkinWindowNames ColorChoiceSkinNames() {
    QStringList names;
    for (int cell = 0; cell < TColorChoice::PALETTE_CELLS; ++cell) {
        names << CellName(cell);
    }
    names << STANDARD_CAPTION << USER_CAPTION << STORE_HINT << STANDARD_LIST << CUSTOM_LIST
          << COLOR_PANEL << COLOR_BAR << CURRENT_SWATCH << HEX_TEXT << APPEND_TO_USER << OK_BUTTON
          << CANCEL_BUTTON << TITLE;
    for (int channel = 0; channel < 3; ++channel) {
        names << QLatin1String(TColorChoice::CHANNEL_BARS[static_cast<size_t>(channel)])
              << CaptionName(channel)
              << QLatin1String(TColorChoice::CHANNEL_EDITS[static_cast<size_t>(channel)]);
    }
    for (int slot = 0; slot < SHOWN_CUSTOM_COLORS; ++slot) {
        names << UserSwatchName(slot);
    }
    return {QLatin1String(TColorChoice::SKIN_FILE), names, {}};
}

} // namespace kavix
