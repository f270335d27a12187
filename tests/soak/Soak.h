#pragma once

#include "app/core/DriverCore.h"
#include "app/texts/InstalledFonts.h"
#include "app/texts/SystemLocale.h"
#include "app/window/MainWindow.h"
#include "device/mouse/MouseProfile.h"

#include <QElapsedTimer>
#include <QHash>
#include <QTemporaryDir>
#include <QTimer>
#include <array>
#include <cstdint>
#include <memory>
#include <random>

namespace kavix {

class TClassDevice;
class TClassDevicePV21HK5;
class TClassDeviceQK408RB;
class TEmulatedHidDevice;
class TSkin;
class TSkinButton;
class TVirtualKeyboard;
class TVirtualMouse;

// A long random run of the real driver core and main window against the emulated mouse and
// keyboard: user actions on whatever window is open, presses of the devices' own buttons and
// keys, unplugs, delayed and lost replies, and files damaged between runs of the program. After
// each step it checks that the files are whole, that a write that went through left the device
// holding what the host believes, that profiles change only through actions on them, and that
// no wait outlasts the transport's time-out.
class TSoak {
public:
    explicit TSoak(uint64_t seed);
    ~TSoak();

    // Runs steps until the time is up; false when the program could not be started.
    // Plays steps until the time is up or maxSteps (negative: no limit) have run.
    bool Run(int seconds, int maxSteps = -1);

    int steps = 0;
    int faults = 0;
    int writes = 0;
    int kills = 0;         // the program killed and started again
    int killedInWrite = 0; // of them, while a device write was under way
    int violations = 0;
    int fullDisks = 0;

private:
    // --- runs of the program (SoakRun.cpp) ---
    // False when the configuration refused to load (startFailure says why).
    bool StartProgram();
    bool StartAfterIniRefused();
    void StopProgram();
    void DamageFiles();
    void InstallPlatform();
    void AnswerModalWindows();
    void WatchWaits();
    // The two emulated models, by index.
    enum TModel { MOUSE, KEYBOARD, MODEL_COUNT };
    static QString ModelName(int model);
    TModel AnyModel() { return Chance(50) ? MOUSE : KEYBOARD; }
    TClassDevice* Class(int model) const;
    TClassDevicePV21HK5* Mouse() const;
    TClassDeviceQK408RB* Keyboard() const;
    TEmulatedHidDevice* EmulatedDevice(int model) const;
    TVirtualMouse* VirtualMouse() const;
    TVirtualKeyboard* VirtualKeyboard() const;
    void Unplug(int model);
    void Pump(int milliseconds = 0);

    // --- steps (SoakActions.cpp) ---
    void Step();
    void ClickSomewhere();
    TSkin* OpenPage();
    void ClickIn(TSkin& skin);
    void ClickIn(TSkin& skin, const TSkinButton& button);
    void PressMouseButtons();
    void PressKeyboardKeys();
    void ChangePage();
    void UnplugOrReplug();
    void InjectTransferFault();
    void HideOrShow();
    void UseSyncPage();
    void ScheduleUnplug();

    // --- kills (SoakCrash.cpp) ---
    // The data folder's files that a kill leaves as they are.
    QStringList DataFiles() const;
    // Follows each device's writes on the transfers: from command 2 (or the keyboard's 0x71)
    // until the answer to command 7 a write is under way, giving the device a profile.
    void WatchDeviceWrites();
    // The program is killed just before a random file operation or command of the next steps,
    // or after them.
    void ArmCrash();
    void CrashNow();
    // Puts the files back as the kill left them and starts the program again; false when it
    // cannot start.
    bool RestartAfterCrash();
    void CheckAfterCrash(int model);
    struct TWriteUnderWay {
        bool active = false;
        int profile = -1;
    };
    struct TCrash {
        bool armed = false;
        bool struck = false;
        int outputsLeft = 0;
        bool atFileStep = false;                        // else at a command
        bool inWrite = false;                           // the count starts at the next write
        QHash<QString, QByteArray> files;               // the data folder at the kill
        QHash<QString, QByteArray> damaged;             // the damage not read yet at the kill
        std::array<TWriteUnderWay, MODEL_COUNT> writes; // at the kill
    };
    TCrash crash;
    std::array<TWriteUnderWay, MODEL_COUNT> writesUnderWay;

    // --- a full disk for some steps (SoakFullDisk.cpp) ---
    QHash<QString, QByteArray> DataFilesNow() const;
    void BeginFullDisk();
    void EndFullDisk();
    void CheckFullDisk(int failuresBefore, int saidBefore);
    void InstallFileErrorSink();

    // --- invariants (SoakChecks.cpp) ---
    // A stored record as Apply leaves it: its device images packed again from its entries.
    static QByteArray PackedRecord(bool mouse, const QByteArray& bytes);
    struct TDeviceProfiles {
        std::array<QByteArray, 5> records; // empty while the class is not there
        int current = 0;
        int startup = 0;
    };
    struct TProfiles {
        std::array<TDeviceProfiles, MODEL_COUNT> devices;
        bool windowVisible = false;
    };
    using TEndWrites = std::array<int, MODEL_COUNT>;
    TProfiles SnapshotProfiles() const;
    void CheckStep(const TProfiles& before, const TEndWrites& endWritesBefore, int faultsBefore);
    void CheckFiles();
    void CheckMouseMemory();
    void CheckKeyboardMemory();
    template <class TClass, class TVirtual, class TSettingsValid, class TBlockValid>
    void CheckDeviceMemory(const QString& model, const TClass& host, const TVirtual& device,
                           TSettingsValid settingsValid, TBlockValid blockValid, int blocks,
                           int blockSize);
    void CheckProfileChanges(int model, const TProfiles& before, const TProfiles& after);
    void Violation(const QString& what);
    TEndWrites EndWrites() const;

    int Random(int bound) { return std::uniform_int_distribution<int>(0, bound - 1)(rng); }
    bool Chance(int percent) { return Random(100) < percent; }

    class TEnglishDesktop : public TSystemLocale {
    public:
        int UiLanguageId() const override { return LANGUAGE_ID_ENGLISH_US; }
    };
    class TArialOnly : public TInstalledFonts {
    public:
        bool IsInstalled(const QString& family) const override { return family == "Arial"; }
    };

    std::mt19937_64 rng;
    QTemporaryDir programDir;
    QTemporaryDir dataDir;
    QString exportFolder;
    TEnglishDesktop locale;
    TArialOnly fonts;
    std::unique_ptr<TDriverCore> core;
    std::unique_ptr<TMainWindow> window;
    QTimer modalAnswerer;
    QTimer waitWatch;
    QElapsedTimer clock;
    // Files the soak itself wrote into the data folder, by path, which the program has not yet
    // read: the damage between runs.
    QHash<QString, QByteArray> damaged;
    // Commands ending writes each device took before it was last unplugged.
    TEndWrites endWritesOfUnplugged{};
    // What happened within the step that may change profiles other than the shown one: a
    // device came or went (its class reads its files again), or the game profile editor ran
    // (it names, points and imports any profile).
    bool deviceChangedInStep = false;
    bool profileManagerInStep = false;
    QString currentAction;
    QString startFailure;
    // The full disk: steps left, the files as they were when it filled, the writes it failed
    // and the file failures the program said.
    int fullDiskSteps = 0;
    QHash<QString, QByteArray> filesBeforeFullDisk;
    int fullDiskFailures = 0;
    int fileErrorsSaid = 0;
};

} // namespace kavix
