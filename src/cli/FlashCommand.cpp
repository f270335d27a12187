/*
 * Runs a firmware update from the terminal. The arguments are settled first, then the device, then
 * the file is checked for that device, and every refusal up to the user's answer returns before
 * the transfer starts. While the transfer runs, TTerminalProgress prints the texts and values it
 * is handed, and close signals are answered with a message. The outcome is appended to the update
 * log whether the transfer succeeded or not.
 */
#include "app/texts/StringTables.h"
#include "cli/CliContext.h"
#include "update/FirmwareCheck.h"
#include "update/UpdateRecord.h"
#include "util/StringIndex.h"
#include "util/UnixSignals.h"
#include "util/Utility.h"

#include <QDateTime>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace kavix {
namespace {

constexpr int BAR_WIDTH = 40;

// Reads the English table directly, so the status texts, the question and the log line do not
// follow the language chosen for failure messages. The index is not checked and must be a row of
// the table.
QString Text(int index) {
    return QString::fromUtf16(TableEngRows()[static_cast<size_t>(index)]);
}

// Status texts as lines; the progress as a bar on a terminal, otherwise as a line for every
// whole percent that changes.
class TTerminalProgress : public TTransferProgress {
public:
    TTerminalProgress(QTextStream& out, bool terminal) : out(out), terminal(terminal) {}
    ~TTerminalProgress() override { EndBar(); }

    void ShowText(int stringIndex) override {
        EndBar();
        out << Text(stringIndex) << '\n';
        out.flush();
    }
    void SetRange(int min, int max, int v) override {
        minimum = min;
        maximum = max;
        // -1 is no percent, so the first value of a new range is drawn even when it equals the
        // percent shown last.
        shownPercent = -1;
        SetValue(v);
    }
    void SetValue(int v) override {
        // std::clamp needs its bounds in order. For a maximum below the minimum, std::max raises
        // the upper bound to the minimum, and the value stays there.
        value = std::clamp(v, minimum, std::max(minimum, maximum));
        Draw();
    }
    // Counts from the clamped value, so an overshoot is not remembered: in a range of 0 to 100, 95
    // advanced by 10 is 100, and a further -5 gives 95.
    void Advance(int delta) override { SetValue(value + delta); }
    void ToMaximum() override { SetValue(maximum); }

private:
    void Draw() {
        const int span = maximum - minimum;
        // 100LL makes the product 64 bits wide: 30,000,000 steps into a range give 3,000,000,000,
        // more than a 32-bit int holds. The division rounds down, so 45 of 3000 shows as 1. An
        // empty range counts as finished, which also avoids dividing by zero.
        const int percent = span > 0 ? static_cast<int>(100LL * (value - minimum) / span) : 100;
        if (percent == shownPercent) {
            return;
        }
        shownPercent = percent;
        if (terminal) {
            // At 37 percent this is 37 * 40 / 100 = 14 marks, followed by 26 dots. The carriage
            // return starts each drawing at the beginning of the same line.
            const int filled = percent * BAR_WIDTH / 100;
            out << "\r[" << QString(filled, QLatin1Char('#'))
                << QString(BAR_WIDTH - filled, QLatin1Char('.')) << "] " << percent << '%';
            barOpen = true;
        } else {
            out << percent << "%\n";
        }
        out.flush();
    }
    // The bar is drawn without a line end so that it can be redrawn in place. This adds the line
    // end once, before a status text or when the object is destroyed; barOpen keeps a second call
    // from printing an empty line.
    void EndBar() {
        if (barOpen) {
            out << '\n';
            barOpen = false;
        }
    }

    QTextStream& out;
    bool terminal;
    bool barOpen = false;
    int minimum = 0;
    int maximum = 100;
    int value = 0;
    int shownPercent = -1;
};

// The question ends without a line end, so it is flushed before the answer is read. At the end of
// input the line is null and counts as no; only "y" or "yes", in upper or lower case, agrees.
bool AskConfirmation(TCliContext& context, uint16_t version, int32_t installed) {
    context.out << ConfirmationText(&Text, version, installed) << " [y/N] ";
    context.out.flush();
    QTextStream in(stdin);
    const QString answer = in.readLine().trimmed().toLower();
    return answer == QLatin1String("y") || answer == QLatin1String("yes");
}

} // namespace

// Checks a firmware file for a model, asks, and writes it into the device; 0 only when the
// device came back after the update.
int RunFlashCommand(TCliContext& context) {
    QString model;
    QString file;
    bool yes = false;
    for (int i = 0; i < context.args.size(); ++i) {
        const QString& a = context.args[i];
        if (a == QLatin1String("--yes")) {
            yes = true;
        } else if (a == QLatin1String("--model") && i + 1 < context.args.size()) {
            model = context.args[++i];
        } else if (a.startsWith(QLatin1String("--model="))) {
            model = a.mid(8);
        } else if (file.isEmpty() && !a.startsWith(QLatin1String("--"))) {
            file = a;
        } else {
            // Also reached by a --model that is the last argument and has no code after it, and by
            // a second file name, since file is already set then.
            context.err
                << context.Message(STR_CLI_UNEXPECTED_ARGUMENT).arg(QStringLiteral("flash"), a)
                << '\n';
            return CLI_USAGE;
        }
    }
    if (file.isEmpty()) {
        context.err << context.Message(STR_CLI_NEEDS_FIRMWARE_FILE) << '\n';
        return CLI_USAGE;
    }
    TDeviceRegistry& registry = context.core.registry;
    TClassDevice* device = nullptr;
    if (!model.isEmpty()) {
        device = registry.FindModel(model);
        if (device == nullptr) {
            context.err << "kavixctl: " << context.Message(STR_CLI_UNKNOWN_MODEL).arg(model)
                        << '\n';
            return CLI_USAGE;
        }
    } else {
        // A device on the bus only as its bootloader or programming interface counts as
        // connected: the update is what it needs.
        for (const auto& c : registry.Classes()) {
            if (c->IsPresent() || c->NeedsFirmware()) {
                if (device != nullptr) {
                    // With two candidates nothing is guessed: the command stops, and --model has
                    // to name the one to update.
                    context.err << "kavixctl: " << context.Message(STR_CLI_SEVERAL_CONNECTED)
                                << '\n';
                    return CLI_USAGE;
                }
                device = c.get();
            }
        }
        if (device == nullptr) {
            context.err << "kavixctl: " << context.Message(STR_CLI_NO_DEVICE) << '\n';
            return CLI_FAILED;
        }
    }
    if (!device->CanUpdateFirmware()) {
        context.err << "kavixctl: "
                    << context.Message(STR_CLI_NO_FIRMWARE_UPDATE).arg(device->GetModelCode())
                    << '\n';
        return CLI_FAILED;
    }
    TFirmwareImage image;
    const std::optional<uint16_t> version = CheckFirmwareFile(*device, file, image);
    if (!version) {
        context.err << context.Message(STR_FIRMWARE_FILE_ERROR) << '\n';
        return CLI_FAILED;
    }
    // Read before the transfer because both the question and the log need the version from before
    // it. -1 means the device is not present, as when only its bootloader is on the bus.
    const int32_t before = device->IsPresent() ? device->firmwareVersion : -1;
    if (!yes && !AskConfirmation(context, *version, before)) {
        context.err << context.Message(STR_CLI_NOT_CONFIRMED) << '\n';
        return CLI_FAILED;
    }
    // From here on a close request waits: ending mid-update could leave the device unusable.
    int interrupts = 0;
    // Stays in force until the function returns, so it covers the log entry as well as the
    // transfer. The first request gets one message, each further one the other.
    TUnixSignals closeRequests([&](int) {
        context.err << context.Message(++interrupts == 1 ? STR_CLI_UPDATE_GOES_ON
                                                         : STR_CLI_UPDATE_CANNOT_STOP)
                    << '\n';
        context.err.flush();
    });
    // Standard output decides the form: redirected to a file or a pipe, it gets plain lines
    // without carriage returns.
    TTerminalProgress progress(context.out, isatty(STDOUT_FILENO) == 1);
    TFirmwareTransfer& transfer = context.core.Firmware();
    const bool ok = RunFirmwareTransfer(transfer, *device, image, *version, &progress);
    // Presence is asked again here, so the second version is the one after the update, or -1 when
    // the device is not back. A last status of 0 or less is logged with an empty text.
    const TUpdateOutcome outcome{QDateTime::currentDateTimeUtc(), device->GetModelCode(), before,
                                 device->IsPresent() ? device->firmwareVersion : -1,
                                 transfer.LastStatus() > 0 ? Text(transfer.LastStatus())
                                                           : QString()};
    const QString log = UpdateLogPath(context.core.Folders().dataFolder);
    const bool logged = AppendUpdateLog(log, outcome);
    if (!ok) {
        context.err << (logged ? context.Message(STR_UPDATE_LOG_MENTION).arg(log)
                               : context.Message(STR_CLI_LOG_FAILED).arg(log))
                    << '\n';
    }
    // The exit status follows the transfer alone; a log that could not be written does not change
    // it.
    return ok ? CLI_OK : CLI_FAILED;
}

} // namespace kavix
