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

// Finds the class and loads its five profile files. On failure the message is written and the
// exit status returned (CLI_OK on success).
int ChooseProfileTarget(TCliContext& context, TProfileTarget& target);

// Reads a profile number 1-5 into 0-4; false (with a message) for anything else.
bool ParseProfileNumber(TCliContext& context, const QString& text, int& profile);

} // namespace kavix
