// How the captions of the mouse pages look: size, alignment and the colours of their states.
#include "device/mouse/ClassDevicePV21HK5.h"
#include "pages/mouse/MousePages.h"
#include "skin/Skin.h"

namespace kavix {
namespace {

using namespace MousePageColor;

// A caption's look; texts that only label something are disabled, so that the pointer passes
// over them.
struct TCaptionLook {
    // Looked up in the skin exactly as written and read as Latin-1, so a change here must match
    // the skin's own button name.
    const char* name;
    int size;
    // Handed to SetCaptionStyle unchanged. The table uses -1, 0 and 1; captions at the two ends of
    // a pair, such as slow and fast, take -1 and 1.
    int alignment;
    // Rows marked as text repeat one colour in all three states, while the others switch to ACCENT
    // on hover.
    TSkinColor normal;
    TSkinColor hover;
    TSkinColor pressed;
    bool wordWrap;
    bool text;
};

// Rows are independent and their names unique, so their order has no effect. Should a name appear
// twice, both rows would be applied and the later one last.
constexpr TCaptionLook LOOKS[] = {
    // BUTTON
    {"Smart Key Caption", 11, -1, WHITE, WHITE, WHITE, false, true},
    {"Smart Key Caption1", 9, -1, SILVER, SILVER, SILVER, false, true},
    {"Macro Manager", 11, 0, WHITE, ACCENT, WHITE, false, false},
    {"RESET DEFAULT String", 8, 1, WHITE, WHITE, WHITE, true, true},
    {"RESET DEFAULT", 10, 0, WHITE, ACCENT, ACCENT, false, false},
    {"Layer1 Caption", 11, -1, WHITE, WHITE, WHITE, false, true},
    {"Layer2 Caption", 11, -1, WHITE, WHITE, WHITE, false, true},
    {"Layer2 Badge", 7, 0, WHITE, WHITE, WHITE, false, true},
    // LIGHTING
    {"Light Effect Caption", 13, 0, WHITE, WHITE, WHITE, false, true},
    {"Led Setup Caption", 16, -1, WHITE, WHITE, WHITE, false, true},
    {"Led RGB Mode Caption", 12, -1, SILVER, SILVER, SILVER, false, true},
    {"Led Single Mode Caption", 12, -1, SILVER, SILVER, SILVER, false, true},
    {"Led Logo Color Caption", 12, -1, WHITE, WHITE, WHITE, false, true},
    {"Led Scroll Color Caption", 12, -1, WHITE, WHITE, WHITE, false, true},
    {"Reset Single Led Setup", 11, 0, WHITE, ACCENT, ACCENT, false, false},
    {"Light Speed Caption", 16, 0, WHITE, WHITE, WHITE, false, true},
    {"Light Speed Slow Caption", 12, -1, SILVER, SILVER, SILVER, false, true},
    {"Light Speed Fast Caption", 12, 1, SILVER, SILVER, SILVER, false, true},
    {"Light Brightness Caption", 16, 0, WHITE, WHITE, WHITE, false, true},
    {"Light Dim Caption", 12, -1, SILVER, SILVER, SILVER, false, true},
    {"Light Bright Caption", 12, 1, SILVER, SILVER, SILVER, false, true},
    // SENSITIVITY and its tabs
    {"Tab Dpi", 10, 0, WHITE, ACCENT, WHITE, true, false},
    {"Tab Report Rate", 10, 0, WHITE, ACCENT, WHITE, true, false},
    {"Tab Double Click", 10, 0, WHITE, ACCENT, WHITE, true, false},
    {"Tab Point Speed", 10, 0, WHITE, ACCENT, WHITE, true, false},
    {"Tab Scroll Speed", 10, 0, WHITE, ACCENT, WHITE, true, false},
    {"Dpi Level Caption", 8, -1, SILVER, SILVER, SILVER, false, true},
    {"Dpi On Caption", 8, 0, SILVER, SILVER, SILVER, false, true},
    {"Dpi Color Caption", 8, 0, SILVER, SILVER, SILVER, false, true},
    {"Dpi Step Caption", 8, 0, SILVER, SILVER, SILVER, false, true},
    {"DPI Caption1", 12, -1, WHITE, ACCENT, WHITE, false, false},
    {"DPI Caption2", 12, -1, WHITE, ACCENT, WHITE, false, false},
    {"DPI Caption3", 12, -1, WHITE, ACCENT, WHITE, false, false},
    {"DPI Caption4", 12, -1, WHITE, ACCENT, WHITE, false, false},
    {"DPI Caption5", 12, -1, WHITE, ACCENT, WHITE, false, false},
    {"DPI Caption6", 12, -1, WHITE, ACCENT, WHITE, false, false},
    {"Low Caption", 12, -1, SILVER, SILVER, SILVER, false, true},
    {"High Caption", 12, 1, SILVER, SILVER, SILVER, false, true},
    {"Enhance Point Precision Caption", 12, -1, SILVER, SILVER, SILVER, false, true},
    {"Scroll Line Caption", 13, 0, WHITE, WHITE, WHITE, false, true},
    {"Scroll 1 Page Caption", 12, -1, SILVER, SILVER, SILVER, false, true},
};

// Applies one row of the table to the button of that name and leaves the wording of its caption
// alone.
void StyleOn(TSkin& skin, const TCaptionLook& look) {
    const QString name = QLatin1String(look.name);
    // A name the skin doesn't have is passed over without a message, so a misspelt row shows up
    // only as a caption that keeps its earlier look.
    if (skin.FindButton(name) == nullptr) {
        return;
    }
    // SetCaptionStyle takes the text together with the look, so the current caption is read and
    // handed back. The weight isn't part of the table: each row gets fsBold.
    skin.SetCaptionStyle(name, skin.GetCaption(name), look.alignment, look.size, fsBold,
                         look.normal, look.hover, look.pressed, look.wordWrap, look.text);
}

} // namespace

// The buttons must already be in the skin when this runs, because rows without a button are
// skipped and not remembered. Running it again applies the same looks to whatever captions the
// buttons have by then.
void TMousePages::Style(TSkin& skin) {
    for (const TCaptionLook& look : LOOKS) {
        StyleOn(skin, look);
    }
}

} // namespace kavix
