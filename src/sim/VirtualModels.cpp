/*
 * Turns raw output reports into commands and answers back into input reports, and creates an
 * emulated device from its name. OnOutputReport unpacks the frame and calls the virtual OnCommand,
 * which is where a model with memory takes over; ReplyCommand packs the answer in the same layout.
 * Feature reports with a listed id are recorded and otherwise have no effect at this level.
 */
#include "sim/VirtualModels.h"

#include "sim/VirtualKeyboard.h"
#include "sim/VirtualMouse.h"

#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

// Command frame as the host writes it: id, command, parameter (little-endian), length, data.
constexpr size_t FRAME_COMMAND = 1;
constexpr size_t FRAME_PARAMETER = 2;
constexpr size_t FRAME_LENGTH = 4;
constexpr size_t FRAME_DATA = 5;
constexpr size_t FRAME_HEADER = FRAME_DATA;

} // namespace

TVirtualEchoDevice::TVirtualEchoDevice(TVirtualIdentity identity, std::vector<uint8_t> descriptor)
    : identity(std::move(identity)), descriptor(std::move(descriptor)) {}

void TVirtualEchoDevice::OnOutputReport(const uint8_t* report, size_t size) {
    // The size is tested first, so the header bytes can be read and size - FRAME_HEADER below
    // cannot wrap.
    if (size < FRAME_HEADER || report[0] != identity.commandReportId) {
        return;
    }
    const uint16_t parameter =
        static_cast<uint16_t>(report[FRAME_PARAMETER] | (report[FRAME_PARAMETER + 1] << 8));
    // A length past the end of the report is cut to what the report carries.
    const uint8_t length =
        static_cast<uint8_t>(std::min<size_t>(report[FRAME_LENGTH], size - FRAME_HEADER));
    OnCommand(report[FRAME_COMMAND], parameter, report + FRAME_DATA, length);
}

bool TVirtualEchoDevice::OnFeatureReport(const uint8_t* report, size_t size) {
    // An empty report or an unlisted id is refused and not recorded.
    if (size == 0 || std::find(identity.featureReportIds.begin(), identity.featureReportIds.end(),
                               report[0]) == identity.featureReportIds.end()) {
        return false;
    }
    features.emplace_back(report, report + size);
    return true;
}

void TVirtualEchoDevice::OnCommand(uint8_t command, uint16_t parameter, const uint8_t*, uint8_t) {
    ReplyCommand(command, parameter, nullptr, 0);
}

void TVirtualEchoDevice::ReplyCommand(uint8_t command, uint16_t parameter, const uint8_t* payload,
                                      size_t length) {
    // Zero-filled to the full report length, so the bytes after a short payload go out as 0.
    std::vector<uint8_t> report(identity.reportLength, 0);
    report[0] = identity.commandReportId;
    report[FRAME_COMMAND] = command;
    report[FRAME_PARAMETER] = static_cast<uint8_t>(parameter & 0xFF);
    report[FRAME_PARAMETER + 1] = static_cast<uint8_t>(parameter >> 8);
    // A 64-byte report leaves room for 59 bytes, the same as MAX_CHUNK. A longer payload is cut,
    // and the length byte gives the cut length. The report length must be at least the 5 header
    // bytes.
    const size_t room = identity.reportLength - FRAME_HEADER;
    length = std::min(length, room);
    report[FRAME_LENGTH] = static_cast<uint8_t>(length);
    if (payload != nullptr && length > 0) {
        std::memcpy(report.data() + FRAME_DATA, payload, length);
    }
    Reply(std::move(report));
}

std::unique_ptr<TVirtualDevice> CreateVirtualMouse() {
    return std::make_unique<TVirtualMouse>();
}

std::unique_ptr<TVirtualDevice> CreateVirtualKeyboard() {
    return std::make_unique<TVirtualKeyboard>();
}

QStringList VirtualModelNames() {
    return {QStringLiteral("mouse"), QStringLiteral("keyboard")};
}

std::unique_ptr<TVirtualDevice> CreateVirtualDevice(const QString& name) {
    // Spaces around the name and its letter case do not matter: " PV21HK5 " finds the mouse.
    const QString key = name.trimmed().toLower();
    if (key == QLatin1String("mouse") || key == QLatin1String("pv21hk5")) {
        return CreateVirtualMouse();
    }
    if (key == QLatin1String("keyboard") || key == QLatin1String("qk408rb")) {
        return CreateVirtualKeyboard();
    }
    return nullptr;
}

} // namespace kavix
