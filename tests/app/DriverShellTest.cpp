/*
 * Tests how a driver shell starts, refuses to start and cleans up, using temporary folders and
 * simulated devices. Each test builds a shell, checks the result of Start, and in most cases then
 * compares what is left in the data folder. Other copies of the program are played by objects in
 * the same process that hold the instance folder or the data folder's lock, or send it a message.
 */
#include "CoreFixture.h"
#include "app/DriverShell.h"

#include <QDirIterator>

namespace kavix::test {
namespace {

// Every file below a folder, relative, so a test can tell that nothing was written.
QStringList Listing(const QString& folder) {
    QStringList files;
    // Folders are listed too, so an empty config/ left behind would show, and Hidden brings in
    // .kavix.lock.
    QDirIterator it(folder, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        files << QDir(folder).relativeFilePath(it.next());
    }
    // The iterator promises no order, while the tests compare with fixed lists.
    files.sort();
    return files;
}

class DriverShellTest : public CoreFixture {
protected:
    // The test's own arguments come first, then the data folder and --simulate. The instance
    // folder is the "/run" path that tests also use to play another copy.
    std::unique_ptr<TDriverShell> MakeShell(QStringList arguments) {
        ClearTermination();
        TDriverShell::TOptions options;
        arguments << "--data-dir" << dataDir.path() << "--simulate";
        options.arguments = arguments;
        options.programFolder = programDir.path();
        options.instanceFolder = runDir.path() + "/run";
        options.useHidraw = false;
        return std::make_unique<TDriverShell>(options);
    }

    // Kept apart from the data folder so that instance files never appear in its listing.
    QTemporaryDir runDir;
};

TEST_F(DriverShellTest, SecondCopyShowsTheFirstAndTouchesNoFile) {
    TSingleInstance first(runDir.path() + "/run");
    ASSERT_TRUE(first.Acquire());
    int shows = 0;
    // Adds 1 for a Show request and 0 for any other action.
    first.onPeerMessage = [&](TInstanceAction a) { shows += a == TInstanceAction::Show; };

    auto shell = MakeShell({});
    EXPECT_EQ(shell->Start(), TDriverShell::TStartResult::NotStarted);
    shell->Shutdown();
    EXPECT_EQ(shell->Core(), nullptr) << "no device classes";
    EXPECT_TRUE(Listing(dataDir.path()).isEmpty());
    // Gives the first copy's callback a chance to run before the count is checked.
    Pump(20);
    EXPECT_EQ(shows, 1);
}

TEST_F(DriverShellTest, DestroyWithNoCopyRunningWritesNothing) {
    auto shell = MakeShell({"Destroy"});
    EXPECT_EQ(shell->Start(), TDriverShell::TStartResult::NotStarted);
    shell->Shutdown();
    EXPECT_TRUE(Listing(dataDir.path()).isEmpty());
}

// The argument has an effect only together with Destroy: here the shell runs, and its files are
// still there after the exit.
TEST_F(DriverShellTest, DestroyDeleteAloneStartsNormallyAndDeletesNothing) {
    auto shell = MakeShell({"DestroyDelete"});
    ASSERT_EQ(shell->Start(), TDriverShell::TStartResult::Running);
    EXPECT_TRUE(shell->Core()->registry.At(1)->IsPresent());
    shell->Exit();
    shell->Shutdown();
    EXPECT_TRUE(QFile::exists(DataFile("main_config.ini")));
    EXPECT_TRUE(QFile::exists(DataFile("config/lightSyncData.bin")));
    EXPECT_TRUE(QFile::exists(DataFile("PV21HK5_config.ini")));
}

TEST_F(DriverShellTest, DestroyDestroyDeleteWithNoCopyRunningCleansUp) {
    {
        // This run leaves main_config.ini and the model files behind; the scope destroys the shell
        // so that no copy is running when the second one starts.
        auto shell = MakeShell({});
        ASSERT_EQ(shell->Start(), TDriverShell::TStartResult::Running);
    }
    // Profile files belong to the classes, which a Destroy copy does not create; start from a
    // config/ that holds only the files the clean-up names.
    QDir(DataFile("config")).removeRecursively();
    WriteAll(DataFile("config/lightSyncData.bin"), "x");
    WriteAll(DataFile("config/macro.qor"), "x");
    WriteAll(DataFile("config/customDefineColor.txt"), "x");
    WriteAll(DataFile("config/lightSyncData.bin.corrupt"), "x");
    ASSERT_TRUE(QFile::exists(DataFile("main_config.ini")));

    auto shell = MakeShell({"Destroy", "DestroyDelete"});
    EXPECT_EQ(shell->Start(), TDriverShell::TStartResult::NotStarted);
    shell->Shutdown();
    // Without classes the model files stay; everything else goes, and config/ with it.
    EXPECT_EQ(Listing(dataDir.path()),
              QStringList({".kavix.lock", "PV21HK5_config.ini", "QK408RB_config.ini"}));
}

TEST_F(DriverShellTest, CloseAndDeleteRequestFromAPeerEndsTheCopyAndCleansUp) {
    auto shell = MakeShell({});
    ASSERT_EQ(shell->Start(), TDriverShell::TStartResult::Running);
    // Unlike in the test above, this copy has its classes, so the profile and model files must go
    // as well.
    WriteAll(DataFile("config/Default1.PV21HK5"), "x");
    const TInstanceMessage close{InstanceMessage::CLOSE_REQUEST,
                                 InstanceMessage::CLOSE_DELETE_CODE, InstanceMessage::GUARD};
    ASSERT_TRUE(ContactRunningCopy(runDir.path() + "/run", &close).found);
    // The request is handled while events are pumped, so this waits up to 50 rounds and stops
    // early once termination is seen.
    for (int i = 0; i < 50 && !IsTerminating(); ++i) {
        Pump();
    }
    EXPECT_TRUE(IsTerminating());
    EXPECT_TRUE(shell->State().exitMark);
    shell->Shutdown();
    EXPECT_EQ(Listing(dataDir.path()), QStringList({".kavix.lock"}));
}

// The instance folder is free and only the data folder is locked, hence Failed and not NotStarted.
TEST_F(DriverShellTest, ADataFolderInUseStopsTheStart) {
    TDataFolderLock other(dataDir.path() + '/');
    ASSERT_TRUE(other.TryLock());
    auto shell = MakeShell({});
    EXPECT_EQ(shell->Start(), TDriverShell::TStartResult::Failed);
}

} // namespace
} // namespace kavix::test
