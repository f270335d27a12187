// The LIGHTING page: effect, colour sets and their colours, speed and brightness, each change
// previewed on the keyboard at once.
#include "device/keyboard/ClassDeviceQK408RB.h"
#include "pages/PageServices.h"
#include "pages/keyboard/KeyboardPages.h"
#include "skin/Skin.h"

#include <algorithm>

namespace kavix {
namespace {

using namespace KeyboardElement;
using namespace KeyboardSettings;

// Each group has its own number, so an effect, a mode and a set can be down side by side, as
// RedrawLighting puts them.
constexpr int RADIO_GROUP_EFFECT = 0;
constexpr int RADIO_GROUP_MODE = 1;
constexpr int RADIO_GROUP_SET = 2;

template <size_t N> QStringList Names(const std::array<const char*, N>& names) {
    QStringList list;
    for (const char* name : names) {
        list << QLatin1String(name);
    }
    return list;
}

// Returns the position of the name, or -1 when it is not in the array. OnLightingPage stores that
// position in the record, so the order of the name arrays fixes the meaning of the stored bytes:
// the third effect name is saved as 2.
template <size_t N> int IndexOf(const std::array<const char*, N>& names, const QString& name) {
    for (size_t i = 0; i < N; ++i) {
        if (name == QLatin1String(names[i])) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Reads three bytes in the order red, green, blue; OnColourBox writes them back in the same order.
TSkinColor ColourAt(const uint8_t* rgb) {
    return SkinRgb(rgb[0], rgb[1], rgb[2]);
}

} // namespace

// The page is used without a null check, so this may run only once the LIGHTING page is loaded.
void TKeyboardPages::StyleLightingPage() {
    TSkin& page = *Page(KeyboardPage::LIGHTING);
    const uint8_t* s = Settings();
    // 0 is the fastest, as on the synchronize page: the bar runs from SPEED_MAX at its SLOW
    // end to 0 at its FAST end.
    page.MakeTrackBar(QLatin1String(SPEED_BAR), 0, SPEED_MAX, std::min(s[SPEED], SPEED_MAX), true);
    page.MakeTrackBar(QLatin1String(BRIGHT_BAR), 0, BRIGHTNESS_MAX,
                      std::min(s[BRIGHTNESS], BRIGHTNESS_MAX), false);
    page.SetCheckGroup(Names(EFFECTS), RADIO_GROUP_EFFECT);
    page.SetCheckGroup(Names(COLOUR_MODES), RADIO_GROUP_MODE);
    page.SetCheckGroup(Names(COLOUR_SETS), RADIO_GROUP_SET);
    for (const char* box : COLOUR_BOXES) {
        page.SetColorSwatch(QLatin1String(box), false);
    }
}

// Does nothing while the page is not built, so it can be called at any time.
void TKeyboardPages::RedrawEffectCaption() {
    if (TSkin* page = Page(KeyboardPage::LIGHTING)) {
        // A damaged record may hold an effect past the last; it shows as the last.
        const size_t shown =
            std::min<size_t>(Settings()[EFFECT], KeyboardText::EFFECT_NAMES.size() - 1);
        page->SetCaption(QLatin1String(MODE_CAPTION), Text(KeyboardText::EFFECT_NAMES[shown]));
    }
}

// Draws the whole page from the record and writes nothing back: values out of range are cut for
// display only, and the stored byte stays as it is until a choice replaces it.
void TKeyboardPages::RedrawLighting() {
    TSkin* page = Page(KeyboardPage::LIGHTING);
    if (page == nullptr) {
        return;
    }
    const uint8_t* s = Settings();
    RedrawEffectCaption();
    // Button and caption are each cut by the length of their own array, so they agree on a damaged
    // byte only while EFFECTS and EFFECT_NAMES are equally long.
    const size_t effect = std::min<size_t>(s[EFFECT], EFFECTS.size() - 1);
    page->SetDown(QLatin1String(EFFECTS[effect]), true);
    // One stored byte drives both groups. The index is limited by COLOUR_SETS but also used on
    // COLOUR_MODES, which must therefore have at least as many names.
    const size_t set = std::min<size_t>(s[COLOUR_SET], COLOUR_SETS.size() - 1);
    page->SetDown(QLatin1String(COLOUR_MODES[set]), true);
    page->SetDown(QLatin1String(COLOUR_SETS[set]), true);
    for (size_t i = 0; i < COLOUR_BOXES.size(); ++i) {
        // Each set takes three bytes from COLOURS on, so box 2 reads the bytes at COLOURS + 6 to
        // COLOURS + 8.
        page->SetColor(QLatin1String(COLOUR_BOXES[i]), ColourAt(s + COLOURS + 3 * i), 255, true);
    }
    page->SetTrackPosition(QLatin1String(SPEED_BAR), std::min(s[SPEED], SPEED_MAX));
    // A steady single colour has no speed.
    const bool noSpeed = s[RGB] == 0 && s[EFFECT] == EFFECT_STEADY;
    // While the colour cycle runs (RGB not 0), even the steady effect keeps its speed bar.
    page->SetEnabled(QLatin1String(SPEED_BAR), !noSpeed);
    page->SetDimmed({QLatin1String(SPEED_SLOW), QLatin1String(SPEED_FAST)}, noSpeed);
    page->SetTrackPosition(QLatin1String(BRIGHT_BAR), std::min(s[BRIGHTNESS], BRIGHTNESS_MAX));
}

// The menu rows follow EFFECT_NAMES, so the chosen row number is also the effect number that goes
// into the record.
void TKeyboardPages::OnEffectMenu() {
    TSkin* page = Page(KeyboardPage::LIGHTING);
    if (page == nullptr || pageServices == nullptr) {
        return;
    }
    QStringList items;
    for (int row : KeyboardText::EFFECT_NAMES) {
        items << Text(row);
    }
    const int chosen = pageServices->ShowElementMenu(*page, QLatin1String(EFFECT_SELECT), items);
    // Without a valid choice the record and the keyboard stay as they were.
    if (chosen < 0 || chosen >= static_cast<int>(items.size())) {
        return;
    }
    Settings()[EFFECT] = static_cast<uint8_t>(chosen);
    RedrawLighting();
    Preview();
}

// The variable colour takes the present colour to the chooser and brings the new one back. The
// record is written only after the chooser returns true.
void TKeyboardPages::OnColourBox(int set) {
    uint8_t* rgb = Settings() + COLOURS + 3 * set;
    uint32_t colour = ColourAt(rgb);
    if (pageServices == nullptr || !pageServices->ChooseColor(colour, 0, nullptr)) {
        return;
    }
    rgb[0] = static_cast<uint8_t>(SkinRed(colour));
    rgb[1] = static_cast<uint8_t>(SkinGreen(colour));
    rgb[2] = static_cast<uint8_t>(SkinBlue(colour));
    RedrawLighting();
    Preview();
}

// The effect menu and the colour boxes redraw and preview by themselves and return early. The
// other elements change the record here and share the redraw and preview at the end; an unknown
// name changes nothing.
void TKeyboardPages::OnLightingPage(TSkinButton& button) {
    const QString& name = button.name;
    uint8_t* s = Settings();
    if (name == QLatin1String(EFFECT_SELECT)) {
        OnEffectMenu();
        return;
    }
    if (const int box = IndexOf(COLOUR_BOXES, name); box >= 0) {
        OnColourBox(box);
        return;
    }
    if (const int effect = IndexOf(EFFECTS, name); effect >= 0) {
        s[EFFECT] = static_cast<uint8_t>(effect);
    } else if (const int mode = IndexOf(COLOUR_MODES, name); mode >= 0) {
        // A mode goes into the same byte as a set but leaves RGB alone, so it does not stop a
        // running colour cycle.
        s[COLOUR_SET] = static_cast<uint8_t>(mode);
    } else if (const int set = IndexOf(COLOUR_SETS, name); set >= 0) {
        // Choosing a set means its colour: the colour cycle stops.
        s[COLOUR_SET] = static_cast<uint8_t>(set);
        s[RGB] = 0;
    } else if (name == QLatin1String(SPEED_BAR)) {
        // Clamped as an int before the cast; a position of 300 cast directly to a byte would
        // become 44.
        s[SPEED] = static_cast<uint8_t>(std::clamp<int>(button.trackPosition, 0, SPEED_MAX));
    } else if (name == QLatin1String(BRIGHT_BAR)) {
        s[BRIGHTNESS] =
            static_cast<uint8_t>(std::clamp<int>(button.trackPosition, 0, BRIGHTNESS_MAX));
    } else {
        return;
    }
    // The whole page is redrawn because one change can touch other elements: choosing the steady
    // effect may disable the speed bar.
    RedrawLighting();
    Preview();
}

} // namespace kavix
