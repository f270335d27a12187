#pragma once

#include "util/FileErrors.h"
#include "util/FileFaults.h"

#include <QByteArray>
#include <QStringList>
#include <cerrno>

namespace kavix::test {

// While it lives, the file layer's steps named fail with the errno value given, for paths that
// end with `suffix` (every path when empty), and what the program says about file failures is
// collected in `said` instead of shown.
class TFileFaultScope {
public:
    TFileFaultScope() {
        SetFileErrorSink([this](const QString& message) { said << message; });
    }
    ~TFileFaultScope() {
        SetFileFaultHook({});
        SetFileErrorSink({});
    }
    TFileFaultScope(const TFileFaultScope&) = delete;
    TFileFaultScope& operator=(const TFileFaultScope&) = delete;

    void Fail(TFileStep step, int error, const QString& suffix = QString()) {
        const QByteArray end = suffix.toUtf8();
        SetFileFaultHook([step, error, end](TFileStep now, const QByteArray& path) {
            return now == step && path.endsWith(end) ? error : 0;
        });
    }
    void Heal() { SetFileFaultHook({}); }

    QStringList said;
};

} // namespace kavix::test
