// The current language's texts and font on the main window and the tray.
#include "app/texts/Languages.h"
#include "app/window/ButtonMenu.h"
#include "app/window/MainWindow.h"
#include "app/window/SyncPage.h"
#include "app/window/TrayIcon.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "util/Application.h"
#include "util/StringIndex.h"
#include "util/Utility.h"

namespace kavix {

void TMainWindow::ApplyTexts() {
    tray->SetCaptions(GetText(STR_CONFIGURATION), GetText(STR_EXIT));
    buttonMenu->ApplyTexts();
    if (mainSkin) {
        TSkin& s = *mainSkin;
        s.SetCaption(QStringLiteral("Language"), GetText(STR_LANGUAGE_NAME));
        for (const char* name : {"Profile Management", "Profile Management-1"}) {
            s.SetCaption(QLatin1String(name), GetText(STR_GAME_PROFILE_MANAGEMENT));
        }
        if (const TClassDevice* c = CurrentDevice()) {
            const QStringList tabs = {"Page1", "Page2", "Page3", "Page4"};
            const int own = c->GetPageTable(nullptr);
            for (int i = 0; i < 4; ++i) {
                const int row =
                    (i == own && c->HasSyncPage()) ? STR_SYNCHRONIZE : c->GetPageLabel(i);
                s.SetCaption(tabs[i], GetText(row));
            }
        }
        RefreshHeader();
        s.SetCaption(QStringLiteral("SW Version"),
                     QStringLiteral("SW: %1").arg(GetFileVersionText()));
        s.SetCaption(QStringLiteral("Ok"), GetText(STR_OK));
        s.SetCaption(QStringLiteral("Apply"), GetText(STR_APPLY));
        s.SetCaption(QStringLiteral("Cancel"), GetText(STR_CANCEL));
        s.SetCaption(QStringLiteral("RESET DEFAULT"), GetText(STR_RESET));
        s.SetCaption(QStringLiteral("RESET DEFAULT String"), GetText(STR_RESET_TO_FACTORY));
        s.SetCaption(QStringLiteral("Update Tool"), GetText(STR_FIRMWARE_UPDATE));
        // Icons without a caption are named for screen readers; no balloon shows.
        const std::pair<const char*, int> icons[] = {{"Min", STR_MINIMIZE},
                                                     {"Exit", STR_CLOSE_WINDOW},
                                                     {"Prev Device Page", STR_PREVIOUS_DEVICE},
                                                     {"Next Device Page", STR_NEXT_DEVICE},
                                                     {"Help", STR_HELP},
                                                     {"Web1", STR_WEB_SITE}};
        for (const auto& [element, row] : icons) {
            s.SetHint(QLatin1String(element), GetText(row), false, false);
        }
    }
    if (syncPage) {
        syncPage->ApplyTexts();
    }
    for (const auto& c : core.registry.Classes()) {
        c->SetCaptions();
    }
}

void TMainWindow::ApplyInterfaceFont() {
    if (IsTerminating()) {
        return;
    }
    const QString font = languages->ChooseInterfaceFont();
    if (font.isEmpty()) {
        return;
    }
    fontName = font;
    QFont windowFont = this->font();
    windowFont.setFamily(font);
    setFont(windowFont);
    fontCharset = languages->GetFontCharset(fontName);
    if (mainSkin) {
        mainSkin->SetFont(fontName, fontCharset, true);
    }
    if (syncPage && syncPage->Skin()) {
        syncPage->Skin()->SetFont(fontName, fontCharset, true);
    }
    for (const auto& c : core.registry.Classes()) {
        c->SetPageFont(fontName, fontCharset);
    }
}

} // namespace kavix
