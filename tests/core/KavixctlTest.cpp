/*
 * Runs the staged programs as child processes and checks exit status, both output streams and the
 * files left on disk. The base fixture gives each test a fresh data folder and runtime folder, and
 * its helpers start one program, wait for it and hand back what it said; state passes from one run
 * to the next through the data folder. Some tests also start the driver in the background, which
 * must be waited for until it listens and closed at the end, with a private session bus where
 * commands go through its service. Full or read-only disks are imitated by limits, permissions and
 * capabilities set for the child or its folder. The statuses expected are 0 for success, 1 for a
 * failure, 2 for a usage error and 3 for a data folder or driver in use.
 */
#include "app/core/DataFolderLock.h"
#include "device/keyboard/KeyboardProfile.h"
#include "device/mouse/MouseProfile.h"
#include "macro/FunctionCatalogue.h"
#include "macro/MacroEntry.h"
#include "support/FileContents.h"
#include "support/PrivateBus.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <cstddef>
#include <functional>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

namespace kavix::test {
namespace {

// A macro file of a macro with that name and one key press and release.
QByteArray MacroFile(const std::u16string& name, uint16_t key = 0x0004) {
    TButtonEntry entry;
    InitAssignmentEntry(entry);
    entry.SetName(name);
    // The release is the key code with bit 0x4000 set: key 0x0004 gives the events 0x0004 and
    // 0x4004. These two events are the 2 in the last field of the macro listings below.
    entry.block.SetEvents({key, static_cast<uint16_t>(0x4000 | key)});
    return EncodeMacroFile(entry);
}

// The lines of one interface of an introspection document, without comments and indentation.
QStringList InterfaceLines(QString xml, const char* name) {
    // The match is lazy, so it ends at the first closing mark and keeps what stands between two
    // comments; the option lets a comment span several lines.
    xml.remove(QRegularExpression("<!--.*?-->", QRegularExpression::DotMatchesEverythingOption));
    const QString start =
        QStringLiteral("<interface name=\"com.kavix.GamingDriver.%1\">").arg(name);
    const qsizetype from = xml.indexOf(start);
    const qsizetype to = xml.indexOf("</interface>", from);
    QStringList lines;
    // A start or end tag that is not found gives -1, and the result is then an empty list.
    if (from < 0 || to < 0) {
        return lines;
    }
    // The cut ends before the closing tag, so the first line is the interface's opening tag. Lines
    // left blank by the removed comments are dropped, which lets a commented file compare equal to
    // an uncommented one.
    for (const QString& line : xml.mid(from, to - from).split('\n')) {
        if (!line.trimmed().isEmpty()) {
            lines << line.trimmed();
        }
    }
    return lines;
}

// kavixctl as a user runs it: the staged program, its output and its exit status.
class KavixctlTest : public ::testing::Test {
protected:
    // The status stays -1 for a program that was not waited for or did not end normally; it
    // differs from the statuses 0 to 3 that the tests expect.
    struct TRun {
        int status = -1;
        QString out;
        QString err;
    };

    // Starts a program from the stage folder with the test's environment and collects its output
    // after it ends. The child setup runs in the child process before the program is loaded, so a
    // limit set there does not touch the test itself.
    TRun Run(const QString& program, QStringList args, bool wait = true,
             std::function<void()> childSetup = {}, const QStringList& wrapper = {}) {
        QProcess p;
        if (childSetup) {
            p.setChildProcessModifier(childSetup);
        }
        p.setProcessEnvironment(Environment());
        // Relative file names in the arguments resolve here, so two runs can be given the same
        // names and still write to different folders.
        if (!workingDir.isEmpty()) {
            p.setWorkingDirectory(workingDir);
        }
        const QString path = QStringLiteral(KAVIX_STAGE_DIR "/") + program;
        if (wrapper.isEmpty()) {
            p.start(path, args);
        } else {
            // The wrapper's first word becomes the program started; its other words come before
            // the path. With setpriv and one option this runs: setpriv, the option, the staged
            // path, then the arguments.
            p.start(wrapper[0], wrapper.mid(1) + QStringList{path} + args);
        }
        TRun r;
        if (!wait) {
            return r;
        }
        // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and cannot
        // stand in a function that returns a result.
        EXPECT_TRUE(p.waitForFinished(30000)) << program.toStdString();
        r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        r.out = QString::fromUtf8(p.readAllStandardOutput());
        r.err = QString::fromUtf8(p.readAllStandardError());
        return r;
    }

    // The programs' environment: the test's runtime folder, and no session bus but the test's
    // own, when it started one.
    QProcessEnvironment Environment() const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The driver's socket lies below this folder, so programs of one test find each other
        // there and do not meet a driver running on the desktop.
        env.insert("XDG_RUNTIME_DIR", runDir.path());
        // Qt's offscreen platform lets a program with windows start without a display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        // Removed first, as the copied system environment may hold the desktop's bus; a program
        // without a private bus must find none.
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        if (!busAddress.isEmpty()) {
            env.insert("DBUS_SESSION_BUS_ADDRESS", busAddress);
        }
        return env;
    }

    // Since the data folder is the same for each call in a test, a later command sees the
    // profiles, macros and simulated memory that an earlier one saved.
    TRun Ctl(QStringList args) {
        return Run("kavixctl", QStringList{"--data-dir", dataDir.path()} + args);
    }

    // kavixctl on a disk where no file can grow: every byte written fails (EFBIG), as on a full
    // disk.
    TRun CtlOnFullDisk(QStringList args) {
        return Run("kavixctl", QStringList{"--data-dir", dataDir.path()} + args, true, [] {
            // The default action of this signal ends the process. Once ignored, and that setting
            // survives the start of the program, the write returns an error that the program can
            // report.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit none{0, 0};
            // The limit covers regular files and not pipes, so the failure message still reaches
            // the test.
            setrlimit(RLIMIT_FSIZE, &none);
        });
    }

    // The lines kavixctl says with the desktop's language lang, on a terminal (the
    // pseudo-terminal `script` gives its command) or on a pipe (stderr), and its exit status.
    QStringList Said(const QStringList& commandArgs, const char* lang, bool terminal, int& status,
                     std::function<void()> childSetup = {}, QString data = {}) {
        // The driver test passes the driver's folder; the other callers leave this empty and get
        // the fixture's.
        if (data.isEmpty()) {
            data = dataDir.path();
        }
        QProcess p;
        p.setChildProcessModifier(childSetup ? childSetup : [] {});
        QProcessEnvironment env = Environment();
        // These variables take precedence over LANG. Left in from the tester's own session, they
        // would decide the language in place of the one under test.
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
            env.remove(QLatin1String(name));
        }
        env.insert("LANG", lang);
        p.setProcessEnvironment(env);
        // A case with a plain name such as out.macro then refers to the test's own folder and not
        // to the folder the tests were started in.
        p.setWorkingDirectory(dataDir.path());
        const QString program = QStringLiteral(KAVIX_STAGE_DIR "/kavixctl");
        const QStringList args = QStringList{"--data-dir", data} + commandArgs;
        if (terminal) {
            // Here -q keeps the messages of script itself out, -e passes on the command's exit
            // status and -c takes the command as one string; the typescript goes to /dev/null. The
            // arguments are joined by spaces for a shell, so they must not contain spaces or shell
            // characters themselves.
            p.start("script", {"-qec", program + " " + args.join(' '), "/dev/null"});
        } else {
            p.start(program, args);
        }
        EXPECT_TRUE(p.waitForFinished(30000));
        status = p.exitCode();
        // On a pseudo-terminal the program's stdout and stderr are one stream, which script copies
        // to its own stdout; on a pipe the failure lines are on stderr.
        const QString said =
            QString::fromUtf8(terminal ? p.readAllStandardOutput() : p.readAllStandardError());
        // A terminal turns each line feed into carriage return and line feed. Without the carriage
        // returns, the lines from a terminal can be compared with those from a pipe.
        return QString(said).remove('\r').split('\n', Qt::SkipEmptyParts);
    }

    // Every file below the data folder with its content.
    QMap<QString, QByteArray> Files() const { return FilesBelow(dataDir.path()); }

    // gtest builds a new fixture object for each test, and the folder is removed with it, so no
    // test sees another's files.
    QTemporaryDir dataDir;
    QTemporaryDir runDir;
    QString busAddress; // the test's own session bus; none when empty
    QString workingDir; // the programs' working folder; the test's when empty
};

// Scripts read kavixctl's failures from a pipe, in English; a person at a terminal reads them in
// the desktop's language. The terminal is the pseudo-terminal `script` gives its command.
TEST_F(KavixctlTest, FailuresFollowTheDesktopsLanguageOnlyOnATerminal) {
    struct TCase {
        const char* what;
        const char* lang;
        bool terminal;
        // Text that must appear somewhere in the output. The French line has a no-break space
        // before its colon, so an ordinary space there would not match.
        const char16_t* said;
    };
    const TCase cases[] = {
        {"French desktop, pipe", "fr_FR.UTF-8", false, u"kavixctl: unknown command frobnicate"},
        {"French desktop, terminal", "fr_FR.UTF-8", true,
         u"kavixctl: commande inconnue\u00a0: frobnicate"},
        {"Simplified Chinese desktop, terminal", "zh_CN.UTF-8", true,
         u"kavixctl: 未知命令 frobnicate"},
        {"Traditional Chinese desktop, terminal", "zh_HK.UTF-8", true,
         u"kavixctl: 未知的指令 frobnicate"},
        {"English desktop, terminal", "C.UTF-8", true, u"kavixctl: unknown command frobnicate"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"}) {
            env.remove(QLatin1String(name));
        }
        env.insert("LANG", c.lang);
        env.insert("XDG_RUNTIME_DIR", runDir.path());
        env.insert("QT_QPA_PLATFORM", "offscreen");
        p.setProcessEnvironment(env);
        const QString program = QStringLiteral(KAVIX_STAGE_DIR "/kavixctl");
        const QStringList args{"--data-dir", dataDir.path(), "frobnicate"};
        // The terminal case goes through script, whose -e option makes the exit code checked below
        // that of kavixctl.
        if (c.terminal) {
            p.start("script", {"-qec", program + " " + args.join(' '), "/dev/null"});
        } else {
            p.start(program, args);
        }
        ASSERT_TRUE(p.waitForFinished(30000));
        EXPECT_EQ(p.exitCode(), 2) << "a usage error";
        const QString said =
            QString::fromUtf8(c.terminal ? p.readAllStandardOutput() : p.readAllStandardError());
        EXPECT_TRUE(said.contains(QString::fromUtf16(c.said))) << said.toStdString();
    }
}

// Every kind of failure line, its own and the ones the lower layers word: on a terminal each is
// said in the desktop's language (no line stays as the English one), and a pipe gets the English
// lines whatever the desktop's language.
TEST_F(KavixctlTest, EveryFailureLineIsSaidInTheTerminalsLanguage) {
    // The content is neither a profile nor a macro, so the same file serves the failing cases of
    // both imports.
    const QString garbage = dataDir.filePath("garbage.macro");
    QFile g(garbage);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write("not a macro");
    g.close();
    // The limits are set on the process that is started. For a terminal that is script, and
    // kavixctl inherits them from it.
    auto fullDisk = [] {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit none{0, 0};
        setrlimit(RLIMIT_FSIZE, &none);
    };
    struct TCase {
        QStringList args;
        std::function<void()> childSetup;
    };
    // Of these, activate 2 is a valid command that succeeds on the simulated mouse; it needs the
    // full disk to fail. The expected texts are not listed, as the English run of each case serves
    // as the reference.
    const TCase cases[] = {
        {{"devices", "extra"}, {}},
        {{"--simulate=toaster", "devices"}, {}},
        {{"profiles"}, {}},
        {{"--simulate", "profiles"}, {}},
        {{"--simulate=mouse", "profiles", "--model"}, {}},
        {{"--simulate=mouse", "profiles", "--model", "XY123"}, {}},
        {{"--simulate=mouse", "activate"}, {}},
        {{"--simulate=mouse", "activate", "9"}, {}},
        {{"--simulate=mouse", "activate", "2"}, fullDisk},
        {{"--simulate=mouse", "export", "1", dataDir.filePath("config/Default1.PV21HK5")}, {}},
        {{"--simulate=mouse", "import", "1", dataDir.filePath("missing.PV21HK5")}, {}},
        {{"--simulate=mouse", "import", "1", garbage}, {}},
        {{"macro-import", dataDir.filePath("missing.macro")}, {}},
        {{"macro-import", garbage}, {}},
        {{"macro-export", "Missing", "out.macro"}, {}},
        {{"flash", "--bogus"}, {}},
        {{"flash"}, {}},
    };
    struct TLanguage {
        const char* lang;
        // When set, each line must also hold a character from U+4E00 to U+9FFF. For French it is
        // enough that the line differs from the English one.
        bool chinese;
    };
    const TLanguage languages[] = {
        {"fr_FR.UTF-8", false}, {"zh_CN.UTF-8", true}, {"zh_TW.UTF-8", true}};
    auto say = [&](const TCase& c, const char* lang, bool terminal, int& status) {
        return Said(c.args, lang, terminal, status, c.childSetup);
    };
    // Each case runs five times on one data folder: English on a terminal, French on a pipe, then
    // three languages on a terminal. The comparison holds as long as a failing command leaves
    // nothing behind that changes what the next run says.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        int englishStatus = 0;
        // The reference comes from a terminal too, so the terminal runs below differ from it in
        // nothing but the language.
        const QStringList english = say(c, "C.UTF-8", true, englishStatus);
        ASSERT_FALSE(english.isEmpty());
        EXPECT_NE(englishStatus, 0);
        int status = 0;
        // The whole list is compared, so both the wording and the number of lines on a French pipe
        // must match the English ones.
        EXPECT_EQ(say(c, "fr_FR.UTF-8", false, status), english) << "a pipe gets English";
        for (const TLanguage& language : languages) {
            SCOPED_TRACE(language.lang);
            const QStringList said = say(c, language.lang, true, status);
            EXPECT_EQ(status, englishStatus);
            // This must stop the test on a mismatch, because the loop below uses one index for
            // both lists.
            ASSERT_EQ(said.size(), english.size()) << said.join('\n').toStdString();
            for (qsizetype i = 0; i < said.size(); ++i) {
                EXPECT_NE(said[i], english[i]) << "stays English";
                if (language.chinese) {
                    EXPECT_TRUE(said[i].contains(QRegularExpression("[\\x{4e00}-\\x{9fff}]")))
                        << said[i].toStdString();
                }
            }
        }
    }
}

// Checks the listing's tab-separated line for each model, keyboard first: model, state and USB id,
// then two more fields that are a dash while the device is absent. Once the mouse is simulated its
// line has a number with two decimals in the fourth field, and the keyboard stays absent.
TEST_F(KavixctlTest, DevicesListsEveryModelWithItsState) {
    const TRun absent = Ctl({"devices"});
    EXPECT_EQ(absent.status, 0) << absent.err.toStdString();
    EXPECT_EQ(absent.out, "QK408RB\tabsent\t1209:4b51\t-\t-\n"
                          "PV21HK5\tabsent\t1209:4b50\t-\t-\n");

    const TRun mouse = Ctl({"--simulate=mouse", "devices"});
    EXPECT_EQ(mouse.status, 0);
    EXPECT_TRUE(
        mouse.out.contains(QRegularExpression("PV21HK5\tpresent\t1209:4b50\t\\d+\\.\\d\\d\t")))
        << mouse.out.toStdString();
    EXPECT_TRUE(mouse.out.startsWith("QK408RB\tabsent"));
}

TEST_F(KavixctlTest, TraceShowsEveryTransferWithItsDirectionAndModel) {
    const TRun r = Ctl({"--simulate=mouse", "--trace", "devices"});
    ASSERT_EQ(r.status, 0);
    const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
    ASSERT_FALSE(lines.isEmpty());
    // A direction, the model and at least one byte as two lower-case hex digits. Since this is
    // tried on each line of stderr, any other message mixed into the trace fails the test.
    const QRegularExpression shape("^(out|in|feature) PV21HK5( [0-9a-f]{2})+$");
    for (const QString& line : lines) {
        EXPECT_TRUE(shape.match(line).hasMatch()) << line.toStdString();
    }
    // Tells whether at least one trace line matches; the order and the number of such lines are
    // left open.
    const auto has = [&lines](const char* pattern) {
        const QRegularExpression re{QLatin1String(pattern)};
        return std::any_of(lines.begin(), lines.end(),
                           [&re](const QString& line) { return re.match(line).hasMatch(); });
    };
    EXPECT_TRUE(has("^out PV21HK5 04 01 ")) << "the status command";
    EXPECT_TRUE(has("^in PV21HK5 04 01 ")) << "its echo";
    // The end mark makes this exact: 3f followed by four more bytes. The two patterns above fix
    // just the first bytes and accept any rest.
    EXPECT_TRUE(has("^feature PV21HK5 3f( [0-9a-f]{2}){4}$")) << "the keep-alive";
}

TEST_F(KavixctlTest, EveryCommandLeavesTheMouseShowingItsMemory) {
    // Attaching shows the profile live (marker 32 32); the mouse must not be left that way.
    for (const QStringList& command :
         {QStringList{"devices"}, QStringList{"profiles"}, QStringList{"activate", "2"}}) {
        const TRun r = Ctl(QStringList{"--simulate=mouse", "--trace"} + command);
        ASSERT_EQ(r.status, 0) << command.join(' ').toStdString() << r.err.toStdString();
        // Collects, in order, the feature reports that begin with 20, the ones carrying the
        // marker. The last one decides: a report ending in 32 32 followed by one ending in 00 00
        // passes, the reverse order fails.
        QStringList live;
        for (const QString& line : r.err.split('\n', Qt::SkipEmptyParts)) {
            if (line.startsWith("feature PV21HK5 20 ")) {
                live.append(line);
            }
        }
        // Without any such report there is nothing to judge, and taking the last element of an
        // empty list is not allowed.
        ASSERT_FALSE(live.isEmpty()) << command.join(' ').toStdString();
        EXPECT_TRUE(live.last().endsWith(" 00 00"))
            << command.join(' ').toStdString() << ": " << live.last().toStdString();
    }
}

TEST_F(KavixctlTest, KeyboardCommandsWorkAndLeaveNoPreviewRunning) {
    // Selecting a profile shows it on the keyboard with the preview commands (0x21 … 0x22);
    // whatever a command did, the keyboard is left with 0x23 after the last preview.
    for (const QStringList& command :
         {QStringList{"profiles"}, QStringList{"activate", "3"}, QStringList{"reset"}}) {
        const TRun r = Ctl(QStringList{"--simulate=keyboard", "--trace"} + command +
                           QStringList{"--model", "QK408RB"});
        ASSERT_EQ(r.status, 0) << command.join(' ').toStdString() << r.err.toStdString();
        qsizetype lastBegin = -1;
        qsizetype lastLeave = -1;
        const QStringList lines = r.err.split('\n', Qt::SkipEmptyParts);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (lines[i].startsWith("out QK408RB 09 21 ")) {
                lastBegin = i;
            } else if (lines[i].startsWith("out QK408RB 09 23 ")) {
                lastLeave = i;
            }
        }
        EXPECT_GT(lastLeave, lastBegin) << command.join(' ').toStdString();
    }
    // The data folder still holds what the loop did: profile 3 was activated, and the reset after
    // it must leave it both current and the start-up profile.
    const TRun list = Ctl({"--simulate=keyboard", "profiles", "--model", "QK408RB"});
    EXPECT_TRUE(list.out.contains(QRegularExpression("3\tPROFILE3\tcurrent,start-up")))
        << list.out.toStdString();

    const QString file = dataDir.path() + "/exported.QK408RB";
    EXPECT_EQ(Ctl({"--simulate=keyboard", "export", "3", file, "--model", "QK408RB"}).status, 0);
    // The exported keyboard profile must have exactly this length in bytes; the import below then
    // puts the same file into another profile.
    EXPECT_EQ(QFileInfo(file).size(), 40640);
    EXPECT_EQ(Ctl({"--simulate=keyboard", "import", "1", file, "--model", "QK408RB"}).status, 0);

    // Without a device name the option simulates the keyboard as well, so its line changes from
    // absent to present.
    const TRun devices = Ctl({"--simulate", "devices"});
    EXPECT_TRUE(
        devices.out.contains(QRegularExpression("QK408RB\tpresent\t1209:4b51\t\\d+\\.\\d\\d\t")))
        << devices.out.toStdString();
}

TEST_F(KavixctlTest, CommandLineErrorsAreExplained) {
    struct {
        QStringList args;
        // Status 2 stands for a command line that cannot be carried out as written. Valid commands
        // that fail at their work end with 1 in the other tests.
        int status;
        const char* says;
    } const cases[] = {
        {{}, 2, "usage"},
        {{"frobnicate"}, 2, "unknown command"},
        {{"--simulate=toaster", "devices"}, 2, "unknown device"},
        {{"--simulate", "profiles"}, 2, "--model"},
        {{"--simulate", "activate", "9", "--model", "PV21HK5"}, 2, ""},
        {{"--simulate=mouse", "export", "1"}, 2, ""},
    };
    for (const auto& c : cases) {
        const TRun r = Ctl(c.args);
        EXPECT_EQ(r.status, c.status)
            << c.args.join(' ').toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    }
}

// A profile's name comes from files anyone may hand over: control characters in it are printed
// escaped, as macro names are, so that each profile stays one line of three fields and nothing
// reaches the terminal as a control sequence.
TEST_F(KavixctlTest, ProfileNamesArePrintedEscaped) {
    auto mouse = std::make_unique<TMouseProfileRecord>();
    // Starts from a complete factory profile, so the name is the one thing in the imported file
    // that is out of the ordinary.
    SetFactoryMouseProfile(*mouse, 1);
    // Holds a tab, which would split the fields, a line feed, which would split the line, an
    // escape sequence that clears a terminal, and a backslash, which the escaping itself uses.
    const std::u16string name = u"Raid\tnight\n\x1b[2J\\";
    // Clears the whole field first, so that no character of the factory name remains behind the
    // new one.
    std::fill(std::begin(mouse->name), std::end(mouse->name), u'\0');
    std::copy(name.begin(), name.end(), mouse->name);
    PackMouseProfile(*mouse);
    const QString file = dataDir.path() + "/named.PV21HK5";
    QFile out(file);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(EncodeMouseProfile(*mouse));
    out.close();
    const TRun import = Ctl({"--simulate=mouse", "import", "2", file});
    ASSERT_EQ(import.status, 0) << import.err.toStdString();
    const TRun list = Ctl({"--simulate=mouse", "profiles"});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    // The tab becomes \t, the line feed \n, the escape character \x1b and the single backslash
    // two. The real tab at the end shows that the name field stops there.
    EXPECT_TRUE(list.out.contains("\n2\tRaid\\tnight\\n\\x1b[2J\\\\\t")) << list.out.toStdString();
    // Five profiles make five line ends; a line feed printed raw from the name would make six.
    EXPECT_EQ(list.out.count('\n'), 5);
}

TEST_F(KavixctlTest, ProfilesRoundTripThroughAFileAndOwnFilesAreRefused) {
    const TRun list = Ctl({"--simulate=mouse", "profiles"});
    ASSERT_EQ(list.status, 0) << list.err.toStdString();
    EXPECT_TRUE(list.out.contains("PROFILE1"));
    EXPECT_TRUE(list.out.contains("PROFILE5"));

    const QString file = dataDir.path() + "/exported.PV21HK5";
    // Profile 2 is exported and then imported as profile 3, so a file is not tied to the number it
    // came from.
    EXPECT_EQ(Ctl({"--simulate=mouse", "export", "2", file}).status, 0);
    EXPECT_TRUE(QFile::exists(file));
    EXPECT_EQ(Ctl({"--simulate=mouse", "import", "3", file}).status, 0);

    // A class's own profile file, reached by a relative path, is refused.
    const QString own = dataDir.path() + "/config/../config/Default1.PV21HK5";
    // The path goes into config, out and in again, so comparing it as text with the plain path
    // would not recognise the file. The import goes to profile 2 while the file belongs to profile
    // 1, so another class's file is refused too.
    const TRun refused = Ctl({"--simulate=mouse", "import", "2", own});
    EXPECT_NE(refused.status, 0);
    EXPECT_FALSE(refused.err.isEmpty());

    QFile bad(dataDir.path() + "/bad.PV21HK5");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a profile");
    bad.close();
    const TRun rejected = Ctl({"--simulate=mouse", "import", "1", bad.fileName()});
    EXPECT_EQ(rejected.status, 1);
    EXPECT_FALSE(rejected.err.isEmpty());
}

// A full disk: each command says what it could not save and fails, and every file keeps what it
// held (nothing empty or torn replaces it, no new file is left).
TEST_F(KavixctlTest, AFullDiskIsSaidAndEveryFileStaysWhole) {
    // Run with room on the disk first, so that the ini file exists and has content which the
    // failing command could harm.
    ASSERT_EQ(Ctl({"--simulate=mouse", "activate", "2", "--model", "PV21HK5"}).status, 0);
    const QMap<QString, QByteArray> before = Files();
    ASSERT_TRUE(before.contains(dataDir.path() + "/PV21HK5_config.ini"));

    const TRun activate =
        CtlOnFullDisk({"--simulate=mouse", "activate", "3", "--model", "PV21HK5"});
    EXPECT_EQ(activate.status, 1);
    EXPECT_TRUE(activate.err.contains("PV21HK5_config.ini")) << activate.err.toStdString();
    const QString exported = dataDir.path() + "/out.PV21HK5";
    EXPECT_EQ(CtlOnFullDisk({"--simulate=mouse", "export", "2", exported}).status, 1);
    // Names and contents are compared together: a changed file, a leftover temporary file or a
    // partly written export would each make the maps differ.
    EXPECT_EQ(Files(), before);

    // A normal run afterwards shows that the folder is still usable and not merely unchanged.
    const TRun after = Ctl({"--simulate=mouse", "devices"});
    EXPECT_EQ(after.status, 0) << after.err.toStdString();
    EXPECT_TRUE(after.out.contains("PV21HK5\tpresent")) << after.out.toStdString();
}

// A write whose files cannot be saved is a failure that is said, also when the device took it,
// and the files keep what they held.
TEST_F(KavixctlTest, AWriteWhoseFilesCannotBeSavedFails) {
    struct {
        const char* model;
        const char* command;
        // A dot stands for the data folder itself, where the model's ini file lies; config is the
        // subfolder with the profile files.
        const char* readOnly; // the folder made read-only, in the data folder
    } const cases[] = {
        {"PV21HK5", "reset", "config"}, // the profile files
        {"QK408RB", "reset", "config"},
        {"PV21HK5", "activate", "."}, // the start-up profile in the model ini
        {"QK408RB", "activate", "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.model) + " " + c.command);
        // Each case has its own folder, so neither the imported profile nor the changed
        // permissions reach the next one.
        QTemporaryDir data;
        const auto ctl = [&](const QStringList& args, bool bound = false) {
            const QStringList all = QStringList{"--data-dir", data.path(), "--simulate"} + args +
                                    QStringList{"--model", QLatin1String(c.model)};
            // Permission bits do not stop root, which has capabilities that pass over them. When
            // the tests run as root, setpriv takes these out of the bounding set before the
            // program starts, so the read-only folder holds for it too. Another user needs no
            // wrapper.
            const QStringList wrapper =
                bound && geteuid() == 0
                    ? QStringList{"setpriv",
                                  "--bounding-set=-dac_override,-dac_read_search,-fowner"}
                    : QStringList{};
            return Run("kavixctl", all, true, {}, wrapper);
        };
        // Profile 1 differs from the factory one, so its reset must be saved.
        const QString file = data.path() + "/exported";
        ASSERT_EQ(ctl({"export", "2", file}).status, 0);
        ASSERT_EQ(ctl({"import", "1", file}).status, 0);
        // Removed before the snapshot is taken, so that the test's own export is not among the
        // files compared.
        QFile::remove(file);
        const QStringList command = QString::fromLatin1(c.command) == "reset"
                                        ? QStringList{"reset"}
                                        : QStringList{"activate", "2"};
        // What the read-only folder holds stays as it was.
        const QString folder = QDir(data.path()).filePath(QLatin1String(c.readOnly));
        QMap<QString, QByteArray> before;
        // Takes the files directly in the folder, hidden ones included, and does not go into
        // subfolders.
        for (const QFileInfo& info : QDir(folder).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile f(info.filePath());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            before[f.fileName()] = f.readAll();
        }
        // With an empty snapshot the comparison at the end would check nothing.
        ASSERT_FALSE(before.isEmpty());
        const auto mode = QFile::permissions(folder);
        // Reading and entering stay allowed, so the program can load its files, but no file can be
        // created, renamed or removed in the folder.
        ASSERT_TRUE(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        const TRun r = ctl(command, true);
        // Put back right after the run and before the checks, so the temporary folder can be
        // removed again even when a check fails.
        QFile::setPermissions(folder, mode);
        EXPECT_EQ(r.status, 1) << r.out.toStdString();
        EXPECT_TRUE(
            r.err.contains(QStringLiteral("kavixctl: cannot save the %1 files in").arg(c.model)))
            << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty()) << "no success is reported: " << r.out.toStdString();
        for (auto f = before.cbegin(); f != before.cend(); ++f) {
            QFile now(f.key());
            ASSERT_TRUE(now.open(QIODevice::ReadOnly));
            EXPECT_EQ(now.readAll(), f.value()) << f.key().toStdString();
        }
    }
}

TEST_F(KavixctlTest, ActivateNeedsADeviceThatAnswers) {
    EXPECT_EQ(Ctl({"--simulate=mouse", "activate", "2"}).status, 0);
    // No device is simulated here and the command line is complete, so this is a failure with
    // status 1 and not a usage error.
    const TRun none = Ctl({"activate", "2", "--model", "PV21HK5"});
    EXPECT_EQ(none.status, 1);
    EXPECT_FALSE(none.err.isEmpty());
}

// A command that only reads binds the devices before it reads the profiles; an attach that has
// to write the device back leaves the other profiles as they are.
TEST_F(KavixctlTest, AReadingCommandKeepsImportedProfiles) {
    // The steps run in this order: import into profile 3, the before command, the damage to the
    // device, then the reading command. Afterwards the imported profile must still be in place.
    struct TCase {
        const char* what;
        const char* model;
        const char* simulate;
        QStringList before;           // after the import into profile 3
        std::function<void()> damage; // to the device between the commands
        QStringList reading;
    };
    // The simulated mouse keeps its memory in this file between runs, which lets the test change
    // the device while no program is running.
    const QString memory = dataDir.path() + "/simulated/PV21HK5.mem";
    const TCase cases[] = {
        {"keyboard: activate 2, then devices",
         "QK408RB",
         "--simulate=keyboard",
         {"activate", "2", "--model", "QK408RB"},
         [] {},
         {"devices"}},
        {"mouse: one damaged byte, then profiles",
         "PV21HK5",
         "--simulate=mouse",
         // The reset writes the whole memory, which the emulated mouse then keeps in its file.
         {"reset", "--model", "PV21HK5"},
         [&memory] {
             QFile mem(memory);
             ASSERT_TRUE(mem.open(QIODevice::ReadWrite));
             QByteArray bytes = mem.readAll();
             // This makes sure that the byte at index 100 exists.
             ASSERT_GT(bytes.size(), 100);
             // The exclusive or flips one bit, so the byte changes whatever value it had.
             bytes[100] = static_cast<char>(bytes[100] ^ 0x10);
             // Reading moved the position to the end; without going back, the write would append a
             // second copy.
             mem.seek(0);
             mem.write(bytes);
         },
         {"profiles", "--model", "PV21HK5"}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        const QStringList model{"--model", c.model};
        const QString file = dataDir.path() + "/exported";
        ASSERT_EQ(Ctl(QStringList{c.simulate, "export", "1", file} + model).status, 0);
        ASSERT_EQ(Ctl(QStringList{c.simulate, "import", "3", file} + model).status, 0);
        const TRun before = Ctl(QStringList{c.simulate} + c.before);
        ASSERT_EQ(before.status, 0) << before.err.toStdString();
        c.damage();
        const TRun reading = Ctl(QStringList{c.simulate} + c.reading);
        EXPECT_EQ(reading.status, 0) << reading.err.toStdString();
        const TRun list = Ctl(QStringList{c.simulate, "profiles"} + model);
        // Profile 3 was filled from profile 1 and so must be listed under the name PROFILE1. The
        // name PROFILE3 would mean that the attach had put the old profile back.
        EXPECT_TRUE(list.out.contains(QRegularExpression("\n3\tPROFILE1\t")))
            << list.out.toStdString();
    }
}

// The README's advice for an imported start-up profile: import it, then activate it. The device
// holds the imported settings afterwards, and so does the profile's file.
TEST_F(KavixctlTest, AnImportedStartupProfileReachesTheDeviceWithActivate) {
    // The same setting is looked up in two places: in the device's memory at settingOffset, and in
    // the profile file at fileSettings plus settingOffset.
    struct TCase {
        const char* model;
        const char* simulate;
        QByteArray profile; // the file imported
        int fileSettings;   // where the profile file holds the settings image
        int settingOffset;  // a byte of the settings image, which comes first in the memory
        uint8_t imported;   // its value in the imported profile
    };
    auto keyboard = std::make_unique<TKeyboardProfileRecord>();
    SetFactoryKeyboardProfile(*keyboard, 0);
    // One setting is changed from a factory profile, 1 for the keyboard's brightness and 5 for the
    // mouse's DPI level further down. These are the values looked for in the device and in the
    // file.
    keyboard->Settings()[KeyboardSettings::BRIGHTNESS] = 1;
    PackKeyboardProfile(*keyboard);
    auto mouse = std::make_unique<TMouseProfileRecord>();
    SetFactoryMouseProfile(*mouse, 0);
    mouse->settingsImage[MouseSettings::DPI_LEVEL] = 5;
    PackMouseProfile(*mouse);
    const TCase cases[] = {
        {"QK408RB", "--simulate=keyboard", EncodeKeyboardProfile(*keyboard),
         offsetof(TKeyboardProfileRecord, settingsImage), KeyboardSettings::BRIGHTNESS, 1},
        {"PV21HK5", "--simulate=mouse", EncodeMouseProfile(*mouse),
         offsetof(TMouseProfileRecord, settingsImage), MouseSettings::DPI_LEVEL, 5},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.model);
        const QStringList model{"--model", c.model};
        const QString file = dataDir.path() + "/import";
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly | QIODevice::Truncate));
        out.write(c.profile);
        out.close();
        // A device that was written once keeps its memory between runs.
        ASSERT_EQ(Ctl(QStringList{c.simulate, "activate", "1"} + model).status, 0);
        // Profile 1 is already the start-up profile at this point. The import succeeds and names
        // the next step, activate 1, on stderr.
        const TRun import = Ctl(QStringList{c.simulate, "import", "1", file} + model);
        ASSERT_EQ(import.status, 0) << import.err.toStdString();
        EXPECT_TRUE(import.err.contains("activate 1")) << import.err.toStdString();
        const TRun activate = Ctl(QStringList{c.simulate, "activate", "1"} + model);
        ASSERT_EQ(activate.status, 0) << activate.err.toStdString();
        // The answer must say that something was written: the same profile number is activated a
        // second time, yet its content has changed since.
        EXPECT_TRUE(activate.out.contains("written")) << activate.out.toStdString();

        QFile memory(dataDir.path() + "/simulated/" + c.model + ".mem");
        ASSERT_TRUE(memory.open(QIODevice::ReadOnly));
        const QByteArray bytes = memory.readAll();
        ASSERT_GT(bytes.size(), c.settingOffset);
        EXPECT_EQ(static_cast<uint8_t>(bytes[c.settingOffset]), c.imported);
        QFile profile(dataDir.path() + "/config/Default1." + c.model);
        ASSERT_TRUE(profile.open(QIODevice::ReadOnly));
        const QByteArray saved = profile.readAll();
        // The length is checked before the index below is used, and it must equal that of the
        // imported file.
        ASSERT_EQ(saved.size(), c.profile.size());
        // For the mouse this reads the byte at the start of settingsImage plus DPI_LEVEL and
        // expects 5, the same value that the memory holds at DPI_LEVEL alone.
        EXPECT_EQ(static_cast<uint8_t>(saved[c.fileSettings + c.settingOffset]), c.imported);
    }
}

// Only a data folder that another process really works on is busy; one that cannot be made or
// written is a failure that says where and why.
TEST_F(KavixctlTest, ADataFolderThatCannotBeUsedIsNotTakenForBusy) {
    const QString file = dataDir.path() + "/file";
    // A regular file stands where a folder would be needed, so the path below it cannot be
    // created.
    QFile(file).open(QIODevice::WriteOnly);
    // A folder takes the place of the lock file, so the lock cannot be opened although the data
    // folder itself is fine.
    ASSERT_TRUE(QDir().mkpath(dataDir.path() + "/used/.kavix.lock"));
    // The test's own process holds this lock, so kavixctl meets one taken by another process. The
    // object has to live until the loop has ended.
    TDataFolderLock held(dataDir.path() + "/held/");
    ASSERT_EQ(held.TryLock(), TDataFolderLock::TLock::Locked);
    struct {
        QString data;
        int status;
        const char* says;
    } const cases[] = {
        {file + "/sub", 1, "Not a directory"},
        {dataDir.path() + "/used", 1, "Is a directory"},
        {dataDir.path() + "/held", 3, "another kavixctl is working on"},
    };
    for (const auto& c : cases) {
        const TRun r = Run("kavixctl", {"--data-dir", c.data, "devices"});
        EXPECT_EQ(r.status, c.status) << c.data.toStdString() << ": " << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.data)) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    }
}

// The driver in the background on a data folder of its own, as a user runs it from the tray.
class TRunningDriver {
public:
    // Returns as soon as the process is launched, so a test must call WaitUntilListening before it
    // relies on the driver. The environment should name the same runtime folder as runDir, because
    // that is where the socket is looked for.
    TRunningDriver(const QProcessEnvironment& env, const QString& runDir, const QString& dataDir)
        : runDir(runDir), dataDir(dataDir) {
        driver.setProcessEnvironment(env);
        // Nobody reads the driver's output; a full pipe would stall it.
        driver.setStandardOutputFile(QProcess::nullDevice());
        // Kept in a file so that Close can show the driver's messages when it did not end in
        // order.
        driver.setStandardErrorFile(runDir + "/driver.log");
        driver.start(QStringLiteral(KAVIX_STAGE_DIR "/kavix-driver"),
                     {"Hide", "--simulate=mouse", "--data-dir", dataDir});
    }
    // Waits until it listens on its socket and, with a bus, until it owns its name there.
    bool WaitUntilListening(const QProcessEnvironment& env, bool onBus) {
        if (!driver.waitForStarted()) {
            return false;
        }
        const QString socket = runDir + "/kavix-gaming-driver/instance.socket";
        // At most 200 tries of 50 ms each, about ten seconds; the loop ends as soon as the socket
        // file exists.
        for (int i = 0; i < 200 && !QFile::exists(socket); ++i) {
            QThread::msleep(50);
        }
        // Skipped without a bus. The question goes to the bus daemon and not to the driver, so it
        // gets an answer even while the name has no owner yet.
        for (int i = 0; onBus && i < 200; ++i) {
            QProcess check;
            check.setProcessEnvironment(env);
            check.start("gdbus", {"call", "--session", "--dest", "org.freedesktop.DBus",
                                  "--object-path", "/org/freedesktop/DBus", "--method",
                                  "org.freedesktop.DBus.NameHasOwner", "com.kavix.GamingDriver"});
            check.waitForFinished(5000);
            if (check.readAllStandardOutput().contains("true")) {
                return true;
            }
            QThread::msleep(50);
        }
        // Without a bus the socket alone decides. With one, this is reached after the name failed
        // to appear in time, and the result is false.
        return QFile::exists(socket) && !onBus;
    }
    // Destroy asks the running copy to close and waits for it; true when it ended in order.
    bool Close(const std::function<int(const QStringList&)>& run) {
        // A second copy of the driver carries the request, started by the caller's function so
        // that it gets the fixture's environment and finds the same socket.
        EXPECT_EQ(run({"Destroy", "--data-dir", dataDir}), 0);
        EXPECT_TRUE(driver.waitForFinished(10000));
        QFile log(runDir + "/driver.log");
        log.open(QIODevice::ReadOnly);
        // The log is read for the failure message alone and does not affect the result.
        EXPECT_EQ(driver.exitStatus(), QProcess::NormalExit) << "it closed by itself, in order\n"
                                                             << log.readAll().toStdString();
        return driver.exitStatus() == QProcess::NormalExit;
    }

private:
    QString runDir;
    QString dataDir;
    // If a test stops before Close, the destructor of QProcess kills the driver, so it does not
    // outlive the test.
    QProcess driver;
};

TEST_F(KavixctlTest, RefusesWhileTheDriverRunsWithoutASessionBus) {
    QTemporaryDir driverData;
    TRunningDriver driver(Environment(), runDir.path(), driverData.path());
    // No bus address is set in this fixture, so waiting for a name on the bus would fail; the
    // socket is enough.
    ASSERT_TRUE(driver.WaitUntilListening(Environment(), false));

    // kavixctl works on a different data folder from the driver's here and is refused all the
    // same.
    const TRun r = Ctl({"devices"});
    EXPECT_EQ(r.status, 3);
    EXPECT_TRUE(r.err.contains("Kavix Gaming Driver is running; close it first"))
        << r.err.toStdString();

    driver.Close([this](const QStringList& args) { return Run("kavix-driver", args).status; });
    // The driver's settings went into the folder it was given on its command line.
    EXPECT_TRUE(QFile::exists(driverData.path() + "/main_config.ini"));
}

// kavixctl beside the running driver, on a session bus of the test's own.
class KavixctlDriverTest : public KavixctlTest {
protected:
    void SetUp() override {
        KavixctlTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without its
        // bus.
        ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
        // From here on Environment passes this address to each program started, so it must be set
        // before the first one.
        busAddress = bus.address;
    }

    TPrivateBus bus;
};

TEST_F(KavixctlDriverTest, CommandsAnswerAsWithoutTheDriver) {
    // The same commands on two fresh data folders: kavixctl alone on the first, the driver's
    // service on the second. The files go into the working folder, by the same names.
    const QByteArray macro = MacroFile(u"Reload");
    // The order matters: the profiles are listed before and after profile 2 is activated, and the
    // check further down picks one command by its position. Wrong commands are included because
    // their messages and statuses must match too.
    const QStringList commands[] = {
        {"devices"},
        {"profiles"},
        {"profiles", "--model", "pv21hk5"},
        {"profiles", "--model", "XY123"},
        {"profiles", "extra"},
        {"activate"},
        {"activate", "9", "--model", "PV21HK5"},
        {"export", "3", "profile3.PV21HK5"},
        {"macros"},
        {"macro-export", "Reload", "reload.macro"},
        {"macro-export", "Missing", "missing.macro"},
        {"activate", "2", "--model", "PV21HK5"},
        {"profiles"},
        {"devices", "extra"},
    };
    QTemporaryDir aloneFolder;
    QTemporaryDir driverFolder;
    QTemporaryDir aloneFiles;
    QTemporaryDir driverFiles;
    auto runAll = [&](const QString& data, const QString& files, bool simulate) {
        // Run reads this member, so the relative export names land in the folder of the current
        // round.
        workingDir = files;
        std::vector<TRun> runs;
        for (const QStringList& command : commands) {
            QStringList args{"--data-dir", data};
            // With the driver running the option is left out, as the driver was started with the
            // simulated mouse and answers for it.
            if (simulate) {
                args << "--simulate=mouse";
            }
            runs.push_back(Run("kavixctl", args + command));
        }
        return runs;
    };
    // The stored macro, imported before the driver starts.
    for (const QString& data : {aloneFolder.path(), driverFolder.path()}) {
        QFile f(data + "/in.macro");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(macro);
        f.close();
        // Done before the driver starts, because macro-import is refused while it runs.
        ASSERT_EQ(Run("kavixctl", {"--data-dir", data, "macro-import", data + "/in.macro"}).status,
                  0);
    }
    // This round has to finish before the driver starts, since kavixctl refuses a data folder that
    // is not the running driver's.
    const std::vector<TRun> alone = runAll(aloneFolder.path(), aloneFiles.path(), true);

    TRunningDriver driver(Environment(), runDir.path(), driverFolder.path());
    ASSERT_TRUE(driver.WaitUntilListening(Environment(), true));
    const std::vector<TRun> withDriver = runAll(driverFolder.path(), driverFiles.path(), false);

    for (size_t i = 0; i < std::size(commands); ++i) {
        SCOPED_TRACE(commands[i].join(' ').toStdString());
        EXPECT_EQ(withDriver[i].status, alone[i].status);
        EXPECT_EQ(withDriver[i].out, alone[i].out);
        EXPECT_EQ(withDriver[i].err, alone[i].err);
    }
    // Index 11, counted from 0, is activate 2. It shows that the runs compared really did their
    // work and did not just fail alike; a command added before it moves this index.
    EXPECT_TRUE(alone[11].out.contains("profile 2 is active")) << alone[11].err.toStdString();
    for (const char* name : {"profile3.PV21HK5", "reload.macro"}) {
        QFile a(aloneFiles.filePath(name));
        QFile d(driverFiles.filePath(name));
        ASSERT_TRUE(a.open(QIODevice::ReadOnly) && d.open(QIODevice::ReadOnly)) << name;
        // The exports are compared byte for byte, so the file made through the service must be the
        // same as the one written directly.
        EXPECT_EQ(d.readAll(), a.readAll()) << name;
    }
    workingDir.clear();
    driver.Close([this](const QStringList& args) { return Run("kavix-driver", args).status; });
}

TEST_F(KavixctlDriverTest, CommandsThatWouldCompeteNameTheWindowsWay) {
    QTemporaryDir driverData;
    TRunningDriver driver(Environment(), runDir.path(), driverData.path());
    ASSERT_TRUE(driver.WaitUntilListening(Environment(), true));
    // An existing file, so a refusal cannot come from a missing one. It is empty, and the exact
    // message checked below shows that the running driver is what counts.
    const QString file = dataDir.filePath("some.file");
    QFile(file).open(QIODevice::WriteOnly);
    struct TCase {
        QStringList args;
        const char* says;
    };
    const TCase cases[] = {
        {{"flash", file, "--yes"}, "update the firmware with FIRMWARE UPDATE in its window"},
        {{"reset"}, "use RESET in its window"},
        {{"import", "1", file}, "load the profile with LOAD in its GAME PROFILE MANAGEMENT"},
        {{"macro-import", file}, "import the macro in its MACRO MANAGER"},
        {{"macro-delete", "Reload"}, "delete the macro in its MACRO MANAGER"},
    };
    // Taken while the driver runs and compared after the refused commands, so one that changed
    // something before refusing would be noticed.
    const auto before = FilesBelow(driverData.path());
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const TRun r = Run("kavixctl", QStringList{"--data-dir", driverData.path()} + c.args);
        EXPECT_EQ(r.status, 3);
        // The whole of stderr is compared: the common first line, then in brackets the way to do
        // the same in the driver's window.
        EXPECT_EQ(r.err, QStringLiteral("Kavix Gaming Driver is running; close it first\n(or %1)\n")
                             .arg(QLatin1String(c.says)));
    }
    // A person at a terminal is told in the desktop's language, with the window's own captions.
    for (const char* lang : {"fr_FR.UTF-8", "zh_CN.UTF-8"}) {
        int status = 0;
        // The driver's own folder is passed here; with the fixture's folder the refusal would have
        // a different second line.
        const QStringList said = Said({"reset"}, lang, true, status, {}, driverData.path());
        EXPECT_EQ(status, 3);
        EXPECT_EQ(
            said.join('\n'),
            QLatin1String(lang).startsWith(QLatin1String("fr"))
                ? QString::fromUtf16(u"Kavix Gaming Driver est en cours d'exécution\u00a0; "
                                     u"fermez-le d'abord\n(ou utilisez «\u00a0RÉTABLIR\u00a0» "
                                     u"dans sa fenêtre)")
                : QString::fromUtf16(u"Kavix Gaming Driver 正在运行，请先将其关闭\n"
                                     u"（或在其窗口中使用“重置”）"));
    }
    EXPECT_EQ(FilesBelow(driverData.path()), before);
    // Another data folder than the driver's is not worked on meanwhile.
    const TRun other = Ctl({"devices"});
    // The bracket then tells which folder the driver works on, in place of a way through its
    // window.
    EXPECT_EQ(other.status, 3);
    EXPECT_TRUE(other.err.contains("close it first\n(it works on")) << other.err.toStdString();

    // The installed interface descriptions are what the service offers.
    for (const char* name : {"Manager", "Device"}) {
        SCOPED_TRACE(name);
        // Manager is found at the service's base path, Device one level below it under the model's
        // name, as in /com/kavix/GamingDriver/PV21HK5.
        const QString path = QStringLiteral("/com/kavix/GamingDriver") +
                             (QLatin1String(name) == QLatin1String("Device") ? "/PV21HK5" : "");
        QProcess introspect;
        introspect.setProcessEnvironment(Environment());
        introspect.start("gdbus", {"introspect", "--session", "--dest", "com.kavix.GamingDriver",
                                   "--object-path", path, "--xml"});
        ASSERT_TRUE(introspect.waitForFinished(10000));
        QFile described(QStringLiteral(KAVIX_SOURCE_DIR "/data/dbus/com.kavix.GamingDriver.") +
                        name + ".xml");
        ASSERT_TRUE(described.open(QIODevice::ReadOnly));
        // Comments, indentation and blank lines are left out on both sides, but the order of the
        // remaining lines counts, so members must be declared in the same order.
        EXPECT_EQ(InterfaceLines(QString::fromUtf8(described.readAll()), name),
                  InterfaceLines(QString::fromUtf8(introspect.readAllStandardOutput()), name));
    }
    driver.Close([this](const QStringList& args) { return Run("kavix-driver", args).status; });
}

class KavixctlMacroTest : public KavixctlTest {
protected:
    // Replaces a file of the same name and returns its full path. The file is closed before the
    // caller gets the path, so a program started with it reads the complete content. A name with a
    // subfolder needs that folder to exist already.
    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = dataDir.filePath(name);
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return path;
    }
    // The macro store as it lies on disk, or an empty array when it cannot be opened; comparing
    // two of these shows whether a command touched the store.
    QByteArray StoreBytes() {
        QFile f(dataDir.filePath("config/macro.qor"));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
};

TEST_F(KavixctlMacroTest, AFullDiskExportsAndImportsNothing) {
    // Leaves both a stored macro to export and a file to import, so each failure below comes from
    // the full disk.
    ASSERT_EQ(Ctl({"macro-import", Write("in.macro", MacroFile(u"Macro"))}).status, 0);
    const QMap<QString, QByteArray> before = Files();

    const TRun exported = CtlOnFullDisk({"macro-export", "Macro", dataDir.filePath("out.macro")});
    EXPECT_EQ(exported.status, 1);
    EXPECT_TRUE(exported.err.contains("out.macro")) << exported.err.toStdString();
    EXPECT_EQ(CtlOnFullDisk({"macro-import", dataDir.filePath("in.macro")}).status, 1);
    EXPECT_EQ(Files(), before);
}

TEST_F(KavixctlMacroTest, ImportNamesEveryMacroApart) {
    struct TStep {
        std::u16string fileName;
        const char* stored;
    };
    // A taken name gets the first free number as a suffix. The last name already has 15
    // characters, so it is cut to 13 to make room for #1 and stays 15 long.
    const TStep steps[] = {
        {u"Macro", "Macro"},
        {u"Macro", "Macro#1"},
        {u"Macro", "Macro#2"},
        {u"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"},
        {u"ABCDEFGHIJKLMNO", "ABCDEFGHIJKLM#1"},
    };
    // Grows with each import to the listing expected at the end: number, stored name and event
    // count, in the order of import.
    QString listing;
    int number = 0;
    for (const TStep& step : steps) {
        SCOPED_TRACE(step.stored);
        const TRun r = Ctl({"macro-import", Write("in.macro", MacroFile(step.fileName))});
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        ++number;
        EXPECT_EQ(r.out, QStringLiteral("imported as %1\t%2\n").arg(number).arg(step.stored));
        listing += QStringLiteral("%1\t%2\t2\n").arg(number).arg(step.stored);
    }
    const TRun list = Ctl({"macros"});
    EXPECT_EQ(list.status, 0);
    EXPECT_EQ(list.out, listing);
}

TEST_F(KavixctlMacroTest, ExportAndDeleteByName) {
    ASSERT_EQ(Ctl({"macro-import", Write("a.macro", MacroFile(u"Jump", 0x002C))}).status, 0);
    ASSERT_EQ(Ctl({"macro-import", Write("b.macro", MacroFile(u"Run", 0x0016))}).status, 0);

    const QString out = dataDir.filePath("out.macro");
    const TRun exported = Ctl({"macro-export", "Run", out});
    EXPECT_EQ(exported.status, 0) << exported.err.toStdString();
    QFile f(out);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    TButtonEntry read;
    ASSERT_TRUE(DecodeMacroFile(f.readAll(), read));
    EXPECT_EQ(read.Name(), u"Run");
    // The first event is the press with the bare key code, which shows that the macro exported is
    // Run and not Jump with its 0x002C.
    EXPECT_EQ(read.block.Event(0), 0x0016);
    EXPECT_EQ(Ctl({"macro-export", "Walk", out}).status, 1) << "no such macro";

    EXPECT_EQ(Ctl({"macro-delete", "Jump"}).status, 0);
    // Numbers are positions: with Jump gone, Run moves from 2 to 1.
    EXPECT_EQ(Ctl({"macros"}).out, "1\tRun\t2\n");
    const QByteArray before = StoreBytes();
    // Deleting the same name again must fail, name the macro and leave the store's bytes alone.
    const TRun missing = Ctl({"macro-delete", "Jump"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_TRUE(missing.err.contains("Jump")) << missing.err.toStdString();
    EXPECT_EQ(StoreBytes(), before);
}

// A damaged store or profile file that was kept aside and replaced is said once on stderr; the
// command itself goes on and succeeds.
TEST_F(KavixctlMacroTest, AReplacedFileIsSaidOnce) {
    // No program has run on this folder yet, so config does not exist and Write would fail.
    QDir().mkpath(dataDir.filePath("config"));
    Write("config/macro.qor", QByteArray(100, 'x'));
    const TRun first = Ctl({"macros"});
    EXPECT_EQ(first.status, 0);
    EXPECT_TRUE(first.out.isEmpty());
    const QString kept = dataDir.filePath("config/macro.qor.corrupt");
    EXPECT_TRUE(first.err.contains("macro store was damaged")) << first.err.toStdString();
    EXPECT_TRUE(first.err.contains(kept)) << first.err.toStdString();
    EXPECT_TRUE(QFileInfo::exists(kept));
    // The first run put a usable store in place of the damaged one, so the second has nothing to
    // report.
    const TRun again = Ctl({"macros"});
    EXPECT_EQ(again.status, 0);
    EXPECT_TRUE(again.err.isEmpty()) << again.err.toStdString();

    Write("config/Default2.PV21HK5", QByteArray(100, 'x'));
    const TRun profiles = Ctl({"--simulate=mouse", "profiles"});
    EXPECT_EQ(profiles.status, 0) << profiles.err.toStdString();
    EXPECT_TRUE(profiles.err.contains("Profile 2 of the PV21HK5 was damaged"))
        << profiles.err.toStdString();
    EXPECT_TRUE(profiles.err.contains(dataDir.filePath("config/Default2.PV21HK5.corrupt")))
        << profiles.err.toStdString();
    // One command reads the profiles and attaches the mouse, yet the damage may be reported a
    // single time.
    EXPECT_EQ(profiles.err.count("was damaged"), 1) << profiles.err.toStdString();
}

// Every macro is one line of three fields, whatever its name holds: control characters and the
// backslash print escaped, and the escaped form names the macro too.
TEST_F(KavixctlMacroTest, NamesPrintEscapedOnOneLine) {
    ASSERT_EQ(Ctl({"macro-import", Write("a.macro", MacroFile(u"a\tb\nc"))}).status, 0);
    ASSERT_EQ(Ctl({"macro-import", Write("b.macro", MacroFile(u"x\\y\x1B\r"))}).status, 0);
    const TRun list = Ctl({"macros"});
    EXPECT_EQ(list.status, 0);
    // Two macros give exactly two lines. The first name's tab and line feed and the second's
    // backslash, escape character and carriage return appear as text.
    EXPECT_EQ(list.out, "1\ta\\tb\\nc\t2\n2\tx\\\\y\\x1b\\r\t2\n");

    const QString out = dataDir.filePath("out.macro");
    // A name can be copied from the listing or given as it is; both forms must lead to the same
    // macro.
    EXPECT_EQ(Ctl({"macro-export", "a\\tb\\nc", out}).status, 0) << "the name as listed";
    EXPECT_EQ(Ctl({"macro-export", "a\tb\nc", out}).status, 0) << "the name itself";
    EXPECT_EQ(Ctl({"macro-delete", "x\\\\y\\x1b\\r"}).status, 0);
    EXPECT_EQ(Ctl({"macros"}).out, "1\ta\\tb\\nc\t2\n");
    const TRun help = Ctl({"--help"});
    EXPECT_TRUE(help.out.contains("\\t")) << help.out.toStdString();
}

TEST_F(KavixctlMacroTest, ADamagedMacroFileImportsNothing) {
    ASSERT_EQ(Ctl({"macro-import", Write("a.macro", MacroFile(u"Keep"))}).status, 0);
    const QByteArray before = StoreBytes();
    // The store has this size with one small macro in it; the check makes sure that the later
    // comparisons are not made between empty arrays.
    ASSERT_EQ(before.size(), 29504);
    QByteArray badSum = MacroFile(u"Bad");
    // One flipped bit with the length unchanged, so the checksum is what gives this file away.
    badSum[40] = static_cast<char>(badSum[40] ^ 0x01);
    // A key assignment (SHIFT), sealed with a valid checksum: not a macro.
    TButtonEntry shift;
    // Built like a macro and then given another kind, function code and event, so its length and
    // checksum are right and just its kind is wrong.
    InitAssignmentEntry(shift);
    shift.SetName(u"Shift");
    shift.block.SetKindByte(FK_DEVICE);
    shift.block.SetFunctionCode(FunctionCode::SHIFT);
    shift.block.SetEvents({0x3007});
    const struct {
        const char* label;
        QByteArray bytes;
    } cases[] = {
        {"short", MacroFile(u"Bad").left(296)},
        {"long", MacroFile(u"Bad") + QByteArray(1, 0)},
        {"checksum", badSum},
        {"empty", QByteArray()},
        {"key assignment", EncodeMacroFile(shift)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const TRun r = Ctl({"macro-import", Write("bad.macro", c.bytes)});
        EXPECT_EQ(r.status, 1);
        EXPECT_TRUE(r.err.contains("not a macro file")) << r.err.toStdString();
        // An import that succeeds prints its line on stdout, so an empty stdout shows that none
        // was reported.
        EXPECT_TRUE(r.out.isEmpty());
        EXPECT_EQ(StoreBytes(), before) << "macro.qor byte for byte";
    }
    // A file that does not exist ends with the same status as a damaged one and leaves the store
    // as it was.
    const TRun absent = Ctl({"macro-import", dataDir.filePath("absent.macro")});
    EXPECT_EQ(absent.status, 1);
    EXPECT_EQ(StoreBytes(), before);
}

} // namespace
} // namespace kavix::test
