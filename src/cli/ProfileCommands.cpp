// The profile commands: list, activate, export, import and reset, on the same class operations
// the driver's pages use.
#include "cli/ProfileTarget.h"
#include "macro/ButtonRecords.h"

#include <QDir>
#include <QFileInfo>

namespace kavix {
namespace {

constexpr int PROFILE_NAME_CHARS = 20;

QString ProfileName(TClassDevice& device, int profile) {
    const uint8_t* record = device.GetProfileRecord(profile, nullptr);
    QString name;
    for (int i = 0; record != nullptr && i < PROFILE_NAME_CHARS; ++i) {
        const char16_t unit = static_cast<char16_t>(ReadLe16(record + 2 * i));
        if (unit == 0) {
            break;
        }
        name.append(QChar(unit));
    }
    return name;
}

// The failures counted before a command's write, so that only the write's own are said.
struct TWriteMark {
    int saveFailures;
    int deviceFailures;
};

TWriteMark MarkWrite(const TProfileTarget& target) {
    return {target.files->SaveFailures(), target.files->DeviceWriteFailures()};
}

// Tells whether the target's write since the mark reached the device and its files.
int ReportWrite(TCliContext& context, const TProfileTarget& target, const TWriteMark& mark,
                const QString& done) {
    const QString model = target.device->GetModelCode();
    if (!target.device->IsPresent()) {
        context.err << "kavixctl: no " << model
                    << " is connected; nothing was written to the device\n";
        return CLI_FAILED;
    }
    bool ok = true;
    if (target.files->SaveFailures() != mark.saveFailures) {
        context.err << "kavixctl: cannot save the " << model << " files in "
                    << QDir::cleanPath(target.device->Context().dataFolder)
                    << "; they keep what they held before\n";
        ok = false;
    }
    if (target.files->DeviceWriteFailures() != mark.deviceFailures ||
        !target.files->LastWriteSucceeded()) {
        context.err << "kavixctl: the " << model
                    << " did not answer; its memory may not hold the profile\n";
        ok = false;
    }
    if (!ok) {
        return CLI_FAILED;
    }
    context.out << done << '\n';
    return CLI_OK;
}

bool CheckArgCount(TCliContext& context, const TProfileTarget& target, int count,
                   const char* usage) {
    if (target.args.size() != count) {
        context.err << "usage: kavixctl " << usage << '\n';
        return false;
    }
    return true;
}

// The class's own profile files are never exported over nor imported from.
bool RefuseOwnFile(TCliContext& context, const TProfileTarget& target, const QString& path) {
    if (target.device->IsForeignFileName(path)) {
        return false;
    }
    context.err << "kavixctl: refused: " << path << " is one of the "
                << target.device->GetModelCode() << " profile files\n";
    return true;
}

} // namespace

int RunProfilesCommand(TCliContext& context) {
    TProfileTarget target;
    if (const int status = ChooseProfileTarget(context, target); status != CLI_OK) {
        return status;
    }
    if (!CheckArgCount(context, target, 0, "profiles [--model CODE]")) {
        return CLI_USAGE;
    }
    TClassDevice& device = *target.device;
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        QStringList marks;
        if (p == device.currentProfile) {
            marks << QStringLiteral("current");
        }
        if (p == device.startupProfile) {
            marks << QStringLiteral("start-up");
        }
        context.out << p + 1 << '\t' << ProfileName(device, p) << '\t' << marks.join(',') << '\n';
    }
    return CLI_OK;
}

int RunActivateCommand(TCliContext& context) {
    TProfileTarget target;
    if (const int status = ChooseProfileTarget(context, target); status != CLI_OK) {
        return status;
    }
    int profile = 0;
    if (!CheckArgCount(context, target, 1, "activate N [--model CODE]")) {
        return CLI_USAGE;
    }
    if (!ParseProfileNumber(context, target.args[0], profile)) {
        return CLI_USAGE;
    }
    const TWriteMark mark = MarkWrite(target);
    if (!target.device->IsPresent()) {
        return ReportWrite(context, target, mark, QString());
    }
    target.device->SelectProfile(profile);
    target.device->ApplySettings(true);
    return ReportWrite(context, target, mark,
                       QStringLiteral("profile %1 is active and written to the %2")
                           .arg(profile + 1)
                           .arg(target.device->GetModelCode()));
}

int RunExportCommand(TCliContext& context) {
    TProfileTarget target;
    if (const int status = ChooseProfileTarget(context, target); status != CLI_OK) {
        return status;
    }
    int profile = 0;
    if (!CheckArgCount(context, target, 2, "export N FILE [--model CODE]")) {
        return CLI_USAGE;
    }
    if (!ParseProfileNumber(context, target.args[0], profile)) {
        return CLI_USAGE;
    }
    const QString path = target.args[1];
    if (RefuseOwnFile(context, target, path)) {
        return CLI_FAILED;
    }
    if (!target.device->ExchangeProfileFile(false, profile, path)) {
        return CLI_FAILED; // the file layer said why
    }
    context.out << "profile " << profile + 1 << " exported to " << path << '\n';
    return CLI_OK;
}

int RunImportCommand(TCliContext& context) {
    TProfileTarget target;
    if (const int status = ChooseProfileTarget(context, target); status != CLI_OK) {
        return status;
    }
    int profile = 0;
    if (!CheckArgCount(context, target, 2, "import N FILE [--model CODE]")) {
        return CLI_USAGE;
    }
    if (!ParseProfileNumber(context, target.args[0], profile)) {
        return CLI_USAGE;
    }
    const QString path = target.args[1];
    const QString model = target.device->GetModelCode();
    if (RefuseOwnFile(context, target, path)) {
        return CLI_FAILED;
    }
    if (!QFileInfo::exists(path)) {
        context.err << "kavixctl: " << context.Message(STR_CLI_NO_FILE).arg(path) << '\n';
        return CLI_FAILED;
    }
    if (!target.device->ExchangeProfileFile(true, profile, path)) {
        context.err << "kavixctl: " << path << " is not a valid " << model << " profile\n";
        return CLI_FAILED;
    }
    // The command ends here, so the imported profile is saved now.
    if (!target.files->SaveImportedProfile(profile)) {
        context.err << "kavixctl: cannot save profile " << profile + 1 << '\n';
        return CLI_FAILED;
    }
    context.out << "profile " << profile + 1 << " imported from " << path << '\n';
    if (profile == target.device->startupProfile) {
        context.err << "note: profile " << profile + 1 << " is the start-up profile; the " << model
                    << " gets it when it is next attached. Run 'kavixctl activate " << profile + 1
                    << "' to write it to the device now.\n";
    }
    return CLI_OK;
}

int RunResetCommand(TCliContext& context) {
    TProfileTarget target;
    if (const int status = ChooseProfileTarget(context, target); status != CLI_OK) {
        return status;
    }
    if (!CheckArgCount(context, target, 0, "reset [--model CODE]")) {
        return CLI_USAGE;
    }
    const TWriteMark mark = MarkWrite(target);
    if (!target.device->IsPresent()) {
        return ReportWrite(context, target, mark, QString());
    }
    const int profile = target.device->currentProfile;
    target.device->ResetProfile();
    return ReportWrite(context, target, mark,
                       QStringLiteral("profile %1 reset to the factory settings").arg(profile + 1));
}

} // namespace kavix
