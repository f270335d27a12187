/*
 * Turns the sixteen user colours into a small text file and back. Loading reads a bounded amount
 * and parses it over the defaults, so a line that does not parse costs only its own slot. Saving
 * encodes the whole table and replaces the file in one atomic write. Nothing is remembered between
 * calls.
 */
#include "editors/CustomColors.h"

#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/FileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

namespace kavix {
namespace {

constexpr char NAME_PREFIX[] = "Color";
constexpr qint64 MAX_FILE_SIZE = 64 * 1024;

char SlotLetter(int slot) {
    return static_cast<char>('A' + slot);
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Reads a value the way "%X" does: blanks skipped, an optional sign and "0x", then hexadecimal
// digits up to the first other character; a minus negates in 32 bits, so "-1" is a free slot.
bool ParseHexValue(const QByteArray& text, uint32_t& value) {
    // One position moves on through blanks, sign, prefix and digits; the caller's value is written
    // only on success.
    qsizetype i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) {
        ++i;
    }
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }
    // The prefix is skipped only when a hexadecimal digit follows. In "0xZ" the 0 itself is the
    // number, and the value is 0.
    if (i + 2 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X') &&
        HexDigit(text[i + 2]) >= 0) {
        i += 2;
    }
    uint32_t result = 0;
    bool any = false;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i) {
        // Each digit shifts in four bits, so "1F" gives 1, then 31. Past eight digits the oldest
        // drop out: "123456789" gives 0x23456789.
        result = (result << 4) | static_cast<uint32_t>(HexDigit(text[i]));
        any = true;
    }
    if (!any) {
        return false;
    }
    value = negative ? 0u - result : result;
    return true;
}

} // namespace

TCustomColors DefaultCustomColors() {
    TCustomColors colors{};
    // The slots after these eight keep the 0 of the initialisation, which is black and not a free
    // slot.
    const uint32_t shown[] = {0x0000FF, 0x007FFF, 0x00FFFF, 0x00FF00,
                              0xFF0000, 0xFFFF00, 0xFF00FF, 0xFFFFFF};
    std::copy(std::begin(shown), std::end(shown), colors.begin());
    return colors;
}

TCustomColors ParseCustomColors(const QByteArray& text) {
    TCustomColors colors = DefaultCustomColors();
    QList<QByteArray> lines = text.split('\n');
    if (!text.isEmpty() && text.endsWith('\n')) {
        lines.removeLast(); // the last line's end, not another line
    }
    // The slot follows from the line's position, so a blank line uses one up; lines after the
    // sixteenth are ignored.
    for (int slot = 0; slot < CUSTOM_COLOR_COUNT && slot < lines.size(); ++slot) {
        const QByteArray& line = lines[slot];
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0) {
            continue;
        }
        if (line.left(equals) != QByteArray(NAME_PREFIX) + SlotLetter(slot)) {
            continue;
        }
        uint32_t value = 0;
        if (ParseHexValue(line.mid(equals + 1), value)) {
            colors[static_cast<size_t>(slot)] = value;
        }
    }
    return colors;
}

QByteArray EncodeCustomColors(const TCustomColors& colors) {
    QByteArray text;
    for (int slot = 0; slot < CUSTOM_COLOR_COUNT; ++slot) {
        text += NAME_PREFIX;
        text += SlotLetter(slot);
        text += '=';
        // Six digits are the least width: 0x7FFF becomes "007FFF", while a free slot keeps all
        // eight, "FFFFFFFF", and reads back as free.
        text += QByteArray::number(colors[static_cast<size_t>(slot)], 16)
                    .toUpper()
                    .rightJustified(6, '0');
        text += '\n';
    }
    return text;
}

TCustomColors LoadCustomColors(const QString& path) {
    const TFileRead read = ReadFileBounded(path, MAX_FILE_SIZE); // sixteen short lines
    if (!read.WasRead()) {
        ReportReadError(path, read);
        return DefaultCustomColors();
    }
    return ParseCustomColors(read.data);
}

bool SaveCustomColors(const QString& path, const TCustomColors& colors) {
    QDir().mkpath(QFileInfo(path).path());
    // A file that cannot be read is left as it is.
    if (ReportReadError(path, ReadFileBounded(path, MAX_FILE_SIZE))) {
        return false;
    }
    int error = 0;
    if (!WriteFileAtomic(path, EncodeCustomColors(colors), &error)) {
        ReportWriteError(path, error);
        return false;
    }
    return true;
}

} // namespace kavix
