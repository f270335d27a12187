#include "app/texts/StringTables.h"
#include "cli/CliContext.h"
#include "update/FirmwareCheck.h"
#include "update/UpdateRecord.h"
#include "util/UnixSignals.h"
#include "util/Utility.h"

#include <QDateTime>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace kavix {
namespace {

constexpr int TEXT_FIRMWARE_FILE_ERROR = 253;
constexpr int BAR_WIDTH = 40;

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
        shownPercent = -1;
        SetValue(v);
    }
    void SetValue(int v) override {
        value = std::clamp(v, minimum, std::max(minimum, maximum));
        Draw();
    }
    void Advance(int delta) override { SetValue(value + delta); }
    void ToMaximum() override { SetValue(maximum); }

private:
    void Draw() {
        const int span = maximum - minimum;
        const int percent = span > 0 ? static_cast<int>(100LL * (value - minimum) / span) : 100;
        if (percent == shownPercent) {
            return;
        }
        shownPercent = percent;
        if (terminal) {
            const int filled = percent * BAR_WIDTH / 100;
            out << "\r[" << QString(filled, QLatin1Char('#'))
                << QString(BAR_WIDTH - filled, QLatin1Char('.')) << "] " << percent << '%';
            barOpen = true;
        } else {
            out << percent << "%\n";
        }
        out.flush();
    }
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
            context.err << "kavixctl flash: unexpected argument " << a << '\n';
            return CLI_USAGE;
        }
    }
    if (file.isEmpty()) {
        context.err << "kavixctl flash needs a firmware file\n";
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
                    context.err << "kavixctl: more than one device is connected; choose one "
                                   "with --model\n";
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
        context.err << "kavixctl: " << device->GetModelCode() << " takes no firmware update\n";
        return CLI_FAILED;
    }
    TFirmwareImage image;
    const std::optional<uint16_t> version = CheckFirmwareFile(*device, file, image);
    if (!version) {
        context.err << context.Message(TEXT_FIRMWARE_FILE_ERROR) << '\n';
        return CLI_FAILED;
    }
    const int32_t before = device->IsPresent() ? device->firmwareVersion : -1;
    if (!yes && !AskConfirmation(context, *version, before)) {
        context.err << "kavixctl flash: not confirmed; nothing was written\n";
        return CLI_FAILED;
    }
    // From here on a close request waits: ending mid-update could leave the device unusable.
    int interrupts = 0;
    TUnixSignals closeRequests([&](int) {
        context.err << (++interrupts == 1
                            ? "kavixctl flash: the update goes on to its end; stopping it now "
                              "could leave the device unusable\n"
                            : "kavixctl flash: the update cannot be stopped safely; it ends by "
                              "itself\n");
        context.err.flush();
    });
    TTerminalProgress progress(context.out, isatty(STDOUT_FILENO) == 1);
    TFirmwareTransfer& transfer = context.core.Firmware();
    const bool ok = RunFirmwareTransfer(transfer, *device, image, *version, &progress);
    const TUpdateOutcome outcome{QDateTime::currentDateTimeUtc(), device->GetModelCode(), before,
                                 device->IsPresent() ? device->firmwareVersion : -1,
                                 transfer.LastStatus() > 0 ? Text(transfer.LastStatus())
                                                           : QString()};
    const QString log = UpdateLogPath(context.core.Folders().dataFolder);
    const bool logged = AppendUpdateLog(log, outcome);
    if (!ok) {
        context.err << (logged ? context.Message(UpdateText::LOG_MENTION).arg(log)
                               : QStringLiteral("kavixctl flash: the outcome could not be "
                                                "recorded in %1")
                                     .arg(log))
                    << '\n';
    }
    return ok ? CLI_OK : CLI_FAILED;
}

} // namespace kavix
