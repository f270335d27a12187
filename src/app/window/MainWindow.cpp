/*
 * Drives the program's main window: it loads the window's skin, turns clicks on named skin
 * elements into commands, and keeps the device pages, the menus and the tray icon in step with the
 * device registry. The constructor only wires these parts together; Construct then loads the skin
 * and fills the language and profile menus, and FinishStartUp applies texts and font once that has
 * succeeded. A device's pages are built later, when BuildPagesOf is first asked for them. Applying
 * and resetting run inside RunReportedWrite and then refresh the applied state, and clicks are
 * ignored while the host counts a busy section. Closing the window normally just hides it; it
 * really closes when core.state.exitMark is set.
 */
#include "app/window/MainWindow.h"

#include "app/games/GameWatch.h"
#include "app/games/ProfileSwitchEvent.h"
#include "app/games/X11ClientList.h"
#include "app/startup/StartupPrefetch.h"
#include "app/texts/InstalledFonts.h"
#include "app/texts/Languages.h"
#include "app/texts/SystemLocale.h"
#include "app/window/ButtonMenu.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindowNames.h"
#include "app/window/MessageBox.h"
#include "app/window/SyncPage.h"
#include "app/window/TrayIcon.h"
#include "app/window/WriteReport.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "macro/KeyNames.h"
#include "pages/PageFactory.h"
#include "skin/GuiUtility.h"
#include "skin/SkinTheme.h"
#include "util/Application.h"
#include "util/StringIndex.h"
#include "util/Utility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <QToolTip>

namespace kavix {

// The program's name: the tray's hint and the window's title, which task switchers and docks
// show, and the notifications' summary. The running copy is found through its socket, not by
// this title.
const QString kAppTitle = QStringLiteral("Kavix Gaming Driver");

namespace {

// How often a shown window looks whether its profiles are applied.
constexpr int kAppliedStateIntervalMs = 250;

} // namespace

TMainWindow::TMainWindow(TDriverCore& core, const TOptions& options, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), core(core), options(options) {
    // The caller may bring its own locale and font sources; for a missing one the window creates
    // and owns a default. The fallback goes into the member copy, while the plain name still means
    // the caller's constant options, so the code below has to read this->options or it would
    // dereference null.
    if (!options.locale) {
        ownLocale = std::make_unique<TEnvironmentLocale>();
        this->options.locale = ownLocale.get();
    }
    if (!options.fonts) {
        ownFonts = std::make_unique<TQtInstalledFonts>();
        this->options.fonts = ownFonts.get();
    }
    // Key names that are words follow the window's language.
    SetKeyWordText([this](int row) { return GetText(row); });
    // Both sources are dereferenced here, so the fallbacks above must already be in place. The key
    // word callback reaches this object through GetText, so no key name may be asked for before
    // this line has run.
    languages = std::make_unique<TLanguages>(core.state.languageSetting, *this->options.locale,
                                             *this->options.fonts);
    languages->applyInterfaceFont = [this] {
        ApplyInterfaceFont();
    };
    languages->applyTexts = [this] {
        ApplyTexts();
    };
    languages->showMainPage = [this] {
        ShowMainPage(-1);
    };
    // The host comes before the button menu, which takes a reference to it, and before the message
    // box's callback, which reaches it through this window.
    host = std::make_unique<THostServices>(*this);
    CreateGameWatch();
    buttonMenu = std::make_unique<TButtonMenu>(*host, this);
    messageBox = std::make_unique<TMessageBox>([this](int i) { return GetText(i); });
    messageBox->hideFormControls = [this](QWidget* form) {
        host->HideFormControls(form);
    };
    tray = new TTrayIcon(this);
    tray->onConfig = [this] {
        ShowMainWindow(true, false);
    };
    tray->onExit = [this] {
        Exit();
    };
    image = new TSkinImage(this);
    // The header offers the tray's menu, which is all there is where no tray shows the icon.
    image->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click arrives in the image's own coordinates; mapTo turns it into window coordinates,
    // which is what the handler works with.
    connect(image, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { ShowTrayMenuAt(image->mapTo(this, at)); });
    // These menus are children of the window and live as long as it does. Only their items change:
    // Construct refills the languages, BuildMainWindow the profiles, and ShowDeviceList the
    // devices each time it opens.
    deviceMenu = new QMenu(this);
    profileMenu = new QMenu(this);
    languageMenu = new QMenu(this);
    setWindowTitle(kAppTitle);
    setObjectName(QStringLiteral("TForm1"));
    // The callback captures this window, so the destructor has to take it back from the core.
    core.onFileReplaced = [this] {
        SayReplacedFilesWhenShown();
    };
    CreateShortcuts();
    // Page edits change the records from many places; what they leave unapplied is looked at
    // a few times a second while the window shows.
    appliedTimer = new QTimer(this);
    // The timer is only set up here; event() starts it when the window shows and stops it when the
    // window hides.
    appliedTimer->setInterval(kAppliedStateIntervalMs);
    connect(appliedTimer, &QTimer::timeout, this, [this] { RefreshAppliedState(); });
}

// Callbacks that lead into this window are withdrawn first, so that nothing calls them while the
// parts they use are being torn down.
TMainWindow::~TMainWindow() {
    SetKeyWordText({});
    core.switchProfile = nullptr;
    core.onFileReplaced = nullptr;
    // The flag stands for a busy section that is still open. It has to be ended while the host
    // exists, so that each begin keeps its matching end.
    if (readBusy) {
        readBusy = false;
        host->EndBusy(); // gives the cursor back
    }
    // The pages and skins go before the widgets they draw on.
    syncPage.reset();
    pageSets.clear();
    mainSkin.reset();
}

// Returns false when the main skin or a page skin the window needs cannot be loaded. In that case
// initDone is not set here, and without it FinishStartUp does nothing.
bool TMainWindow::Construct() {
    host->ClearRegistries();
    host->HideFormControls(this);
    skinFolder = core.Folders().programFolder + QStringLiteral("skins/");

    // The language menu enables the tables it offers; then the setting chooses one.
    languageMenu->clear();
    for (const TLanguageMenuItem& item : languages->BuildLanguageMenu()) {
        QAction* a = languageMenu->addAction(item.caption);
        // The tag travels with the menu item and comes back to the handler in ShowLanguageMenu,
        // which passes it to SetLanguage. The row's position in the menu therefore carries no
        // meaning.
        a->setData(item.tag);
    }
    languages->ChooseLanguageTable();

    const QString folder = core.Folders().programFolder;
    // The unplugged icon is read when the tray first shows it.
    unplugIcon.reset();
    if (QFile::exists(folder + QLatin1String(ICON_FILE))) {
        normalIcon = LoadIconFile(folder + QLatin1String(ICON_FILE));
        QApplication::setWindowIcon(normalIcon);
        setWindowIcon(normalIcon);
    }

    tray->SetHint(kAppTitle, true);
    tray->SetVisible(false);
    tray->SetConfigEnabled(false);
    hide();

    if (!BuildMainWindow()) {
        return false;
    }
    SetDoubleBuffered(this, true);
    if (mainSkin) {
        resize(image->size());
    }
    QToolTip::showText(QPoint(), QString()); // no hint up yet
    // Set as the last step, because FinishStartUp takes it as the sign that the skin, menus and
    // texts are ready.
    core.state.initDone = true;
    return true;
}

// The hint is the program's name unless a class is denied access. The first such class in registry
// order then replaces it with its name, a colon and the no-access text with the denied path filled
// in; further denied classes are not mentioned.
void TMainWindow::RefreshTrayHint() {
    QString hint = kAppTitle;
    for (const auto& c : core.registry.Classes()) {
        if (c->IsAccessDenied()) {
            hint = GetText(c->GetNameStringIndex()) + QStringLiteral(": ") +
                   GetText(STR_NO_ACCESS).arg(c->DeniedPath());
            break;
        }
    }
    tray->SetHint(hint, true);
}

void TMainWindow::FinishStartUp() {
    if (IsTerminating() || !core.state.initDone) {
        return;
    }
    ApplyTexts();
    ApplyInterfaceFont();
    tray->AttachMenu();
    AttachWindowList();
}

// Builds the window from nothing and can therefore run again: the synchronize page and the device
// pages are released before the main skin is replaced. A false result can leave the window partly
// built, so the caller must stop there.
bool TMainWindow::BuildMainWindow() {
    syncPage.reset();
    for (const auto& c : core.registry.Classes()) {
        PagesOf(*c).FreePages();
    }
    mainSkin.reset();
    // The tabs are plain pointers to buttons of the skin just released. They are cleared at once,
    // and StyleElements looks them up again in the new skin.
    pageTabs.fill(nullptr);

    mainSkin = LoadSkin(skinFolder, MainElement::SKIN, this, image,
                        [this](TSkin& s, TSkinButton& b) { OnMainElement(s, b); });
    if (!mainSkin) {
        return false;
    }
    const QScreen* screen = QGuiApplication::primaryScreen();
    const QRect desk = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // Right and bottom are passed as left plus width and top plus height, because QRect::right()
    // lies one lower: a desk at 0 with width 1024 gives 1024 here, where right() would give 1023.
    mainSkin->PlaceWindow(desk.left(), desk.top(), desk.left() + desk.width(),
                          desk.top() + desk.height(), true, MAIN_WINDOW_SHAPE_COLOR);

    // This element is only a marker. Its top left corner becomes the origin at which BuildPagesOf
    // places device pages, and then it is hidden. The page skins are checked only when the main
    // skin has it.
    if (TSkinButton* pos = mainSkin->FindButton(MainElement::PAGE_POS)) {
        pagePos = QPoint(pos->elementRect.left, pos->elementRect.top);
        mainSkin->SetVisible(MainElement::PAGE_POS, false);
        // The synchronize page is built when it is first opened (SyncPage()); its skin must
        // be there from the start all the same.
        if (!TSkin::CanLoad(skinFolder, QLatin1String(TSyncPage::SKIN_FILE))) {
            return false;
        }
        // A device's pages are built when it is first shown (BuildPagesOf): the pictures of
        // a device not shown are never decoded. Their skins must be there from the start.
        pagesBuilt.assign(static_cast<size_t>(core.registry.Count()), false);
        for (const auto& c : core.registry.Classes()) {
            c->host = this;
            // PagesOf creates the page set if there is none yet, here just to learn its file
            // names. A single skin that cannot be loaded, of any class, fails the whole build.
            for (const QString& file : PagesOf(*c).PageSkinFiles()) {
                if (!TSkin::CanLoad(skinFolder, file)) {
                    return false;
                }
            }
        }
    }

    StyleElements();

    profileMenu->clear();
    if (mainSkin->FindButton(MainElement::PROFILE_SELECT)) {
        TClassDevice* first = core.registry.At(0);
        // The menu gets PROFILE_COUNT items even without a device or a record; such items just
        // have an empty caption. The names come from the first class in the registry, and the
        // item's data is the profile index.
        for (int i = 0; i < PROFILE_COUNT; ++i) {
            QString name;
            if (first) {
                if (const uint8_t* record = first->GetProfileRecord(i, nullptr)) {
                    name = ProfileName(record);
                }
            }
            // Qt reads a single ampersand in a menu caption as a shortcut mark, so "A&B" has to be
            // passed as "A&&B" to show as typed.
            profileMenu->addAction(DoubleAmpersands(name))->setData(i);
        }
    }
    core.registry.currentDevice = 0;
    return true;
}

// Gives the elements their starting look. It needs a loaded main skin and a chosen language table,
// since several captions come from GetText. Page tabs, profile management, macro groups and the
// device image start hidden, and captions that depend on the device or profile start empty.
void TMainWindow::StyleElements() {
    TSkin& s = *mainSkin;
    const uint8_t bold = fsBold;

    // The caption is read back and set again unchanged: the skin's own text stays and only its
    // style is replaced.
    for (const char* name : {"Ok", "Apply", "Cancel"}) {
        s.SetCaptionStyle(QLatin1String(name), s.GetCaption(QLatin1String(name)), 0, 13,
                          theme::kWhite, bold);
    }
    s.SetCaptionStyle(MainElement::LANGUAGE, GetText(STR_LANGUAGE_NAME), 0, 10, bold, theme::kWhite,
                      theme::kAccent, theme::kAccent);
    // The help and web signs open the web address; without one they would only light up.
    s.SetEnabled({MainElement::HELP, MainElement::WEB1}, !core.state.webAddress.isEmpty());
    const QStringList tabs = {"Page1", "Page2", "Page3", "Page4"};
    for (int i = 0; i < 4; ++i) {
        s.SetCaptionStyle(tabs[i], s.GetCaption(tabs[i]), 0, 13, theme::kWhite, bold);
        // The skin owns the button, so this pointer is valid only until the skin is released; a
        // tab the skin lacks leaves null.
        pageTabs[static_cast<size_t>(i)] = s.FindButton(tabs[i]);
    }
    // The page tabs use check group 0 and the macro groups below use group 1, which keeps the two
    // selections apart.
    s.SetCheckGroup(tabs, 0);
    for (const QString& tab : tabs) {
        s.SetDrawHidden(tab, true);
    }
    s.SetVisible(tabs, false);
    s.SetCaptionStyle(MainElement::PROFILE_SELECT, QString(), 0, 13, theme::kWhite, bold);
    for (const char* name : {"Profile Management", "Profile Management-1"}) {
        s.SetCaptionStyle(QLatin1String(name), GetText(STR_GAME_PROFILE_MANAGEMENT), 0, 13,
                          theme::kWhite, bold, true);
    }
    s.SetCaptionStyle(MainElement::DEVICE_CAPTION1, QString(), 0, 10, theme::kWhite, bold, true,
                      true);
    s.SetCaptionStyle(MainElement::DEVICE_CAPTION, QString(), 1, 12, theme::kWhite, bold, false,
                      true);
    s.SetCaptionStyle(MainElement::PAGE_CAPTION, QString(), -1, 20, theme::kAccent, bold, false,
                      true);
    s.SetCaptionStyle(MainElement::DEVICE_SELECT_POPUP, QString(), 0, 10, bold, theme::kWhite,
                      theme::kAccent, theme::kSilver, true);
    s.SetCaptionStyle(QStringLiteral("Profile State"), QString(), -1, 9, theme::kSilver, bold);
    for (const char* name : {"SW/FW Version", "SW Version", "HW Version"}) {
        s.SetCaptionStyle(QLatin1String(name), QString(), -1, 10, theme::kWhite, bold, false, true);
    }
    s.SetCaptionStyle(MainElement::UPDATE_TOOL, s.GetCaption(MainElement::UPDATE_TOOL), 0, 7,
                      theme::kWhite, bold);
    s.SetCaptionStyle(MainElement::RESET_DEFAULT, GetText(STR_RESET), 0, 9, bold, theme::kWhite,
                      theme::kAccent, theme::kAccent);
    s.SetCaptionStyle(MainElement::RESET_DEFAULT_STRING, GetText(STR_RESET_TO_FACTORY), 1, 8,
                      theme::kWhite, bold, true, true);

    const QStringList management = {"Profile Management", "Profile Management-1"};
    s.SetVisible(management, false);
    const QStringList groups = {"Macro Group1", "Macro Group2", "Macro Group3"};
    s.SetCheckGroup(groups, 1);
    s.SetVisible(groups, false);
    s.SetVisible(MainElement::DEVICE_IMAGE, false);
}

QString TMainWindow::GetText(int index) const {
    return languages->GetText(index);
}

// Builds a device's pages on the first request and answers true at once afterwards. It answers
// false without a device, a main skin or an entry in pagesBuilt for this index; a negative index
// becomes a huge unsigned number in that comparison and is refused too.
bool TMainWindow::BuildPagesOf(int index) {
    TClassDevice* c = core.registry.At(index);
    if (!c || !mainSkin || static_cast<size_t>(index) >= pagesBuilt.size()) {
        return false;
    }
    if (pagesBuilt[static_cast<size_t>(index)]) {
        return true;
    }
    TPageSet& pages = PagesOf(*c);
    if (!pages.BuildPages(skinFolder, this, pagePos.x(), pagePos.y())) {
        // The index is not marked as built here, so the next request tries again.
        return false;
    }
    pagesBuilt[static_cast<size_t>(index)] = true;
    pages.SetCaptions();
    // Pages built after a font was chosen take it over here; an empty name means there is none to
    // pass on yet.
    if (!fontName.isEmpty()) {
        pages.SetPageFont(fontName, fontCharset);
    }
    return true;
}

// Creates the page set on first use, keyed by the device's address. The map holds a pointer to the
// set, so the returned reference stays good while other sets are added, until pageSets is cleared.
TPageSet& TMainWindow::PagesOf(TClassDevice& device) {
    std::unique_ptr<TPageSet>& pages = pageSets[&device];
    if (!pages) {
        pages = CreatePageSet(device, this);
    }
    return *pages;
}

// The result can be null, so callers test it before use.
TClassDevice* TMainWindow::CurrentDevice() const {
    return core.registry.At(core.registry.currentDevice);
}

// --- Commands ---

void TMainWindow::OnMainElement(TSkin&, TSkinButton& button) {
    // A busy window takes no clicks (its controls are disabled meanwhile).
    if (host->BusyDepth() > 0) {
        return;
    }
    // Names are compared exactly, including case, as with "RESET DEFAULT". A name without a branch
    // does nothing.
    const QString& name = button.name;
    if (name == QLatin1String("Min")) {
        showMinimized();
    } else if (name == QLatin1String("Exit")) {
        close(); // asks about unapplied changes
    } else if (name == QLatin1String("Cancel")) {
        // close() runs closeEvent before it returns, so the flag covers just this one close and a
        // later one asks again.
        closeWithoutAsking = true;
        close();
        closeWithoutAsking = false;
    } else if (name == QLatin1String("Ok")) {
        // What could not be applied stays in the window for another try.
        if (ApplyAll()) {
            closeWithoutAsking = true;
            close();
            closeWithoutAsking = false;
        }
    } else if (name == QLatin1String("Apply")) {
        ApplyAll();
    } else if (name == QLatin1String("Help") || name == QLatin1String("Web1")) {
        OpenWebAddress();
    } else if (name == QLatin1String("Page Pos")) {
        // nothing
    } else if (name == QLatin1String("Language")) {
        ShowLanguageMenu();
    } else if (name == QLatin1String("Prev Device Page")) {
        SelectPreviousDevice();
    } else if (name == QLatin1String("Next Device Page")) {
        SelectNextDevice();
    } else if (name == QLatin1String("Profile Select")) {
        ShowProfileMenu();
    } else if (name == QLatin1String("Profile Management") ||
               name == QLatin1String("Profile Management-1")) {
        OpenProfileManagerAt(button);
    } else if (name == QLatin1String("Update Tool")) {
        host->ShowUpdateWindow();
    } else if (name == QLatin1String("Device Select Popup")) {
        ShowDeviceList();
    } else if (name == QLatin1String("RESET DEFAULT")) {
        ResetDefault();
    } else if (const int page = IndexOfName({"Page1", "Page2", "Page3", "Page4"}, name);
               page >= 0) {
        // The position in the list is the page number, so "Page3" gives 2; a negative result means
        // the name is not a page and the next branch is tried. Macro groups are numbered the same
        // way.
        ShowMainPage(page);
    } else if (const int group =
                   IndexOfName({"Macro Group1", "Macro Group2", "Macro Group3"}, name);
               group >= 0) {
        if (TClassDevice* c = CurrentDevice()) {
            c->SelectMacroGroup(group);
        }
    }
}

bool TMainWindow::ApplyAll() {
    // While a write runs the window is disabled; a click that slipped through (or a caller
    // outside the window) must not start another one inside its waits.
    if (host->BusyDepth() > 0) {
        return false;
    }
    const bool ok = RunReportedWrite(true, [this] {
        // Lighting counts as saved when the synchronize page is not active, as there is then
        // nothing of it to write. Otherwise its result becomes the result of the whole write.
        bool lightingSaved = true;
        if (syncPage && syncPage->IsActive()) {
            lightingSaved = syncPage->ApplyLighting();
        }
        // Each class applies its settings, not just the current device, and the keep-alives follow
        // in a second pass once all of them are through.
        for (const auto& c : core.registry.Classes()) {
            c->ApplySettings(true);
        }
        for (const auto& c : core.registry.Classes()) {
            c->SendKeepAlive();
        }
        return lightingSaved;
    });
    RefreshAppliedState();
    return ok;
}

void TMainWindow::OpenWebAddress() {
    if (!core.state.webAddress.isEmpty()) {
        host->ShellOpen(core.state.webAddress);
    }
}

// Any answer but the confirmation leaves everything as it is. After it, the active synchronize
// page resets its lighting; otherwise the current device resets its profile. The two are never
// reset together, and other devices are not addressed here.
void TMainWindow::ResetDefault() {
    const int answer = host->ShowMessageBox(QStringLiteral("skin_message.ini"),
                                            GetText(STR_ARE_YOU_SURE) + QStringLiteral("\n\n") +
                                                GetText(STR_ALL_SETTINGS_LOST),
                                            GetText(STR_WARNING));
    if (answer != MESSAGE_CONFIRMED) {
        return;
    }
    RunReportedWrite(true, [this] {
        if (syncPage && syncPage->IsActive()) {
            syncPage->ResetLighting();
        } else if (TClassDevice* c = CurrentDevice()) {
            c->ResetProfile();
        }
        return true;
    });
    RefreshAppliedState();
}

void TMainWindow::OpenProfileManagerAt(const TSkinButton& button) {
    QRect rect = geometry();
    // Moves the rectangle right by the button's right edge and keeps its size and top: a window at
    // x 100 with the edge at 300 gives a left of 400.
    rect.translate(button.elementRect.right, 0);
    host->OpenProfileManager(0, rect);
}

void TMainWindow::ShowLanguageMenu() {
    // With a single language there is nothing to choose and no menu opens, but the mouse state
    // below is reset all the same.
    if (languageMenu->actions().size() > 1) {
        host->ShowElementMenu(languageMenu, mainSkin.get(), MainElement::LANGUAGE, false,
                              [this](QAction*, int tag) {
                                  languages->SetLanguage(tag, core.Folders().MainConfigPath());
                              });
    }
    ResetAllMice();
}

void TMainWindow::ShowProfileMenu() {
    host->ShowElementMenu(profileMenu, mainSkin.get(), MainElement::PROFILE_SELECT, false,
                          [this](QAction*, int tag) { ChooseProfileAsked(tag); });
}

void TMainWindow::ShowDeviceList() {
    deviceMenu->clear();
    for (int j = 0; j < core.registry.Count(); ++j) {
        TClassDevice* c = core.registry.At(j);
        // Unavailable devices get no row, so each row carries its registry index as data. With
        // devices 0 and 2 available, the second row still selects device 2.
        if (!c->IsAvailable(true)) {
            continue;
        }
        QString caption = GetText(c->GetNameStringIndex());
        if (c->IsPresent()) {
            caption = c->GetDisplayName();
        } else if (c->NeedsFirmware()) {
            caption += QStringLiteral(" (%1)").arg(GetText(STR_NEEDS_FIRMWARE));
        }
        if (caption.isEmpty()) {
            // Last resort for a device without any name, counted from one: index 2 becomes
            // "Device...3".
            caption = QStringLiteral("Device...%1").arg(j + 1);
        }
        deviceMenu->addAction(DoubleAmpersands(caption))->setData(j);
    }
    host->ShowElementMenu(deviceMenu, mainSkin.get(), MainElement::DEVICE_SELECT_POPUP, false,
                          [this](QAction*, int tag) {
                              // A device can refuse the selection, for instance when it went away
                              // while the menu was open; the window then moves on to the next one.
                              if (!SelectDevice(tag, false, true)) {
                                  SelectNextDevice();
                              }
                          });
}

// Reaches the main skin, the synchronize page if it has a skin, and each existing page set, so
// that no element keeps a pointer state from before a menu opened.
void TMainWindow::ResetAllMice() {
    if (mainSkin) {
        mainSkin->ResetMouse();
    }
    if (syncPage && syncPage->Skin()) {
        syncPage->Skin()->ResetMouse();
    }
    for (const auto& [device, pages] : pageSets) {
        pages->RefreshPages();
    }
}

// Returns the position of the chosen item in the list, or -1 when the menu closes without a
// choice. The menu and the result live on this stack frame, so the host's call must not return
// before the menu is closed and the handler has run.
int TMainWindow::ShowElementMenu(TSkin& skin, const QString& element, const QStringList& items) {
    QMenu menu(this);
    for (int i = 0; i < items.size(); ++i) {
        menu.addAction(DoubleAmpersands(items[i]))->setData(i);
    }
    int chosen = -1;
    host->ShowElementMenu(&menu, &skin, element, false,
                          [&chosen](QAction*, int tag) { chosen = tag; });
    return chosen;
}

QLineEdit* TMainWindow::CreateNumberEdit(int maxLength) {
    QLineEdit* edit = nullptr;
    // The edit belongs to this window and has no change handler; the caller gets null when the
    // host could not create it.
    return host->CreateNumberEdit(edit, false, this, {}, maxLength) ? edit : nullptr;
}

bool TMainWindow::AddColorControls(TColorPanel* panel, TColorBar* bar, QLineEdit* red,
                                   QLineEdit* green, QLineEdit* blue) {
    return host->AddColorControlSet({panel, bar, red, green, blue});
}

bool TMainWindow::PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control,
                                        int32_t fontColor, int32_t backgroundColor) {
    return host->PlaceControlAtElement(&skin, element, control, false, fontColor, backgroundColor);
}

bool TMainWindow::PlaceControlAtElementSampled(TSkin& skin, const QString& element,
                                               QWidget* control, int dx, int dy) {
    return host->PlaceControlAtElementSampled(&skin, element, control, false, dx, dy);
}

void TMainWindow::OnSkinMoved() {
    for (const auto& c : core.registry.Classes()) {
        c->OnMainWindowMoved();
    }
}

bool TMainWindow::event(QEvent* event) {
    if (HandleSkinMovedEvent(event, *this)) {
        return true;
    }
    // The cast is valid because the event type has just been compared. The event is answered here
    // and does not go on to QWidget.
    if (event->type() == TProfileSwitchEvent::EventType()) {
        const auto* message = static_cast<const TProfileSwitchEvent*>(event);
        OnProfileSwitch(message->wParam, message->lParam);
        return true;
    }
    // The zero timer is bound to this window, so a pending warning is dropped if the window is
    // destroyed first.
    if (event->type() == QEvent::WindowActivate && firmwareWarningDue) {
        // The warning's box runs its own loop; it opens once the activation is handled.
        QTimer::singleShot(0, this, [this] { WarnOfUnsupportedFirmware(); });
    } else if (event->type() == QEvent::Hide) {
        firmwareWarningDue = false; // the next show decides again
    }
    if (event->type() == QEvent::Show) {
        SayReplacedFilesWhenShown(); // what was replaced while the window was closed
        // Refreshes at once, as the timer's first tick comes only 250 ms later.
        RefreshAppliedState();
        appliedTimer->start();
    } else if (event->type() == QEvent::Hide) {
        appliedTimer->stop();
    }
    return QWidget::event(event);
}

// A set onExit takes over completely, and neither the mark nor close() is used. Otherwise the mark
// must be set before close(), because closeEvent reads it to tell a real end from a mere hide.
void TMainWindow::Exit() {
    if (onExit) {
        onExit();
        return;
    }
    core.state.exitMark = true;
    close();
}

// A close ends in one of three ways. It is refused when unapplied changes are not settled, and
// hooks and other windows then stay as they were; it hides the window; or, with the exit mark set,
// it is accepted.
void TMainWindow::closeEvent(QCloseEvent* event) {
    // Exit and the desktop's close ask before changes that are not applied go; CANCEL drops
    // them, and the program's end asks nothing.
    if (!core.state.exitMark && !closeWithoutAsking &&
        !SettleUnappliedChanges(DeviceWithUnappliedChanges(), true)) {
        event->ignore();
        return;
    }
    host->SetKeyboardHook(false);
    host->SetMouseHook(false);
    host->CloseWindows(false);
    // Read once, so that the choice between hiding and closing and the value passed to the classes
    // at the end agree.
    const bool exiting = core.state.exitMark;
    if (!exiting) {
        if (syncPage) {
            syncPage->EndLightingPreview();
        }
        hide();
        // Ignoring the event keeps Qt from closing the window; together with hide() it just
        // disappears and can be shown again from the tray.
        event->ignore();
    } else {
        event->accept();
    }
    // The classes are told after either outcome, and the argument says whether the program is
    // ending or the window was only hidden.
    for (const auto& c : core.registry.Classes()) {
        c->OnMainWindowClose(exiting);
    }
}

} // namespace kavix
