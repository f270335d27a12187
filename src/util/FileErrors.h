#pragma once

#include "util/FileRead.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kavix {

// Says that one of the program's own files could not be read or saved. The file layers call
// it where nobody else is told (a model ini, a profile file, the macro store, the lighting and
// colour files, the emulated devices' files); the program decides how it is said: a message box
// in the window, a line on stderr and a failed status in kavixctl. Without a sink the text goes
// to the log.
using TFileErrorSink = std::function<void(const QString& message)>;

// Installs (or, with an empty sink, removes) the process's sink.
void SetFileErrorSink(TFileErrorSink sink);

void ReportFileError(const QString& message);

// While it lives, the messages go into its list instead of the sink (a caller from another
// process is told them in its answer).
class TFileErrorCapture {
public:
    explicit TFileErrorCapture(QStringList& messages);
    ~TFileErrorCapture();
    TFileErrorCapture(const TFileErrorCapture&) = delete;
    TFileErrorCapture& operator=(const TFileErrorCapture&) = delete;

private:
    TFileErrorSink saved;
};

// "Cannot read PATH (why); it was left as it is."
QString ReadErrorText(const QString& path, const TFileRead& read);
// "Cannot save PATH (why); the file was left as it was."
QString WriteErrorText(const QString& path, int error);

// Reports a read that failed (not a missing file); true when there was something to report.
bool ReportReadError(const QString& path, const TFileRead& read);
void ReportWriteError(const QString& path, int error);

} // namespace kavix
