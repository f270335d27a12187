// The LIGHTING page: effect, speed, brightness, LED colour mode and the two LED colours, each
// change previewed on the mouse at once.
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MousePageValues.h"
#include "pages/PageServices.h"
#include "pages/mouse/MousePages.h"
#include "skin/Skin.h"

#include <algorithm>

namespace kavix {
namespace {

const QString EFFECT_SELECT = QStringLiteral("Mode Effect Sel");
const QString EFFECT_CAPTION = QStringLiteral("Light Effect Caption");
const QString SPEED_BAR = QStringLiteral("Light Speed TrackBar");
const QString BRIGHT_BAR = QStringLiteral("Light Bright TrackBar");
const QString SINGLE_MODE = QStringLiteral("Led Single Mode");
const QString RGB_MODE = QStringLiteral("Led RGB Mode");
const QString RESET_LEDS = QStringLiteral("Reset Single Led Setup");

// The speed radios and the speed byte each one stores.
struct TSpeedRadio {
    const char* name;
    uint8_t speed;
};
constexpr TSpeedRadio SPEED_RADIOS[] = {
    {"Light Speed Radio Slow", 3}, {"Light Speed Radio Middle", 2}, {"Light Speed Radio Fast", 1}};

// The LED colour boxes: element, settings offset, colour record.
struct TLedBox {
    const char* name;
    int offset;
    int record;
};
constexpr int LOGO_RECORD = 6;
constexpr int SCROLL_RECORD = 7;
constexpr TLedBox LED_BOXES[] = {{"Led Logo Color", MouseSettings::LOGO_COLOUR, LOGO_RECORD},
                                 {"Led Scroll Color", MouseSettings::WHEEL_COLOUR, SCROLL_RECORD}};
constexpr uint8_t FACTORY_LED[3] = {0x00, 0xFF, 0x00};

constexpr int RADIO_GROUP_SPEED = 0;
constexpr int RADIO_GROUP_LED_MODE = 1;

QStringList SpeedRadioNames() {
    QStringList names;
    for (const TSpeedRadio& r : SPEED_RADIOS) {
        names << QLatin1String(r.name);
    }
    return names;
}

TSkinColor ColourAt(const uint8_t* rgb) {
    return SkinRgb(rgb[0], rgb[1], rgb[2]);
}

} // namespace

void TMousePages::StyleLightingPage() {
    TSkin& page = *Page(MousePage::LIGHTING);
    const uint8_t* s = Settings();
    page.MakeTrackBar(SPEED_BAR, MousePageValues::SPEED_MIN, MousePageValues::SPEED_MAX,
                      s[MouseSettings::SPEED], true);
    page.MakeTrackBar(BRIGHT_BAR, 0, MousePageValues::BRIGHTNESS_MAX, s[MouseSettings::BRIGHTNESS],
                      false);
    page.SetCheckGroup(SpeedRadioNames(), RADIO_GROUP_SPEED);
    page.SetCheckGroup(QStringList{SINGLE_MODE, RGB_MODE}, RADIO_GROUP_LED_MODE);
    for (const TLedBox& box : LED_BOXES) {
        page.SetColorSwatch(QLatin1String(box.name), false);
    }
}

void TMousePages::StoreColour(int record, uint8_t* rgb, uint32_t colour) {
    rgb[0] = static_cast<uint8_t>(SkinRed(colour));
    rgb[1] = static_cast<uint8_t>(SkinGreen(colour));
    rgb[2] = static_cast<uint8_t>(SkinBlue(colour));
    uint8_t* entry = Record().colours[record];
    entry[0] = 1;
    WriteLe32(entry + 1, colour & 0x00FFFFFFu);
    entry[5] = 0;
}

void TMousePages::RedrawEffectCaption() {
    if (TSkin* page = Page(MousePage::LIGHTING)) {
        const int effect =
            Settings()[MouseSettings::LIGHTING] & MouseSettings::LIGHTING_EFFECT_MASK;
        // A damaged record may hold an effect past the last; it shows as the last.
        const size_t shown = std::min<size_t>(effect, MouseText::EFFECT_NAMES.size() - 1);
        page->SetCaption(EFFECT_CAPTION, Text(MouseText::EFFECT_NAMES[shown]));
    }
}

void TMousePages::RedrawLedMode() {
    TSkin* page = Page(MousePage::LIGHTING);
    if (page == nullptr) {
        return;
    }
    const bool rgb = (Settings()[MouseSettings::LIGHTING] & MouseSettings::LIGHTING_RGB) != 0;
    page->SetDown(rgb ? RGB_MODE : SINGLE_MODE, true);
    for (const TLedBox& box : LED_BOXES) {
        page->SetEnabled(QLatin1String(box.name), !rgb);
    }
    page->SetEnabled(RESET_LEDS, !rgb);
}

void TMousePages::RedrawLedColors() {
    if (TSkin* page = Page(MousePage::LIGHTING)) {
        for (const TLedBox& box : LED_BOXES) {
            page->SetColor(QLatin1String(box.name), ColourAt(Settings() + box.offset), 255, true);
        }
    }
}

void TMousePages::RedrawSpeedBarState() {
    if (TSkin* page = Page(MousePage::LIGHTING)) {
        const uint8_t lighting = Settings()[MouseSettings::LIGHTING];
        const bool steadySingle =
            (lighting & MouseSettings::LIGHTING_RGB) == 0 &&
            (lighting & MouseSettings::LIGHTING_EFFECT_MASK) == MouseSettings::EFFECT_STEADY;
        // A steady single colour has no speed: the bar, its three choices and their captions
        // are out of use.
        page->SetEnabled(SPEED_BAR, !steadySingle);
        page->SetEnabled(SpeedRadioNames(), !steadySingle);
        page->SetDimmed({QStringLiteral("Light Speed Slow Caption"),
                         QStringLiteral("Light Speed Fast Caption")},
                        steadySingle);
    }
}

void TMousePages::RedrawLighting() {
    TSkin* page = Page(MousePage::LIGHTING);
    if (page == nullptr) {
        return;
    }
    const uint8_t* s = Settings();
    RedrawEffectCaption();
    const uint8_t speed = s[MouseSettings::SPEED];
    page->SetTrackPosition(SPEED_BAR, speed);
    bool speedShown = false;
    for (const TSpeedRadio& r : SPEED_RADIOS) {
        if (r.speed == speed) {
            page->SetDown(QLatin1String(r.name), true);
            speedShown = true;
        }
    }
    if (!speedShown) {
        page->SetDown(SpeedRadioNames(), false);
    }
    page->SetTrackPosition(BRIGHT_BAR, s[MouseSettings::BRIGHTNESS]);
    RedrawLedMode();
    RedrawLedColors();
    RedrawSpeedBarState();
}

void TMousePages::OnEffectMenu() {
    TSkin* page = Page(MousePage::LIGHTING);
    if (page == nullptr || pageServices == nullptr) {
        return;
    }
    QStringList items;
    for (int row : MouseText::EFFECT_NAMES) {
        items << Text(row);
    }
    const int chosen = pageServices->ShowElementMenu(*page, EFFECT_SELECT, items);
    if (chosen < 0 || chosen >= static_cast<int>(items.size())) {
        return;
    }
    uint8_t& lighting = Settings()[MouseSettings::LIGHTING];
    lighting = static_cast<uint8_t>((lighting & MouseSettings::LIGHTING_RGB) | chosen);
    RedrawLighting();
    SendLive();
}

void TMousePages::OnLedColour(int led) {
    const TLedBox& box = LED_BOXES[led];
    uint8_t* rgb = Settings() + box.offset;
    uint32_t colour = ColourAt(rgb);
    if (pageServices == nullptr || !pageServices->ChooseColor(colour, 0, nullptr)) {
        return;
    }
    StoreColour(box.record, rgb, colour);
    RedrawLedColors();
    SendLive();
}

void TMousePages::OnLightingPage(TSkinButton& button) {
    const QString& name = button.name;
    uint8_t* s = Settings();
    if (name == EFFECT_SELECT) {
        OnEffectMenu();
        return;
    }
    for (const TSpeedRadio& r : SPEED_RADIOS) {
        if (name == QLatin1String(r.name)) {
            s[MouseSettings::SPEED] = r.speed;
            RedrawLighting();
            SendLive();
            return;
        }
    }
    for (int led = 0; led < static_cast<int>(std::size(LED_BOXES)); ++led) {
        if (name == QLatin1String(LED_BOXES[led].name)) {
            OnLedColour(led);
            return;
        }
    }
    if (name == SPEED_BAR) {
        s[MouseSettings::SPEED] = static_cast<uint8_t>(button.trackPosition);
    } else if (name == BRIGHT_BAR) {
        s[MouseSettings::BRIGHTNESS] = static_cast<uint8_t>(button.trackPosition);
    } else if (name == SINGLE_MODE || name == RGB_MODE) {
        uint8_t& lighting = s[MouseSettings::LIGHTING];
        lighting = static_cast<uint8_t>((lighting & MouseSettings::LIGHTING_EFFECT_MASK) |
                                        (name == RGB_MODE ? MouseSettings::LIGHTING_RGB : 0));
    } else if (name == RESET_LEDS) {
        for (const TLedBox& box : LED_BOXES) {
            StoreColour(box.record, s + box.offset, ColourAt(FACTORY_LED));
        }
    } else {
        return;
    }
    RedrawLighting();
    SendLive();
}

} // namespace kavix
