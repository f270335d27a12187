#pragma once

#include "app/core/CommandLine.h"

#include <QString>

namespace kavix {

// What kavix-driver's command line asks for before anything starts.
enum class TDriverRequest {
    Run,     // start (or reach the running copy)
    Help,    // print the usage on stdout, status 0
    Version, // print the version on stdout, status 0
    Refused, // print the reason and the usage on stderr, status 2
};

struct TDriverArguments {
    TDriverRequest request = TDriverRequest::Run;
    QString reason; // for Refused
};

// The start switches (Hide, Demo, Destroy, DestroyDelete) and plain words pass; every option
// that starts with '-' must be one of ours.
TDriverArguments CheckDriverArguments(const TCommandLine& commandLine);

QString DriverUsage();
QString DriverVersionText();

} // namespace kavix
