#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace kavix {

// The processes of a folder laid out like /proc: one numbered folder per process with its
// "exe" and "cwd" links and its NUL-separated "cmdline" and "environ". Tests hand it a folder of
// their own.
class TProcessTable {
public:
    explicit TProcessTable(QString root = QStringLiteral("/proc"));

    // The process ids, ascending.
    std::vector<int> Pids() const;
    // The executable's full path; empty when the process is gone or not ours to read.
    QString Executable(int pid) const;
    QStringList CommandLine(int pid) const;
    // The process's working folder; empty when it is gone or not ours to read.
    QString WorkingFolder(int pid) const;
    // One variable of the process's environment as it started; empty when unset or unreadable.
    QString Environment(int pid, const QByteArray& name) const;
    const QString& Root() const { return root; }

private:
    QString root;
    QByteArray rootBytes;
};

} // namespace kavix
