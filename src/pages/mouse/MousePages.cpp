// The mouse pages' life: building the page and tab windows, captions, fonts, showing pages and
// tabs, and the redraw after changes from outside.
#include "pages/mouse/MousePages.h"

#include "device/mouse/ClassDevicePV21HK5.h"
#include "pages/PageServices.h"
#include "skin/Skin.h"
#include "skin/SkinWidget.h"
#include "util/StringIndex.h"

#include <algorithm>

namespace kavix {
namespace {

// Captions the current language gives: the element and its string-table row.
struct TCaptionRow {
    // Name of the element as the skin files give it; it must match exactly to be found.
    const char* name;
    int row;
};
// The order of the rows has no effect, and one text may serve several elements, as STR_GO does. A
// name that no loaded window has is passed over by SetCaptionAnywhere.
constexpr TCaptionRow CAPTIONS[] = {
    {"Macro Manager", STR_MACRO_MANAGER},
    {"RESET DEFAULT String", STR_RESET_TO_FACTORY},
    {"RESET DEFAULT", STR_GO},
    {"Smart Key Caption", STR_SMART_KEY},
    {"Light Effect Caption", STR_EFFECT},
    {"Light Speed Caption", STR_SPEED},
    {"Light Speed Fast Caption", STR_FAST},
    {"Light Speed Slow Caption", STR_SLOW},
    {"Light Brightness Caption", STR_BRIGHTNESS},
    {"Light Dim Caption", STR_OFF},
    {"Light Bright Caption", STR_BRIGHT},
    {"Led Setup Caption", STR_LED_SETTING},
    {"Led Single Mode Caption", STR_SINGLE_LED},
    {"Led RGB Mode Caption", STR_RGB},
    {"Led Logo Color Caption", STR_LOGO},
    {"Led Scroll Color Caption", STR_SCROLL},
    {"Reset Single Led Setup", STR_GO},
    {"Low Caption", STR_LOW},
    {"High Caption", STR_HIGH},
    {"Enhance Point Precision Caption", STR_PRECISION},
    {"Scroll 1 Page Caption", STR_FULL_PAGE},
    {"Layer1 Caption", STR_LAYER_1},
    {"Layer2 Caption", STR_LAYER_2},
    {"Layer2 Badge", STR_SHIFT},
    {"Dpi Level Caption", STR_DPI_LEVEL},
    {"Dpi On Caption", STR_LEVEL_ON},
    {"Dpi Color Caption", STR_COLOR},
    {"Dpi Step Caption", STR_DPI_STEP},
};

} // namespace

TMousePages::TMousePages(TClassDevicePV21HK5& mouse, TPageServices* services)
    : TPageSet(mouse, services), mouse(mouse) {}

// The edit belongs to the main window and can outlive this object, while its handlers capture
// this. They must be disconnected here, or a later edit would call into a destroyed object.
TMousePages::~TMousePages() {
    QObject::disconnect(smartKeyConnection);
    QObject::disconnect(smartKeyFinishedConnection);
    FreeTabs();
}

// The page number is not checked and must be a valid index. The result is null while that page is
// not built.
TSkin* TMousePages::Page(int page) const {
    return pages[static_cast<size_t>(page)].get();
}

// Unlike Page, this accepts any number and gives null for one out of range.
TSkin* TMousePages::Tab(int tab) const {
    return tab >= 0 && tab < MousePage::TAB_COUNT ? tabs[static_cast<size_t>(tab)].get() : nullptr;
}

// Looks up the current profile at each call, so a reference kept across a profile switch would
// still point to the old profile's record.
TMouseProfileRecord& TMousePages::Record() {
    return mouse.Profile(mouse.currentProfile);
}

uint8_t* TMousePages::Settings() {
    return Record().settingsImage;
}

// Without services there is no string table, and each text is empty.
QString TMousePages::Text(int row) const {
    return pageServices != nullptr ? pageServices->GetText(row) : QString();
}

void TMousePages::SendLive() {
    mouse.SendLiveSettings(false, false);
}

// Leaves null pointers behind, so it can be called again without harm, as Build and FreePages do.
void TMousePages::FreeTabs() {
    for (auto& tab : tabs) {
        tab.reset();
    }
}

void TMousePages::FreePages() {
    // The tab windows lie on the sensitivity page and go with it.
    FreeTabs();
    TPageSet::FreePages();
}

// Lists the page files first and then the tab files, the same set a full build loads.
QStringList TMousePages::PageSkinFiles() const {
    QStringList files;
    for (const char* file : MousePage::FILES) {
        files << QLatin1String(file);
    }
    for (const char* file : MousePage::TAB_FILES) {
        files << QLatin1String(file);
    }
    return files;
}

// Loads the profiles, drops the old windows and builds the BUTTON page. Then it either builds the
// rest at once or, when the services build pages as they are shown, only checks that the other
// skin files can be loaded and leaves the work to BuildLaterPages.
bool TMousePages::Build(const QString& skinFolder, QWidget* owner, int left, int top) {
    TPageServices* services = pageServices;
    if (services == nullptr || owner == nullptr) {
        return false;
    }
    // The edit is the main window's and outlives a rebuild of the pages.
    if (!smartKeyEdit) {
        QLineEdit* edit = services->CreateNumberEdit(SMART_KEY_DIGITS);
        if (edit == nullptr) {
            return false;
        }
        // Connections to an earlier edit are cut before their handles are overwritten, after which
        // they could no longer be reached.
        QObject::disconnect(smartKeyConnection);
        QObject::disconnect(smartKeyFinishedConnection);
        smartKeyEdit = edit;
        // Runs at each change of the text, also when the program sets a different one, and passes
        // false. The connection below passes true once editing ends, by Enter or by leaving the
        // field.
        smartKeyConnection =
            QObject::connect(edit, &QLineEdit::textChanged, edit,
                             [this](const QString& text) { OnSmartKeyEdited(text, false); });
        smartKeyFinishedConnection =
            QObject::connect(edit, &QLineEdit::editingFinished, edit,
                             [this] { OnSmartKeyEdited(smartKeyEdit->text(), true); });
    }

    // Must come before the pages are styled and drawn, which read the current record.
    mouse.LoadProfiles(-1);
    FreeTabs();
    FreePages();
    visibleTab = MousePage::TAB_DPI;
    // Kept so that the other pages can be built later in the same place as the BUTTON page.
    laterPlace = {skinFolder, owner, left, top};
    // Set before BuildLaterPages is called, which otherwise returns at once without building
    // anything.
    laterPending = true;

    pages[static_cast<size_t>(MousePage::BUTTON)] = LoadSkin(
        skinFolder, QLatin1String(MousePage::FILES[static_cast<size_t>(MousePage::BUTTON)]), owner,
        nullptr, [this](TSkin& s, TSkinButton& b) { OnButtonPage(s, b); }, left, top);
    TSkin* buttons = Page(MousePage::BUTTON);
    if (buttons == nullptr) {
        return false;
    }
    StyleButtonPage(skinFolder);
    Style(*buttons);
    if (!services->BuildPagesWhenShown()) {
        // BuildLaterPages also sets the captions and redraws all windows, the BUTTON page
        // included, so nothing is left to do here. If it fails, the BUTTON page goes too and no
        // partial set remains.
        if (!BuildLaterPages()) {
            FreePages();
            return false;
        }
        return true;
    }
    // The pages built later must be there now, as they would have to be for a full build.
    auto present = [&skinFolder](const char* file) {
        return TSkin::CanLoad(skinFolder, QLatin1String(file));
    };
    // The search starts at the second file because the BUTTON page is already loaded. A missing
    // file is thus reported by Build and not first when the user opens that page.
    if (!std::all_of(MousePage::FILES.begin() + 1, MousePage::FILES.end(), present) ||
        !std::all_of(MousePage::TAB_FILES.begin(), MousePage::TAB_FILES.end(), present)) {
        FreePages();
        return false;
    }
    // Only the BUTTON page can take captions now; BuildLaterPages repeats this call for the
    // windows it adds.
    SetCaptions();
    RedrawPages();
    buttons->RedrawAll();
    return true;
}

// Returns true when nothing is pending, so it may be called each time a page is needed. After a
// failure laterPending stays set and the next call tries again.
bool TMousePages::BuildLaterPages() {
    if (!laterPending) {
        return true;
    }
    QWidget* owner = laterPlace.owner;
    if (owner == nullptr || Page(MousePage::BUTTON) == nullptr) {
        return false;
    }
    const QString& skinFolder = laterPlace.skinFolder;
    // Indexed by page number. The BUTTON entry stays null because Build has already given that
    // page its handler, and the loop below starts after it.
    const TSkinButtonEvent pageHandlers[MousePage::COUNT] = {
        nullptr,
        [this](TSkin&, TSkinButton& b) { OnLightingPage(b); },
        [this](TSkin&, TSkinButton& b) { OnSensitivityPage(b); },
    };
    // Undoes a partial build but keeps the BUTTON page, which was there before.
    auto dropLater = [this] {
        FreeTabs();
        for (int p = MousePage::BUTTON + 1; p < MousePage::COUNT; ++p) {
            pages[static_cast<size_t>(p)].reset();
        }
    };
    for (int p = MousePage::BUTTON + 1; p < MousePage::COUNT; ++p) {
        pages[static_cast<size_t>(p)] =
            LoadSkin(skinFolder, QLatin1String(MousePage::FILES[static_cast<size_t>(p)]), owner,
                     nullptr, pageHandlers[p], laterPlace.left, laterPlace.top);
        if (!Page(p)) {
            dropLater();
            return false;
        }
    }

    // The tab windows lie over the sensitivity page, at its place for them.
    TSkin& sensitivity = *Page(MousePage::SENSITIVITY);
    // The place element's corner is added to the page's image position: with the image at (100,
    // 50) and the element at (20, 80) the tabs go to (120, 130). Without the element they start at
    // the image position itself. The element only marks the place and is hidden.
    QPoint tabOrigin = sensitivity.Host().ImagePos();
    if (const TSkinButton* place = sensitivity.FindButton(QLatin1String(MousePage::TAB_PLACE))) {
        tabOrigin += QPoint(place->elementRect.left, place->elementRect.top);
        sensitivity.SetVisible(QLatin1String(MousePage::TAB_PLACE), false);
    }
    // Indexed by tab number, so the order must match TAB_FILES and the TAB_ constants.
    const TSkinButtonEvent tabHandlers[MousePage::TAB_COUNT] = {
        [this](TSkin&, TSkinButton& b) { OnDpiTab(b); },
        [this](TSkin&, TSkinButton& b) { OnRateTab(b); },
        [this](TSkin&, TSkinButton& b) { OnDoubleClickTab(b); },
        [this](TSkin&, TSkinButton& b) { OnPointerTab(b); },
        [this](TSkin&, TSkinButton& b) { OnScrollTab(b); },
    };
    // All tabs get the same origin and cover one another; ShowTab decides which one is in front.
    for (int t = 0; t < MousePage::TAB_COUNT; ++t) {
        tabs[static_cast<size_t>(t)] =
            LoadSkin(skinFolder, QLatin1String(MousePage::TAB_FILES[static_cast<size_t>(t)]), owner,
                     nullptr, tabHandlers[t], tabOrigin.x(), tabOrigin.y());
        if (!Tab(t)) {
            dropLater();
            return false;
        }
    }
    // Cleared only when every window is loaded. The steps below rely on that and use pages and
    // tabs without null checks.
    laterPending = false;

    StyleLightingPage();
    StyleSensitivity();
    for (int p = MousePage::BUTTON + 1; p < MousePage::COUNT; ++p) {
        Style(*Page(p));
    }
    for (auto& tab : tabs) {
        Style(*tab);
    }
    // A charset below 0 means there is no font to pass on. Otherwise the new windows take the one
    // SetFont stored.
    if (fontCharset >= 0) {
        for (int p = MousePage::BUTTON + 1; p < MousePage::COUNT; ++p) {
            Page(p)->SetFont(fontName, fontCharset, false);
        }
        for (auto& tab : tabs) {
            tab->SetFont(fontName, fontCharset, false);
        }
    }
    SetCaptions();
    RedrawPages();
    // Starts at 0, unlike the loops above, because the captions of the BUTTON page were set again
    // too.
    for (int p = 0; p < MousePage::COUNT; ++p) {
        Page(p)->RedrawAll();
    }
    for (auto& tab : tabs) {
        tab->RedrawAll();
    }
    // Done last, when all tabs exist, so that the remembered tab ends up in front of the ones
    // loaded after it.
    ShowTab(visibleTab);
    return true;
}

// The search does not stop at the first match, so a name used in several windows gets its caption
// in each. Windows not built yet are skipped.
void TMousePages::SetCaptionAnywhere(const QString& name, const QString& text) {
    for (int p = 0; p < MousePage::COUNT; ++p) {
        if (TSkin* page = Page(p); page && page->FindButton(name)) {
            page->SetCaption(name, text);
        }
    }
    for (auto& tab : tabs) {
        if (tab && tab->FindButton(name)) {
            tab->SetCaption(name, text);
        }
    }
}

// Fetches each text anew, so calling this again after a language change relabels the windows.
void TMousePages::SetCaptions() {
    for (const TCaptionRow& c : CAPTIONS) {
        SetCaptionAnywhere(QLatin1String(c.name), Text(c.row));
    }
    SetCaptionAnywhere(QStringLiteral("Smart Key Caption1"), QLatin1String(SMART_KEY_RANGE_TEXT));
    for (int t = 0; t < MousePage::TAB_COUNT; ++t) {
        // TAB_NAMES and TAB_TEXTS run in parallel: tab 0, "Tab Dpi", takes its text from row 94.
        SetCaptionAnywhere(QLatin1String(MousePage::TAB_NAMES[static_cast<size_t>(t)]),
                           Text(MousePage::TAB_TEXTS[static_cast<size_t>(t)]));
    }
    // Texts that come from the record follow the language too.
    RedrawEffectCaption();
    RedrawButtonLabels();
    RedrawDpiStepCaptions();
}

void TMousePages::SetFont(const QString& name, int charset) {
    // Pages built later take the font the others have.
    fontName = name;
    fontCharset = charset;
    // Before the tabs are built the font is only remembered, and BuildLaterPages applies it.
    for (auto& tab : tabs) {
        if (tab) {
            tab->SetFont(name, charset, true);
        }
    }
}

// The number edit is a separate control and not part of the skin, so it is placed over its element
// each time the BUTTON page is shown. For the sensitivity page the remembered tab is brought to
// the front again.
void TMousePages::PageShown(int page) {
    if (page == MousePage::BUTTON) {
        if (TSkin* buttons = Page(MousePage::BUTTON);
            buttons && smartKeyEdit && pageServices != nullptr) {
            pageServices->PlaceControlAtElement(*buttons, QStringLiteral("Smart Key"), smartKeyEdit,
                                                TPageServices::ELEMENT_COLOR,
                                                TPageServices::ELEMENT_COLOR);
        }
    } else if (page == MousePage::SENSITIVITY) {
        ShowTab(visibleTab);
    }
}

// The remembered tab changes only when its window exists, so visibleTab stays a valid index for
// HighlightTab.
void TMousePages::ShowTab(int tab) {
    TSkin* window = Tab(tab);
    if (window == nullptr) {
        return;
    }
    visibleTab = tab;
    window->BringToFront();
    HighlightTab();
}

void TMousePages::HighlightTab() {
    if (TSkin* sensitivity = Page(MousePage::SENSITIVITY)) {
        const QString name = QLatin1String(MousePage::TAB_NAMES[static_cast<size_t>(visibleTab)]);
        // A tab button that is already down is not set again.
        if (!sensitivity->GetDown(name)) {
            sensitivity->SetDown(name, true);
        }
    }
}

// The button's position in TAB_NAMES is the tab number; clicks on other elements are ignored.
void TMousePages::OnSensitivityPage(TSkinButton& button) {
    for (int t = 0; t < MousePage::TAB_COUNT; ++t) {
        if (button.name == QLatin1String(MousePage::TAB_NAMES[static_cast<size_t>(t)])) {
            ShowTab(t);
            return;
        }
    }
}

void TMousePages::Changed(unsigned parts) {
    using P = TClassDevicePV21HK5;
    // PAGE_ALL is compared as a whole before the single bits are tested. Otherwise parts can be
    // combined: PAGE_RATE | PAGE_DPI redraws the polling rate and the DPI levels, and nothing
    // else.
    if (parts == P::PAGE_ALL) {
        RedrawPages();
        return;
    }
    if (parts & P::PAGE_RATE) {
        RedrawPollingRate();
    }
    if (parts & P::PAGE_LIGHTING) {
        RedrawLighting();
    }
    if (parts & P::PAGE_DPI) {
        RedrawDpiLevels();
    }
    if (parts & P::PAGE_DPI_CAPTIONS) {
        RedrawDpiStepCaptions();
    }
}

void TMousePages::RedrawPages() {
    // The BUTTON page is built first and freed last, so without it there is nothing to draw. The
    // other pages may still be missing here.
    if (!Page(MousePage::BUTTON)) {
        return;
    }
    RedrawPollingRate();
    RedrawDpiStepCaptions();
    RedrawSmartKey();
    RedrawButtonLabels();
    HighlightTab();
    RedrawLighting();
    RedrawDpiLevels();
    RedrawPointerSettings();
}

} // namespace kavix
