#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kavix {

// The processes of a folder laid out like /proc: one numbered folder per process with its
// "exe" link and its NUL-separated "cmdline". Tests hand it a folder of their own.
class TProcessTable {
public:
    explicit TProcessTable(QString root = QStringLiteral("/proc"));

    // The process ids, ascending.
    std::vector<int> Pids() const;
    // The executable's full path; empty when the process is gone or not ours to read.
    QString Executable(int pid) const;
    QStringList CommandLine(int pid) const;
    const QString& Root() const { return root; }

private:
    QString root;
    QByteArray rootBytes;
};

} // namespace kavix
