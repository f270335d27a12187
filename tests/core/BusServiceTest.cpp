// The driver's service on a private session bus, called with the real gdbus and dbus-send
// clients while the core runs the emulated devices in this process.
#include "app/core/BusService.h"

#include "CoreFixture.h"
#include "sim/VirtualModels.h"
#include "support/CaseNames.h"
#include "support/PrivateBus.h"

#include <QDBusConnection>
#include <QElapsedTimer>
#include <QMap>

namespace kavix::test {
namespace {

constexpr char kMousePath[] = "/com/kavix/GamingDriver/PV21HK5";

} // namespace

// The device signals a client received, in order.
class TSignalLog : public QObject {
    Q_OBJECT
public:
    // One entry for each signal or changed property, as text, so a test can search for it and
    // compare positions.
    QStringList seen;

public slots:
    void OnAttached() { seen << QStringLiteral("Attached"); }
    void OnDetached() { seen << QStringLiteral("Detached"); }
    void OnProfileChanged(int current, int startup) {
        seen << QStringLiteral("ProfileChanged %1 %2").arg(current).arg(startup);
    }
    // Each changed property becomes an entry of its own, such as "StartupProfile=3". The interface
    // name and the list of invalidated properties are ignored.
    void OnPropertiesChanged(const QString&, const QVariantMap& changed, const QStringList&) {
        for (auto it = changed.constBegin(); it != changed.constEnd(); ++it) {
            seen << it.key() + '=' + it.value().toString();
        }
    }
};

namespace {

// Puts the service on the private bus with an emulated mouse already bound. SetUp has to go in
// this order: load the configuration, enable events so that the mouse attaches, then register the
// service over the finished core.
class BusServiceTest : public CoreFixture {
protected:
    void SetUp() override {
        CoreFixture::SetUp();
        ASSERT_TRUE(bus.IsRunning()) << "dbus-daemon did not start";
        MakeCore({"mouse"});
        QStringList failure;
        ASSERT_TRUE(core->LoadConfiguration(failure));
        // Device changes are dropped until events are enabled, so the mouse is present only after
        // this call.
        core->EnableEvents();
        Pump();
        mouse = core->registry.FindModel("PV21HK5");
        ASSERT_TRUE(mouse != nullptr && mouse->IsPresent());
        // Qt keeps bus connections by name, so TearDown has to close this one under the same name.
        connection = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address, QStringLiteral("kavix-test-service")));
        service = std::make_unique<TBusService>(*core);
        QString error;
        ASSERT_TRUE(service->Register(*connection, error)) << error.toStdString();
    }
    void TearDown() override {
        // Only tests that called Listen have a client.
        if (client) {
            client.reset();
            QDBusConnection::disconnectFromBus(QStringLiteral("kavix-test-client"));
        }
        // The service goes first, while its connection and the core it was made with still exist;
        // the base class frees the core last.
        service.reset();
        QDBusConnection::disconnectFromBus(QStringLiteral("kavix-test-service"));
        connection.reset();
        CoreFixture::TearDown();
    }

    TClientRun Gdbus(const QString& path, const QString& method, const QStringList& args) {
        // gdbus takes the interface and the member joined by a dot, and the method's arguments
        // follow as plain words at the end.
        return RunClient(bus, "gdbus",
                         QStringList{"call", "--session", "--dest", "com.kavix.GamingDriver",
                                     "--object-path", path, "--method", method} +
                             args);
    }
    // Calls a method of the mouse's device interface. gdbus looks up the parameter types by
    // introspection, so "3" is sent with the type the method declares.
    TClientRun Device(const QString& method, const QStringList& args) {
        return Gdbus(kMousePath, "com.kavix.GamingDriver.Device." + method, args);
    }

    // Taken before and after a call, this shows whether the call wrote anything below the data
    // folder.
    QMap<QString, QByteArray> Files() const { return FilesBelow(dataDir.path()); }

    // Pumps this process's events until the log has seen the signal.
    bool WaitFor(const QString& signal) {
        // The service and the listening client both live in this process, so nothing arrives
        // unless its events are processed here. The wait ends after 10 seconds, and the failure
        // then lists what was seen instead.
        QElapsedTimer elapsed;
        elapsed.start();
        while (!log.seen.contains(signal) && elapsed.elapsed() < 10000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        }
        EXPECT_TRUE(log.seen.contains(signal))
            << signal.toStdString() << " not seen; seen: " << log.seen.join(", ").toStdString();
        return log.seen.contains(signal);
    }
    // A client of its own on the bus that listens to the mouse's signals.
    void Listen() {
        // A second connection name gives a real second client, so the signals travel over the bus.
        // It has to listen before the action whose signals a test waits for, since D-Bus does not
        // keep signals for later listeners.
        client = std::make_unique<QDBusConnection>(
            QDBusConnection::connectToBus(bus.address, QStringLiteral("kavix-test-client")));
        for (const auto& [name, slot] :
             {std::pair{"Attached", SLOT(OnAttached())}, std::pair{"Detached", SLOT(OnDetached())},
              std::pair{"ProfileChanged", SLOT(OnProfileChanged(int, int))}}) {
            ASSERT_TRUE(client->connect("com.kavix.GamingDriver", kMousePath,
                                        "com.kavix.GamingDriver.Device", name, &log, slot));
        }
        // Property changes are sent from the standard properties interface on the same path, so
        // they need a subscription of their own.
        ASSERT_TRUE(client->connect("com.kavix.GamingDriver", kMousePath,
                                    "org.freedesktop.DBus.Properties", "PropertiesChanged", &log,
                                    SLOT(OnPropertiesChanged(QString, QVariantMap, QStringList))));
    }

    // Declared before the client, so it outlives the connection that delivers into it.
    TSignalLog log;
    std::unique_ptr<QDBusConnection> client;
    TPrivateBus bus;
    std::unique_ptr<QDBusConnection> connection;
    std::unique_ptr<TBusService> service;
    // Not owned: it points into the core's registry and is valid only as long as the core.
    TClassDevice* mouse = nullptr;
};

TEST_F(BusServiceTest, MalformedCallsGetAClearErrorAndChangeNothing) {
    const auto before = Files();
    const int startup = mouse->startupProfile;
    const int current = mouse->currentProfile;
    // A file the driver itself uses, given below as an export target to show that an export may
    // not replace it.
    const QString ownFile = DataFile("config/Default1.PV21HK5");
    struct TCase {
        const char* name;
        QString program;
        QStringList args;
        const char* says;
    };
    const QString device = "com.kavix.GamingDriver.Device.";
    const QStringList gdbus = {"call", "--session", "--dest", "com.kavix.GamingDriver",
                               "--object-path"};
    // The cases mostly use gdbus, which would convert the argument to the declared type. The
    // string case needs dbus-send, which sends exactly the type written, so the call matches no
    // method signature. The "--" before -1 keeps gdbus from reading the number as an option.
    const TCase cases[] = {
        {"profile 0", "gdbus",
         gdbus + QStringList{kMousePath, "--method", device + "ActivateProfile", "0"},
         "InvalidArgs: the profile number must be 1 to 5, not 0"},
        {"profile 6", "gdbus",
         gdbus + QStringList{kMousePath, "--method", device + "ActivateProfile", "6"},
         "InvalidArgs: the profile number must be 1 to 5, not 6"},
        {"settings of profile -1", "gdbus",
         gdbus + QStringList{kMousePath, "--method", device + "GetProfileSettings", "--", "-1"},
         "InvalidArgs: the profile number must be 1 to 5, not -1"},
        {"unknown device", "gdbus",
         gdbus + QStringList{"/com/kavix/GamingDriver/XY123", "--method",
                             device + "ActivateProfile", "2"},
         "UnknownObject"},
        {"a string for the profile",
         "dbus-send",
         {"--session", "--print-reply", "--dest=com.kavix.GamingDriver", kMousePath,
          device + "ActivateProfile", "string:2"},
         "UnknownMethod"},
        {"a relative export", "gdbus",
         gdbus + QStringList{kMousePath, "--method", device + "ExportProfile", "2", "out.PV21HK5"},
         "InvalidArgs: the file must be given as an absolute path, not out.PV21HK5"},
        {"an export over the own files", "gdbus",
         gdbus + QStringList{kMousePath, "--method", device + "ExportProfile", "2", ownFile},
         "is one of the PV21HK5 profile files"},
        {"an unknown macro", "gdbus",
         gdbus + QStringList{"/com/kavix/GamingDriver", "--method",
                             "com.kavix.GamingDriver.Manager.ExportMacro", "nope",
                             DataFile("nope.macro")},
         "NotFound: no macro named nope"},
    };
    // The text is searched for within the client's error output, since each client puts words of
    // its own around the error. The state is compared once after the loop, so none of the calls
    // may leave a trace.
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.name);
        const TClientRun r = RunClient(bus, c.program, c.args);
        EXPECT_NE(r.status, 0);
        EXPECT_TRUE(r.err.contains(QLatin1String(c.says))) << r.err.toStdString();
    }
    EXPECT_EQ(mouse->startupProfile, startup);
    EXPECT_EQ(mouse->currentProfile, current);
    EXPECT_EQ(Files(), before);
}

TEST_F(BusServiceTest, ActivationTakesTheShellsSwitchAndIsSignalled) {
    std::vector<std::pair<int, int>> switches;
    // Stands in for the window's switch: it records the call and then selects and applies the
    // profile, so that the service has a real change to signal. It refers to a local list and is
    // valid only within this test.
    core->switchProfile = [this, &switches](int index, int profile) {
        switches.emplace_back(index, profile);
        TClassDevice* c = core->registry.At(index);
        c->SelectProfile(profile);
        c->ApplySettings(true);
    };
    Listen();
    const TClientRun r = Device("ActivateProfile", {"3"});
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
    ASSERT_EQ(switches.size(), 1u);
    // The bus counts profiles from 1 and the core from 0, so the "3" sent above arrives here as 2.
    EXPECT_EQ(switches[0], std::make_pair(core->registry.IndexOf(mouse), 2));
    EXPECT_EQ(mouse->startupProfile, 2);
    // The signal counts from 1 again: current profile 3, then startup profile 3. The two
    // properties are announced as well, for clients that watch only those.
    WaitFor("ProfileChanged 3 3");
    WaitFor("StartupProfile=3");
    WaitFor("CurrentProfile=3");

    const TClientRun startup = Gdbus(kMousePath, "org.freedesktop.DBus.Properties.Get",
                                     {"com.kavix.GamingDriver.Device", "StartupProfile"});
    // gdbus prints the reply as a tuple holding one variant, hence the brackets and the comma
    // around the 3.
    EXPECT_EQ(startup.out.trimmed(), "(<3>,)") << startup.err.toStdString();
}

TEST_F(BusServiceTest, ABusyDeviceIsToldSoAndGetsNothing) {
    const auto before = Files();
    // Setting the flag by hand holds the busy state for the whole call, without depending on when
    // a real reply would come.
    mouse->busy = true; // a command waits for its reply
    const TClientRun r = Device("ActivateProfile", {"4"});
    mouse->busy = false;
    EXPECT_NE(r.status, 0);
    EXPECT_TRUE(r.err.contains("com.kavix.GamingDriver.Error.Busy: the PV21HK5 is busy"))
        << r.err.toStdString();
    // Profile 0 is the first one, where the mouse started; the refused call asked for the fourth.
    EXPECT_EQ(mouse->startupProfile, 0);
    EXPECT_EQ(Files(), before);
}

TEST_F(BusServiceTest, AnAbsentDeviceIsNamedAndItsLeavingAndComingAreSignalled) {
    Listen();
    TEmulatedHidBackend* emulated = core->Emulated();
    emulated->Unplug(emulated->Find("PV21HK5"));
    // The core has to handle the unplugging before the call below, or the mouse would still count
    // as present.
    Pump();
    WaitFor("Detached");
    WaitFor("State=absent");
    const TClientRun r = Device("ActivateProfile", {"2"});
    EXPECT_TRUE(r.err.contains("NotConnected: no PV21HK5 is connected; nothing was written"))
        << r.err.toStdString();

    // The mouse comes back as a newly created device, which the same class binds again.
    emulated->Plug(CreateVirtualDevice("mouse"));
    Pump();
    WaitFor("Attached");
    // indexOf gives -1 for a missing entry, so this comparison proves the order only together with
    // the two waits above.
    EXPECT_LT(log.seen.indexOf("Detached"), log.seen.indexOf("Attached"));
}

TEST_F(BusServiceTest, ProfileSettingsNameTheMainValues) {
    // Answers each text lookup with its row number, so the button names checked below do not
    // depend on a language file.
    service->getText = [](int row) {
        return QStringLiteral("row%1").arg(row);
    };
    const TClientRun r = Device("GetProfileSettings", {"1"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // The factory profile: levels 1-6 on, level 4 current, 1000 Hz, steady, left click first.
    for (const char* part : {"'Name': <'PROFILE1'>", "'DpiLevel': <4>", "'PollingRate': <1000>",
                             "'LightingEffect': <'steady'>", "'Buttons': <['row13', 'row14'"}) {
        EXPECT_TRUE(r.out.contains(QLatin1String(part))) << part << '\n' << r.out.toStdString();
    }
}

} // namespace
} // namespace kavix::test

#include "BusServiceTest.moc"
