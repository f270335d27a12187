#include "update/FirmwareImage.h"

#include "util/FileRead.h"

#include <QFile>
#include <QFileInfo>
#include <bitset>
#include <cstdio>
#include <cstring>
#include <memory>

namespace kavix {
namespace {

constexpr size_t MAX_LINE_CHARS = 255;
// Count, address high, address low, record type, checksum.
constexpr size_t RECORD_OVERHEAD = 5;
constexpr uint8_t RECORD_DATA = 0;
constexpr uint8_t RECORD_SEGMENT = 2; // base = value × 16
constexpr uint8_t RECORD_LINEAR = 4;  // base = value × 65536
constexpr size_t BASE_RECORD_SIZE = 2;

// What the lines read so far set: the extended base address and the bytes written.
struct TReadState {
    uint32_t base = 0;
    std::bitset<TFirmwareImage::SIZE> written;
};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// One line without its line feed and carriage returns: ':' then pairs of hex digits forming a
// record whose bytes add up to 0. Data records are copied into the image. Returns whether the
// line was a data record, or nothing when the line refuses the file.
std::optional<bool> ReadRecord(const char* line, size_t length, TFirmwareImage& image,
                               TReadState& state) {
    if (length == 0 || length > MAX_LINE_CHARS || line[0] != ':') {
        return std::nullopt;
    }
    const size_t digits = length - 1;
    if (digits % 2 != 0 || digits / 2 < RECORD_OVERHEAD) {
        return std::nullopt;
    }
    uint8_t record[MAX_LINE_CHARS / 2];
    const size_t size = digits / 2;
    uint8_t total = 0;
    for (size_t i = 0; i < size; ++i) {
        const int high = HexDigit(line[1 + 2 * i]);
        const int low = HexDigit(line[2 + 2 * i]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        record[i] = static_cast<uint8_t>(high << 4 | low);
        total = static_cast<uint8_t>(total + record[i]);
    }
    if (total != 0) {
        return std::nullopt;
    }
    const size_t count = record[0];
    // A count that disagrees with the bytes on the line is refused rather than guessed at.
    if (count + RECORD_OVERHEAD != size) {
        return std::nullopt;
    }
    const uint8_t type = record[3];
    if (type == RECORD_SEGMENT || type == RECORD_LINEAR) {
        // The base moves the data records after it; the image holds only the first 64 KiB, so
        // data a base puts beyond them refuses the file rather than landing somewhere else.
        if (count != BASE_RECORD_SIZE) {
            return std::nullopt;
        }
        const uint32_t value = static_cast<uint32_t>(record[4]) << 8 | record[5];
        state.base = type == RECORD_SEGMENT ? value << 4 : value << 16;
        return false;
    }
    if (type != RECORD_DATA) {
        // End of file and start addresses; lines after an end-of-file record still count.
        return false;
    }
    const size_t address = state.base + (static_cast<size_t>(record[1]) << 8 | record[2]);
    if (address + count > TFirmwareImage::SIZE) {
        return std::nullopt;
    }
    // A byte given twice leaves it open which of the two the file means.
    for (size_t i = 0; i < count; ++i) {
        if (state.written[address + i]) {
            return std::nullopt;
        }
        state.written.set(address + i);
    }
    std::memcpy(image.bytes.data() + address, record + 4, count);
    if (count > 0) {
        image.firstData = std::min<uint32_t>(image.firstData, static_cast<uint32_t>(address));
        image.lastData =
            std::max<uint32_t>(image.lastData, static_cast<uint32_t>(address + count - 1));
    }
    return true;
}

} // namespace

void TFirmwareImage::Clear() {
    bytes.fill(0xFF);
    sum = 0;
    firstData = SIZE;
    lastData = 0;
}

bool TFirmwareImage::DataWithin(uint32_t first, uint32_t last) const {
    return firstData > lastData || (first <= firstData && lastData <= last);
}

void TFirmwareImage::ComputeSum() {
    uint32_t total = 0;
    for (uint8_t b : bytes) {
        total += b;
    }
    sum = static_cast<uint16_t>(total);
}

bool ReadFirmwareText(const QByteArray& text, TFirmwareImage& image) {
    image.Clear();
    char line[MAX_LINE_CHARS + 1];
    size_t length = 0;
    bool tooLong = false;
    bool anyData = false;
    auto state = std::make_unique<TReadState>();
    const auto endLine = [&]() -> bool {
        if (tooLong) {
            return false;
        }
        const std::optional<bool> data = ReadRecord(line, length, image, *state);
        if (!data) {
            return false;
        }
        anyData = anyData || *data;
        length = 0;
        return true;
    };
    for (const char c : text) {
        if (c == '\r') {
            continue;
        }
        if (c == '\n') {
            if (!endLine()) {
                return false;
            }
            continue;
        }
        if (length == MAX_LINE_CHARS) {
            tooLong = true;
            continue;
        }
        line[length++] = c;
    }
    if ((length > 0 || tooLong) && !endLine()) {
        return false;
    }
    // A file without a single data record would leave the device blank.
    if (!anyData) {
        return false;
    }
    image.ComputeSum();
    return true;
}

bool ReadFirmwareFile(const QString& path, TFirmwareImage& image) {
    const QString ext = path.right(3);
    if (ext != QLatin1String("hex") && ext != QLatin1String("HEX")) {
        return false;
    }
    const TFileRead file = ReadFileBounded(path, MAX_FIRMWARE_FILE_SIZE);
    return file.IsOk() && ReadFirmwareText(file.data, image);
}

std::optional<uint16_t> CheckFirmwareName(const QString& path, const QString& pattern,
                                          const TFirmwareImage& image) {
    const QByteArray name = QFileInfo(path).fileName().toUtf8();
    const QByteArray format = pattern.toLatin1();
    unsigned major = 0;
    unsigned minor = 0;
    unsigned sum = 0;
    // The pattern is the model's own constant; only the name comes from outside.
    if (std::sscanf(name.constData(), format.constData(), &major, &minor, &sum) != 3) {
        return std::nullopt;
    }
    if (static_cast<uint16_t>(sum) != image.sum) {
        return std::nullopt;
    }
    return static_cast<uint16_t>((major & 0xFF) << 8 | (minor & 0xFF));
}

bool CheckImageHeader(const TFirmwareImage& image, const QByteArray& identification,
                      uint16_t version) {
    using namespace FirmwareHeader;
    const uint8_t* b = image.bytes.data();
    if (std::memcmp(b + MARKER_ADDRESS, MARKER, sizeof(MARKER)) != 0) {
        return false;
    }
    size_t at = MARKER_ADDRESS + sizeof(MARKER);
    const size_t n = static_cast<size_t>(identification.size());
    if (at + n + 1 + 1 + 6 > SUMMED_LAST) {
        return false;
    }
    if (std::memcmp(b + at, identification.constData(), n) != 0 || b[at + n] != 0) {
        return false;
    }
    at += n + 1;
    if (b[at++] != NAME_END_TAG) {
        return false;
    }
    const uint8_t text[6] = {
        static_cast<uint8_t>('0' + (version >> 12 & 0xF)),
        static_cast<uint8_t>('0' + (version >> 8 & 0xF)),
        '.',
        static_cast<uint8_t>('0' + (version >> 4 & 0xF)),
        static_cast<uint8_t>('0' + (version & 0xF)),
        0,
    };
    if (std::memcmp(b + at, text, sizeof(text)) != 0) {
        return false;
    }
    uint32_t stored =
        static_cast<uint32_t>(b[ADDRESS]) | static_cast<uint32_t>(b[ADDRESS + 1]) << 8 |
        static_cast<uint32_t>(b[ADDRESS + 2]) << 16 | static_cast<uint32_t>(b[ADDRESS + 3]) << 24;
    for (size_t a = SUMMED_FIRST; a <= SUMMED_LAST; ++a) {
        stored -= b[a];
    }
    return stored == 0;
}

} // namespace kavix
