// The game-profile switch: a game starting switches every device that has its path in a
// profile to that profile, and its end switches the device back to the user's profile.
#include "app/games/GameWatch.h"
#include "app/games/ProfileSwitchEvent.h"
#include "app/games/X11ClientList.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "app/window/TrayIcon.h"
#include "device/ClassDevice.h"
#include "util/StringIndex.h"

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
    gameWatch->onSwitch = [this](const TProfileSwitch& s, const QString& game) {
        switchGames[s.index] = s.back ? QString() : game;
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
        clientList->onFocusChanged = [this](int pid) {
            gameWatch->OnWindowFocused(pid);
        };
        gameWatch->SetFocusKnown(clientList->KnowsFocus());
    }
}

void TMainWindow::SetShellHookActive(bool active, bool remember) {
    shellHook.Set(active, remember);
    gameWatch->SetActive(shellHook.active);
}

void TMainWindow::PauseGameSwitching(bool on) {
    shellHook.Pause(on);
    gameWatch->SetActive(shellHook.active);
}

void TMainWindow::OnProfileSwitch(uint32_t wParam, quintptr lParam) {
    if (lParam != SwitchGuard()) {
        return;
    }
    // A switch the device did not take, or whose model file could not be saved, is said as
    // OK's would be (the window's edits stay pending anyway).
    RunReportedWrite(false, [this, wParam] {
        SwitchProfile(static_cast<int>(wParam / 256), static_cast<int>(wParam % 256), false);
        return true;
    });
}

void TMainWindow::SwitchProfile(int index, int profile, bool byUser) {
    TClassDevice* c = core.registry.At(index);
    if (c == nullptr || profile >= PROFILE_COUNT) {
        return;
    }
    if (byUser) {
        switchGames.remove(index); // no game to name in the tool tip
    }
    c->SwitchProfile(profile, byUser);
    RefreshProfileTexts();
    c->SendKeepAlive();
    ShowProfileSwitch(index, profile);
}

void TMainWindow::ShowProfileSwitch(int index, int profile) {
    TClassDevice* c = core.registry.At(index);
    if (c == nullptr) {
        return;
    }
    const QString name = ProfileName(c->GetProfileRecord(profile, nullptr));
    const QString game = switchGames.value(index);
    // A switch back has no game: the tray tells the profile alone, and nothing pops up.
    const QString text = game.isEmpty() ? name : GetText(STR_PROFILE_FOR_GAME).arg(name, game);
    tray->SetHint(kAppTitle + QLatin1Char('\n') + text, true);
    if (!game.isEmpty() && host->platform.notify) {
        host->platform.notify(kAppTitle, text);
    }
}

} // namespace kavix
