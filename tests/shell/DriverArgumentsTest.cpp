/*
 * Checks the driver's command line at two levels: the parser and checker called in process, then
 * the staged program run as a child. The in-process table pairs argument lists with the request
 * each must give, while the child runs are judged by exit status, stdout and stderr. RunDriver
 * carries out each child run and takes a whole environment, so that a test decides which display
 * and which runtime folder the child sees. Both program tests point XDG_RUNTIME_DIR at a temporary
 * folder, where the single-instance folder would appear.
 */
#include "app/startup/DriverArguments.h"

#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kavix::test {
namespace {

struct TArgumentsCase {
    QStringList arguments;
    TDriverRequest request;
};

TEST(DriverArguments, AnswersHelpVersionAndRefusesUnknownOptions) {
    const TArgumentsCase cases[] = {
        {{}, TDriverRequest::Run},
        {{"Hide"}, TDriverRequest::Run},
        {{"Destroy", "DestroyDelete"}, TDriverRequest::Run},
        {{"Demo", "--simulate=mouse", "--data-dir", "/tmp/x"}, TDriverRequest::Run},
        {{"somethingElse"}, TDriverRequest::Run}, // plain words were always ignored
        {{"--help"}, TDriverRequest::Help},
        {{"-h"}, TDriverRequest::Help},
        {{"Hide", "--help"}, TDriverRequest::Help},
        {{"--version"}, TDriverRequest::Version},
        {{"-V"}, TDriverRequest::Version},
        {{"--hide"}, TDriverRequest::Refused},
        {{"Hide", "-x"}, TDriverRequest::Refused},
        {{"--simulate=toaster"}, TDriverRequest::Refused},
        {{"--data-dir"}, TDriverRequest::Refused},
    };
    for (const TArgumentsCase& c : cases) {
        const TDriverArguments checked = CheckDriverArguments(ParseCommandLine(c.arguments));
        EXPECT_EQ(checked.request, c.request) << c.arguments.join(' ').toStdString();
        // A reason must be there exactly when the request is refused. For "--hide" both sides are
        // false and for "Hide" both are true, so a missing reason fails as much as a stray one.
        EXPECT_EQ(checked.reason.isEmpty(), c.request != TDriverRequest::Refused)
            << c.arguments.join(' ').toStdString();
    }
}

// The staged program as a user starts it from a terminal.
struct TDriverRun {
    // Stays apart from real results, since a normal exit gives 0 to 255; a crashed child is
    // reported as -1 too.
    int status = -1;
    QString out;
    QString err;
};

TDriverRun RunDriver(const QStringList& arguments, const QProcessEnvironment& env) {
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KAVIX_STAGE_DIR "/kavix-driver"), arguments);
    TDriverRun r;
    // EXPECT and not ASSERT, because ASSERT needs a function that returns void. The wait has to
    // come first: exit code and complete output exist only once the child has ended.
    EXPECT_TRUE(p.waitForFinished(30000));
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = QString::fromUtf8(p.readAllStandardOutput());
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

TEST(DriverProgram, HelpVersionAndRefusalEndBeforeStarting) {
    QTemporaryDir runDir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("XDG_RUNTIME_DIR", runDir.path());
    env.insert("QT_QPA_PLATFORM", "offscreen");

    const TDriverRun help = RunDriver({"--help"}, env);
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.startsWith("usage: kavix-driver")) << help.out.toStdString();
    EXPECT_TRUE(help.out.contains("DestroyDelete"));

    const TDriverRun version = RunDriver({"--version"}, env);
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "kavix-driver " KAVIX_VERSION_TEXT "\n");

    const TDriverRun refused = RunDriver({"Hide", "--bogus"}, env);
    EXPECT_EQ(refused.status, 2);
    EXPECT_TRUE(refused.err.startsWith("kavix-driver: unknown option --bogus\n"))
        << refused.err.toStdString();
    EXPECT_TRUE(refused.err.contains("usage: kavix-driver"));
    EXPECT_TRUE(refused.out.isEmpty());
    // Nothing started: no single-instance folder was made.
    EXPECT_FALSE(QFileInfo::exists(runDir.path() + "/kavix-gaming-driver"));
}

TEST(DriverProgram, WithoutADisplaySaysSoInOneLine) {
    QTemporaryDir runDir;
    QTemporaryDir dataDir;
    // Lies in a fresh temporary folder and is never created, so a connection to it must fail.
    const QString unreachableSocket = runDir.path() + "/no-such-wayland";
    struct TCase {
        const char* what;
        QList<std::pair<const char*, QString>> set;
    };
    const TCase cases[] = {
        {"nothing set", {}},
        {"an X display nobody serves", {{"DISPLAY", ":97"}}},
        {"Wayland asked for, nobody there",
         {{"QT_QPA_PLATFORM", "wayland"}, {"WAYLAND_DISPLAY", unreachableSocket}}},
        {"X11 asked for, no DISPLAY", {{"QT_QPA_PLATFORM", "xcb"}}},
    };
    for (const TCase& c : cases) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The session that runs the tests may have a working display. Without this removal the
        // "nothing set" case would inherit it and the driver would start.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            env.remove(name);
        }
        env.insert("XDG_RUNTIME_DIR", runDir.path());
        for (const auto& [name, value] : c.set) {
            env.insert(name, value);
        }
        const TDriverRun r = RunDriver({"Hide", "--data-dir", dataDir.path()}, env);
        EXPECT_EQ(r.status, 1) << c.what << "\n" << r.err.toStdString();
        EXPECT_TRUE(r.err.startsWith("kavix-driver: no display")) << c.what;
        EXPECT_TRUE(r.err.contains("QT_QPA_PLATFORM=offscreen")) << c.what;
        // A single newline also rules out extra lines from Qt's platform plugins, which would
        // reach the same stderr.
        EXPECT_EQ(r.err.count('\n'), 1) << c.what << "\n" << r.err.toStdString();
    }
}

} // namespace
} // namespace kavix::test
