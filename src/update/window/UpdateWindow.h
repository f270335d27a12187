#pragma once

#include "skin/SkinWidget.h"
#include "skin/WindowHost.h"

#include <QRect>
#include <QString>
#include <QWidget>
#include <memory>

class QLineEdit;
class QTimer;

namespace kavix {

class TClassDevice;

// What the update window asks of the shell.
class TUpdateWindowHost : public TWindowHost {
public:
    // The class the main window shows.
    virtual TClassDevice* CurrentDevice() const = 0;
    // The firmware update flow, showing its status texts and progress in the given skin.
    virtual int UpdateFirmware(TClassDevice* device, QLineEdit* fileEdit,
                               const QString& stateElement, const QString& progressElement,
                               TSkin* skin) = 0;
    virtual void SetShellHookActive(bool active) = 0;
};

// The modal update window: a list page ("skin_update_hint.ini") that offers no download, and
// the local page ("skin_update_exe.ini") where BROWSE picks a firmware file for the device
// shown and the transfer's status and progress appear, under a warning that blinks once a
// second. It always opens on the local page.
class TUpdateWindow : public QWidget {
    Q_OBJECT
public:
    explicit TUpdateWindow(TUpdateWindowHost& host, QWidget* parent = nullptr);
    ~TUpdateWindow() override;

    // Builds both pages and runs the window until it is closed; false when a skin did not load
    // (nothing is shown then).
    bool ShowModal();
    // Closes a running window.
    void CloseWindow();

    bool Running() const { return running; }
    TSkin* ListPage() const { return listPage.get(); }
    TSkin* LocalPage() const { return localPage.get(); }
    QLineEdit* FileEdit() const { return edit; }
    QTimer* BlinkTimer() const { return blinkTimer; }
    // One tick of the warning's blink.
    void Blink();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void OnElement(TSkin& skin, TSkinButton& button);
    void StyleListPage();
    void StyleLocalPage();
    void ShowLocalPage();

    TUpdateWindowHost& host;
    TSkinImage* image1 = nullptr;
    TSkinImage* image2 = nullptr;
    QLineEdit* edit = nullptr;
    QTimer* blinkTimer = nullptr;
    int blinkCounter = 0;
    std::unique_ptr<TSkin> listPage;
    std::unique_ptr<TSkin> localPage;
    bool running = false;
};

} // namespace kavix
