// kavixctl: the command-line front end. It runs the driver's device layer for one command and
// ends; while the driver works on the devices, it asks the driver's service on the session bus
// instead, or says what to do in the driver's window.
#include "app/core/CommandLine.h"
#include "app/core/DataFolderLock.h"
#include "app/core/DataFolders.h"
#include "app/core/DriverCore.h"
#include "app/core/SingleInstance.h"
#include "app/core/Trace.h"
#include "app/texts/FailureWording.h"
#include "app/texts/Languages.h"
#include "app/texts/SystemLocale.h"
#include "cli/CliContext.h"
#include "cli/CommandTexts.h"
#include "cli/DriverCall.h"
#include "util/FileErrors.h"
#include "util/Utility.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTextStream>
#include <clocale>
#include <cstdio>
#include <unistd.h>

namespace {

using namespace kavix;

void PrintUsage(QTextStream& stream) {
    stream << "usage: kavixctl [--simulate[=mouse,keyboard]] [--data-dir DIR] [--trace] "
              "COMMAND [ARGS]\n\n"
              "  --simulate[=LIST]  plug emulated devices (both when no list is given)\n"
              "  --data-dir DIR     use DIR as the writable data folder\n"
              "  --trace            print every HID transfer on stderr\n\ncommands:\n";
    for (const TCliCommand& command : CliCommands()) {
        stream << "  " << command.usage << "\n      " << command.help << '\n';
    }
    stream << "\nWhile Kavix Gaming Driver runs, devices, profiles, activate, export, macros and "
              "macro-export\nare answered by it through its service on the session bus; the "
              "others are done in its\nwindow.\n";
}

// Each damaged file the run kept aside and replaced, on stderr in the failures' table, with the
// kept copy's path; the replacement is usable, so the exit status stays the command's.
void SayReplacedFiles(TDriverCore& core, const TStringTable& messages, QTextStream& err) {
    for (const TReplacedFile& replaced : core.TakeReplacedFiles()) {
        const QString what =
            replaced.profile < 0
                ? messages.Row(STR_MACRO_STORE_REPLACED)
                : messages.Row(STR_PROFILE_REPLACED).arg(replaced.profile + 1).arg(replaced.model);
        err << "kavixctl: " << what << ' ' << replaced.keptCopy << '\n';
    }
}

// The match is exact and case-sensitive. The result points into the command table, which therefore
// has to stay alive until the command has run.
const TCliCommand* FindCommand(const QString& name) {
    for (const TCliCommand& command : CliCommands()) {
        if (name == QLatin1String(command.name)) {
            return &command;
        }
    }
    return nullptr;
}

// The command while the driver runs: through its service, or refused with what to do instead.
int RunWithDriver(const TCliCommand& command, const QStringList& args, const QString& dataFolder,
                  QTextStream& out, QTextStream& err, const TStringTable& messages) {
    if (command.runOnDriver == nullptr) {
        err << messages.Row(STR_CLI_DRIVER_RUNNING) << '\n'
            << messages.Row(STR_CLI_OR_IN_WINDOW).arg(InWindowText(command, messages)) << '\n';
        return CLI_BUSY;
    }
    TDriverCall call{QDBusConnection::sessionBus(), args, out, err, messages};
    QString why;
    if (!ReachDriverService(call, dataFolder, why)) {
        err << messages.Row(STR_CLI_DRIVER_RUNNING) << '\n'
            << messages.Row(STR_CLI_REASON).arg(RewordFailure(why, messages)) << '\n';
        return CLI_BUSY;
    }
    const int status = command.runOnDriver(call);
    out.flush();
    err.flush();
    return status;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kavixctl"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    // The output is for scripts and stays English; failures are said in the desktop's language
    // only to a person at a terminal.
    const auto tables = MakeStringTables();
    const TStringTable& messages = tables[static_cast<int>(
        FailureMessageTable(isatty(STDERR_FILENO) == 1, TEnvironmentLocale().UiLanguageId()))];
    // The C library's error texts (the "why" of a file that cannot be written) in the same
    // language: English unless a person reads them.
    if (messages.id == TTableId::Eng) {
        std::setlocale(LC_MESSAGES, "C");
    }

    const TCommandLine cl = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (!cl.error.isEmpty()) {
        err << "kavixctl: " << RewordFailure(cl.error, messages) << '\n';
        return CLI_USAGE;
    }
    if (cl.rest.isEmpty() || cl.rest.first() == QLatin1String("--help") ||
        cl.rest.first() == QLatin1String("help")) {
        PrintUsage(cl.rest.isEmpty() ? err : out);
        return cl.rest.isEmpty() ? CLI_USAGE : CLI_OK;
    }
    const TCliCommand* command = FindCommand(cl.rest.first());
    if (command == nullptr) {
        err << "kavixctl: " << messages.Row(STR_CLI_UNKNOWN_COMMAND).arg(cl.rest.first()) << "\n\n";
        PrintUsage(err);
        return CLI_USAGE;
    }

    const TDataFolders folders = ResolveDataFolders(GetProgramFolder(), cl.dataDir);
    // The driver holds the devices and the files while it runs: its service answers what it
    // can, and the rest is done in its window.
    if (ContactRunningCopy(QString(), nullptr, 200).found) {
        return RunWithDriver(*command, cl.rest.mid(1), folders.dataFolder, out, err, messages);
    }
    TDataFolderLock lock(folders.dataFolder);
    switch (lock.TryLock()) {
    case TDataFolderLock::TLock::Locked:
        break;
    case TDataFolderLock::TLock::Held:
        err << messages.Row(STR_CLI_DRIVER_RUNNING) << '\n'
            << messages.Row(STR_CLI_FOLDER_IN_USE).arg(folders.dataFolder) << '\n';
        return CLI_BUSY;
    case TDataFolderLock::TLock::Failed:
        err << "kavixctl: " << RewordFailure(lock.Error(), messages) << '\n';
        return CLI_FAILED;
    }

    // A file of the program's that cannot be read or saved is said, and the command fails.
    bool fileFailed = false;
    QStringList said; // each failure once, however often the file is read
    SetFileErrorSink([&err, &messages, &fileFailed, &said](const QString& message) {
        fileFailed = true;
        if (said.contains(message)) {
            return;
        }
        said << message;
        err << "kavixctl: " << RewordFailure(message, messages) << '\n';
        err.flush();
    });

    TDriverCore::TOptions options;
    options.folders = folders;
    options.simulate = cl.simulate;
    TDriverCore core(options);
    if (cl.trace) {
        EnableTrace(core.Controller());
    }
    QStringList failure;
    if (!core.LoadConfiguration(failure)) {
        PrintFailures(err, messages, failure);
        return CLI_FAILED;
    }
    core.EnableEvents();

    TCliContext context{core, cl.rest.mid(1), out, err, messages};
    const int status = command->run(context);
    // Attaching a device shows the profile on it live; the device goes back to its memory.
    core.EndLivePreviews();
    SayReplacedFiles(core, messages, err);
    out.flush();
    err.flush();
    return status == CLI_OK && fileFailed ? CLI_FAILED : status;
}
