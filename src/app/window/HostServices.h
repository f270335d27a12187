#pragma once

#include "app/window/FileDialogs.h"
#include "pages/PageServices.h"
#include "skin/SkinTypes.h"

#include <QList>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QAction;
class QLineEdit;
class QMenu;
class QObject;
class QTimer;
class QUrl;
class QWidget;

namespace kavix {

class TClassDevice;
class TMacroWindowShell;
class TUpdateWindowShell;
class TMainWindow;
class TSkin;

// What device pages and dialogs ask of the shell: registry questions, the shared dialogs, the
// controls pages place on the main window, busy sections and the firmware flow's progress.
// Where a menu of this size, meant to open at `at` below an element of this height, opens so
// that it stays inside the window it belongs to: pulled left from the window's right edge, and
// above the element when it would pass the window's bottom and fits there. (The screen's edges
// Qt keeps itself.)
QPoint KeepMenuInWindow(QPoint at, QSize menu, const QRect& window, int elementHeight);

class THostServices {
public:
    static constexpr int REGISTRY_LIMIT = 256;
    // As a colour argument of PlaceControlAtElement: take the element's own colour.
    static constexpr int32_t ELEMENT_COLOR = TPageServices::ELEMENT_COLOR;

    using TMenuHandler = std::function<void(QAction* item, int tag)>;
    // Called for every typed character; setting it to 0 swallows it.
    using TKeyPressHandler = std::function<void(QLineEdit* edit, QChar& key)>;
    using TChangeHandler = std::function<void(QLineEdit* edit)>;

    // The desktop services behind the shell, replaceable where there is no user to answer.
    struct TPlatform {
        // Opens a menu; answers an item for the shell to trigger, or none. The desktop's menu
        // triggers the chosen item itself and answers none, so it never runs twice.
        std::function<QAction*(QMenu*, QPoint)> execMenu;
        std::function<bool(const QUrl&)> openUrl;
        // Shows a desktop notification; silent where the desktop has no notification server.
        std::function<void(const QString& title, const QString& text)> notify;
        // Runs an assignment dialog on a 295-byte button entry; 1 = OK.
        std::function<int(const QString& file, int mode, uint8_t* entry, uint8_t* smartKey)>
            openAssignDialog;
        // The save and open dialogs of profile export and import; an empty answer is a cancel.
        std::function<QString(QWidget* parent, const TFileDialogRequest&)> getSaveFileName =
            AskSaveFileName;
        std::function<QString(QWidget* parent, const TFileDialogRequest&)> getOpenFileName =
            AskOpenFileName;
    };

    // One colour control set: the field, the bar and the three channel edits of a page.
    struct TColorControlSet {
        QPointer<QWidget> panel;
        QPointer<QWidget> bar;
        QPointer<QLineEdit> red;
        QPointer<QLineEdit> green;
        QPointer<QLineEdit> blue;
    };

    explicit THostServices(TMainWindow& main);
    ~THostServices();
    THostServices(const THostServices&) = delete;
    THostServices& operator=(const THostServices&) = delete;

    // --- Registry and application state ---
    TClassDevice* GetDevice(int index) const;
    int GetDeviceCount() const;
    TClassDevice* GetCurrentDevice() const;
    QString GetSkinFolder() const;
    QRect GetMainWindowRect() const;
    QString GetInterfaceFontName() const;
    QString GetText(int index) const;
    int GetFontCharset() const;
    QString GetLanguageCode(bool forceEnglish) const;
    void RefreshProfileTexts();
    void HighlightMacroGroup(const TClassDevice* device, int group);
    void SetShellHookActive(bool active, bool remember);

    // --- Windows and dialogs ---
    int ShowMessageBox(const QString& file, const QString& message, const QString& title,
                       const QString& message2 = QString());
    // true: close the main window; false: close the other windows.
    void CloseWindows(bool mainWindow);
    int OpenAssignDialog(const QString& file, int mode, uint8_t* entry, uint8_t* smartKey);
    bool ChooseColor(uint32_t& color, int mode, uint8_t* extra);
    int OpenProfileManager(int mode, const QRect& rect);
    // Writes a profile of the current class to a file the user chooses; true when written. No
    // class's own profile file is ever chosen.
    bool ExportProfile(int profile);
    // Takes a profile of the current class from a file the user chooses and selects the current
    // profile again, so the device and the pages show it; true when taken.
    bool ImportProfile(int profile);
    void ShowUpdateWindow();
    bool IsUpdateWindowVisible() const;
    // Opens a web address in the browser. Only http and https addresses are opened; anything
    // else (a local program, a file) is refused.
    bool ShellOpen(const QString& address);

    // --- Controls for pages; the owner is the main window when none is given ---
    bool CreatePopupMenu(QMenu*& menu, QWidget* owner = nullptr);
    // Opens the menu under the element (beside it when `beside`); a chosen leaf item calls the
    // handler with its tag.
    void ShowElementMenu(QMenu* menu, TSkin* skin, const QString& element, bool beside,
                         const TMenuHandler& handler);
    // As ShowElementMenu, with the items' own actions.
    // A menu taller than the screen's available height scrolls; `current`, when given, is
    // scrolled into view and marked once the menu is up.
    void ShowMenuAtElement(QMenu* menu, TSkin* skin, const QString& element, bool beside,
                           QAction* current = nullptr);
    // The menu, in the same look, with its top left at a point of the screen (a right click).
    void ShowMenuAtPoint(QMenu* menu, QPoint at);
    bool CreateEdit(QLineEdit*& edit, bool readOnly, QWidget* owner, TKeyPressHandler keyPress,
                    TChangeHandler change, int maxLength);
    // An edit with centred text that takes digits and control characters only.
    bool CreateNumberEdit(QLineEdit*& edit, bool readOnly, QWidget* owner, TChangeHandler change,
                          int maxLength);
    bool CreateTimer(QTimer*& timer, int intervalMs, QObject* owner, std::function<void()> tick,
                     bool enabled);
    bool AddColorControlSet(const TColorControlSet& set);
    void PlaceControl(QWidget* control, const QRect& rect, bool focus, TSkinColor fontColor,
                      TSkinColor backgroundColor);
    bool PlaceControlAtElement(TSkin* skin, const QString& element, QWidget* control, bool focus,
                               int32_t fontColor, int32_t backgroundColor);
    bool PlaceControlAtElementSampled(TSkin* skin, const QString& element, QWidget* control,
                                      bool focus, int dx, int dy);
    // Hides every edit, list and colour control of the form; other controls stay.
    void HideFormControls(QWidget* form);
    // Where a menu shown at the element opens, on the screen.
    QPoint ElementMenuPoint(TSkin* skin, const QString& element, bool beside) const;

    // --- Busy sections; they nest, only the outermost pair acts ---
    void BeginBusy();
    void EndBusy();
    int BusyDepth() const { return busyDepth; }

    // --- Input hooks for macro recording ---
    void SetKeyboardHook(bool on);
    void SetMouseHook(bool on);

    // --- Firmware update ---
    int UpdateFirmware(TClassDevice* device, QLineEdit* fileEdit, const QString& stateElement,
                       const QString& progressElement, TSkin* skin);
    void SetProgressTarget(TSkin* skin, const QString& stateElement,
                           const QString& progressElement);
    void ClearProgressTarget();
    void ProgressSetRange(int minimum, int maximum, int value);
    void ProgressSetValue(int value);
    void ProgressToMaximum();
    void ProgressAdvance(int delta);
    void ShowProgressText(int stringIndex);

    // The macro window behind the assignment dialogs.
    TMacroWindowShell& MacroWindow() { return *macroWindow; }
    // The update window behind ShowUpdateWindow.
    TUpdateWindowShell& UpdateWindow() { return *updateWindow; }

    int MenuCount() const { return static_cast<int>(menus.size()); }
    int EditCount() const { return static_cast<int>(edits.size()); }
    int NumberEditCount() const { return static_cast<int>(numberEdits.size()); }
    int TimerCount() const { return static_cast<int>(timers.size()); }
    int ColorSetCount() const { return static_cast<int>(colorSets.size()); }
    // Empties every registry (start-up).
    void ClearRegistries();

    TPlatform platform;

private:
    QWidget* OwnerOr(QWidget* owner) const;
    void StyleMenu(QMenu* menu, int minimumWidth);
    void ExecMenu(QMenu* menu, QPoint at);
    // No class takes the path for one of its own profile files.
    bool IsForeignToEveryClass(const QString& path) const;
    bool IsFormControl(QWidget* widget) const;

    TMainWindow& main;
    std::unique_ptr<TMacroWindowShell> macroWindow;
    std::unique_ptr<TUpdateWindowShell> updateWindow;
    std::vector<QPointer<QMenu>> menus;
    std::vector<QPointer<QLineEdit>> edits;
    std::vector<QPointer<QLineEdit>> numberEdits;
    std::vector<QPointer<QTimer>> timers;
    std::vector<TColorControlSet> colorSets;
    int busyDepth = 0;
    QList<QPair<QPointer<QWidget>, bool>> busyEnabled;
    bool busyCursor = false;

    struct TProgressTarget {
        TSkin* skin = nullptr;
        QString stateElement;
        QString progressElement;
    } progress;
};

// A desktop notification through org.freedesktop.Notifications on the session bus; nothing
// where there is no bus or no server.
void SendDesktopNotification(const QString& title, const QString& text);

} // namespace kavix
