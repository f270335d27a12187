/*
 * Checks waiting for a process and ending it, using a real child forked for each test. The wait
 * returns true on a time-out and false both when the process has ended and when its number is
 * invalid, so the captured debug lines are needed to tell the outcomes apart.
 */
#include "util/Process.h"

#include <QLoggingCategory>
#include <QStringList>
#include <QtGlobal>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

namespace kavix {
namespace {

// Collects the debug lines written while it lives.
class TDebugLines {
public:
    TDebugLines() {
        QLoggingCategory::setFilterRules(QStringLiteral("kavix.process=true"));
        previous = qInstallMessageHandler(&TDebugLines::Handle);
    }
    // Puts the former handler back and drops the filter rule, so later tests log as before.
    ~TDebugLines() {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    }
    // Static because Qt takes a plain function as handler, with no object attached. The list
    // outlives each object, so SetUp empties it.
    static QStringList& Lines() {
        static QStringList lines;
        return lines;
    }

private:
    static void Handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        Lines().append(message);
    }
    QtMessageHandler previous = nullptr;
};

class ProcessTest : public ::testing::Test {
protected:
    void SetUp() override {
        TDebugLines::Lines().clear();
        child = fork();
        ASSERT_GE(child, 0);
        // The child must never return from here, or it would carry on running the tests as a
        // second copy.
        if (child == 0) {
            for (;;) {
                pause();
            }
        }
    }
    void TearDown() override {
        // The guard matters: kill with -1 would signal every process it may reach.
        if (child > 0) {
            kill(child, SIGKILL);
            waitpid(child, nullptr, 0);
        }
    }
    pid_t child = -1;
    TDebugLines debug;
};

TEST_F(ProcessTest, RunningProcessTimesOut) {
    EXPECT_TRUE(WaitForProcessEnd(child, 30));
    EXPECT_EQ(TDebugLines::Lines(),
              QStringList({"QorWindow_IsProcessExist---return WAIT_TIMEOUT"}));
}

TEST_F(ProcessTest, TerminatedProcessEndsTheWait) {
    ASSERT_TRUE(TerminateProcess(child));
    // Not reaped yet: an ended process counts as ended even while its parent has not collected it.
    EXPECT_FALSE(WaitForProcessEnd(child, 5000));
    waitpid(child, nullptr, 0);
    const pid_t gone = child;
    // The number may be reused once the child is reaped, so TearDown must no longer signal it.
    child = -1;
    EXPECT_FALSE(WaitForProcessEnd(gone, 5000));
    EXPECT_EQ(TDebugLines::Lines(),
              QStringList({"QorWindow_IsProcessExist---return WAIT_OBJECT_0",
                           "QorWindow_IsProcessExist---return WAIT_OBJECT_0"}));
}

TEST_F(ProcessTest, InvalidProcessNumbersFail) {
    EXPECT_FALSE(WaitForProcessEnd(0, 10));
    EXPECT_FALSE(WaitForProcessEnd(-1, 10));
    EXPECT_FALSE(TerminateProcess(0));
    EXPECT_FALSE(TerminateProcess(-1));
    // Only the two waits log a line; the refused TerminateProcess calls add none.
    ASSERT_EQ(TDebugLines::Lines().size(), 2);
    EXPECT_TRUE(TDebugLines::Lines()[0].startsWith("QorWindow_IsProcessExist---return WAIT_FAIL "));
}

} // namespace
} // namespace kavix
