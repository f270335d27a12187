/*
 * Checks the file helpers on real files in a temporary folder: replacing a file whole, copying
 * without overwriting, and setting a damaged file aside. The tests prepare files with Store where
 * they need them, call a helper, and compare the content as well as the full list of names, so
 * that a leftover temporary file counts as a failure.
 */
#include "util/AtomicFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>

namespace kavix {
namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    QString PathOf(const char* name) const { return dir.filePath(name); }

    void Store(const char* name, const QByteArray& data) const {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    QByteArray Stored(const char* name) const {
        QFile file(PathOf(name));
        // The marker text keeps a missing file apart from an empty one.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    QStringList Names() const {
        // Hidden entries are listed too, so a temporary file with a leading dot would not go
        // unnoticed.
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

TEST_F(AtomicFileTest, WriteReplacesContentAndLeavesNothingElse) {
    // Longer than the new content, so writing in place without truncating would leave a tail.
    Store("a.bin", "old content that is longer");
    ASSERT_TRUE(WriteFileAtomic(PathOf("a.bin"), "new"));
    EXPECT_EQ(Stored("a.bin"), "new");
    ASSERT_TRUE(WriteFileAtomic(PathOf("b.bin"), QByteArray()));
    EXPECT_EQ(Stored("b.bin"), "");
    EXPECT_EQ(Names(), QStringList({"a.bin", "b.bin"}));
}

// A write that fails half-way (here: the file size limit, as a full disk would) must leave the
// old file whole and no temporary file behind.
TEST_F(AtomicFileTest, FailedWriteKeepsOldContent) {
    Store("a.bin", "old");
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Going over the limit raises SIGXFSZ, which ends the process by default; with the signal
    // ignored, the write returns an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit is lowered, because an unprivileged process could not raise the hard one
    // again.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    const bool written = WriteFileAtomic(PathOf("a.bin"), QByteArray(64 * 1024, 'x'));

    // Both settings apply to the whole process, so they are put back before the expectations run.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Stored("a.bin"), "old");
    EXPECT_EQ(Names(), QStringList({"a.bin"}));
}

TEST_F(AtomicFileTest, WriteIntoMissingFolderCreatesNothing) {
    EXPECT_FALSE(WriteFileAtomic(PathOf("absent/a.bin"), "data"));
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(AtomicFileTest, CopyNeverReplacesTarget) {
    Store("template.ini", "[Setting]\nVID=3938\n");
    Store("user.ini", "user data");

    EXPECT_FALSE(CopyFileNoOverwrite(PathOf("template.ini"), PathOf("user.ini")));
    EXPECT_EQ(Stored("user.ini"), "user data");

    ASSERT_TRUE(CopyFileNoOverwrite(PathOf("template.ini"), PathOf("copy.ini")));
    EXPECT_EQ(Stored("copy.ini"), "[Setting]\nVID=3938\n");
    EXPECT_EQ(Names(), QStringList({"copy.ini", "template.ini", "user.ini"}));
}

TEST_F(AtomicFileTest, CopyOfMissingSourceCreatesNothing) {
    EXPECT_FALSE(CopyFileNoOverwrite(PathOf("absent.ini"), PathOf("copy.ini")));
    EXPECT_FALSE(CopyFileNoOverwrite(PathOf("absent.ini"), QString()));
    EXPECT_TRUE(Names().isEmpty());
}

TEST_F(AtomicFileTest, CorruptCopyReplacesOlderOne) {
    Store("data.bin", "second bad");
    Store("data.bin.corrupt", "first bad");

    // The original is moved, not copied: data.bin is gone afterwards, so the second call finds no
    // source, fails and leaves the kept file alone.
    ASSERT_TRUE(KeepCorruptCopy(PathOf("data.bin")));
    EXPECT_EQ(Stored("data.bin.corrupt"), "second bad");
    EXPECT_EQ(Names(), QStringList({"data.bin.corrupt"}));

    EXPECT_FALSE(KeepCorruptCopy(PathOf("data.bin")));
    EXPECT_EQ(Stored("data.bin.corrupt"), "second bad");
}

} // namespace
} // namespace kavix
