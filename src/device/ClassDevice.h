#pragma once

#include "device/DeviceContext.h"
#include "device/DeviceHost.h"
#include "hid/HidController.h"
#include "macro/ButtonRecords.h"
#include "macro/DescribeAssignment.h"

#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class QTimer;

namespace kavix {

struct TLightingSetting;

constexpr int PROFILE_COUNT = 5;
constexpr int GAME_PATH_CHARS = 520;

// One entry of a model's page table: the string-table indices of the tab label and the page
// caption.
struct TPageTableEntry {
    int label;
    int caption;
};

// One command of a read that the transport sends and waits for: a command without data, its
// parameter (an address) and length (a byte count). before runs when the step comes up, once the
// step ahead of it was answered, before its command waits for its turn.
struct TCommandStep {
    uint8_t command = 0;
    uint16_t parameter = 0;
    int length = 0;
    std::function<void()> before;
};

// The abstract model of one supported device model. One instance of every model lives for the
// whole run; it binds itself to at most one HID device at a time, talks to it through the
// command transport, and keeps the model's settings and profiles.
class TClassDevice {
public:
    explicit TClassDevice(const TDeviceContext& context);
    virtual ~TClassDevice();
    TClassDevice(const TClassDevice&) = delete;
    TClassDevice& operator=(const TClassDevice&) = delete;

    // --- operations every model supplies or may override ---
    virtual QString GetModelCode() const = 0; // "PV21HK5", names the ini and profile files
    virtual void OnDetached() {}
    // The attach: the base runs BeginAttachRead's commands one after the other and hands
    // EndAttachRead whether every one was answered. A deferred attach read beside other devices'
    // (TAttachReads, through TakePendingAttach and EndPendingAttach) runs the two parts without
    // OnAttached, so a model splits its attach into them rather than overriding this.
    virtual void OnAttached();
    // What goes before the attach read, and the read's commands; none by default.
    virtual std::vector<TCommandStep> BeginAttachRead() { return {}; }
    // What follows the read: read says whether every command of BeginAttachRead was answered.
    virtual void EndAttachRead(bool /*read*/) {}
    virtual bool ParseInputReport(uint8_t reportId, const uint8_t* data, uint16_t size);
    virtual int GetMacroGroup() const { return -1; }
    virtual void SelectMacroGroup(int /*group*/) {}
    virtual uint8_t GetOutputReportId() const = 0;
    virtual uint8_t GetKeepAliveReportId() const { return 0; }
    virtual bool MatchDevice(THidDevice* hidDevice);
    virtual int CheckProfileIndex(int i) const { return i; }
    virtual void ApplyProfile(int /*profile*/) {}
    virtual int CheckPageIndex(int i) const { return i; }
    virtual void Activate(bool windowVisible);
    virtual void OnMainWindowClose(bool /*exiting*/) {}
    // Writes the current profile into the device as its start-up profile. By the user (OK,
    // Apply): it becomes the userProfile and all five profiles are saved. Otherwise (a game
    // switch) no profile file is written, so the window's unconfirmed edits stay pending.
    virtual void ApplySettings(bool byUser);
    // A switch asked for outside the pages (a game's start, another program): profile i becomes
    // the current and the start-up profile and goes into the device, as stored; the window's
    // edits that OK or APPLY have not confirmed stay in the records, unsaved. The base selects
    // and applies.
    virtual void SwitchProfile(int i, bool byUser);
    virtual void ResetProfile() {}
    // The shown profile (currentProfile) has changes that are not on the device yet: edits OK
    // or APPLY have not written, or a write of it that did not go through.
    virtual bool HasUnappliedChanges() const { return false; }
    // The shown profile goes back to what its file holds; its pages are redrawn.
    virtual void DropUnappliedChanges() {}
    virtual bool IsForeignFileName(const QString& /*path*/) const { return true; }
    virtual bool ExchangeProfileFile(bool /*import*/, int /*profile*/, const QString& /*path*/) {
        return false;
    }
    // A profile's main settings by name ("DpiLevels", "DpiLevel", "PollingRate",
    // "LightingEffect", "Buttons", ...), as the driver's service answers them, the buttons'
    // functions captioned with the texts; empty for a model that tells none.
    virtual QVariantMap DescribeProfile(int /*profile*/, const TGetText& /*text*/) { return {}; }
    virtual TButtonEntry* GetButtonEntry(int /*index*/) { return nullptr; }
    virtual char16_t* GetLaunchPath(int /*index*/) { return nullptr; }
    // The profile record (its first 42 bytes are the UTF-16 profile name); negative = current.
    virtual uint8_t* GetProfileRecord(int /*profile*/, char16_t** gamePath) {
        if (gamePath != nullptr) {
            *gamePath = nullptr;
        }
        return nullptr;
    }
    virtual int GetPageTable(const TPageTableEntry** table) const;
    virtual uint8_t* GetSmartKeyData(int /*index*/) { return nullptr; }
    virtual int MatchGamePath(int profile, const QString& path) const;
    virtual void OnMainWindowMoved() {}
    virtual void PreviewLighting(const TLightingSetting* /*setting*/, bool /*store*/,
                                 bool /*keep*/) {}
    virtual bool HasSyncPage() const { return true; }
    virtual bool HasSmartKey() const { return false; }
    virtual QString GetFirmwareFileDescription() const { return QStringLiteral("Hex file"); }
    virtual void DeleteModelFiles() = 0;
    virtual QString GetDeviceImageName() const = 0;
    virtual int GetNameStringIndex() const = 0;
    virtual int GetKindMask() const = 0;
    virtual uint16_t GetMinFirmwareVersion() const = 0;
    virtual uint16_t GetMaxFirmwareVersion() const = 0;
    virtual QString GetProfileFileExt() const = 0;
    virtual QString GetProfileFileDescription() const = 0;
    virtual bool CanUpdateFirmware() const = 0;
    virtual int GetFirmwareUpdateMethod() const = 0;
    virtual QString GetFirmwareFileMask() const = 0;
    virtual QString GetFirmwareFileNamePattern() const = 0;
    virtual QString GetBootloaderName() const = 0; // empty: none

    // --- binding and state ---
    // With deferAttach, a device bound in this call is not read yet: the attach (OnAttached,
    // the keep-alive) waits for FinishAttach, and until then the class is being read.
    int UpdateBinding(bool deferAttach = false);
    // Runs the attach that UpdateBinding left pending; false when none was pending or the
    // device has gone meanwhile.
    bool FinishAttach();
    // The same in two parts, for a caller that sends the read's commands beside other devices'
    // (TAttachReads): TakePendingAttach starts the attach that UpdateBinding left pending and
    // gives its read's commands (false when none was pending or the device has gone), and
    // EndPendingAttach ends it with whether they were all answered. generation is the binding
    // the read began on: a device bound again meanwhile stays being read.
    bool TakePendingAttach(std::vector<TCommandStep>& steps, int32_t& generation);
    void EndPendingAttach(int32_t generation, bool read);
    bool AttachPending() const { return attachPending; }
    // Work an attach left for later when the context asks for it (a repair write that need not
    // hold up the window); RunAttachWorkLeft does it.
    virtual bool HasAttachWorkLeft() const { return false; }
    virtual void RunAttachWorkLeft() {}
    // A bound device whose memory has not been read yet (its attach read runs or waits for its
    // turn): nothing of the host's may go into it before that read.
    bool IsBeingRead() const { return IsPresent() && !ready; }
    void SelectProfile(int i);
    bool IsPresent() const;
    bool IsDemo() const { return demo || vendorId < 0 || productId < 0; }
    void SetDemo(bool on) { demo = on; }
    // The class's device is plugged in but this user may not open it (no udev rule grants
    // access, or the rule names other ids). Until that is mended, or the device leaves, the
    // class shows as a virtual device on its stored profiles (a demo does anyway), so the window
    // can say why.
    bool IsAccessDenied() const { return !deniedPath.isEmpty(); }
    // The node of that device, such as "/dev/hidraw3"; empty when none is denied.
    const QString& DeniedPath() const { return deniedPath; }
    // The plugged-in device of this model that refuses access, the one the class would bind
    // otherwise; null when the class is bound or no such device is plugged in.
    THidDevice* FindDeniedDevice();
    bool IsAvailable(bool requireReady) const;
    // On the bus only as its bootloader or programming interface: it takes a firmware update and
    // nothing else.
    bool NeedsFirmware() const;
    QString GetDisplayName() const;
    int GetPageLabel(int i) const;
    int GetPageCaption(int i) const;

    // --- command transport ---
    bool SendCommand(uint8_t command, uint16_t parameter, const uint8_t* data, int length);
    // Sends the steps' commands one after the other; false at the first that is not answered.
    bool RunCommandSteps(const std::vector<TCommandStep>& steps);
    // Adds the steps that read count bytes from address with command, a chunk at a time.
    static void AppendReadSteps(std::vector<TCommandStep>& steps, uint8_t command, uint16_t address,
                                int count, int chunk);
    // The transfer's parts for a caller that waits itself (TAttachReads): whether the pacing
    // lets the next transfer go now, and the command's output report written at once (false
    // when it could not be; the pacing counts from here either way). The caller names the
    // command with AwaitReply before and waits until lastReplyCommand names it.
    bool TransferSlotFree() const;
    bool WriteCommandFrame(uint8_t command, uint16_t parameter, const uint8_t* data, int length);
    // Starts the wait for the answer to command: no reply recorded yet, and from now on only a
    // report that echoes command is taken as one (EndAwait ends that).
    void AwaitReply(uint8_t command) {
        lastReplyCommand = -1;
        awaitedCommand = command;
    }
    // The wait for command's answer is over; a wait for another command stays.
    void EndAwait(uint8_t command) {
        if (awaitedCommand == command) {
            awaitedCommand = -1;
        }
    }
    bool SendFeature(uint8_t reportId, const uint8_t* data, uint16_t length);
    bool SendKeepAlive();
    bool HandleInputReport(THidDevice* hidDevice, uint8_t reportId, const uint8_t* data,
                           uint16_t size);

    // The model ini ("PV21HK5_config.ini") in the data folder.
    QString ModelIniPath() const;
    const TDeviceContext& Context() const { return context; }
    THidDevice* Device() const { return device; }

    // Fields shared by every model, in the order the device layer documents them.
    bool busy = false;
    bool firmwareSupported = true;
    int32_t lastReplyCommand = -1;
    // The command whose answer a wait expects, -1 while none does. Reports with another code
    // (what the device sends by itself: a status after a press of its buttons, a memory-changed
    // notice) are handled by the parser but answer nothing.
    int32_t awaitedCommand = -1;
    int32_t firmwareVersion = -1;
    QString productName;
    QString inputName; // the kernel's name for the device's input devices
    uint32_t lastTransferTick = 0;
    bool demo = false;
    int32_t attachGeneration = 0;
    int32_t transferGeneration = 0;
    // Transfers of this class whose waits are on the stack (commands and feature reports).
    int32_t transferWaits = 0;
    int32_t vendorId = 0;
    int32_t productId = 0;
    bool attachedOnce = false;
    bool ready = false;
    int32_t startupProfile = 0;
    int32_t userProfile = 0;
    int32_t currentProfile = 0;
    std::array<std::array<char16_t, GAME_PATH_CHARS + 1>, PROFILE_COUNT> gamePaths{};
    // A game switches while its window has the focus (X11) instead of while it runs; the model
    // ini's FocusSwitch, which older files lack (off).
    bool focusSwitch = false;
    // Stores the option (a change only); false when the model ini could not be saved (said).
    bool SaveFocusSwitch(bool on);
    // The page on screen, and the one asked for last (-1: none); the pages set them.
    int32_t shownPage = 0;
    int32_t requestedPage = -1;
    // The program that shows the class (busy sections, whether its window is shown); null in
    // kavixctl and in tests without a window.
    TDeviceHost* host = nullptr;
    // The pages shown for the class, told what a change touched; they set and clear it.
    TDeviceView* view = nullptr;

    static constexpr int MAX_COMMAND_DATA = 251;
    static constexpr uint32_t REPLY_TIMEOUT_MS = 5000;
    static constexpr uint32_t TRANSFER_SPACING_MS = 2;

protected:
    // Runs the construction steps that need the model's names: copies the template ini and
    // reads the ids and the start-up profile. Every model's constructor calls it.
    void LoadModelIni();
    void ClearGamePaths();
    // Paces transfers 2 ms apart; false when the binding of the given generation is gone.
    bool WaitTransferSlot(int32_t generation);
    // One pass of a transfer's wait: the event loop for up to maxWaitMs, then the context's
    // onTransferWait.
    void PumpTransferWait(uint32_t maxWaitMs);
    // Runs the action now or, when called inside a transfer's wait (a click or a timer the
    // wait's event loop delivers), from the event loop once no transfer runs: in there a command
    // would take the reply the waiting transfer expects, and waiting for that transfer to end
    // would never return, since it goes on only after this call. Actions run in the order
    // asked. True when it ran now.
    bool RunOutsideTransfer(std::function<void()> action);

    TDeviceContext context;
    THidDevice* device = nullptr;
    QString deniedPath;

private:
    // The attach's last step: game paths, OnAttached, keep-alive.
    void RunAttach();
    // A bound device, a data length the frame holds and an output report the transport frames.
    bool CanFrame(int length) const;
    // After an attach read of the given binding: a device bound again meanwhile is not read yet.
    void KeepNewBindingUnread(int32_t generation);
    // For a class without its device: follows whether a device of the model refuses access,
    // attaching or detaching the virtual device that stands for it; 1, -1 or 0 as
    // UpdateBinding answers.
    int UpdateDeniedAccess();
    void RunDeferredActions();

    bool attachPending = false;
    std::vector<std::function<void()>> deferredActions;
    std::unique_ptr<QTimer> deferredTimer;
};

} // namespace kavix
