#include "device/ClassDevice.h"

#include "util/Application.h"
#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/IniFile.h"
#include "util/Tick.h"

#include <QFile>
#include <QTimer>

namespace kavix {
namespace {

const QString kSettingSection = QStringLiteral("Setting");

// How often an action that waits for a transfer to end looks again.
constexpr int DEFERRED_RETRY_MS = 10;

const TPageTableEntry kDefaultPageTable[] = {
    {87, 87},   // "BUTTON"
    {138, 138}, // "LIGHTING"
    {88, 88},   // "SENSITIVITY"
};

} // namespace

TClassDevice::TClassDevice(const TDeviceContext& context) : context(context) {
    lastTransferTick = GetTickCount();
    ClearGamePaths();
}

TClassDevice::~TClassDevice() {
    if (device != nullptr && context.controller != nullptr) {
        context.controller->CheckIn(device);
    }
}

bool TClassDevice::RunOutsideTransfer(std::function<void()> action) {
    // Queued actions hold back a new one even when no transfer runs, so a later request cannot
    // overtake an earlier one.
    if (!busy && deferredActions.empty()) {
        action();
        return true;
    }
    deferredActions.push_back(std::move(action));
    if (!deferredTimer) {
        deferredTimer = std::make_unique<QTimer>();
        deferredTimer->setSingleShot(true);
        deferredTimer->setInterval(DEFERRED_RETRY_MS);
        QObject::connect(deferredTimer.get(), &QTimer::timeout, [this] { RunDeferredActions(); });
    }
    deferredTimer->start();
    return false;
}

void TClassDevice::RunDeferredActions() {
    if (busy) {
        deferredTimer->start();
        return;
    }
    // An action may ask for another or start a transfer whose wait delivers this timer again.
    while (!deferredActions.empty() && !busy) {
        // The action leaves the queue before it runs: it may append to the vector, which can move
        // the elements, or re-enter this method, which would otherwise run it a second time.
        const std::function<void()> action = std::move(deferredActions.front());
        deferredActions.erase(deferredActions.begin());
        action();
    }
    if (!deferredActions.empty()) {
        deferredTimer->start();
    }
}

QString TClassDevice::ModelIniPath() const {
    return context.dataFolder + ModelIniName(GetModelCode());
}

namespace {

// A model ini that was read and cannot be one: longer than any ini, holding bytes no text has,
// or without the ids that find the device (an empty or truncated file) while its template has
// them. A template without ids makes a demo-like class, whose ini gets FFFFFFFF written back.
bool IsDamagedModelIni(const TIniFile& ini, const TIniFile& templateIni) {
    switch (ini.ReadStatus()) {
    case TReadStatus::TooLarge:
        return true;
    case TReadStatus::Ok:
        break;
    default:
        return false;
    }
    const auto lacksIds = [](const TIniFile& file) {
        return file.ReadString(kSettingSection, QStringLiteral("VID"), QString()).isEmpty() ||
               file.ReadString(kSettingSection, QStringLiteral("PID"), QString()).isEmpty();
    };
    return ini.Content().contains('\0') || (lacksIds(ini) && !lacksIds(templateIni));
}

} // namespace

void TClassDevice::LoadModelIni() {
    const QString iniPath = ModelIniPath();
    const QString templatePath = context.programFolder + ModelTemplateName(GetModelCode());
    CopyFileNoOverwrite(templatePath, iniPath);
    TIniFile ini(iniPath);
    // A damaged model ini is kept as its .corrupt copy and started again from the template;
    // one that cannot be read is said and left as it is.
    if (QFile::exists(templatePath) && IsDamagedModelIni(ini, TIniFile(templatePath)) &&
        KeepCorruptCopy(iniPath)) {
        CopyFileNoOverwrite(templatePath, iniPath);
    } else if (ini.ReadStatus() == TReadStatus::Unreadable) {
        ReportReadError(iniPath, ReadFileBounded(iniPath, kMaxIniFileBytes));
    }
    if (ini.ReadStatus() == TReadStatus::Ok) {
        vendorId = IniReadInt(ini, kSettingSection, QStringLiteral("VID"), -1, true);
        productId = IniReadInt(ini, kSettingSection, QStringLiteral("PID"), -1, true);
        int active = IniReadInt(ini, kSettingSection, QStringLiteral("ActiveProfile"), 0, false);
        // A hand-edited value outside 0-4 would leave the class on a profile that does not
        // exist; such a file starts on the first profile instead.
        if (active < 0 || active >= PROFILE_COUNT) {
            active = 0;
        }
        startupProfile = active;
        userProfile = active;
        currentProfile = active;
        // Read only: a file without the key stays as it is (off).
        focusSwitch =
            ini.ReadString(kSettingSection, QStringLiteral("FocusSwitch"), QString()).trimmed() ==
            QLatin1String("1");
    } else if (ini.ReadStatus() != TReadStatus::Missing) {
        // No ids to find the device by: the class shows as a demo.
        vendorId = -1;
        productId = -1;
    }
    ClearGamePaths();
}

bool TClassDevice::SaveFocusSwitch(bool on) {
    if (on == focusSwitch) {
        return true;
    }
    TIniFile ini(ModelIniPath());
    if (!IniWriteInt(ini, kSettingSection, QStringLiteral("FocusSwitch"), on ? 1 : 0, false)) {
        return false;
    }
    focusSwitch = on;
    return true;
}

void TClassDevice::ClearGamePaths() {
    for (auto& path : gamePaths) {
        path.fill(0);
    }
}

bool TClassDevice::ParseInputReport(uint8_t, const uint8_t*, uint16_t) {
    return false;
}

bool TClassDevice::MatchDevice(THidDevice*) {
    return false;
}

void TClassDevice::Activate(bool) {
    if (IsDemo() || IsPresent() || IsAccessDenied()) {
        SelectProfile(startupProfile);
    }
}

void TClassDevice::ApplySettings(bool byUser) {
    // Only a change made by the user moves userProfile; other calls leave it on the user's last
    // choice.
    if (byUser) {
        userProfile = currentProfile;
    }
}

void TClassDevice::SwitchProfile(int i, bool byUser) {
    SelectProfile(i);
    ApplySettings(byUser);
}

int TClassDevice::GetPageTable(const TPageTableEntry** table) const {
    if (table != nullptr) {
        *table = kDefaultPageTable;
    }
    return static_cast<int>(std::size(kDefaultPageTable));
}

int TClassDevice::GetPageLabel(int i) const {
    const TPageTableEntry* table = nullptr;
    const int count = GetPageTable(&table);
    return (i >= 0 && i < count) ? table[i].label : -1;
}

int TClassDevice::GetPageCaption(int i) const {
    const TPageTableEntry* table = nullptr;
    const int count = GetPageTable(&table);
    return (i >= 0 && i < count) ? table[i].caption : -1;
}

int TClassDevice::MatchGamePath(int profile, const QString& path) const {
    if (profile < 0 || profile >= PROFILE_COUNT) {
        return -1;
    }
    const QString stored = QString::fromUtf16(gamePaths[profile].data());
    return stored.compare(path, Qt::CaseInsensitive) == 0 ? userProfile : -1;
}

int TClassDevice::UpdateBinding(bool deferAttach) {
    if (IsTerminating()) {
        return 0;
    }
    int result = 0;
    THidController* controller = context.controller;

    // The bound device went away.
    if (device != nullptr && device->IsCheckedOut() && !device->IsPluggedIn()) {
        if (controller != nullptr) {
            controller->CheckIn(device);
        }
        device = nullptr;
        firmwareVersion = -1;
        productName.clear();
        inputName.clear();
        ready = false;
        busy = false;
        attachPending = false;
        ClearGamePaths();
        OnDetached();
        lastTransferTick = GetTickCount();
        result = -1;
    }
    if (device != nullptr) {
        return result;
    }

    if (controller != nullptr) {
        device = controller->CheckOutByCallback(
            [this](THidDevice* candidate) { return MatchDevice(candidate); });
        if (device != nullptr) {
            device->SetTraceName(GetModelCode());
        }
    }

    if (IsDemo() && !attachedOnce) {
        result = 1;
    }
    if (!IsDemo() && !IsPresent()) {
        // A device that left and came back without access is told as the attach it now is.
        const int access = UpdateDeniedAccess();
        return access != 0 ? access : result;
    }
    // A demo shows its stored profiles anyway: a device of its model that refuses access is
    // only said.
    const THidDevice* denied = IsPresent() ? nullptr : FindDeniedDevice();
    deniedPath = denied != nullptr ? denied->Path() : QString();

    if (IsPresent()) {
        ++attachGeneration;
        lastTransferTick = GetTickCount();
        busy = false;
        // A device bound now has not been read, whatever a read of an earlier binding left.
        ready = false;
        firmwareVersion = device->Attributes().versionNumber;
        productName = device->GetProductName();
        inputName = device->GetInputName();
        firmwareSupported = GetMinFirmwareVersion() <= firmwareVersion &&
                            firmwareVersion <= GetMaxFirmwareVersion();
    } else {
        firmwareSupported = true;
    }

    if (deferAttach && IsPresent()) {
        attachPending = true;
        return 1;
    }
    RunAttach();
    return 1;
}

int TClassDevice::UpdateDeniedAccess() {
    const bool wasDenied = IsAccessDenied();
    const THidDevice* denied = FindDeniedDevice();
    deniedPath = denied != nullptr ? denied->Path() : QString();
    if (IsAccessDenied() == wasDenied) {
        return 0;
    }
    if (IsAccessDenied()) {
        // Shown on the stored profiles, as a demo is: nothing reaches a device.
        firmwareSupported = true;
        RunAttach();
        return 1;
    }
    ready = false;
    ClearGamePaths();
    OnDetached();
    return -1;
}

THidDevice* TClassDevice::FindDeniedDevice() {
    if (IsPresent() || context.controller == nullptr) {
        return nullptr;
    }
    for (THidDevice* candidate : context.controller->Devices()) {
        if (candidate->IsPluggedIn() && !candidate->IsCheckedOut() && candidate->IsAccessDenied() &&
            MatchDevice(candidate)) {
            return candidate;
        }
    }
    return nullptr;
}

void TClassDevice::OnAttached() {
    const std::vector<TCommandStep> steps = BeginAttachRead();
    EndAttachRead(RunCommandSteps(steps));
}

void TClassDevice::RunAttach() {
    const int32_t generation = attachGeneration;
    ClearGamePaths();
    OnAttached();
    KeepNewBindingUnread(generation);
    if (IsPresent()) {
        SendKeepAlive();
    }
    attachedOnce = true;
}

void TClassDevice::KeepNewBindingUnread(int32_t generation) {
    // The device was unplugged and another bound inside the read's waits: the read that ended
    // was the old binding's, and the new one waits for its own.
    if (generation != attachGeneration && attachPending && IsPresent()) {
        ready = false;
    }
}

bool TClassDevice::FinishAttach() {
    if (!attachPending) {
        return false;
    }
    // Cleared before the checks, so a pending attach is used up even when the device has gone and
    // cannot run twice.
    attachPending = false;
    if (IsTerminating() || !IsPresent()) {
        return false;
    }
    RunAttach();
    return true;
}

bool TClassDevice::TakePendingAttach(std::vector<TCommandStep>& steps, int32_t& generation) {
    if (!attachPending) {
        return false;
    }
    attachPending = false;
    if (IsTerminating() || !IsPresent()) {
        return false;
    }
    generation = attachGeneration;
    ClearGamePaths();
    steps = BeginAttachRead();
    return true;
}

void TClassDevice::EndPendingAttach(int32_t generation, bool read) {
    EndAttachRead(read);
    KeepNewBindingUnread(generation);
    if (IsPresent()) {
        SendKeepAlive();
    }
    attachedOnce = true;
}

void TClassDevice::SelectProfile(int i) {
    i = CheckProfileIndex(i);
    // An override of CheckProfileIndex may return any value, so the range is tested on its result.
    // A rejected index leaves the current profile as it was.
    if (i >= 0 && i < PROFILE_COUNT) {
        currentProfile = i;
        ApplyProfile(i);
    }
}

bool TClassDevice::IsPresent() const {
    return IsHidDevicePresent(device);
}

bool TClassDevice::NeedsFirmware() const {
    return !IsPresent() && context.needsFirmware && context.needsFirmware(*this);
}

bool TClassDevice::IsAvailable(bool requireReady) const {
    const bool updating =
        (context.updatingDevice && context.updatingDevice() == this) || NeedsFirmware();
    if (!(updating || IsDemo() || IsPresent() || IsAccessDenied())) {
        return false;
    }
    if (updating || !requireReady) {
        return true;
    }
    return ready;
}

QString TClassDevice::GetDisplayName() const {
    return IsPresent() ? productName : QString();
}

} // namespace kavix
