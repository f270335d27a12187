/*
 * Runs the file-replacing helpers on real files in a temporary folder. The tests store their input
 * with plain QFile, call a helper, then compare the resulting bytes and mostly the whole folder
 * listing, so that a leftover temporary shows up as an extra name. Failures come from a real file
 * size limit or from a hook that returns an errno value for one chosen step. Both outlast the call
 * that sets them and have to be undone before later tests run.
 */
#include "util/AtomicFile.h"

#include "support/CaseNames.h"
#include "util/FileFaults.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix {
namespace {

class AtomicFileTest : public ::testing::Test {
protected:
    QString PathOf(const char* name) const { return dir.filePath(name); }

    // A failed ASSERT here leaves only this function, not the calling test. The data reaches the
    // file when the QFile closes at the end of the scope.
    void Store(const char* name, const QByteArray& data) const {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
    }

    // The marker tells a file that cannot be opened from an empty one, which gives "".
    QByteArray Stored(const char* name) const {
        QFile file(PathOf(name));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }

    // Hidden entries are listed so that a temporary with a leading dot would be noticed. Links to
    // absent targets are left out, because QDir lists those only with QDir::System.
    QStringList Names() const {
        return QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }

    QTemporaryDir dir;
};

TEST_F(AtomicFileTest, WriteReplacesContentAndLeavesNothingElse) {
    // The old content is longer than the new, so writing in place without truncating would leave a
    // visible tail.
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
    // By default SIGXFSZ ends the process; while it is ignored, the write beyond the limit fails
    // with an error instead.
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    // Only the soft limit drops, so an unprivileged process may raise it again. The 65536 bytes
    // written below cannot fit into 4096.
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);

    const bool written = WriteFileAtomic(PathOf("a.bin"), QByteArray(64 * 1024, 'x'));

    // The limit goes back before the signal handler, and both before the expectations, so no other
    // write of the test program meets the limit.
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_FALSE(written);
    EXPECT_EQ(Stored("a.bin"), "old");
    EXPECT_EQ(Names(), QStringList({"a.bin"}));
}

// A full disk or an I/O error at any step before the rename: the old file stays as it was, no
// temporary file is left and the caller learns why.
struct TFaultCase {
    const char* name;
    TFileStep step;
    int error;
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// TFaultCase.
void PrintTo(const TFaultCase& c, std::ostream* os) {
    *os << c.name;
}

class AtomicFileFaultTest : public AtomicFileTest,
                            public ::testing::WithParamInterface<TFaultCase> {
protected:
    // Runs after a failed assertion too, so a fault cannot leak into the next test.
    void TearDown() override { SetFileFaultHook({}); }
};

TEST_P(AtomicFileFaultTest, FailedStepKeepsOldFileAndIsReported) {
    const TFaultCase& c = GetParam();
    // Returning 0 lets a step go ahead. Store writes through QFile, which knows nothing of the
    // hook, so the input can still be made afterwards.
    SetFileFaultHook(
        [&c](TFileStep step, const QByteArray&) { return step == c.step ? c.error : 0; });
    Store("a.ini", "[Setting]\nVID=3938\n");

    int error = 0;
    EXPECT_FALSE(WriteFileAtomic(PathOf("a.ini"), "[Setting]\nVID=0000\n", &error));
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(Stored("a.ini"), "[Setting]\nVID=3938\n");
    // Here the name does not exist yet, so the failure must not create it either.
    EXPECT_FALSE(WriteFileAtomic(PathOf("new.ini"), "data"));
    EXPECT_EQ(Names(), QStringList({"a.ini"}));

    SetFileFaultHook({});
    EXPECT_TRUE(WriteFileAtomic(PathOf("a.ini"), "after"));
    EXPECT_EQ(Stored("a.ini"), "after");
}

INSTANTIATE_TEST_SUITE_P(Steps, AtomicFileFaultTest,
                         ::testing::Values(TFaultCase{"WriteFull", TFileStep::Write, ENOSPC},
                                           TFaultCase{"SyncFull", TFileStep::Sync, ENOSPC},
                                           TFaultCase{"SyncIoError", TFileStep::Sync, EIO},
                                           TFaultCase{"RenameFails", TFileStep::Rename, EXDEV}),
                         TCaseName());

// A link in the file's place is replaced by the file; the file it points to is never written.
TEST_F(AtomicFileTest, WriteReplacesLinkNotItsTarget) {
    Store("elsewhere", "someone else's");
    // Both targets are absolute paths; "absent" is never created, so the second link dangles. If a
    // write followed it, "absent" would appear in the listing.
    ASSERT_EQ(::symlink(QFile::encodeName(PathOf("elsewhere")).constData(),
                        QFile::encodeName(PathOf("a.ini")).constData()),
              0);
    ASSERT_EQ(::symlink(QFile::encodeName(PathOf("absent")).constData(),
                        QFile::encodeName(PathOf("dangling.ini")).constData()),
              0);

    ASSERT_TRUE(WriteFileAtomic(PathOf("a.ini"), "ours"));
    ASSERT_TRUE(WriteFileAtomic(PathOf("dangling.ini"), "ours too"));

    EXPECT_EQ(Stored("elsewhere"), "someone else's");
    // Reading follows links, so the content alone could not show that the link itself is gone.
    EXPECT_FALSE(QFileInfo(PathOf("a.ini")).isSymLink());
    EXPECT_EQ(Stored("a.ini"), "ours");
    EXPECT_FALSE(QFileInfo(PathOf("dangling.ini")).isSymLink());
    EXPECT_EQ(Names(), QStringList({"a.ini", "dangling.ini", "elsewhere"}));
}

TEST_F(AtomicFileTest, WriteKeepsPermissionsOfExistingFile) {
    Store("a.ini", "old");
    // The odd mode 0604 is unlikely to match the default mode of a new file by chance.
    ASSERT_EQ(::chmod(QFile::encodeName(PathOf("a.ini")).constData(), 0604), 0);
    ASSERT_TRUE(WriteFileAtomic(PathOf("a.ini"), "new"));
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(PathOf("a.ini")).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0604u);
}

// Only regular files named like our own temporary files of the names given go.
TEST_F(AtomicFileTest, StaleTemporariesOfOurNamesAreRemoved) {
    // The kept names each miss on one point: "corrupt" and "backup1" have seven characters,
    // "ab-dE9" has a hyphen, "before" and "Before" have no digit, and other.ini is not among the
    // names given.
    Store("macro.qor", "store");
    Store("macro.qor.Ab3dE9", "torn");
    Store("main_config.ini.zz0000", "torn");
    Store("macro.qor.corrupt", "kept");
    Store("macro.qor.backup1", "user's");
    Store("macro.qor.ab-dE9", "user's");
    Store("macro.qor.before", "user's");
    Store("macro.qor.Before", "user's");
    Store("other.ini.Ab3dE9", "not ours");
    // The name fits the pattern and the link leads to a regular file, so it stays only if the
    // entry itself is examined, not its target.
    ASSERT_EQ(::symlink("macro.qor", QFile::encodeName(PathOf("macro.qor.Link00")).constData()), 0);

    EXPECT_EQ(RemoveStaleTemporaries(dir.path(), {"macro.qor", "main_config.ini"}), 2);
    // The order is by character code, so capitals come before small letters.
    EXPECT_EQ(Names(), QStringList({"macro.qor", "macro.qor.Before", "macro.qor.Link00",
                                    "macro.qor.ab-dE9", "macro.qor.backup1", "macro.qor.before",
                                    "macro.qor.corrupt", "other.ini.Ab3dE9"}));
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

    // The file is moved, not duplicated: afterwards only the .corrupt name is left.
    ASSERT_TRUE(KeepCorruptCopy(PathOf("data.bin")));
    EXPECT_EQ(Stored("data.bin.corrupt"), "second bad");
    EXPECT_EQ(Names(), QStringList({"data.bin.corrupt"}));

    // With no source left the call fails, and the copy kept earlier must survive that.
    EXPECT_FALSE(KeepCorruptCopy(PathOf("data.bin")));
    EXPECT_EQ(Stored("data.bin.corrupt"), "second bad");
}

} // namespace
} // namespace kavix
