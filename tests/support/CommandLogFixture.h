#pragma once

#include "device/AttachReads.h"
#include "support/DeviceFixture.h"
#include "util/SystemSettings.h"

#include <algorithm>

namespace kavix::test {

// One command as the host wrote it.
struct TSentCommand {
    uint8_t code;
    uint16_t parameter;
    uint8_t length;
};

// One report as the host wrote it, commands and feature reports in one order: a command's code
// or a feature report's id, and for a feature report its bytes after the id.
struct TWritten {
    bool feature;
    uint8_t code;
    std::vector<uint8_t> data;
};

// A device fixture that logs every command the host writes (with its data) and every feature
// report, both also in the one order they were written, and hands a model class the in-memory
// desktop settings.
class CommandLogFixture : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        controller.OnTrace = [this](THidDevice*, char direction, const uint8_t* report,
                                    size_t size) {
            if (direction == 'f') {
                features.emplace_back(report, report + size);
                if (size > 0) {
                    written.push_back({true, report[0], {report + 1, report + size}});
                }
            } else if (direction == 'o' && size >= 5) {
                written.push_back({false, report[1], {}});
                sent.push_back(
                    {report[1], static_cast<uint16_t>(report[2] | (report[3] << 8)), report[4]});
                sentData.emplace_back(report + 5, report + 5 + std::min<size_t>(report[4], 59));
            }
        };
        context = Context();
        context.systemSettings = &system;
    }

    // Plugs the emulated device (the class reads and adopts it) and keeps it; a new one of its
    // kind without model.
    template <typename TModel> TModel* PlugModel(std::unique_ptr<TModel> model) {
        if (!model) {
            model = std::make_unique<TModel>();
        }
        TModel* raw = model.get();
        hid = Plug(std::move(model));
        return raw;
    }

    // Reads a class bound without its attach (UpdateBinding(true)) as the window's core reads
    // it, and ends its attach.
    static void ReadSideBySide(TClassDevice& device) {
        TAttachReads reads;
        ASSERT_TRUE(reads.Start(device));
        reads.RunUntilOneEnds();
        const auto ended = reads.TakeEnded();
        ASSERT_TRUE(ended && ended->read);
        device.EndPendingAttach(ended->generation, ended->read);
    }

    std::vector<uint8_t> Codes() const {
        std::vector<uint8_t> codes;
        for (const auto& c : sent) {
            codes.push_back(c.code);
        }
        return codes;
    }
    int CountOf(uint8_t code) const {
        int n = 0;
        for (const auto& c : sent) {
            n += c.code == code ? 1 : 0;
        }
        return n;
    }
    void ClearSent() {
        sent.clear();
        sentData.clear();
        written.clear();
    }

    TMemorySystemSettings system;
    TDeviceContext context;
    TEmulatedHidDevice* hid = nullptr;
    std::vector<TSentCommand> sent;
    std::vector<std::vector<uint8_t>> sentData;
    std::vector<TWritten> written;
};

} // namespace kavix::test
