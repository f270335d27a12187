// Profile export and import through the desktop's file dialogs.
#include "app/window/HostServices.h"
#include "app/window/MainWindow.h"
#include "device/ClassDevice.h"

namespace kavix {
namespace {

constexpr int NAME_CHARS = 20; // a profile record starts with its name, 20 wide characters

// The profile's name as a file name: it comes from profile files, so it never names a folder.
QString ProposedFileName(TClassDevice& device, int profile) {
    char16_t* gamePath = nullptr;
    const uint8_t* record = device.GetProfileRecord(profile, &gamePath);
    if (!record) {
        return {};
    }
    QString name;
    for (int i = 0; i < NAME_CHARS; ++i) {
        // Wide characters lie low byte first in the record, so bytes 0x2C 0x4E give 0x4E2C. A name
        // that fills its 20 characters has no closing zero; the loop bound ends it.
        const auto c = static_cast<char16_t>(record[2 * i] | (record[2 * i + 1] << 8));
        if (c == 0) {
            break;
        }
        name += QChar(c);
    }
    // Separators and control characters become underscores, so "a/b" is proposed as "a_b" and
    // stays a single file name.
    for (QChar& c : name) {
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control) {
            c = u'_';
        }
    }
    // These two names stand for folders; they are turned into an empty name, which
    // PrepareFileDialog skips.
    return name == QLatin1String(".") || name == QLatin1String("..") ? QString() : name;
}

TFileDialogRequest ProfileFileRequest(TClassDevice& device, int profile, bool save,
                                      const QString& folder) {
    TFileDialogRequest request;
    request.folder = folder;
    request.defaultExtension = device.GetProfileFileExt();
    // Both values go in with a single arg call, so a "%2" inside the description would not be
    // replaced in its turn.
    request.filter = QStringLiteral("%1 (*%2)")
                         .arg(device.GetProfileFileDescription(), request.defaultExtension);
    if (save) {
        request.proposedName = ProposedFileName(device, profile);
    }
    return request;
}

} // namespace

bool THostServices::ExportProfile(int profile) {
    TClassDevice* device = GetCurrentDevice();
    if (!device || !platform.getSaveFileName) {
        return false;
    }
    const QString path = platform.getSaveFileName(
        &main, ProfileFileRequest(*device, profile, true, main.Core().Folders().ConfigFolder()));
    if (path.isEmpty() || !IsForeignToEveryClass(path)) {
        return false;
    }
    return device->ExchangeProfileFile(false, profile, path);
}

bool THostServices::ImportProfile(int profile) {
    TClassDevice* device = GetCurrentDevice();
    if (!device || !platform.getOpenFileName) {
        return false;
    }
    const QString path = platform.getOpenFileName(
        &main, ProfileFileRequest(*device, profile, false, main.Core().Folders().ConfigFolder()));
    // The exchange comes last, so it runs only for a path that passed the check, and a failed one
    // never reaches ChooseProfile.
    if (path.isEmpty() || !IsForeignToEveryClass(path) ||
        !device->ExchangeProfileFile(true, profile, path)) {
        return false;
    }
    // The profile chosen is the device's currentProfile as it stands after the exchange, not the
    // `profile` argument.
    main.ChooseProfile(device->currentProfile, main.Core().registry.currentDevice);
    return true;
}

// One class whose IsForeignFileName answers false is enough to refuse the path, whichever device
// is current. Null devices are skipped, and with no devices the answer is true.
bool THostServices::IsForeignToEveryClass(const QString& path) const {
    for (int i = 0; i < GetDeviceCount(); ++i) {
        const TClassDevice* device = GetDevice(i);
        if (device && !device->IsForeignFileName(path)) {
            return false;
        }
    }
    return true;
}

} // namespace kavix
