// The profile commands: list, activate, export, import and reset, on the same class operations
// the driver's pages use.
#include "app/core/DeviceStatus.h"
#include "app/core/ProfileActivation.h"
#include "cli/CommandTexts.h"
#include "cli/ProfileTarget.h"

#include <QDir>
#include <QFileInfo>

namespace kavix {
namespace {

// Tells whether the target's write since the mark reached the device and its files.
int ReportWrite(TCliContext& context, const TProfileTarget& target, const TWriteMark& mark,
                const QString& done) {
    // The mark must have been taken with MarkWrite before the write it is to judge. The done text
    // is printed only when the list of failures is empty, so a script never sees success and
    // failure for the same write.
    const QStringList failures = WriteFailures(*target.device, *target.files, mark);
    if (!failures.isEmpty()) {
        PrintFailures(context.err, context.messages, failures);
        return CLI_FAILED;
    }
    context.out << done << '\n';
    return CLI_OK;
}

// The class's own profile files are never exported over nor imported from.
bool RefuseOwnFile(TCliContext& context, const TProfileTarget& target, const QString& path) {
    // Returns true when the caller must stop, with the message already written. It has to be asked
    // before ExchangeProfileFile, which is given the same path.
    if (target.device->IsForeignFileName(path)) {
        return false;
    }
    context.err << "kavixctl: "
                << context.Message(STR_CLI_OWN_FILE).arg(path, target.device->GetModelCode())
                << '\n';
    return true;
}

} // namespace

int RunProfilesCommand(TCliContext& context) {
    TProfileTarget target;
    // Choosing the target comes before counting the arguments, because target.args is filled only
    // when --model has been taken out. A missing device is therefore reported ahead of a wrong
    // count.
    if (const int status = ChooseProfileTarget(context, target); status != CLI_OK) {
        return status;
    }
    if (!CheckArgCount(context.err, context.messages, target.args, 0, "profiles [--model CODE]")) {
        return CLI_USAGE;
    }
    TClassDevice& device = *target.device;
    // Profiles are counted from 0 here. One profile can be both the current and the startup one,
    // so the two marks are passed separately.
    for (int p = 0; p < PROFILE_COUNT; ++p) {
        PrintProfileLine(context.out, p, ProfileNameOf(device, p), p == device.currentProfile,
                         p == device.startupProfile);
    }
    return CLI_OK;
}

int RunActivateCommand(TCliContext& context) {
    TProfileTarget target;
    if (const int status = ChooseProfileTarget(context, target); status != CLI_OK) {
        return status;
    }
    int profile = 0;
    if (!CheckArgCount(context.err, context.messages, target.args, 1,
                       "activate N [--model CODE]")) {
        return CLI_USAGE;
    }
    // Turns the typed number into an index, so "activate 3" works on profile 2. The text has to be
    // there, which the count check above ensures.
    if (!ParseProfileNumber(context.err, context.messages, target.args[0], profile)) {
        return CLI_USAGE;
    }
    // An empty list means success; otherwise every entry is printed and the command fails.
    const QStringList failures = ActivateProfile(context.core, *target.device, profile);
    if (!failures.isEmpty()) {
        PrintFailures(context.err, context.messages, failures);
        return CLI_FAILED;
    }
    context.out << ActivatedText(profile, target.device->GetModelCode()) << '\n';
    return CLI_OK;
}

int RunExportCommand(TCliContext& context) {
    TProfileTarget target;
    if (const int status = ChooseProfileTarget(context, target); status != CLI_OK) {
        return status;
    }
    int profile = 0;
    if (!CheckArgCount(context.err, context.messages, target.args, 2,
                       "export N FILE [--model CODE]")) {
        return CLI_USAGE;
    }
    if (!ParseProfileNumber(context.err, context.messages, target.args[0], profile)) {
        return CLI_USAGE;
    }
    const QString path = target.args[1];
    if (RefuseOwnFile(context, target, path)) {
        return CLI_FAILED;
    }
    // The first argument is the direction: false writes the profile out to path, and
    // RunImportCommand passes true to read one in.
    if (!target.device->ExchangeProfileFile(false, profile, path)) {
        return CLI_FAILED; // the file layer said why
    }
    context.out << ExportedText(profile, path) << '\n';
    return CLI_OK;
}

int RunImportCommand(TCliContext& context) {
    TProfileTarget target;
    if (const int status = ChooseProfileTarget(context, target); status != CLI_OK) {
        return status;
    }
    int profile = 0;
    if (!CheckArgCount(context.err, context.messages, target.args, 2,
                       "import N FILE [--model CODE]")) {
        return CLI_USAGE;
    }
    if (!ParseProfileNumber(context.err, context.messages, target.args[0], profile)) {
        return CLI_USAGE;
    }
    const QString path = target.args[1];
    const QString model = target.device->GetModelCode();
    if (RefuseOwnFile(context, target, path)) {
        return CLI_FAILED;
    }
    // Asked before the exchange, so that a mistyped path is reported as a missing file and not as
    // a file that holds no profile.
    if (!QFileInfo::exists(path)) {
        context.err << "kavixctl: " << context.Message(STR_CLI_NO_FILE).arg(path) << '\n';
        return CLI_FAILED;
    }
    // Success here is not yet the end of the import: the success line waits until
    // SaveImportedProfile below has worked too.
    if (!target.device->ExchangeProfileFile(true, profile, path)) {
        context.err << "kavixctl: " << context.Message(STR_CLI_NOT_PROFILE).arg(path, model)
                    << '\n';
        return CLI_FAILED;
    }
    // The command ends here, so the imported profile is saved now.
    if (!target.files->SaveImportedProfile(profile)) {
        context.err << "kavixctl: " << context.Message(STR_CLI_CANNOT_SAVE_PROFILE).arg(profile + 1)
                    << '\n';
        return CLI_FAILED;
    }
    context.out << "profile " << profile + 1 << " imported from " << path << '\n';
    // The note goes to the error stream and leaves the status at CLI_OK, so standard output keeps
    // its single line for scripts.
    if (profile == target.device->startupProfile) {
        context.err
            << context.Message(STR_CLI_STARTUP_NOTE).arg(QString::number(profile + 1), model)
            << '\n';
    }
    return CLI_OK;
}

int RunResetCommand(TCliContext& context) {
    TProfileTarget target;
    if (const int status = ChooseProfileTarget(context, target); status != CLI_OK) {
        return status;
    }
    if (!CheckArgCount(context.err, context.messages, target.args, 0, "reset [--model CODE]")) {
        return CLI_USAGE;
    }
    // Taken before anything is written, as ReportWrite needs a mark from before the reset on both
    // ways out.
    const TWriteMark mark = MarkWrite(*target.files);
    // ResetProfile is called only with the device present. Otherwise nothing is reset, and the
    // outcome rests on what WriteFailures finds.
    if (!target.device->IsPresent()) {
        return ReportWrite(context, target, mark, QString());
    }
    // Noted before the reset, so the message names the profile that was current when the command
    // began; it is counted from 0, hence the + 1 in the text.
    const int profile = target.device->currentProfile;
    target.device->ResetProfile();
    return ReportWrite(context, target, mark,
                       QStringLiteral("profile %1 reset to the factory settings").arg(profile + 1));
}

} // namespace kavix
