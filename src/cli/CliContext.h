#pragma once

#include "app/core/DriverCore.h"
#include "app/texts/StringTables.h"
#include "util/StringIndex.h"

#include <QStringList>
#include <QTextStream>

namespace kavix {

// Exit statuses of kavixctl.
enum TCliStatus : int {
    CLI_OK = 0,
    CLI_FAILED = 1, // the command ran and something failed
    CLI_USAGE = 2,  // the command line is wrong
    CLI_BUSY = 3,   // the driver or another kavixctl works on the data folder
};

// What a command gets: the running core with its devices bound, its own arguments, where to
// write, and the table its failures are said in (FailureMessageTable).
struct TCliContext {
    TDriverCore& core;
    QStringList args;
    QTextStream& out;
    QTextStream& err;
    const TStringTable& messages;

    QString Message(int row) const { return messages.Row(row); }
};

struct TDriverCall;

struct TCliCommand {
    const char* name;
    const char* usage;
    const char* help;
    int (*run)(TCliContext& context);
    // While the driver runs: the command as its service answers it, or, for a command that
    // would compete with the driver for the devices or the files, what to do in its window.
    int (*runOnDriver)(TDriverCall& call) = nullptr;
    // The text's row and the rows of the window's captions it names (0, the language label, is
    // never one: none).
    int inWindow = -1;
    int inWindowCaptions[2] = {};
};

// What to do in the driver's window instead of the command, in the table's language.
QString InWindowText(const TCliCommand& command, const TStringTable& messages);

// Every command kavixctl knows, in the order the help lists them.
const std::vector<TCliCommand>& CliCommands();

} // namespace kavix
