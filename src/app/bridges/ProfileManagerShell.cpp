/*
 * Carries profile names and program paths between the current device and a list record, and runs
 * the profile manager on that record. Filling reads the device's records into the list; writing
 * copies them back, refreshes the main window's texts and switches to the selected profile. The
 * open window uses the same two functions through its host, so it can apply or reload the list
 * before it closes.
 */
#include "app/bridges/ProfileManagerShell.h"

#include "app/bridges/ShellWindowHost.h"
#include "app/window/FileDialogs.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "editors/ProfileManager.h"
#include "editors/ProfileManagerHost.h"

#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <memory>

namespace kavix {
namespace {

// Linux programs have no extension; Wine and Proton games are .exe files.
const QString kProgramFilter = QStringLiteral("Programs (*);;Windows programs (*.exe *.EXE)");

// The profile manager's view of the shell's services.
class TShellProfileManagerHost : public TShellWindowHost<TProfileManagerHost> {
public:
    TShellProfileManagerHost(THostServices& services, TMainWindow& main)
        : TShellWindowHost(main), services(services), main(main) {}

    void SetMainDrawing(bool on) override { main.setUpdatesEnabled(on); }
    void ApplyProfiles(const TProfileListRecord& record) override {
        WriteProfileList(main, record);
    }
    void RefreshProfiles(TProfileListRecord& record) override {
        // FillProfileList sets the selection to the device's current profile, so the one in the
        // list is kept aside and put back.
        const int selected = record.Selected();
        FillProfileList(main, record);
        record.SetSelected(selected);
    }
    bool ImportProfile(int profile) override { return services.ImportProfile(profile); }
    void ExportProfile(int profile) override { services.ExportProfile(profile); }
    QString ChooseProgram(const QString& current) override {
        if (!services.platform.getOpenFileName) {
            return {};
        }
        TFileDialogRequest request;
        const QFileInfo info(current);
        // "/opt/game/run" opens the dialog in "/opt/game" with "run" proposed; with no current
        // program both stay empty.
        request.folder = current.isEmpty() ? QString() : info.absolutePath();
        request.proposedName = current.isEmpty() ? QString() : info.fileName();
        request.filter = kProgramFilter;
        return services.platform.getOpenFileName(&main, request);
    }
    bool FocusSwitch() const override {
        const TClassDevice* device = main.CurrentDevice();
        return device != nullptr && device->focusSwitch;
    }
    void SetFocusSwitch(bool on) override {
        if (TClassDevice* device = main.CurrentDevice()) {
            device->SaveFocusSwitch(on);
        }
    }

private:
    THostServices& services;
    TMainWindow& main;
};

} // namespace

bool FillProfileList(TMainWindow& main, TProfileListRecord& record) {
    TClassDevice* device = main.CurrentDevice();
    if (device == nullptr) {
        return false;
    }
    record.SetSelected(device->currentProfile);
    for (int p = 0; p < TProfileListRecord::PROFILES; ++p) {
        char16_t* path = nullptr;
        // The record comes back as the result and the path buffer through the second argument.
        // Either may be null, and the matching text in the list is then empty.
        const uint8_t* profile = device->GetProfileRecord(p, &path);
        record.SetName(p, profile ? ProfileName(profile) : QString());
        // Reads up to the first zero, so the path buffer must be terminated; WriteProfileList
        // keeps it so.
        record.SetPath(p, path ? QString::fromUtf16(path) : QString());
    }
    return true;
}

void WriteProfileList(TMainWindow& main, const TProfileListRecord& record) {
    TClassDevice* device = main.CurrentDevice();
    if (device == nullptr) {
        return;
    }
    for (int p = 0; p < TProfileListRecord::PROFILES; ++p) {
        char16_t* path = nullptr;
        uint8_t* profile = device->GetProfileRecord(p, &path);
        if (profile != nullptr) {
            // The name: up to 20 characters and a zero in the record's first 42 bytes.
            std::memcpy(profile, record.names[p], TProfileListRecord::NAME_BYTES);
        }
        if (path != nullptr) {
            const QString text = record.Path(p);
            // Clearing PATH_CHARS + 1 units first removes the tail of a longer old path and leaves
            // a final zero even when the new path is cut to PATH_CHARS.
            std::fill_n(path, TProfileListRecord::PATH_CHARS + 1, u'\0');
            std::copy_n(text.utf16(),
                        std::min<qsizetype>(text.size(), TProfileListRecord::PATH_CHARS), path);
        }
    }
    // Comes after the loop so that the texts show the new names. A selection out of range still
    // has its names and paths written, but switches no profile.
    main.RefreshProfileTexts();
    const int selected = record.Selected();
    if (selected >= 0 && selected < TProfileListRecord::PROFILES) {
        main.ChooseProfile(selected, main.Core().registry.currentDevice);
    }
}

int RunProfileManager(THostServices& services, TMainWindow& main, int mode, const QRect& rect) {
    // Kept between calls: mode 1 skips the filling and writes what an earlier call left here, so
    // one must have filled it before.
    static TProfileListRecord buffer{};
    if (mode < 1 && !FillProfileList(main, buffer)) {
        return -1;
    }
    if (mode == 0) {
        TShellProfileManagerHost host(services, main);
        TProfileManager window(host, &main);
        // A game started while the profiles are edited would switch the device under them.
        main.PauseGameSwitching(true);
        const int answer =
            window.EditProfiles(QLatin1String(TProfileManager::SKIN_FILE), buffer, rect);
        main.PauseGameSwitching(false);
        // Cancelling skips the final write only; what the window has already applied through its
        // host is not taken back.
        if (answer != PROFILES_CONFIRMED) {
            return -1;
        }
    }
    WriteProfileList(main, buffer);
    return buffer.Selected();
}

} // namespace kavix
