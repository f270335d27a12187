#pragma once

#include "app/bridges/ShellWindowHost.h"
#include "update/window/UpdateWindow.h"

#include <memory>

namespace kavix {

class THostServices;
class TMainWindow;

// Makes the update window on first use and answers its questions from the shell.
class TUpdateWindowShell : public TShellWindowHost<TUpdateWindowHost> {
public:
    TUpdateWindowShell(THostServices& host, TMainWindow& main);
    ~TUpdateWindowShell() override;

    // Gives the window the main window's font and runs it.
    void Show();
    bool IsVisible() const;
    // Closes it when it runs.
    void Close();
    TUpdateWindow* Existing() const { return window.get(); }

    TClassDevice* CurrentDevice() const override;
    int UpdateFirmware(TClassDevice* device, QLineEdit* fileEdit, const QString& stateElement,
                       const QString& progressElement, TSkin* skin) override;
    void SetShellHookActive(bool active) override;

private:
    THostServices& host;
    TMainWindow& main;
    std::unique_ptr<TUpdateWindow> window;
};

} // namespace kavix
