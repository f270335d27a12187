#pragma once

#include <QByteArray>
#include <functional>

namespace kavix {

// A seam for tests: the file layer asks the hook before each write, flush to disk, rename and
// read it makes, and fails that step with the errno value the hook answers (0 lets it run).
// Nothing is installed in normal runs, where the check is one test of an empty function.
enum class TFileStep { Write, Sync, Rename, Read };

using TFileFaultHook = std::function<int(TFileStep step, const QByteArray& path)>;

// Installs (or, with an empty hook, removes) the hook for the whole process.
void SetFileFaultHook(TFileFaultHook hook);

// The errno value the step fails with, or 0.
int FileFault(TFileStep step, const QByteArray& path);

} // namespace kavix
