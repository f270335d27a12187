/*
 * Reads and writes the fields of the profile list record byte by byte, so the layout does not
 * depend on the machine's byte order. Names and paths share the two UTF-16 helpers. A profile
 * index out of range reads as an empty string and is ignored on writing.
 */
#include "editors/ProfileListRecord.h"

#include <algorithm>
#include <cstring>

namespace kavix {
namespace {

// Stops at the first zero or at the end of the field, so an unterminated field is not overrun.
QString ReadUtf16(const uint8_t* bytes, int size) {
    QString text;
    for (int i = 0; i + 1 < size; i += 2) {
        const char16_t c = static_cast<char16_t>(bytes[i] | (bytes[i + 1] << 8));
        if (c == 0) {
            break;
        }
        text.append(QChar(c));
    }
    return text;
}

// size must be at least 2 * maxChars + 2 to keep a terminator: 20 characters in 42 bytes leave the
// last two zero.
void WriteUtf16(uint8_t* bytes, int size, int maxChars, const QString& text) {
    std::memset(bytes, 0, static_cast<size_t>(size));
    const int count = std::min<int>(static_cast<int>(text.size()), maxChars);
    for (int i = 0; i < count; ++i) {
        const char16_t c = text[i].unicode();
        bytes[2 * i] = static_cast<uint8_t>(c & 0xFF);
        bytes[2 * i + 1] = static_cast<uint8_t>(c >> 8);
    }
}

bool InRange(int profile) {
    return profile >= 0 && profile < TProfileListRecord::PROFILES;
}

} // namespace

// The top byte is made unsigned, as shifting it by 24 as an int could overflow.
int TProfileListRecord::Selected() const {
    return static_cast<int32_t>(selected[0] | (selected[1] << 8) | (selected[2] << 16) |
                                (static_cast<uint32_t>(selected[3]) << 24));
}

void TProfileListRecord::SetSelected(int profile) {
    const auto value = static_cast<uint32_t>(profile);
    for (int i = 0; i < 4; ++i) {
        selected[i] = static_cast<uint8_t>(value >> (8 * i));
    }
}

QString TProfileListRecord::Name(int profile) const {
    return InRange(profile) ? ReadUtf16(names[profile], NAME_BYTES) : QString();
}

void TProfileListRecord::SetName(int profile, const QString& name) {
    if (InRange(profile)) {
        WriteUtf16(names[profile], NAME_BYTES, NAME_CHARS, name);
    }
}

QString TProfileListRecord::Path(int profile) const {
    return InRange(profile) ? ReadUtf16(paths[profile], PATH_BYTES) : QString();
}

void TProfileListRecord::SetPath(int profile, const QString& path) {
    if (InRange(profile)) {
        WriteUtf16(paths[profile], PATH_BYTES, PATH_CHARS, path);
    }
}

} // namespace kavix
