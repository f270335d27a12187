/*
 * Checks the question asked before an update and the log line written after it. ConfirmationText
 * takes its wording from a lookup function, and Row supplies short known texts for it. The log
 * tests append entries to a file in a temporary folder and compare its bytes, then offer two files
 * that must be refused and left unchanged.
 */
#include "update/UpdateRecord.h"

#include "support/CaseNames.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

QString Row(int index) {
    switch (index) {
    case UpdateText::CONFIRM:
        return QStringLiteral("Sure?");
    case UpdateText::INSTALLED:
        return QStringLiteral("(%1, installed %2)");
    case UpdateText::OLDER:
        return QStringLiteral("(%1, older than %2)");
    case UpdateText::SAME:
        return QStringLiteral("(%1, installed)");
    default:
        // A row the tests do not expect shows up as a question mark in the compared text. The
        // "FW:" wording has no row here, so ConfirmationText brings it itself.
        return QStringLiteral("?");
    }
}

struct TConfirmCase {
    const char* what;
    uint16_t file;
    int32_t installed;
    const char* text;
};
void PrintTo(const TConfirmCase& c, std::ostream* os) {
    *os << c.what;
}

class ConfirmationTextTest : public ::testing::TestWithParam<TConfirmCase> {};

TEST_P(ConfirmationTextTest, ShowsBothVersionsAndSaysWhenTheFileIsNotNewer) {
    const TConfirmCase& c = GetParam();
    EXPECT_EQ(ConfirmationText(&Row, c.file, c.installed), QString::fromUtf8(c.text));
}

// A version's high byte is shown without a leading zero and its low byte with two digits, so
// 0x0107 reads 1.07. An installed version of -1 means none is known, and no comparison is shown.
INSTANTIATE_TEST_SUITE_P(
    Cases, ConfirmationTextTest,
    ::testing::Values(TConfirmCase{"newer", 0x0107, 0x0102, "Sure?\n\n(1.07, installed 1.02)"},
                      TConfirmCase{"older", 0x0101, 0x0102, "Sure?\n\n(1.01, older than 1.02)"},
                      TConfirmCase{"the same", 0x0102, 0x0102, "Sure?\n\n(1.02, installed)"},
                      // A device that needs firmware reports none.
                      TConfirmCase{"nothing installed", 0x0102, -1, "Sure?\n\n(FW: 1.02)"}),
    TCaseName());

// The marker keeps a file that cannot be opened apart from an empty one.
QByteArray ReadAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

TEST(UpdateLogTest, AppendsOneLinePerUpdateAndKeepsTheLastOnes) {
    QTemporaryDir dir;
    const QString log = UpdateLogPath(dir.path());
    const QDateTime when(QDate(2027, 1, 1), QTime(18, 30), Qt::UTC);
    ASSERT_TRUE(AppendUpdateLog(log, {when, "QK408RB", 0x0015, 0x0021, "Done."}));
    // A version of -1 is logged as a dash. Tabs separate the fields and line feeds the entries, so
    // both become spaces inside the message.
    ASSERT_TRUE(AppendUpdateLog(log, {when, "PV21HK5", -1, -1, "Failed\tbadly\n!"}));
    EXPECT_EQ(ReadAll(log), "2027-01-01T18:30:00Z\tQK408RB\t0.15\t0.21\tDone.\n"
                            "2027-01-01T18:30:00Z\tPV21HK5\t-\t-\tFailed badly !\n");
    // With the two entries above, UPDATE_LOG_MAX_LINES + 7 lines are written in all. The oldest
    // seven go, which are those two and n0 to n4, so n5 is now first.
    for (int i = 0; i < UPDATE_LOG_MAX_LINES + 5; ++i) {
        ASSERT_TRUE(AppendUpdateLog(log, {when, "PV21HK5", i, i, QStringLiteral("n%1").arg(i)}));
    }
    // Trimming removes the final line feed, which would otherwise give an empty last element and a
    // count one too high.
    const QList<QByteArray> lines = ReadAll(log).trimmed().split('\n');
    EXPECT_EQ(lines.size(), UPDATE_LOG_MAX_LINES);
    EXPECT_TRUE(lines.last().endsWith("\tn" + QByteArray::number(UPDATE_LOG_MAX_LINES + 4)));
    EXPECT_TRUE(lines.first().endsWith("\tn5"));
}

// What is not a log of ours is left as it is, and the failure is said.
TEST(UpdateLogTest, LeavesWhatItCannotTakeForALogAlone) {
    QTemporaryDir dir;
    const QString log = UpdateLogPath(dir.path());
    const QString target = dir.filePath("elsewhere");
    {
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("keep\n");
    }
    ASSERT_TRUE(QFile::link(target, log));
    const QDateTime when(QDate(2027, 1, 1), QTime(0, 0), Qt::UTC);
    EXPECT_FALSE(AppendUpdateLog(log, {when, "PV21HK5", 1, 2, "x"}));
    EXPECT_EQ(ReadAll(target), "keep\n");
    // Removes the link, not the file it points to, so that a regular file can take its place.
    ASSERT_TRUE(QFile::remove(log));
    {
        QFile f(log);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(300 * 1024, 'x'));
    }
    EXPECT_FALSE(AppendUpdateLog(log, {when, "PV21HK5", 1, 2, "x"}));
    EXPECT_EQ(ReadAll(log).size(), 300 * 1024);
}

} // namespace
} // namespace kavix::test
