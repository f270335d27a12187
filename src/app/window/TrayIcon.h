#pragma once

#include <QIcon>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace kavix {

// Which picture the tray shows.
enum class TTrayPicture {
    BuiltIn, // the program's own icon: Icon.ico was not there
    Normal,  // Icon.ico
    Unplug,  // IconUnplug.ico, while no device is attached
};

// What the tray icon is meant to show. It is kept whether or not the desktop offers a tray, so
// that the program behaves the same without one (and can be checked there).
struct TTrayState {
    bool visible = false;
    bool enabled = true; // false while the program is busy
    bool menuAttached = false;
    bool configEnabled = false;
    bool exitEnabled = true; // false while a firmware update runs
    bool showHint = false;
    TTrayPicture picture = TTrayPicture::BuiltIn;
    QString hint;
    QString configCaption;
    QString exitCaption;
};

// The notification-area icon with its menu: Config (the default item), a separator, Exit. The
// desktop's icon is made with every widget application, whether or not a tray runs yet.
class TTrayIcon : public QObject {
    Q_OBJECT
public:
    explicit TTrayIcon(QObject* parent = nullptr);
    ~TTrayIcon() override;

    void SetHint(const QString& hint, bool show);
    void SetVisible(bool visible);
    void SetEnabled(bool enabled);
    void SetPicture(TTrayPicture picture, const QIcon& icon);
    void SetConfigEnabled(bool enabled);
    void SetExitEnabled(bool enabled);
    void SetCaptions(const QString& config, const QString& exit);
    // Gives the icon its menu; until then a right click shows nothing.
    void AttachMenu();

    const TTrayState& State() const { return state; }
    bool HasDesktopIcon() const { return desktopIcon != nullptr; }
    QMenu* Menu() const { return menu.get(); }

    // The user's actions. Double click and Config both call onConfig; a disabled Config or a
    // disabled tray does nothing.
    void DoubleClick();
    void ChooseConfig();
    void ChooseExit();

    std::function<void()> onConfig;
    std::function<void()> onExit;

private:
    void Sync();

    TTrayState state;
    QIcon icon;
    std::unique_ptr<QMenu> menu;
    QAction* configAction = nullptr;
    QAction* exitAction = nullptr;
    QSystemTrayIcon* desktopIcon = nullptr;
};

} // namespace kavix
