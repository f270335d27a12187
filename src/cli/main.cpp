// kavixctl: the command-line front end. It runs the driver's device layer for one command and
// ends; while the driver works on the devices, it asks the driver's service on the session bus
// instead, or says what to do in the driver's window.
#include "app/core/CommandLine.h"
#include "app/core/DataFolderLock.h"
#include "app/core/DataFolders.h"
#include "app/core/DriverCore.h"
#include "app/core/SingleInstance.h"
#include "app/core/Trace.h"
#include "cli/CliContext.h"
#include "cli/DriverCall.h"
#include "util/FileErrors.h"
#include "util/Utility.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QTextStream>
#include <cstdio>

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
                  QTextStream& out, QTextStream& err) {
    if (command.runOnDriver == nullptr) {
        err << "Kavix Gaming Driver is running; " << command.inWindow << ", or close it first\n";
        return CLI_BUSY;
    }
    TDriverCall call{QDBusConnection::sessionBus(), args, out, err};
    QString why;
    if (!ReachDriverService(call, dataFolder, why)) {
        err << "Kavix Gaming Driver is running; close it first\n(" << why << ")\n";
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

    const TCommandLine cl = ParseCommandLine(QCoreApplication::arguments().mid(1));
    if (!cl.error.isEmpty()) {
        err << "kavixctl: " << cl.error << '\n';
        return CLI_USAGE;
    }
    if (cl.rest.isEmpty() || cl.rest.first() == QLatin1String("--help") ||
        cl.rest.first() == QLatin1String("help")) {
        PrintUsage(cl.rest.isEmpty() ? err : out);
        return cl.rest.isEmpty() ? CLI_USAGE : CLI_OK;
    }
    const TCliCommand* command = FindCommand(cl.rest.first());
    if (command == nullptr) {
        err << "kavixctl: unknown command " << cl.rest.first() << "\n\n";
        PrintUsage(err);
        return CLI_USAGE;
    }

    const TDataFolders folders = ResolveDataFolders(GetProgramFolder(), cl.dataDir);
    // The driver holds the devices and the files while it runs: its service answers what it
    // can, and the rest is done in its window.
    if (ContactRunningCopy(QString(), nullptr, 200).found) {
        return RunWithDriver(*command, cl.rest.mid(1), folders.dataFolder, out, err);
    }
    TDataFolderLock lock(folders.dataFolder);
    switch (lock.TryLock()) {
    case TDataFolderLock::TLock::Locked:
        break;
    case TDataFolderLock::TLock::Held:
        err << "Kavix Gaming Driver is running; close it first\n"
            << "(or another kavixctl is working on " << folders.dataFolder << ")\n";
        return CLI_BUSY;
    case TDataFolderLock::TLock::Failed:
        err << "kavixctl: " << lock.Error() << '\n';
        return CLI_FAILED;
    }

    // A file of the program's that cannot be read or saved is said, and the command fails.
    bool fileFailed = false;
    QStringList said; // each failure once, however often the file is read
    SetFileErrorSink([&err, &fileFailed, &said](const QString& message) {
        fileFailed = true;
        if (said.contains(message)) {
            return;
        }
        said << message;
        err << "kavixctl: " << message << '\n';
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
        for (const QString& message : failure) {
            err << "kavixctl: " << message << '\n';
        }
        return CLI_FAILED;
    }
    core.EnableEvents();

    TCliContext context{core, cl.rest.mid(1), out, err};
    const int status = command->run(context);
    // Attaching a device shows the profile on it live; the device goes back to its memory.
    core.EndLivePreviews();
    out.flush();
    err.flush();
    return status == CLI_OK && fileFailed ? CLI_FAILED : status;
}
