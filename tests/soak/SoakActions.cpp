// The random steps: what a user does in the open window, what the devices do by themselves,
// and what goes wrong between them.
#include "Soak.h"
#include "app/window/SyncPage.h"
#include "device/keyboard/KeyboardProtocol.h"
#include "device/mouse/ClassDevicePV21HK5.h"
#include "device/mouse/MouseProtocol.h"
#include "editors/ColorBar.h"
#include "editors/ColorPanel.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "pages/mouse/MousePages.h"
#include "sim/VirtualKeyboard.h"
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
    const TEndWrites endWritesBefore = EndWrites();
    const int faultsBefore = faults;
    deviceChangedInStep = false;
    profileManagerInStep = false;
    if (fullDiskSteps == 0 && !crash.armed && Chance(2)) {
        BeginFullDisk();
    }
    const int failuresBefore = fullDiskFailures;
    const int saidBefore = fileErrorsSaid;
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
    } else if (pick < 60) {
        PressMouseButtons();
    } else if (pick < 65) {
        PressKeyboardKeys();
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
    // A save the full disk refused disturbs the write like a lost reply: the host may go back
    // to its files while the device holds the new profile.
    if (fullDiskFailures != failuresBefore) {
        ++faults;
    }
    CheckStep(before, endWritesBefore, faultsBefore);
    CheckFullDisk(failuresBefore, saidBefore);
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
    if (page < 0 || page >= TPageSet::PAGE_MAX_COUNT) {
        return nullptr;
    }
    TPageSet& pages = window->PagesOf(*device);
    auto* mouse = dynamic_cast<TMousePages*>(&pages);
    if (mouse && page == 2 && (rng() & 1) != 0) {
        if (TSkin* tab = mouse->Tab(mouse->VisibleTab())) {
            return tab;
        }
    }
    return pages.pages[page].get();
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

// The keyboard's M keys, now or while it answers the next command, or a change the keyboard
// makes to its own memory and announces.
void TSoak::PressKeyboardKeys() {
    TVirtualKeyboard* keyboard = VirtualKeyboard();
    if (keyboard == nullptr) {
        currentAction = QStringLiteral("no keyboard to press");
        return;
    }
    const uint8_t layer = static_cast<uint8_t>(Random(KeyboardMemory::LAYER_COUNT));
    switch (Random(3)) {
    case 0:
        currentAction = QStringLiteral("M key");
        keyboard->PressMacroLayer(layer);
        break;
    case 1:
        currentAction = QStringLiteral("M key during a command, then click");
        keyboard->onCommandTaken = [keyboard, layer](uint8_t) {
            keyboard->onCommandTaken = nullptr;
            keyboard->PressMacroLayer(layer);
        };
        ClickSomewhere();
        break;
    default:
        // The host reads the keyboard again; until then it may write over the change.
        currentAction = QStringLiteral("keyboard changes its memory");
        ++faults;
        keyboard->ChangeSetting(KeyboardSettings::BRIGHTNESS, static_cast<uint8_t>(Random(4)));
        keyboard->NotifyMemoryChanged();
        break;
    }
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
    const TModel model = AnyModel();
    TEmulatedHidDevice* device = EmulatedDevice(model);
    TVirtualMouse* mouse = model == MOUSE ? VirtualMouse() : nullptr;
    TVirtualKeyboard* keyboard = model == KEYBOARD ? VirtualKeyboard() : nullptr;
    if (device == nullptr || (mouse == nullptr && keyboard == nullptr)) {
        currentAction = QStringLiteral("no device to disturb");
        return;
    }
    ++faults;
    const QString name = ModelName(model) + QLatin1Char(' ');
    switch (Random(4)) {
    case 0:
        currentAction = name + QStringLiteral("next reply lost, then click");
        device->SetFault(TEmulatedFault::DropReply);
        break;
    case 1:
        currentAction = name + QStringLiteral("next reply with a wrong code, then click");
        device->SetFault(TEmulatedFault::WrongCommandCode);
        break;
    case 2:
        currentAction = QStringLiteral("replies slower, then click");
        core->Emulated()->SetLatency(static_cast<uint32_t>(Random(20)));
        break;
    default: {
        currentAction = name + QStringLiteral("an answer held back, then click");
        const auto command = static_cast<uint8_t>(1 + Random(7));
        if (mouse) {
            mouse->HoldAnswerTo(command);
        } else {
            keyboard->HoldAnswerTo(command);
        }
        // The answer comes late, within the transport's time-out; a hold that no command met
        // by then is taken back, so that no command runs long after its sender gave up.
        QTimer::singleShot(Random(60), window.get(), [this, model] {
            if (TVirtualMouse* m = model == MOUSE ? VirtualMouse() : nullptr) {
                m->HasHeldAnswer() ? m->ReleaseHeldAnswer() : m->HoldAnswerTo(kNoCommand);
            } else if (TVirtualKeyboard* k = model == KEYBOARD ? VirtualKeyboard() : nullptr) {
                k->HasHeldAnswer() ? k->ReleaseHeldAnswer() : k->HoldAnswerTo(kNoCommand);
            }
        });
        break;
    }
    }
    ClickSomewhere();
    // A fault no transfer met goes with the step: a status report lost steps later would make
    // the host miss a press that no one could tell it of.
    if (TEmulatedHidDevice* still = EmulatedDevice(model)) {
        still->SetFault(TEmulatedFault::None);
    }
}

void TSoak::UnplugOrReplug() {
    ++faults;
    const TModel model = AnyModel();
    if (EmulatedDevice(model) != nullptr) {
        currentAction = QStringLiteral("unplug ") + ModelName(model);
        Unplug(model);
    } else {
        currentAction = QStringLiteral("replug ") + ModelName(model);
        core->Emulated()->Plug(CreateVirtualDevice(model == MOUSE ? QStringLiteral("mouse")
                                                                  : QStringLiteral("keyboard")));
    }
}

// An unplug at a random point of whatever comes next.
void TSoak::ScheduleUnplug() {
    ++faults;
    const TModel model = AnyModel();
    currentAction = QStringLiteral("unplug the %1 soon, then click").arg(ModelName(model));
    QTimer::singleShot(Random(40), window.get(), [this, model] { Unplug(model); });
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
