/*
 * Emulates a keyboard whose command interface and bootloader share one firmware object, so that an
 * update made through one shows in the other. Feature reports move the bootloader through entry
 * and eight unlock steps; an INIT packet then opens erase, write and read on the flash. The first
 * erase marks the image as broken, and a restart checks the header and sum again before both
 * interfaces enumerate anew. PlugVirtualModel builds the pair and connects their restarts, while
 * other models are plugged in alone.
 */
#include "sim/VirtualBootloader.h"

#include "hid/ModelDescriptors.h"
#include "hid/emulated/EmulatedHidBackend.h"
#include "sim/VirtualModels.h"

#include <cstring>

namespace kavix {
namespace {

constexpr uint8_t REPORT_ID = 5;
constexpr size_t PACKET = 64;
// What a 64-byte packet leaves after six header bytes and the checksum in its last byte: 64 - 6 -
// 1 = 57.
constexpr uint8_t MAX_DATA = 57;
constexpr uint32_t OWN_AREA_END = 0x8000;
// Exclusive end of the writable area. With 4 KiB blocks from 0x8000, the last block that can be
// erased starts at 0xE000.
constexpr uint32_t IMAGE_END = 0xF000;
constexpr uint32_t BLOCK = 0x1000;
constexpr uint8_t RESTART_MARK = 50;

enum : uint8_t {
    INIT = 0x80,
    ERASE = 0x81,
    WRITE = 0x82,
    READ = 0x83,
    RESTART = 0x84,
    FILL = 0xFF
};
enum : uint8_t { OK = 0, BAD_PACKET = 1, NOT_READY = 2, DIFFERS = 3, PROTECTED = 4, UNKNOWN = 255 };

// Where the image names itself: marker, identification, 0x02, version text.
constexpr uint32_t HEADER_SUM = 0x8000;
// The marker follows the four bytes of the stored sum. Summing starts here, so the sum never
// includes itself.
constexpr uint32_t HEADER_MARKER = 0x8004;
constexpr uint8_t MARKER[5] = {0x80, 0x19, 0x19, 0x80, 0x01};

// Adds the bytes modulo 256: 0xFF and 0x02 give 0x01.
uint8_t Sum8(const uint8_t* bytes, size_t count) {
    uint8_t sum = 0;
    for (size_t i = 0; i < count; ++i) {
        sum = static_cast<uint8_t>(sum + bytes[i]);
    }
    return sum;
}

// The keyboard's command interface on the shared firmware.
class TFirmwareKeyboard : public TVirtualDevice {
public:
    explicit TFirmwareKeyboard(std::shared_ptr<TVirtualFirmware> firmware)
        : inner(CreateVirtualKeyboard()), firmware(std::move(firmware)) {}
    std::vector<uint8_t> ReportDescriptor() const override { return inner->ReportDescriptor(); }
    THidAttributes Attributes() const override {
        THidAttributes a = inner->Attributes();
        // Read from the shared firmware at each call, so the keyboard reports the new version
        // after an update without being rebuilt.
        a.versionNumber = firmware->version;
        return a;
    }
    QString ProductName() const override { return inner->ProductName(); }
    QString Name() const override { return inner->Name(); }
    void OnOutputReport(const uint8_t* report, size_t size) override {
        inner->OnOutputReport(report, size);
    }
    bool OnFeatureReport(const uint8_t* report, size_t size) override {
        return inner->OnFeatureReport(report, size);
    }
    bool Enumerates() const override { return firmware->intact; }
    TVirtualDevice* Unwrapped() override { return inner->Unwrapped(); }
    void SetStorageFolder(const QString& folder) override { inner->SetStorageFolder(folder); }
    // Reports are forwarded to the inner keyboard and nothing here passes replies back, so it
    // needs the port as well.
    void AttachPort(TVirtualPort* p) override {
        TVirtualDevice::AttachPort(p);
        inner->AttachPort(p);
    }

private:
    std::unique_ptr<TVirtualDevice> inner;
    std::shared_ptr<TVirtualFirmware> firmware;
};

} // namespace

const uint8_t TVirtualBootloader::ENTRY[8] = {0x05, 0x45, 0x4E, 0x54, 0x52, 0x59, 0x00, 0x01};
// The rows must arrive in order; unlockStep is the index of the row expected next.
const uint8_t TVirtualBootloader::UNLOCK[8][8] = {
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x00, 0x11},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x01, 0x22},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x02, 0x33},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x03, 0x44},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x04, 0x55},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x05, 0x66},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x06, 0x77},
    {0x05, 0x55, 0x4E, 0x4C, 0x4B, 0x00, 0x07, 0x88},
};

TVirtualBootloader::TVirtualBootloader(std::shared_ptr<TVirtualFirmware> firmware,
                                       THidAttributes attributes, QByteArray identification)
    : firmware(std::move(firmware)), attributes(attributes),
      identification(std::move(identification)) {}

std::vector<uint8_t> TVirtualBootloader::ReportDescriptor() const {
    return {std::begin(kBootloaderReportDescriptor), std::end(kBootloaderReportDescriptor)};
}

// Advances the unlock sequence by one report. A report of the wrong size is refused without
// touching the state; a wrong one of the right size throws the sequence back to before the entry
// report.
bool TVirtualBootloader::OnFeatureReport(const uint8_t* report, size_t size) {
    if (size != sizeof(ENTRY)) {
        return false;
    }
    // Entry is accepted in any state and starts over, so commands need all eight unlock reports
    // and another INIT afterwards.
    if (std::memcmp(report, ENTRY, sizeof(ENTRY)) == 0) {
        unlockStep = 0;
        initialised = false;
        return true;
    }
    if (unlockStep < 0 || unlockStep >= 8 ||
        std::memcmp(report, UNLOCK[unlockStep], sizeof(ENTRY)) != 0) {
        unlockStep = -1;
        return false;
    }
    // The hook clears itself before refusing, so a second attempt from the entry report can
    // succeed.
    if (refuseUnlock == unlockStep) {
        refuseUnlock = -1;
        unlockStep = -1;
        return false;
    }
    ++unlockStep;
    return true;
}

// Builds and sends a reply: id, command, status, address low byte first, length, data from byte 6,
// checksum in byte 63. Address 0x8120 goes out as 0x20, 0x81. Length must not exceed MAX_DATA, or
// the copy would run into the checksum; with null data the length is still sent and the data bytes
// stay zero.
void TVirtualBootloader::Answer(uint8_t command, uint8_t status, uint16_t address,
                                const uint8_t* data, uint8_t length) {
    std::vector<uint8_t> r(PACKET, 0);
    r[0] = REPORT_ID;
    r[1] = command;
    r[2] = status;
    r[3] = static_cast<uint8_t>(address & 0xFF);
    r[4] = static_cast<uint8_t>(address >> 8);
    r[5] = length;
    if (data != nullptr && length > 0) {
        std::memcpy(r.data() + 6, data, length);
    }
    // The hook is taken out before it runs, which lets it install another one for the following
    // reply. It must leave at least 64 bytes in the vector, as the checksum is written to the last
    // of them.
    if (alterNextReply) {
        auto alter = std::move(alterNextReply);
        alterNextReply = nullptr;
        alter(r);
    }
    r[PACKET - 1] = Sum8(r.data(), PACKET - 1);
    Reply(std::move(r));
}

// Takes one command packet. The checks run from general to specific, and their order decides which
// status a packet with several problems gets.
void TVirtualBootloader::OnOutputReport(const uint8_t* p, size_t size) {
    if (size < PACKET || p[0] != REPORT_ID || hangAfter == 0) {
        return;
    }
    // Only a positive count goes down, so -1 never reaches 0. With 2, two packets are taken and
    // the third meets silence.
    if (hangAfter > 0) {
        --hangAfter;
    }
    ++packetsTaken;
    const uint8_t command = p[1];
    // Filler leaves before the checksum test, so it gets no reply whatever it carries, though it
    // has been counted.
    if (command == FILL) {
        return;
    }
    const uint16_t address = static_cast<uint16_t>(p[3] | p[4] << 8);
    const uint8_t length = p[5];
    const uint8_t* data = p + 6;
    // The length limit also protects the reads below: 57 bytes from byte 6 end at byte 62, just
    // before the checksum.
    if (Sum8(p, PACKET - 1) != p[PACKET - 1] || length > MAX_DATA) {
        Answer(command, BAD_PACKET, address, nullptr, 0);
        return;
    }
    if (command == RESTART) {
        // A restart is never answered. The image is checked before saving, so that the stored file
        // holds the new verdict and version.
        if (p[2] == RESTART_MARK) {
            CheckImage();
            firmware->Save();
            RequestReplug();
            if (onRestart) {
                onRestart();
            }
        }
        return;
    }
    if (command != INIT && command != ERASE && command != WRITE && command != READ) {
        Answer(command, UNKNOWN, address, nullptr, 0);
        return;
    }
    // INIT succeeds only after the eighth unlock report; a failed one also withdraws an earlier
    // success.
    if (command == INIT) {
        initialised = unlockStep == 8;
        Answer(command, initialised ? OK : NOT_READY, address, nullptr, 0);
        return;
    }
    if (!initialised) {
        Answer(command, NOT_READY, address, nullptr, 0);
        return;
    }
    // Kept in 32 bits because the sum can pass the 16-bit range: 0xFFF0 + 57 is 0x10029, which
    // would otherwise wrap to 0x0029 and look valid.
    const uint32_t end = static_cast<uint32_t>(address) + length;
    if (command == ERASE) {
        if (address < OWN_AREA_END || address >= IMAGE_END || address % BLOCK != 0) {
            Answer(command, PROTECTED, address, nullptr, 0);
            return;
        }
        std::memset(firmware->flash.data() + address, 0xFF, BLOCK);
        // Saved at the first erase, so a run that ends in the middle of an update finds a broken
        // image next time. Later erases and writes reach the file only at a restart.
        if (firmware->intact) {
            firmware->intact = false;
            firmware->Save();
        }
        Answer(command, OK, address, nullptr, 0);
    } else if (command == WRITE) {
        if (address < OWN_AREA_END || end > IMAGE_END) {
            Answer(command, PROTECTED, address, nullptr, 0);
            return;
        }
        // Programming only clears bits: a block must be erased first.
        for (uint8_t i = 0; i < length; ++i) {
            firmware->flash[address + i] &= data[i];
        }
        // The echo is the data received, not what the flash now holds. Writing 0x0F over 0xF0
        // echoes 0x0F but leaves 0x00, which only a read and compare reveals.
        Answer(command, OK, address, data, length);
    } else {
        if (onRead) {
            onRead(address);
        }
        const uint8_t* flash = firmware->flash.data() + address;
        // The range test comes first so that the comparison never runs past the flash. A range
        // beyond the end answers DIFFERS with zero bytes; otherwise the reply carries the real
        // flash contents, even when they differ.
        const bool same = end <= TVirtualFirmware::SIZE && std::memcmp(flash, data, length) == 0;
        Answer(command, same ? OK : DIFFERS, address,
               end <= TVirtualFirmware::SIZE ? flash : nullptr, length);
    }
}

// Walks the header from the marker on, each step adding to "whole", then compares the byte sum of
// the image with the stored one.
void TVirtualBootloader::CheckImage() {
    const uint8_t* f = firmware->flash.data();
    size_t at = HEADER_MARKER;
    bool whole = std::memcmp(f + at, MARKER, sizeof(MARKER)) == 0;
    at += sizeof(MARKER);
    whole = whole && std::memcmp(f + at, identification.constData(),
                                 static_cast<size_t>(identification.size())) == 0;
    at += static_cast<size_t>(identification.size());
    whole = whole && f[at] == 0 && f[at + 1] == 0x02;
    at += 2;
    uint16_t version = 0;
    // Reads five characters with a dot in the middle, each of the others giving four bits: "01.23"
    // becomes 0x0123. The characters after '9' up to '?' count as 10 to 15.
    for (int i = 0; i < 5 && whole; ++i) {
        if (i == 2) {
            whole = f[at + i] == '.';
            continue;
        }
        const int nibble = f[at + i] - '0';
        whole = nibble >= 0 && nibble < 16;
        version = static_cast<uint16_t>(version << 4 | (nibble & 0xF));
    }
    uint32_t sum = 0;
    for (uint32_t a = HEADER_MARKER; a < IMAGE_END; ++a) {
        sum += f[a];
    }
    // Stored low byte first. The top byte is widened to unsigned before its shift, since shifting
    // it as an int could overflow.
    const uint32_t stored =
        static_cast<uint32_t>(f[HEADER_SUM] | f[HEADER_SUM + 1] << 8 | f[HEADER_SUM + 2] << 16) |
        static_cast<uint32_t>(f[HEADER_SUM + 3]) << 24;
    firmware->intact = whole && stored == sum;
    // A broken image leaves the version at its previous value.
    if (firmware->intact) {
        firmware->version = version;
    }
}

std::unique_ptr<TVirtualDevice>
CreateVirtualKeyboardOn(std::shared_ptr<TVirtualFirmware> firmware) {
    return std::make_unique<TFirmwareKeyboard>(std::move(firmware));
}

std::unique_ptr<TVirtualBootloader>
CreateVirtualBootloaderOn(std::shared_ptr<TVirtualFirmware> firmware) {
    // The version is copied here, before the pointer is moved away in the next statement. Unlike
    // the keyboard's, it stays fixed for the life of the bootloader.
    THidAttributes attributes{SimIds::KEYBOARD_VENDOR, SimIds::KEYBOARD_PRODUCT, firmware->version};
    return std::make_unique<TVirtualBootloader>(std::move(firmware), attributes,
                                                QByteArrayLiteral("Quelt ( 0x3938, 0x1149)"));
}

bool PlugVirtualModel(TEmulatedHidBackend& backend, const QString& name,
                      const QString& storageFolder) {
    // Created first to resolve an alias to its model name. For the keyboard it only supplies the
    // name and initial version, and a wrapped one is plugged in instead.
    std::unique_ptr<TVirtualDevice> model = CreateVirtualDevice(name);
    if (!model) {
        return false;
    }
    if (model->Name() != QLatin1String("QK408RB")) {
        return backend.Plug(std::move(model)) != nullptr;
    }
    auto firmware =
        std::make_shared<TVirtualFirmware>(model->Name(), model->Attributes().versionNumber);
    // Must come before both interfaces are made: the stored state decides whether the keyboard
    // enumerates, and the bootloader copies the version.
    firmware->SetStorageFolder(storageFolder);
    backend.Plug(CreateVirtualKeyboardOn(firmware));
    auto bootloader = CreateVirtualBootloaderOn(firmware);
    // The keyboard's command interface restarts with the bootloader; when its image is broken
    // it stays away until a restart finds a whole one.
    bootloader->onRestart = [b = &backend] {
        if (TEmulatedHidDevice* keyboard = b->Find(QStringLiteral("QK408RB"))) {
            keyboard->Model()->RequestReplug();
        }
    };
    return backend.Plug(std::move(bootloader)) != nullptr;
}

} // namespace kavix
