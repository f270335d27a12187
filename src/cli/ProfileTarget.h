#pragma once

#include "cli/CliContext.h"
#include "device/ProfileFiles.h"

namespace kavix {

// The device class a profile command works on, chosen from "--model CODE" among the command's
// arguments or, without it, the one model whose device is present.
struct TProfileTarget {
    TClassDevice* device = nullptr;
    TProfileFiles* files = nullptr;
    QStringList args; // the arguments without --model
};

// Takes "--model CODE" (or "--model=CODE") out of the arguments; the rest in rest. On failure
// the message is written and the exit status returned (CLI_OK on success).
int SplitModelArgument(QTextStream& err, const TStringTable& messages, const QStringList& args,
                       QString& model, QStringList& rest);

// The usage line of a command's arguments when their count is wrong.
bool CheckArgCount(QTextStream& err, const TStringTable& messages, const QStringList& args,
                   int count, const char* usage);

// Reads a profile number 1-5 into 0-4; false (with a message) for anything else.
bool ParseProfileNumber(QTextStream& err, const TStringTable& messages, const QString& text,
                        int& profile);

// Chooses among the registry's models (with whether each is present): the one named, else the
// one present. On failure the message is written and the exit status returned.
int ChooseModel(QTextStream& err, const TStringTable& messages, const QStringList& models,
                const QList<bool>& present, const QString& model, int& index);

// Finds the class and loads its five profile files. On failure the message is written and the
// exit status returned (CLI_OK on success).
int ChooseProfileTarget(TCliContext& context, TProfileTarget& target);

} // namespace kavix
