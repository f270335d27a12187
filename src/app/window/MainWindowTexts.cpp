// The current language's texts and font on the main window and the tray.
#include "app/texts/Languages.h"
#include "app/window/ButtonMenu.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowNames.h"
#include "app/window/SyncPage.h"
#include "app/window/TrayIcon.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "util/Application.h"
#include "util/StringIndex.h"
#include "util/Utility.h"

namespace kavix {

// Puts the current language on everything that exists at the moment. The synchronize page is
// skipped if it hasn't been built; SyncPage() gives it the texts when it is.
void TMainWindow::ApplyTexts() {
    tray->SetCaptions(GetText(STR_CONFIGURATION), GetText(STR_EXIT));
    buttonMenu->ApplyTexts();
    if (mainSkin) {
        TSkin& s = *mainSkin;
        s.SetCaption(MainElement::LANGUAGE, GetText(STR_LANGUAGE_NAME));
        for (const char* name : {"Profile Management", "Profile Management-1"}) {
            s.SetCaption(QLatin1String(name), GetText(STR_GAME_PROFILE_MANAGEMENT));
        }
        if (const TClassDevice* c = CurrentDevice()) {
            const QStringList tabs = {"Page1", "Page2", "Page3", "Page4"};
            const int own = c->GetPageTable(nullptr);
            for (int i = 0; i < 4; ++i) {
                // Follows the same rule as TabLabel(): with two own pages and a synchronize page,
                // the third tab reads STR_SYNCHRONIZE.
                const int row =
                    (i == own && c->HasSyncPage()) ? STR_SYNCHRONIZE : c->GetPageLabel(i);
                // Looked up by name, so tabs that RefreshPageTabs() renamed because the device
                // doesn't use them are not found here. They get their caption when the tabs are
                // next refreshed.
                s.SetCaption(tabs[i], GetText(row));
            }
        }
        // Rewrites the name, page caption and version lines in the new language. It does nothing
        // without a device, so the captions that need no device are set separately below.
        RefreshHeader();
        s.SetCaption(MainElement::SW_VERSION, QStringLiteral("SW: %1").arg(GetFileVersionText()));
        s.SetCaption(MainElement::OK, GetText(STR_OK));
        s.SetCaption(MainElement::APPLY, GetText(STR_APPLY));
        s.SetCaption(MainElement::CANCEL, GetText(STR_CANCEL));
        s.SetCaption(MainElement::RESET_DEFAULT, GetText(STR_RESET));
        s.SetCaption(MainElement::RESET_DEFAULT_STRING, GetText(STR_RESET_TO_FACTORY));
        s.SetCaption(MainElement::UPDATE_TOOL, GetText(STR_FIRMWARE_UPDATE));
        // Elements that show only a sign say what they do; the help and web signs only while
        // there is a web address to open (they are disabled otherwise).
        const bool web = !core.state.webAddress.isEmpty();
        const struct {
            const QString& name;
            int row;
            bool shown;
        } hints[] = {
            {MainElement::MIN, STR_HINT_MINIMISE, true},
            {MainElement::EXIT, STR_HINT_CLOSE, true},
            {MainElement::PREV_DEVICE_PAGE, STR_HINT_PREVIOUS_DEVICE, true},
            {MainElement::NEXT_DEVICE_PAGE, STR_HINT_NEXT_DEVICE, true},
            {MainElement::HELP, STR_HINT_HELP, web},
            {MainElement::WEB1, STR_HINT_WEB, web},
        };
        for (const auto& h : hints) {
            // An entry not to be shown passes an empty text and false, which also clears a hint
            // set while there was a web address.
            s.SetHint(h.name, h.shown ? GetText(h.row) : QString(), h.shown, false);
        }
    }
    if (syncPage) {
        syncPage->ApplyTexts();
    }
    for (const auto& [device, pages] : pageSets) {
        pages->SetCaptions();
    }
}

// Changes nothing while the program is ending or when no font is chosen. fontName and fontCharset
// are kept as members because SyncPage() needs them for a page built later.
void TMainWindow::ApplyInterfaceFont() {
    if (IsTerminating()) {
        return;
    }
    const QString font = languages->ChooseInterfaceFont();
    if (font.isEmpty()) {
        return;
    }
    fontName = font;
    // Starts from the window's own font so that only the family changes and size and weight stay.
    QFont windowFont = this->font();
    windowFont.setFamily(font);
    setFont(windowFont);
    // Looked up from the new fontName, so it must follow that assignment; the skins and page sets
    // below take both values together.
    fontCharset = languages->GetFontCharset(fontName);
    if (mainSkin) {
        mainSkin->SetFont(fontName, fontCharset, true);
    }
    if (syncPage && syncPage->Skin()) {
        syncPage->Skin()->SetFont(fontName, fontCharset, true);
    }
    for (const auto& [device, pages] : pageSets) {
        pages->SetPageFont(fontName, fontCharset);
    }
}

} // namespace kavix
