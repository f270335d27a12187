/*
 * Tests how a program keeps to one running copy per folder and how a later copy reaches the first.
 * A TSingleInstance that acquires the folder becomes the owner and listens on a socket there;
 * another one on the same folder is told it is taken. ContactRunningCopy looks for the owner and
 * can pass it a message, which arrives as an action through onPeerMessage once the event loop
 * runs. Both sides live in this one process, so the tests must pump events between sending and
 * checking.
 */
#include "app/core/SingleInstance.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLocalSocket>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace kavix::test {
namespace {

using namespace InstanceMessage;

// A message counts only as a whole: request, code and guard must fit together. SHOW_REQUEST, for
// instance, is taken with CLOSE_CODE but ignored with CLOSE_DELETE_CODE. Every row goes through
// encoding and decoding first, so a field lost on the way would show up as a wrong action.
TEST(InstanceMessageTest, OnlyMessagesWithTheRightCodesAndGuardAreTaken) {
    struct TCase {
        TInstanceMessage message;
        TInstanceAction action;
    } const cases[] = {
        {{CLOSE_REQUEST, CLOSE_CODE, GUARD}, TInstanceAction::Close},
        {{CLOSE_REQUEST, CLOSE_DELETE_CODE, GUARD}, TInstanceAction::CloseAndDelete},
        {{SHOW_REQUEST, CLOSE_CODE, GUARD}, TInstanceAction::Show},
        {{CLOSE_REQUEST, CLOSE_CODE, GUARD + 1}, TInstanceAction::Ignore},
        {{SHOW_REQUEST, CLOSE_DELETE_CODE, GUARD}, TInstanceAction::Ignore},
        {{CLOSE_REQUEST, 0, GUARD}, TInstanceAction::Ignore},
        {{PROFILE_SWITCH, 0x0102, GUARD}, TInstanceAction::Ignore},
        {{WINDOW_MOVED, CLOSE_CODE, GUARD}, TInstanceAction::Ignore},
    };
    for (const TCase& c : cases) {
        const auto decoded = DecodeInstanceMessage(EncodeInstanceMessage(c.message));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(ClassifyPeerMessage(*decoded), c.action)
            << c.message.message << " " << c.message.wParam << " " << c.message.lParam;
    }
    // Lengths one below and one above 12 are refused outright, rather than padded or cut to fit.
    EXPECT_FALSE(DecodeInstanceMessage(QByteArray(11, '\0')));
    EXPECT_FALSE(DecodeInstanceMessage(QByteArray(13, '\0')));
}

class SingleInstanceTest : public ::testing::Test {
protected:
    // Runs for the full time instead of stopping at the first event, so an unwanted extra message
    // would also be seen.
    static void PumpFor(int ms) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < ms) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        }
    }
    static void MakeFolder(const QString& path, mode_t mode) {
        ASSERT_EQ(::mkdir(QFile::encodeName(path).constData(), 0700), 0);
        // mkdir takes the umask's bits away: under 022, a wanted 0777 would come out as 0755.
        // chmod sets the mode exactly.
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0); // past the umask
    }
    static void WriteFile(const QString& path) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    static mode_t ModeOf(const QString& path) {
        struct stat st {};
        // lstat looks at a link itself and not at its target. A failure gives 0, which cannot pass
        // for the expected 0700.
        return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_mode & 0777 : 0;
    }

    QTemporaryDir dir;
    // Only a path: the folder is not made here, so a test either prepares it or leaves that to
    // Acquire.
    QString Folder() const { return dir.path() + "/run"; }
};

using TAcquire = TSingleInstance::TAcquire;

TEST_F(SingleInstanceTest, SecondCopyFindsTheFirstAndReachesIt) {
    TSingleInstance first(Folder());
    ASSERT_EQ(first.Acquire(), TAcquire::Owner);
    std::vector<TInstanceAction> seen;
    // Set before anything is sent, so that no action can arrive without being recorded.
    first.onPeerMessage = [&](TInstanceAction a) {
        seen.push_back(a);
    };

    TSingleInstance second(Folder());
    EXPECT_EQ(second.Acquire(), TAcquire::Taken);
    // Finding the folder taken is a normal outcome, not a failure, so there is no error text.
    EXPECT_TRUE(second.Error().isEmpty());

    const TInstanceMessage show{SHOW_REQUEST, CLOSE_CODE, GUARD};
    const TRunningCopy copy = ContactRunningCopy(Folder(), &show);
    EXPECT_TRUE(copy.found);
    // The owner runs in this same process, hence the test's own pid.
    EXPECT_EQ(copy.pid, ::getpid());
    PumpFor(100);
    EXPECT_EQ(seen, std::vector<TInstanceAction>{TInstanceAction::Show});

    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(Folder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u) << "only the owner reaches the socket";
}

TEST_F(SingleInstanceTest, GarbageAndForgedMessagesAreIgnored) {
    TSingleInstance first(Folder());
    ASSERT_EQ(first.Acquire(), TAcquire::Owner);
    std::vector<TInstanceAction> seen;
    first.onPeerMessage = [&](TInstanceAction a) {
        seen.push_back(a);
    };

    QLocalSocket socket;
    socket.connectToServer(first.SocketPath());
    ASSERT_TRUE(socket.waitForConnected(1000));
    // The stray bytes come first on the same connection, so the frames after them do not begin
    // where the stream does.
    socket.write(QByteArray(7, 'x'));                                      // a partial frame
    socket.write(EncodeInstanceMessage({SHOW_REQUEST, CLOSE_CODE, 1234})); // wrong guard
    socket.write(EncodeInstanceMessage({PROFILE_SWITCH, 0x0101, GUARD}));  // never from a peer
    socket.write(QByteArray(4096, '\xff'));                                // noise
    socket.flush();
    PumpFor(100);
    EXPECT_TRUE(seen.empty());
    // The copy still listens to a well-behaved peer.
    const TInstanceMessage close{CLOSE_REQUEST, CLOSE_DELETE_CODE, GUARD};
    // A second connection, made while the noisy socket is still in scope, has to get through all
    // the same.
    EXPECT_TRUE(ContactRunningCopy(Folder(), &close).found);
    PumpFor(100);
    EXPECT_EQ(seen, std::vector<TInstanceAction>{TInstanceAction::CloseAndDelete});
}

TEST_F(SingleInstanceTest, StaleSocketOfACrashedCopyDoesNotBlockStartUp) {
    {
        // The inner scope destroys the probe before the socket file is replaced, so the later
        // Acquire does not compete with a live owner.
        TSingleInstance probe(Folder());
        ASSERT_EQ(probe.Acquire(), TAcquire::Owner); // makes the folder
    }
    // A socket file nobody listens on, as a crashed copy leaves it.
    const QByteArray path = QFile::encodeName(Folder() + "/instance.socket");
    ::unlink(path.constData());
    // bind creates the socket file, and fails if the path exists, hence the unlink before it.
    // Closing the descriptor does not remove the file, so it stays behind with no listener.
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un addr{};
    addr.sun_family = AF_UNIX;
    // Copies at most one byte less than the array holds; the zeroed struct supplies the
    // terminator.
    std::strncpy(addr.sun_path, path.constData(), sizeof addr.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    ::close(fd);

    EXPECT_FALSE(ContactRunningCopy(Folder(), nullptr, 100).found);
    TSingleInstance next(Folder());
    EXPECT_EQ(next.Acquire(), TAcquire::Owner);
    // Being owner is not enough: the new copy must also be reachable at the path where the dead
    // socket lay.
    EXPECT_TRUE(ContactRunningCopy(Folder(), nullptr, 1000).found);
}

// The folder holds the lock and the socket, so only one that nobody else can have prepared is
// used; any other is refused as it is, with a reason that names it.
TEST_F(SingleInstanceTest, OnlyAnOwnerOnlyFolderIsUsed) {
    const QString target = dir.path() + "/target";
    const QString file = dir.path() + "/file";
    struct TCase {
        const char* name;
        std::function<void()> prepare;
        QString folder;
        TAcquire result;
    } const cases[] = {
        {"absent", [] {}, Folder(), TAcquire::Owner},
        {"ours, mode 700", [this] { MakeFolder(Folder(), 0700); }, Folder(), TAcquire::Owner},
        {"mode 755", [this] { MakeFolder(Folder(), 0755); }, Folder(), TAcquire::Failed},
        {"mode 770", [this] { MakeFolder(Folder(), 0770); }, Folder(), TAcquire::Failed},
        {"mode 777", [this] { MakeFolder(Folder(), 0777); }, Folder(), TAcquire::Failed},
        {"link to a folder of ours",
         [&] {
             // The target alone would qualify, being ours with mode 700. A check that followed the
             // link would therefore accept it.
             MakeFolder(target, 0700);
             ASSERT_TRUE(QFile::link(target, Folder()));
         },
         Folder(), TAcquire::Failed},
        {"a file", [this] { WriteFile(Folder()); }, Folder(), TAcquire::Failed},
        {"below a file", [&] { WriteFile(file); }, file + "/run", TAcquire::Failed},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears what the previous case left, since most cases prepare the same path. This removes
        // the temporary folder itself too, so it is made again before prepare runs.
        QDir(dir.path()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(dir.path()));
        c.prepare();
        const QFileInfo before(c.folder);

        TSingleInstance instance(c.folder);
        EXPECT_EQ(instance.Acquire(), c.result);
        if (c.result == TAcquire::Owner) {
            EXPECT_EQ(ModeOf(c.folder), 0700u);
            EXPECT_TRUE(ContactRunningCopy(c.folder, nullptr).found);
            continue;
        }
        // From here on only the refused folders are checked.
        EXPECT_TRUE(instance.Error().contains(c.folder)) << instance.Error().toStdString();
        EXPECT_FALSE(instance.IsOwner());
        EXPECT_EQ(QFileInfo(c.folder).permissions(), before.permissions()) << "left as it was";
        // Matters for the link case: a lock file here would mean that Acquire had written through
        // the link.
        EXPECT_FALSE(QFile::exists(target + "/instance.lock"));
    }
}

// Here even the folder is absent, unlike the stale socket case, where a file exists but nobody
// answers.
TEST_F(SingleInstanceTest, NoCopyRunningIsFoundQuickly) {
    EXPECT_FALSE(ContactRunningCopy(Folder(), nullptr, 100).found);
}

} // namespace
} // namespace kavix::test
