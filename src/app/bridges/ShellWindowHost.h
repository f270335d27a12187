#pragma once

#include "app/window/MainWindow.h"
#include "skin/WindowHost.h"

namespace kavix {

// The main window's answers to what every window asks, under a window's own host interface:
// the shell implements the window host once (TMainWindow) and each bridge hands it on.
template <class THost> class TShellWindowHost : public THost {
public:
    explicit TShellWindowHost(TMainWindow& main) : window(static_cast<TPageServices&>(main)) {}

    QString GetText(int row) const override { return window.GetText(row); }
    QString SkinFolder() const override { return window.SkinFolder(); }
    QRect MainWindowRect() const override { return window.MainWindowRect(); }
    bool PlaceControlAtElement(TSkin& skin, const QString& element, QWidget* control,
                               int32_t fontColor = TWindowHost::ELEMENT_COLOR,
                               int32_t backgroundColor = TWindowHost::ELEMENT_COLOR) override {
        return window.PlaceControlAtElement(skin, element, control, fontColor, backgroundColor);
    }
    int ShowElementMenu(TSkin& skin, const QString& element, const QStringList& items) override {
        return window.ShowElementMenu(skin, element, items);
    }
    QLineEdit* CreateNumberEdit(int maxLength) override {
        return window.CreateNumberEdit(maxLength);
    }

private:
    TWindowHost& window;
};

} // namespace kavix
