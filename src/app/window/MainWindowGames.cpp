// The game-profile switch: a game starting switches every device that has its path in a
// profile to that profile.
#include "app/games/GameWatch.h"
#include "app/games/ProfileSwitchEvent.h"
#include "app/games/X11ClientList.h"
#include "app/window/MainWindow.h"

#include <QCoreApplication>

namespace kavix {

void TMainWindow::CreateGameWatch() {
    TGameWatch::TOptions watchOptions;
    if (!options.processRoot.isEmpty()) {
        watchOptions.processRoot = options.processRoot;
    }
    watchOptions.programFolder = core.Folders().programFolder;
    gameWatch = std::make_unique<TGameWatch>(core.registry.Classes(), watchOptions);
    // Posted, so that the device traffic of the switch runs after the watch has returned.
    gameWatch->onSwitch = [this](const TProfileSwitch& s) {
        const auto wParam = static_cast<uint32_t>(s.index * 256 + s.profile);
        QCoreApplication::postEvent(this, new TProfileSwitchEvent(wParam, SwitchGuard()));
    };
    // A profile activated from outside (the driver's service) takes the game switch's way.
    core.switchProfile = [this](int index, int profile) {
        SwitchProfile(index, profile, true);
    };
}

void TMainWindow::AttachWindowList() {
    if (clientList) {
        return;
    }
    clientList = TX11ClientList::Attach();
    if (clientList) {
        clientList->onWindowOpened = [this](int pid) {
            gameWatch->OnWindowOpened(pid);
        };
    }
}

void TMainWindow::SetShellHookActive(bool active, bool remember) {
    shellHook.Set(active, remember);
    gameWatch->SetActive(shellHook.active);
}

void TMainWindow::OnProfileSwitch(uint32_t wParam, quintptr lParam) {
    if (lParam != SwitchGuard()) {
        return;
    }
    SwitchProfile(static_cast<int>(wParam / 256), static_cast<int>(wParam % 256), false);
}

void TMainWindow::SwitchProfile(int index, int profile, bool byUser) {
    TClassDevice* c = core.registry.At(index);
    if (c == nullptr || profile >= PROFILE_COUNT) {
        return;
    }
    c->SwitchProfile(profile, byUser);
    RefreshProfileTexts();
    c->SendKeepAlive();
}

} // namespace kavix
