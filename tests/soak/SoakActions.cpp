// The random steps: what a user does in the open window, what the mouse does by itself, and
// what goes wrong between them.
#include "Soak.h"
#include "app/ColorBar.h"
#include "app/ColorPanel.h"
#include "app/SyncPage.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MousePages.h"
#include "device/mouse/MouseProtocol.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "sim/VirtualModels.h"
#include "sim/VirtualMouse.h"
#include "skin/Skin.h"
#include "skin/SkinButton.h"

#include <QTimer>

namespace kavix {
namespace {

const QStringList kMainCommands = {
    QStringLiteral("Apply"),          QStringLiteral("Ok"),
    QStringLiteral("Cancel"),         QStringLiteral("RESET DEFAULT"),
    QStringLiteral("Profile Select"), QStringLiteral("Profile Management")};

constexpr uint8_t kPollingCodes[] = {1, 2, 4, 8};
// A command code the mouse never gets.
constexpr uint8_t kNoCommand = 0;

} // namespace

void TSoak::Step() {
    const TProfiles before = SnapshotProfiles();
    const int endWritesBefore = EndWrites();
    const int faultsBefore = faults;
    deviceChangedInStep = false;
    profileManagerInStep = false;
    const int pick = Random(100);
    if (!window->isVisible() && pick < 70) {
        currentAction = QStringLiteral("show");
        window->ShowMainWindow(true, true);
    } else if (pick < 40) {
        ClickSomewhere();
    } else if (pick < 55) {
        const QString& name = kMainCommands[Random(static_cast<int>(kMainCommands.size()))];
        currentAction = QStringLiteral("main window: ") + name;
        if (const TSkinButton* b = window->Skin()->FindButton(name); b && b->visible) {
            ClickIn(*window->Skin(), *b);
        }
    } else if (pick < 65) {
        PressMouseButtons();
    } else if (pick < 72) {
        UseSyncPage();
    } else if (pick < 78) {
        InjectTransferFault();
    } else if (pick < 83) {
        UnplugOrReplug();
    } else if (pick < 87) {
        ScheduleUnplug();
    } else if (pick < 93) {
        ChangePage();
    } else {
        HideOrShow();
    }
    Pump(4);
    CheckStep(before, endWritesBefore, faultsBefore);
    ++steps;
}

void TSoak::ClickSomewhere() {
    TSkin* skin = Chance(70) ? OpenPage() : window->Skin();
    if (skin == nullptr) {
        skin = window->Skin();
    }
    std::vector<const TSkinButton*> candidates;
    for (const auto& b : skin->Elements()) {
        if (b->visible && b->enabled && !b->elementRect.IsEmpty()) {
            candidates.push_back(b.get());
        }
    }
    if (candidates.empty()) {
        currentAction = QStringLiteral("nothing to click");
        return;
    }
    const TSkinButton& button = *candidates[Random(static_cast<int>(candidates.size()))];
    currentAction = QStringLiteral("click ") + button.name;
    ClickIn(*skin, button);
}

// The page the window shows: the current device's page, the sensitivity page's open tab, or
// the synchronize page.
TSkin* TSoak::OpenPage() {
    TClassDevice* device = window->CurrentDevice();
    if (device == nullptr) {
        return nullptr;
    }
    const int page = window->CurrentPage();
    if (page == TMainWindow::TabCount(*device) - 1) {
        TSyncPage* sync = window->SyncPage();
        return sync ? sync->Skin() : nullptr;
    }
    if (page < 0 || page >= TClassDevice::PAGE_MAX_COUNT) {
        return nullptr;
    }
    auto* mouse = dynamic_cast<TClassDevicePV21HK5*>(device);
    if (mouse && mouse->PageSet() && page == 2 && (rng() & 1) != 0) {
        if (TSkin* tab = mouse->PageSet()->Tab(mouse->PageSet()->VisibleTab())) {
            return tab;
        }
    }
    return device->pages[page].get();
}

void TSoak::ClickIn(TSkin& skin) {
    std::vector<const TSkinButton*> candidates;
    for (const auto& b : skin.Elements()) {
        if (b->visible && b->enabled && !b->elementRect.IsEmpty()) {
            candidates.push_back(b.get());
        }
    }
    if (!candidates.empty()) {
        ClickIn(skin, *candidates[Random(static_cast<int>(candidates.size()))]);
    }
}

// A press at a point of the element and a release there, or after a drag along it (track bars
// and the colour field take drags).
void TSoak::ClickIn(TSkin& skin, const TSkinButton& button) {
    const TSkinRect& r = button.elementRect;
    const int x = r.left + Random(std::max(1, r.right - r.left));
    const int y = r.top + Random(std::max(1, r.bottom - r.top));
    skin.MouseUpdate(x, y, false, true);
    skin.MouseUpdate(x, y, true, true);
    if (Chance(25)) {
        const int x2 = r.left + Random(std::max(1, r.right - r.left));
        skin.MouseUpdate((x + x2) / 2, y, true, true);
        skin.MouseUpdate(x2, y, true, true);
        skin.MouseUpdate(x2, y, false, true);
    } else {
        skin.MouseUpdate(x, y, false, true);
    }
}

// The mouse's own buttons: now, or while it answers the next command.
void TSoak::PressMouseButtons() {
    TVirtualMouse* mouse = VirtualMouse();
    if (mouse == nullptr) {
        currentAction = QStringLiteral("no mouse to press");
        return;
    }
    const bool dpi = Chance(60);
    const uint8_t level = static_cast<uint8_t>(Random(6));
    const uint8_t polling = kPollingCodes[Random(4)];
    const auto press = [mouse, dpi, level, polling] {
        if (dpi) {
            mouse->PressDpiLevel(level);
        } else {
            mouse->PressPollingRate(polling);
        }
    };
    if (Chance(50)) {
        currentAction = QStringLiteral("mouse button");
        press();
        return;
    }
    currentAction = QStringLiteral("mouse button during a command, then click");
    mouse->onCommandTaken = [mouse, press](uint8_t) {
        // Clearing the hook ends this function object: what it needs is copied first.
        const auto once = press;
        mouse->onCommandTaken = nullptr;
        once();
    };
    ClickSomewhere();
}

void TSoak::ChangePage() {
    TClassDevice* device = window->CurrentDevice();
    if (device == nullptr) {
        return;
    }
    const int page = Random(TMainWindow::TabCount(*device));
    currentAction = QStringLiteral("page %1").arg(page);
    window->ShowMainPage(page);
}

void TSoak::UseSyncPage() {
    TClassDevice* device = window->CurrentDevice();
    if (device == nullptr) {
        return;
    }
    window->ShowMainPage(TMainWindow::TabCount(*device) - 1);
    TSyncPage* sync = window->SyncPage();
    if (sync == nullptr || sync->Skin() == nullptr) {
        currentAction = QStringLiteral("no synchronize page");
        return;
    }
    currentAction = QStringLiteral("synchronize page");
    for (int i = 0, n = 1 + Random(3); i < n; ++i) {
        ClickIn(*sync->Skin());
    }
}

// Replies lost, answered with the wrong code, slowed down or held back for a while.
void TSoak::InjectTransferFault() {
    TEmulatedHidDevice* device = MouseDevice();
    TVirtualMouse* mouse = VirtualMouse();
    if (device == nullptr || mouse == nullptr) {
        currentAction = QStringLiteral("no mouse to disturb");
        return;
    }
    ++faults;
    switch (Random(4)) {
    case 0:
        currentAction = QStringLiteral("next reply lost, then click");
        device->SetFault(TEmulatedFault::DropReply);
        break;
    case 1:
        currentAction = QStringLiteral("next reply with a wrong code, then click");
        device->SetFault(TEmulatedFault::WrongCommandCode);
        break;
    case 2:
        currentAction = QStringLiteral("replies slower, then click");
        core->Emulated()->SetLatency(static_cast<uint32_t>(Random(20)));
        break;
    default: {
        currentAction = QStringLiteral("an answer held back, then click");
        mouse->HoldAnswerTo(static_cast<uint8_t>(1 + Random(7)));
        // The answer comes late, within the transport's time-out; a hold that no command met
        // by then is taken back, so that no command runs long after its sender gave up.
        QTimer::singleShot(Random(60), window.get(), [this] {
            if (TVirtualMouse* m = VirtualMouse(); m && m->HasHeldAnswer()) {
                m->ReleaseHeldAnswer();
            } else if (m) {
                m->HoldAnswerTo(kNoCommand);
            }
        });
        break;
    }
    }
    ClickSomewhere();
    // A fault no transfer met goes with the step: a status report lost steps later would make
    // the host miss a press that no one could tell it of.
    if (TEmulatedHidDevice* still = MouseDevice()) {
        still->SetFault(TEmulatedFault::None);
    }
}

void TSoak::UnplugOrReplug() {
    ++faults;
    if (TEmulatedHidDevice* device = MouseDevice()) {
        currentAction = QStringLiteral("unplug");
        if (TVirtualMouse* mouse = VirtualMouse()) {
            endWritesOfUnplugged += mouse->CommandCounts()[MouseCommand::END_WRITE];
        }
        core->Emulated()->Unplug(device);
        unplugged = true;
    } else {
        currentAction = QStringLiteral("replug");
        core->Emulated()->Plug(CreateVirtualDevice(QStringLiteral("mouse")));
        unplugged = false;
    }
}

// An unplug at a random point of whatever comes next.
void TSoak::ScheduleUnplug() {
    ++faults;
    currentAction = QStringLiteral("unplug soon, then click");
    QTimer::singleShot(Random(40), window.get(), [this] {
        if (TEmulatedHidDevice* device = MouseDevice()) {
            if (TVirtualMouse* mouse = VirtualMouse()) {
                endWritesOfUnplugged += mouse->CommandCounts()[MouseCommand::END_WRITE];
            }
            core->Emulated()->Unplug(device);
            unplugged = true;
        }
    });
    ClickSomewhere();
}

void TSoak::HideOrShow() {
    if (window->isVisible()) {
        currentAction = QStringLiteral("close the window");
        window->close();
    } else {
        currentAction = QStringLiteral("show the window");
        window->ShowMainWindow(true, true);
    }
}

} // namespace kavix
