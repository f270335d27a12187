// The main window's life in the tray: the tray icon, showing and hiding the window, and the
// window's reaction to devices coming and going.
#include "app/startup/StartupPrefetch.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowNames.h"
#include "app/window/SyncPage.h"
#include "app/window/TrayIcon.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "skin/GuiUtility.h"
#include "skin/Skin.h"

#include <QFile>

namespace kavix {

void TMainWindow::UpdateTrayIcon(int mode) {
    bool show = mode == 1;
    if (mode < 0) {
        // A device being read counts: the window is open on it, busy, until the read ends.
        show = core.registry.AnyReady();
        for (const auto& c : core.registry.Classes()) {
            show = show || c->IsBeingRead();
        }
    }
    const bool haveNormal = !normalIcon.isNull();
    if (show) {
        tray->SetVisible(true);
        if (haveNormal) {
            tray->SetPicture(TTrayPicture::Normal, normalIcon);
        }
        tray->SetConfigEnabled(true);
    } else {
        tray->SetVisible(false);
        if (haveNormal) {
            if (!unplugIcon) {
                const QString path = core.Folders().programFolder + QLatin1String(UNPLUG_ICON_FILE);
                unplugIcon = QFile::exists(path) ? LoadIconFile(path) : QIcon();
            }
            if (unplugIcon->isNull()) {
                tray->SetPicture(TTrayPicture::Normal, normalIcon);
            } else {
                tray->SetPicture(TTrayPicture::Unplug, *unplugIcon);
            }
        }
        tray->SetConfigEnabled(false);
        hide();
    }
}

void TMainWindow::ShowMainWindow(bool show, bool refresh) {
    show = show || isVisible();
    ResetAllMice();
    if (!core.registry.AnyAvailable()) {
        return;
    }
    bool selected = false;
    bool visibleAfter = false;
    if (refresh || !isVisible()) {
        if (!show && isVisible()) {
            hide();
        }
        for (const auto& c : core.registry.Classes()) {
            c->Activate(show);
        }
        selected = true;
        if (!SelectDevice(core.registry.currentDevice, true, true)) {
            SelectNextDevice();
        }
        visibleAfter = isVisible();
    }
    if (show) {
        if (!isVisible()) {
            QWidget::show();
        }
        repaint();
        BringToForeground(this);
        if (!selected || !visibleAfter) {
            SelectDevice(core.registry.currentDevice, false, true);
        }
    }
    for (const auto& c : core.registry.Classes()) {
        c->SendKeepAlive();
    }
}

void TMainWindow::ShowOnRequest() {
    if (core.registry.AnyAvailable()) {
        ShowMainWindow(true, false);
        return;
    }
    ResetAllMice();
    ShowNoDevice();
    if (!isVisible()) {
        QWidget::show();
    }
    BringToForeground(this);
}

bool TMainWindow::ShowTrayMenuAt(QPoint windowPoint) {
    // The header is the strip above the page tabs.
    const TSkinButton* tabs = mainSkin ? mainSkin->FindButton(MainElement::PAGE1) : nullptr;
    if (!tabs || windowPoint.y() >= tabs->elementRect.top || !tray->State().menuAttached) {
        return false;
    }
    mainSkin->ResetMouse();
    host->ShowMenuAtPoint(tray->Menu(), mapToGlobal(windowPoint));
    return true;
}

void TMainWindow::OnDeviceChangeHandled(const TDeviceChangeResult& result) {
    if (!result.handled) {
        return;
    }
    if (result.anyAvailable) {
        if (result.detached && !SelectDevice(core.registry.currentDevice, false, false)) {
            SelectNextDevice();
        }
        if (result.attached) {
            UpdateTrayIcon(-1);
            TClassDevice* shown = CurrentDevice();
            if (!result.presentBefore) {
                ShowMainWindow(core.state.showOnFirstAttach, true);
                core.state.showOnFirstAttach = false;
            } else if (readBusy && shown != nullptr && !shown->IsBeingRead()) {
                // The device the window opened on has been read: what the first show did
                // for it is done now, on what it holds.
                shown->Activate(isVisible());
                SelectDevice(core.registry.currentDevice, true, true);
            } else if (firmwareUpdateRunning ||
                       (result.firstNew >= 0 && result.firstNew != core.registry.currentDevice)) {
                const int index =
                    result.firstNew >= 0 ? result.firstNew : core.registry.currentDevice;
                if (TClassDevice* c = core.registry.At(index)) {
                    c->Activate(false);
                }
                RefreshHeader();
            }
        }
        // The core has sent the keep-alives.
        SetShellHookActive(true, true);
    } else {
        SetShellHookActive(false, true);
        UpdateTrayIcon(-1);
        close();
    }
    // A device that this user may now open, or no longer, changes what the header and the tray
    // say about it.
    if ((result.attached || result.detached) && result.anyAvailable && isVisible()) {
        RefreshHeader();
    }
    RefreshTrayHint();
    UpdateReadBusy();
    if ((result.attached || result.detached) && syncPage && syncPage->IsActive()) {
        uint32_t kinds = 0;
        for (const auto& c : core.registry.Classes()) {
            if (c->IsAvailable(false)) {
                kinds |= static_cast<uint32_t>(c->GetKindMask());
            }
        }
        syncPage->RefreshDeviceIcons(kinds, true);
    }
}

} // namespace kavix
