#include "hid/ModelDescriptors.h"
#include "sim/VirtualMouse.h"

#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

// The controller's programming interface, as the mouse's controller defines it.
constexpr uint16_t ISP_VENDOR = 0x062A;
constexpr uint16_t ISP_PRODUCT = 0x32AB;
constexpr size_t ISP_REPORT = 37; // id byte 0, then 36 bytes
constexpr uint8_t WRITE_REGISTER = 0xF0;
constexpr uint8_t START = 0xEF;
constexpr uint8_t READ = 0xF1;
constexpr uint8_t RESTART = 0xBB;
constexpr uint16_t PROTECTION = 0x18CE;
constexpr uint16_t OPERATION = 0x18CC;
constexpr uint16_t TARGET = 0x18C8;
constexpr uint16_t DATA = 0x18CA;
constexpr uint16_t PAGE_ERASE = 0x0753;
constexpr uint16_t PROGRAM = 0x01E0;
constexpr uint32_t FIRST = 0xC000;
constexpr uint32_t END = 0xF800;
// A page holds 16 units, and the range from FIRST up to but not including END holds 28 pages.
constexpr uint32_t PAGE = 0x200;
constexpr uint32_t UNIT = 32;

} // namespace

const uint8_t TVirtualMouse::ISP_STRINGS[3] = {0x21, 0x42, 0x63};
const uint16_t TVirtualMouse::ISP_WRITE_ENABLE = 0x5AA5;

bool TVirtualMouse::ReadString(uint8_t index, QString& text) {
    text = QStringLiteral("PV21HK5");
    if (ispMode) {
        return true;
    }
    stringReads.push_back(index);
    // Keeps the last three indexes, so other reads before the sequence do no harm: 0x01, 0x21,
    // 0x42, 0x63 still matches.
    if (stringReads.size() > 3) {
        stringReads.erase(stringReads.begin());
    }
    if (std::equal(stringReads.begin(), stringReads.end(), std::begin(ISP_STRINGS),
                   std::end(ISP_STRINGS))) {
        // Cleared so that a later switch needs the whole sequence again.
        stringReads.clear();
        ispMode = true;
        RequestReplug();
    }
    return true;
}

std::vector<uint8_t> TVirtualMouse::ReportDescriptor() const {
    if (ispMode) {
        return {std::begin(kIspReportDescriptor), std::end(kIspReportDescriptor)};
    }
    return TVirtualEchoDevice::ReportDescriptor();
}

THidAttributes TVirtualMouse::Attributes() const {
    if (ispMode) {
        return {ISP_VENDOR, ISP_PRODUCT, 0x0100};
    }
    THidAttributes a = TVirtualEchoDevice::Attributes();
    // Taken from the firmware, so a newly programmed version shows after the restart.
    a.versionNumber = firmware.version;
    return a;
}

QString TVirtualMouse::ProductName() const {
    return ispMode ? QStringLiteral("ISP Device") : TVirtualEchoDevice::ProductName();
}

void TVirtualMouse::OnOutputReport(const uint8_t* report, size_t size) {
    if (ispMode) {
        OnIspReport(report, size);
    } else {
        TVirtualEchoDevice::OnOutputReport(report, size);
    }
}

void TVirtualMouse::OnIspReport(const uint8_t* report, size_t size) {
    if (size < ISP_REPORT || report[0] != 0 || ispHangAfter == 0) {
        return;
    }
    if (ispHangAfter > 0) {
        --ispHangAfter;
    }
    const uint8_t command = report[1];
    const uint16_t address = static_cast<uint16_t>(report[2] | report[3] << 8);
    const uint8_t count = std::min<uint8_t>(report[4], UNIT);
    const uint8_t* data = report + 5;
    std::vector<uint8_t> reply(report + 1, report + ISP_REPORT);
    const bool writable = ispProtection == ISP_WRITE_ENABLE;
    switch (command) {
    case WRITE_REGISTER:
        if (address == PROTECTION && count == 2) {
            ispProtection = static_cast<uint16_t>(data[0] | data[1] << 8);
        } else if (address == OPERATION && count == 2) {
            ispOperation = static_cast<uint16_t>(data[0] | data[1] << 8);
        } else if (address == TARGET && count == 2) {
            ispTarget = static_cast<uint32_t>(data[0] | ((data[1] - 0x40) & 0xFF) << 8);
        } else if (address == DATA && count == UNIT && writable && ispOperation == PROGRAM &&
                   ispTarget >= FIRST && ispTarget < END && ispTarget % UNIT == 0) {
            // Programming only clears bits: a page must be erased first.
            for (uint32_t i = 0; i < UNIT; ++i) {
                firmware.flash[ispTarget + i] &= data[i];
            }
            unitsPending.reset((ispTarget - FIRST) / UNIT);
        }
        break;
    case START:
        if (writable && ispOperation == PAGE_ERASE && ispTarget >= FIRST && ispTarget < END &&
            ispTarget % PAGE == 0) {
            std::memset(firmware.flash.data() + ispTarget, 0xFF, PAGE);
            for (uint32_t u = 0; u < PAGE / UNIT; ++u) {
                unitsPending.set((ispTarget - FIRST) / UNIT + u);
            }
            if (firmware.intact) {
                firmware.intact = false;
                firmware.Save();
            }
        }
        break;
    case READ:
        reply.assign(ISP_REPORT - 1, 0);
        reply[0] = command;
        reply[1] = report[2];
        reply[2] = report[3];
        reply[3] = static_cast<uint8_t>(UNIT);
        if (address + UNIT <= firmware.flash.size()) {
            std::memcpy(reply.data() + 4, firmware.flash.data() + address, UNIT);
        }
        break;
    case RESTART:
        if (unitsPending.none()) {
            firmware.intact = true;
            firmware.version = static_cast<uint16_t>(firmware.flash[VERSION_ADDRESS] |
                                                     firmware.flash[VERSION_ADDRESS + 1] << 8);
            ispMode = false;
        }
        firmware.Save();
        ispProtection = 0;
        RequestReplug();
        return; // the controller restarts without answering
    default:
        break;
    }
    Reply(std::move(reply));
}

} // namespace kavix
