// The firmware update flow of the host services: choose a file for a model, check it, confirm,
// and run the transfer with its status and progress in a skin.
#include "app/bridges/UpdateWindowShell.h"
#include "app/texts/StringTables.h"
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "device/ClassDevice.h"
#include "skin/GuiUtility.h"
#include "update/FirmwareCheck.h"
#include "update/UpdateRecord.h"
#include "util/StringIndex.h"
#include "util/Utility.h"

#include <QDateTime>
#include <QDir>
#include <QLineEdit>

namespace kavix {
namespace {

const QString kMessageSkin = QStringLiteral("skin_message.ini");

// The transfer's progress, shown through the progress services on their target.
class THostProgress : public TTransferProgress {
public:
    explicit THostProgress(THostServices& host) : host(host) {}
    void ShowText(int stringIndex) override { host.ShowProgressText(stringIndex); }
    void SetRange(int minimum, int maximum, int value) override {
        host.ProgressSetRange(minimum, maximum, value);
    }
    void SetValue(int value) override { host.ProgressSetValue(value); }
    void Advance(int delta) override { host.ProgressAdvance(delta); }
    void ToMaximum() override { host.ProgressToMaximum(); }

private:
    THostServices& host;
};

} // namespace

int THostServices::UpdateFirmware(TClassDevice* device, QLineEdit* fileEdit,
                                  const QString& stateElement, const QString& progressElement,
                                  TSkin* skin) {
    if (device == nullptr || main.firmwareUpdateRunning) {
        return -1;
    }
    if (fileEdit != nullptr) {
        fileEdit->setEnabled(false);
    }
    // The model's mask holds parentheses, which a file dialog's filter cannot carry: the
    // filter offers the model's HEX files and the check below applies the whole name.
    TFileDialogRequest request;
    const QString code = device->GetModelCode();
    request.filter =
        QStringLiteral("%1 (%2_*.hex %2_*.HEX)").arg(device->GetFirmwareFileDescription(), code);
    request.defaultExtension = QStringLiteral(".hex");
    const QString path =
        platform.getOpenFileName ? platform.getOpenFileName(&main, request) : QString();

    int result = -1;
    TFirmwareImage image;
    std::optional<uint16_t> version;
    if (!path.isEmpty()) {
        version = CheckFirmwareFile(*device, path, image);
        result = version ? 0 : 1;
    }
    if (fileEdit != nullptr) {
        fileEdit->setText(path);
        fileEdit->setCursorPosition(static_cast<int>(path.size()));
    }
    const QString caption = GetText(device->GetNameStringIndex());
    if (result == 1) {
        ShowMessageBox(kMessageSkin, GetText(STR_FIRMWARE_FILE_ERROR), caption);
    } else if (result == 0) {
        const int32_t before = device->IsPresent() ? device->firmwareVersion : -1;
        const auto text = [this](int index) {
            return GetText(index);
        };
        if (ShowMessageBox(kMessageSkin, ConfirmationText(text, *version, before), caption) == 1) {
            main.setEnabled(false);
            main.firmwareUpdateRunning = true;
            SetProgressTarget(skin, stateElement, progressElement);
            THostProgress progressShown(*this);
            TFirmwareTransfer& transfer = main.Core().Firmware();
            const bool ok = RunFirmwareTransfer(transfer, *device, image, *version, &progressShown);
            ClearProgressTarget();
            main.firmwareUpdateRunning = false;
            main.setEnabled(true);
            // The log keeps the outcome in English, whatever the window's language.
            const QString log = UpdateLogPath(main.Core().Folders().dataFolder);
            const int status = transfer.LastStatus();
            const bool logged = AppendUpdateLog(
                log, {QDateTime::currentDateTimeUtc(), device->GetModelCode(), before,
                      device->IsPresent() ? device->firmwareVersion : -1,
                      status > 0 ? QString::fromUtf16(TableEngRows()[static_cast<size_t>(status)])
                                 : QString()});
            if (!ok && logged) {
                // The box holds four lines: the home folder is written as "~".
                QString shown = QDir::toNativeSeparators(log);
                const QString home = QDir::homePath() + QLatin1Char('/');
                if (shown.startsWith(home)) {
                    shown = QStringLiteral("~/") + shown.mid(home.size());
                }
                ShowMessageBox(kMessageSkin,
                               GetText(status) + QLatin1Char('\n') +
                                   GetText(STR_UPDATE_LOG_MENTION).arg(shown),
                               caption);
            }
        }
    }
    if (fileEdit != nullptr) {
        fileEdit->setEnabled(true);
        FocusIfActive(fileEdit);
    }
    return result;
}

void THostServices::ShowUpdateWindow() {
    updateWindow->Show();
}

bool THostServices::IsUpdateWindowVisible() const {
    return updateWindow->IsVisible();
}

} // namespace kavix
