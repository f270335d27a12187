// The keyboard pages' life: building the page windows and the repeat test field, captions,
// caption looks, fonts, showing pages, and the redraw after changes from outside.
#include "pages/keyboard/KeyboardPages.h"

#include "device/keyboard/ClassDeviceQK408RB.h"
#include "pages/PageServices.h"
#include "skin/Skin.h"
#include "skin/SkinWidget.h"
#include "util/StringIndex.h"

#include <algorithm>

namespace kavix {
namespace {

using namespace KeyboardElement;
using namespace KeyboardPageColor;

// Captions the current language gives: the element and its string-table row.
struct TCaptionRow {
    const char* name;
    int row;
};
// SetCaptions tries each row on every page, so an element's page need not be named here.
constexpr TCaptionRow CAPTIONS[] = {
    {MACRO_MANAGER, STR_MACRO_MANAGER},
    {"Macro Caption", STR_MACRO},
    {RESET_STRING, STR_RESET_TO_FACTORY},
    {RESET, STR_GO},
    {EFFECT_STR, STR_EFFECT},
    {"QK408RB lighting EFFECT BREATH", STR_BREATHING},
    {"QK408RB lighting EFFECT BLINK", STR_BLINK},
    {"QK408RB lighting EFFECT FULL", STR_FULL_LIGHTENED},
    {SPEED_CAPTION, STR_SPEED},
    {SPEED_SLOW, STR_SLOW},
    {SPEED_FAST, STR_FAST},
    {BRIGHTNESS_CAPTION, STR_BRIGHTNESS},
    {BRIGHTNESS_OFF, STR_OFF},
    {BRIGHTNESS_BRIGHT, STR_BRIGHT},
    {"POLLING RATE str", STR_POLLING_RATE},
    {"REPEAT RATE str", STR_REPEAT_RATE},
    {"REPEAT RATE Low str", STR_LOW},
    {"REPEAT RATE High str", STR_HIGH},
    {"REPEAT TEST str", STR_REPEAT_TEST},
    {"REPEAT TEST script str", STR_REPEAT_TEST_SCRIPT},
};

// A caption's look; texts that only label something are disabled, so that the pointer passes
// over them.
struct TCaptionLook {
    const char* name;
    int size;
    int alignment;
    TSkinColor normal;
    TSkinColor hover;
    TSkinColor pressed;
    bool wordWrap;
    bool text;
};
// Style applies the rows to whichever page has the element; the grouping by page is only for
// reading.
constexpr TCaptionLook LOOKS[] = {
    // BUTTON
    {MACRO_MANAGER, 11, 0, WHITE, ACCENT, WHITE, false, false},
    {"Macro Caption", 8, 0, SILVER, SILVER, SILVER, false, true},
    {RESET_STRING, 8, 1, WHITE, WHITE, WHITE, true, true},
    {RESET, 10, 0, WHITE, ACCENT, ACCENT, false, false},
    {"BtnM1", 12, 0, WHITE, ACCENT, ACCENT, false, false},
    {"BtnM2", 12, 0, WHITE, ACCENT, ACCENT, false, false},
    {"BtnM3", 12, 0, WHITE, ACCENT, ACCENT, false, false},
    {"BtnG1", 8, -1, SILVER, ACCENT, ACCENT, false, false},
    {"BtnG2", 8, -1, SILVER, ACCENT, ACCENT, false, false},
    {"BtnG3", 8, -1, SILVER, ACCENT, ACCENT, false, false},
    {"BtnG4", 8, -1, SILVER, ACCENT, ACCENT, false, false},
    {"BtnG5", 8, -1, SILVER, ACCENT, ACCENT, false, false},
    // LIGHTING
    {EFFECT_STR, 16, -1, WHITE, WHITE, WHITE, false, true},
    {MODE_CAPTION, 13, 0, WHITE, WHITE, WHITE, false, true},
    {"QK408RB lighting EFFECT BREATH", 11, -1, SILVER, ACCENT, WHITE, false, false},
    {"QK408RB lighting EFFECT BLINK", 11, -1, SILVER, ACCENT, WHITE, false, false},
    {"QK408RB lighting EFFECT FULL", 11, -1, SILVER, ACCENT, WHITE, false, false},
    {SPEED_CAPTION, 16, 0, WHITE, WHITE, WHITE, false, true},
    {SPEED_SLOW, 12, -1, SILVER, SILVER, SILVER, false, true},
    {SPEED_FAST, 12, 1, SILVER, SILVER, SILVER, false, true},
    {BRIGHTNESS_CAPTION, 16, 0, WHITE, WHITE, WHITE, false, true},
    {BRIGHTNESS_OFF, 12, -1, SILVER, SILVER, SILVER, false, true},
    {BRIGHTNESS_BRIGHT, 12, 1, SILVER, SILVER, SILVER, false, true},
    // SENSITIVITY
    {"POLLING RATE str", 16, -1, WHITE, WHITE, WHITE, false, true},
    {REPEAT_DELAY_STR, 16, -1, WHITE, WHITE, WHITE, false, true},
    {"REPEAT RATE str", 16, -1, WHITE, WHITE, WHITE, false, true},
    {"REPEAT RATE Low str", 12, -1, SILVER, SILVER, SILVER, false, true},
    {"REPEAT RATE High str", 12, 1, SILVER, SILVER, SILVER, false, true},
    {"REPEAT TEST str", 13, -1, WHITE, WHITE, WHITE, false, true},
    {"REPEAT TEST script str", 8, 1, SILVER, SILVER, SILVER, true, true},
};

} // namespace

// The base keeps the device as a TClassDevice; this second reference gives access to the profiles
// of the concrete class.
TKeyboardPages::TKeyboardPages(TClassDeviceQK408RB& keyboard, TPageServices* services)
    : TPageSet(keyboard, services), keyboard(keyboard) {}

TKeyboardPages::~TKeyboardPages() {
    // The edit is a child of the owner window, not of a page, so freeing the pages does not remove
    // it. Deleting null is harmless when Build never made one.
    delete repeatTest.data();
}

// Null for a page that is not built, which callers must check. The index itself is not checked.
TSkin* TKeyboardPages::Page(int page) const {
    return pages[static_cast<size_t>(page)].get();
}

TKeyboardProfileRecord& TKeyboardPages::Record() {
    return keyboard.Profile(keyboard.currentProfile);
}

// Points into the current profile's record, so fetch it again after currentProfile changes.
uint8_t* TKeyboardPages::Settings() {
    return Record().settingsImage;
}

// Without services the text is empty.
QString TKeyboardPages::Text(int row) const {
    return pageServices != nullptr ? pageServices->GetText(row) : QString();
}

// The seal comes first, so that the device previews an image sealed with its latest edits.
void TKeyboardPages::Preview() {
    SealKeyboardSettings(Settings());
    keyboard.Preview();
}

void TKeyboardPages::HideControls() {
    if (repeatTest) {
        repeatTest->hide();
    }
}

void TKeyboardPages::FreePages() {
    // The test field lies on the owner window and would stay visible after its page is gone. It is
    // only hidden, so that the next Build can use it again.
    HideControls();
    TPageSet::FreePages();
}

QStringList TKeyboardPages::PageSkinFiles() const {
    QStringList files;
    for (const char* file : KeyboardPage::FILES) {
        files << QLatin1String(file);
    }
    return files;
}

bool TKeyboardPages::Build(const QString& skinFolder, QWidget* owner, int left, int top) {
    TPageServices* services = pageServices;
    if (services == nullptr || owner == nullptr) {
        return false;
    }
    // The test field is an ordinary edit: typing there uses the desktop's own key repeat.
    if (!repeatTest) {
        // Made once and kept through later builds.
        repeatTest = new QLineEdit(owner);
        repeatTest->hide();
    }

    keyboard.LoadProfiles(-1);
    FreePages();
    // Everything BuildLaterPages needs to place the other windows where this one is, whenever it
    // runs. laterPending marks that work as still to do.
    laterPlace = {skinFolder, owner, left, top};
    laterPending = true;

    pages[static_cast<size_t>(KeyboardPage::BUTTON)] = LoadSkin(
        skinFolder, QLatin1String(KeyboardPage::FILES[KeyboardPage::BUTTON]), owner, nullptr,
        [this](TSkin& s, TSkinButton& b) { OnButtonPage(s, b); }, left, top);
    TSkin* buttons = Page(KeyboardPage::BUTTON);
    // The button page is always built at once; without its skin the whole build fails.
    if (buttons == nullptr) {
        return false;
    }
    StyleButtonPage();
    Style(*buttons);
    // When every page is wanted now, BuildLaterPages also does the captions and redraws for all of
    // them, the button page included.
    if (!services->BuildPagesWhenShown()) {
        if (!BuildLaterPages()) {
            FreePages();
            return false;
        }
        return true;
    }
    auto present = [&skinFolder](const char* file) {
        return TSkin::CanLoad(skinFolder, QLatin1String(file));
    };
    // Postponed pages are only checked for here, so a missing skin fails the build now and not
    // when the page is first opened. The search starts at the second file because the button page
    // is already loaded.
    if (!std::all_of(KeyboardPage::FILES.begin() + 1, KeyboardPage::FILES.end(), present)) {
        FreePages();
        return false;
    }
    SetCaptions();
    RedrawPages();
    buttons->RedrawAll();
    return true;
}

// Builds the lighting and sensitivity pages, once per Build. It is called from Build, or from
// ShowPage for any page but the first. ShowPage ignores the result: after a failure the page's
// slot is empty and nothing is brought to the front.
bool TKeyboardPages::BuildLaterPages() {
    if (!laterPending) {
        return true;
    }
    QWidget* owner = laterPlace.owner;
    // FreePages leaves laterPending alone, so a call may come when the button page is already
    // gone; nothing is built then.
    if (owner == nullptr || Page(KeyboardPage::BUTTON) == nullptr) {
        return false;
    }
    // Indexed by page number. The first slot stays null because Build gives the button page its
    // own handler.
    const TSkinButtonEvent handlers[KeyboardPage::COUNT] = {
        nullptr,
        [this](TSkin&, TSkinButton& b) { OnLightingPage(b); },
        [this](TSkin&, TSkinButton& b) { OnSensitivityPage(b); },
    };
    for (int p = KeyboardPage::BUTTON + 1; p < KeyboardPage::COUNT; ++p) {
        pages[static_cast<size_t>(p)] =
            LoadSkin(laterPlace.skinFolder, QLatin1String(KeyboardPage::FILES[p]), owner, nullptr,
                     handlers[p], laterPlace.left, laterPlace.top);
        // It is both pages or neither: if the second fails to load, the first is dropped too.
        // laterPending is still true then, so the next call tries again.
        if (!Page(p)) {
            for (int q = KeyboardPage::BUTTON + 1; q < KeyboardPage::COUNT; ++q) {
                pages[static_cast<size_t>(q)].reset();
            }
            return false;
        }
    }
    laterPending = false;

    StyleLightingPage();
    StyleSensitivityPage();
    for (int p = KeyboardPage::BUTTON + 1; p < KeyboardPage::COUNT; ++p) {
        Style(*Page(p));
        // Pages built after SetPageFont missed it and get the stored font here. A negative charset
        // skips this.
        if (fontCharset >= 0) {
            Page(p)->SetFont(fontName, fontCharset, false);
        }
    }
    SetCaptions();
    RedrawPages();
    // No null check is needed: the button page was checked on entry, and the loop above returned
    // if another failed to load.
    for (int p = 0; p < KeyboardPage::COUNT; ++p) {
        Page(p)->RedrawAll();
    }
    return true;
}

void TKeyboardPages::Style(TSkin& skin) {
    for (const TCaptionLook& look : LOOKS) {
        const QString name = QLatin1String(look.name);
        if (skin.FindButton(name) != nullptr) {
            // The current caption is passed back in, so only the look changes and not the text.
            skin.SetCaptionStyle(name, skin.GetCaption(name), look.alignment, look.size, fsBold,
                                 look.normal, look.hover, look.pressed, look.wordWrap, look.text);
        }
    }
}

void TKeyboardPages::SetCaptions() {
    for (const TCaptionRow& c : CAPTIONS) {
        const QString name = QLatin1String(c.name);
        for (int p = 0; p < KeyboardPage::COUNT; ++p) {
            // Pages still to be built are skipped; BuildLaterPages calls this again once they
            // exist.
            if (TSkin* page = Page(p); page && page->FindButton(name)) {
                page->SetCaption(name, Text(c.row));
            }
        }
    }
    // These two captions have redraws of their own, run here so that a change of language reaches
    // them too.
    RedrawEffectCaption();
    RedrawRepeatDelayCaption();
}

// Only stores the font for BuildLaterPages; SetPageFont has already given it to the pages that
// exist.
void TKeyboardPages::SetFont(const QString& name, int charset) {
    fontName = name;
    fontCharset = charset;
}

// Keeps the test field in step with the page in front: on the sensitivity page it is emptied and
// placed over its element, on any other page it is hidden.
void TKeyboardPages::PageShown(int page) {
    TPageServices* services = pageServices;
    if (page == KeyboardPage::LIGHTING) {
        if (TSkin* lighting = Page(KeyboardPage::LIGHTING)) {
            lighting->RedrawAll();
        }
    }
    if (!repeatTest) {
        return;
    }
    if (page == KeyboardPage::SENSITIVITY && services != nullptr) {
        repeatTest->clear();
        if (TSkin* sensitivity = Page(KeyboardPage::SENSITIVITY)) {
            services->PlaceControlAtElement(*sensitivity, QLatin1String(REPEAT_TEST), repeatTest,
                                            TPageServices::ELEMENT_COLOR,
                                            TPageServices::ELEMENT_COLOR);
        }
    } else {
        // Hidden by hand, since the field belongs to the owner window and does not vanish behind
        // the new page.
        repeatTest->hide();
    }
}

// Each bit is tested by itself, so one call may redraw several parts; other bits are ignored.
void TKeyboardPages::Changed(unsigned parts) {
    using K = TClassDeviceQK408RB;
    if (parts & K::PAGE_KEYS) {
        RedrawLayer();
    }
    if (parts & K::PAGE_LIGHTING) {
        RedrawLighting();
    }
    if (parts & K::PAGE_SENSITIVITY) {
        RedrawSensitivity();
    }
}

// Build also calls this when only the button page exists, so the three redraws have to cope with
// missing pages.
void TKeyboardPages::RedrawPages() {
    RedrawLayer();
    RedrawSensitivity();
    RedrawLighting();
}

} // namespace kavix
