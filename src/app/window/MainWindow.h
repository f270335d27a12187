#pragma once

#include "app/core/DriverCore.h"
#include "app/games/ShellHook.h"
#include "app/window/SyncPageHost.h"
#include "pages/PageServices.h"
#include "pages/PageSet.h"
#include "skin/SkinWidget.h"

#include <QHash>
#include <QIcon>
#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QMenu;
class QTimer;

namespace kavix {

class TButtonMenu;
class TGameWatch;
class THostServices;
class TInstalledFonts;
class TLanguages;
class TMessageBox;
class TSyncPage;
class TSystemLocale;
class TTrayIcon;
class TX11ClientList;

// The main window: a borderless skinned window that shows one device at a time, with its
// header, tabs, profile and command buttons from "skin_main.ini" and the device's pages in the
// middle. It holds the tray icon, the language, profile and device menus, the message box and
// the host services, and reacts to device changes.
class TMainWindow : public QWidget, public TSkinOwner, public TSyncPageHost, public TPageServices {
    Q_OBJECT
public:
    struct TOptions {
        const TSystemLocale* locale = nullptr;  // null: the desktop's
        const TInstalledFonts* fonts = nullptr; // null: the font system's
        QString processRoot;                    // empty: /proc
    };

    TMainWindow(TDriverCore& core, const TOptions& options, QWidget* parent = nullptr);
    ~TMainWindow() override;

    // The window's construction: icons, language menu, tray, skin and pages. False when the
    // main skin or a page could not be built.
    bool Construct();
    // Once every window exists: texts, interface font, tray menu. The shell enables the HID
    // events after it.
    void FinishStartUp();

    // --- Device and page model ---
    bool BuildMainWindow();
    bool SelectDevice(int index, bool force, bool warn);
    bool SelectNextDevice();
    bool SelectPreviousDevice();
    void ShowMainPage(int page) override;
    void RefreshHeader();
    // The window without a device: no tabs, no device names, the device's commands off, until
    // SelectDevice shows one.
    void ShowNoDevice();
    bool ShowingNoDevice() const { return showingNoDevice; }
    // The tray's tool tip: the program, or which device this user may not open.
    void RefreshTrayHint();
    void RefreshPageTabs();
    void RefreshProfileTexts();
    void ChooseProfile(int profile, int index);
    // The profile menu's choice: when the shown profile has changes that are not applied, the
    // user is asked first (apply, discard, or stay on the profile).
    void ChooseProfileAsked(int profile);
    // APPLY's mark (its Down look and hint) while a device's shown profile has changes that are
    // not on the device yet, and the header's line naming the profile the device holds when
    // another one is shown. A timer calls it while the window shows.
    void RefreshAppliedState();
    // The device whose shown profile has unapplied changes, the current one first; null: none.
    TClassDevice* DeviceWithUnappliedChanges() const;
    void HighlightMacroGroup(const TClassDevice* device, int group);
    // requestedPage when set, else shownPage, of the current device.
    int CurrentPage() const;
    // The device's own pages plus the synchronize page, at most four.
    static int TabCount(const TClassDevice& device);
    TClassDevice* CurrentDevice() const;

    // --- Tray and window behaviour ---
    // mode: -1 decide from the devices, 0 hide, 1 show.
    void UpdateTrayIcon(int mode);
    void ShowMainWindow(bool show, bool refresh);
    // A second start's show request: the window on its devices as the tray's Config shows it,
    // or, with no device plugged in, the window alone, so that the program can be reached where
    // the desktop shows no tray.
    void ShowOnRequest();
    // The tray's menu at a point of the window's header (a right click there), for desktops
    // without a tray; false when the point lies below the header.
    bool ShowTrayMenuAt(QPoint windowPoint);
    void SetShellHookActive(bool active, bool remember);
    // While paused (the game profile editor is open) no game switches, whatever busy sections
    // end meanwhile.
    void PauseGameSwitching(bool on);
    const TShellHookState& ShellHook() const { return shellHook; }
    // The game-profile switch: the watch that posts message 1136, the guard the message must
    // carry, and its handling.
    TGameWatch& GameWatch() const { return *gameWatch; }
    quintptr SwitchGuard() const { return reinterpret_cast<quintptr>(this); }
    void OnProfileSwitch(uint32_t wParam, quintptr lParam);
    // Switches the class at the registry index to the profile and writes it to the device as
    // its start-up profile: a game's switch, and one asked for from outside (the core's
    // switchProfile, byUser: it becomes the profile a game's end goes back to).
    void SwitchProfile(int index, int profile, bool byUser);
    // The tray's Exit: the shell's exit path when one is set, else the exit mark and close.
    void Exit();
    std::function<void()> onExit;

    // The window half of a device change.
    void OnDeviceChangeHandled(const TDeviceChangeResult& result);

    // --- Languages ---
    void ApplyTexts();
    void ApplyInterfaceFont();
    QString GetText(int index) const override;
    QString InterfaceFontName() const { return fontName; }

    // --- Commands ---
    // Apply: lighting, every class's settings, keep-alives. A file that could not be saved or a
    // device that did not take its write is said in the message box; false then, and the
    // changes stay in the window.
    bool ApplyAll();
    // Runs a write of the window (OK, APPLY, RESET DEFAULT, a game switch; `write` answers
    // whether the lighting file was saved) and says in one message box what did not go through:
    // a file not saved, with the file layer's own message as the box's second line, a device
    // that did not take its write, and for the user's writes that the changes stay. False when
    // something failed.
    bool RunReportedWrite(bool byUser, const std::function<bool()>& write);
    void ResetDefault();
    void OpenWebAddress();

    // Resets the mouse state of the main skin, the synchronize page and every device page.
    void ResetAllMice();

    void OnSkinMoved() override;

    // --- What the synchronize page asks of its window ---
    QWidget* PageOwner() override { return this; }
    TDriverCore& Core() override { return core; }
    int ShowElementMenu(TSkin& skin, const QString& element, const QStringList& items) override;
    QLineEdit* CreateNumberEdit(int maxLength) override;
    bool AddColorControls(TColorPanel* panel, TColorBar* bar, QLineEdit* red, QLineEdit* green,
                          QLineEdit* blue) override;
    bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control,
                               int32_t fontColor, int32_t backgroundColor) override;
    // The window opens with the current page built; the pages behind it follow when shown.
    bool BuildPagesWhenShown() const override { return true; }
    bool MainWindowVisible() const override { return isVisible(); }
    bool PlaceControlAtElementSampled(TSkin& skin, const QString& element, QWidget* control, int dx,
                                      int dy) override;

    // --- What the device pages ask of their window (the four above serve them too) ---
    int ShowMessageBox(const QString& file, const QString& message, const QString& title,
                       const QString& message2) override;
    bool ChooseColor(uint32_t& color, int mode, uint8_t* extra) override;
    bool ShowButtonMenu(TSkin& skin, const QString& element, int index) override;
    bool OpenMacroManager(int index) override;
    void BeginBusy() override;
    void EndBusy() override;

    const TDriverCore& Core() const { return core; }
    // The synchronize page, built the first time it is wanted; null when its skin is missing.
    TSyncPage* SyncPage();
    TSkin* Skin() const { return mainSkin.get(); }
    // The page set of a class of the registry, made by its model's page factory on first use.
    TPageSet& PagesOf(TClassDevice& device);
    TSkinImage* Image() const { return image; }
    TLanguages& Languages() const { return *languages; }
    TTrayIcon& Tray() const { return *tray; }
    THostServices& Host() const { return *host; }
    TButtonMenu& ButtonMenu() const { return *buttonMenu; }
    TMessageBox& MessageBox() const { return *messageBox; }
    QString SkinFolder() const override { return skinFolder; }
    QRect MainWindowRect() const override { return geometry(); }
    QPoint PagePos() const override { return pagePos; }
    QMenu* ProfileMenu() const { return profileMenu; }
    QMenu* DeviceMenu() const { return deviceMenu; }
    QMenu* LanguageMenu() const { return languageMenu; }
    bool firmwareUpdateRunning = false;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;

private:
    void OnMainElement(TSkin& skin, TSkinButton& button);
    void StyleElements();
    void ShowDeviceList();
    void ShowProfileMenu();
    void ShowLanguageMenu();
    void OpenProfileManagerAt(const TSkinButton& button);
    // The question about the device's unapplied changes: MESSAGE_CONFIRMED (apply),
    // MESSAGE_DISCARDED or MESSAGE_REFUSED (stay).
    int AskAboutUnappliedChanges(TClassDevice& device);
    // Asks about the device's unapplied changes and does what the user chose: true when the
    // window may go on (applied, discarded: the device's, or every device's with allDevices),
    // false when the user stays or the apply failed. Asks nothing (true) where no modal box may
    // open.
    bool SettleUnappliedChanges(TClassDevice* device, bool allDevices);
    void CreateGameWatch();
    // Ctrl+1 to Ctrl+4 (pages), Ctrl+Tab (next device), Ctrl+S (APPLY): MainWindowKeys.cpp.
    void CreateShortcuts();
    void ClickMainElement(const QString& name);
    // The tray's tool tip and a desktop notification tell the switch.
    void ShowProfileSwitch(int index, int profile);
    void AttachWindowList();
    // The warning about a firmware outside the supported range, when one is due.
    void WarnOfUnsupportedFirmware();
    // The damaged files the core replaced, each in a message box while the window shows.
    void SayReplacedFiles();
    void SayReplacedFilesWhenShown();
    // Shows the box of a failed write, once no wait runs and no other box is up.
    void SayWriteFailure(const QString& message, const QString& detail);
    // Builds the pages of the device at index the first time it is shown; false when they could
    // not be built (a skin that went away after the start).
    bool BuildPagesOf(int index);
    // A device that may be shown: one that is ready, or, while none is, one being read (the
    // window opens on it busy).
    bool IsSelectable(const TClassDevice& c) const;
    // The window is busy (wait cursor, every control and the tray disabled) while the device
    // shown is being read.
    void UpdateReadBusy();

    TDriverCore& core;
    TOptions options;
    std::unique_ptr<TSystemLocale> ownLocale;
    std::unique_ptr<TInstalledFonts> ownFonts;
    std::unique_ptr<TLanguages> languages;
    std::unique_ptr<THostServices> host;
    std::unique_ptr<TButtonMenu> buttonMenu;
    std::unique_ptr<TMessageBox> messageBox;
    TTrayIcon* tray = nullptr;
    TSkinImage* image = nullptr;
    std::unique_ptr<TSkin> mainSkin;
    std::unique_ptr<TSyncPage> syncPage;
    std::array<TSkinButton*, 4> pageTabs{};
    QPoint pagePos;
    QMenu* deviceMenu = nullptr;
    QMenu* profileMenu = nullptr;
    QMenu* languageMenu = nullptr;
    QIcon normalIcon;
    std::optional<QIcon> unplugIcon; // empty until first wanted
    QString skinFolder;
    QString fontName;
    int fontCharset = 1;
    TShellHookState shellHook;
    std::unique_ptr<TGameWatch> gameWatch;
    QHash<int, QString> switchGames; // registry index -> the game of its last switch
    std::unique_ptr<TX11ClientList> clientList;
    // SelectDevice asked for the firmware check; it runs once the window is active.
    bool firmwareWarningDue = false;
    bool readBusy = false;           // UpdateReadBusy holds a busy section
    bool closeWithoutAsking = false; // CANCEL drops the changes, as it always did
    QTimer* appliedTimer = nullptr;  // RefreshAppliedState while the window shows
    std::vector<bool> pagesBuilt;    // by registry index
    std::map<const TClassDevice*, std::unique_ptr<TPageSet>> pageSets;
    bool showingNoDevice = false;
};

// The profile name at the start of a profile record: up to 21 UTF-16 characters, ending at the
// first zero.
QString ProfileName(const uint8_t* record);

// The program's title: the tray's tool tip and the notifications' summary.
extern const QString kAppTitle;

} // namespace kavix
