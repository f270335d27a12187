/*
 * Checks a bounded file read against the kinds of entry that may stand at a path. Each case names
 * an entry, which Make creates in a fresh temporary folder, and the status and bytes expected when
 * it is read with a bound of 8. A failing read is simulated through the fault hook, which stays
 * set until TearDown.
 */
#include "util/FileRead.h"

#include "support/CaseNames.h"
#include "util/FileFaults.h"

#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace kavix {
namespace {

// What stands in the file's place, made in a temporary folder.
enum class TEntry { Small, Exact, Long, Empty, Missing, Fifo, LinkToZero, Folder, ReadFails };

struct TReadCase {
    const char* name;
    TEntry entry;
    TReadStatus status;
    // For a file over the bound this is its first 8 bytes, not an empty array.
    QByteArray data;
};

void PrintTo(const TReadCase& c, std::ostream* os) {
    *os << c.name;
}

class FileReadTest : public ::testing::TestWithParam<TReadCase> {
protected:
    void TearDown() override { SetFileFaultHook({}); }

    // Returns a value, so it has to use EXPECT: the ASSERT macros work only in functions returning
    // void.
    QString Make(TEntry entry) const {
        const QString path = dir.filePath("file");
        const QByteArray name = QFile::encodeName(path);
        auto store = [&](const QByteArray& data) {
            QFile file(path);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(data);
        };
        switch (entry) {
        case TEntry::Small:
            store("abc");
            break;
        case TEntry::Exact:
            store("12345678");
            break;
        case TEntry::Long:
            store("123456789");
            break;
        case TEntry::Empty:
            store("");
            break;
        case TEntry::Missing:
            break;
        case TEntry::Fifo:
            // An ordinary blocking open for reading would wait here for a writer and hang the
            // test.
            EXPECT_EQ(::mkfifo(name.constData(), 0600), 0);
            break;
        case TEntry::LinkToZero:
            EXPECT_EQ(::symlink("/dev/zero", name.constData()), 0);
            break;
        case TEntry::Folder:
            EXPECT_EQ(::mkdir(name.constData(), 0700), 0);
            break;
        case TEntry::ReadFails:
            store("abc");
            // Only the Read step fails, with the file itself present and intact. The hook cannot
            // be cleared here, as the read happens after Make returns.
            SetFileFaultHook([](TFileStep step, const QByteArray&) {
                return step == TFileStep::Read ? EACCES : 0;
            });
            break;
        }
        return path;
    }

    QTemporaryDir dir;
};

// A FIFO without a writer and a link to an endless device return at once as unreadable; a long
// file is read only up to its bound.
TEST_P(FileReadTest, ReadsRegularFilesUpToBound) {
    const TReadCase& c = GetParam();
    // The bound sits between two cases: 8 stored bytes are still Ok, 9 are TooLarge.
    const TFileRead read = ReadFileBounded(Make(c.entry), 8);
    EXPECT_EQ(read.status, c.status);
    EXPECT_EQ(read.data, c.data);
    // Only this case has an error number fixed by the test, so only here is it compared.
    if (c.entry == TEntry::ReadFails) {
        EXPECT_EQ(read.error, EACCES);
        EXPECT_FALSE(DescribeReadFailure(read).isEmpty());
    }
}

// Some names contain spaces, which googletest rejects in test names, so TCaseName has to yield
// valid ones.
INSTANTIATE_TEST_SUITE_P(
    Entries, FileReadTest,
    ::testing::Values(TReadCase{"small", TEntry::Small, TReadStatus::Ok, "abc"},
                      TReadCase{"exactly the bound", TEntry::Exact, TReadStatus::Ok, "12345678"},
                      TReadCase{"one byte long", TEntry::Long, TReadStatus::TooLarge, "12345678"},
                      TReadCase{"empty", TEntry::Empty, TReadStatus::Ok, ""},
                      TReadCase{"missing", TEntry::Missing, TReadStatus::Missing, ""},
                      TReadCase{"fifo", TEntry::Fifo, TReadStatus::Unreadable, ""},
                      TReadCase{"link to dev zero", TEntry::LinkToZero, TReadStatus::Unreadable,
                                ""},
                      TReadCase{"folder", TEntry::Folder, TReadStatus::Unreadable, ""},
                      TReadCase{"read fails", TEntry::ReadFails, TReadStatus::Unreadable, ""}),
    TCaseName());

} // namespace
} // namespace kavix
