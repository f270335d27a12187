#pragma once

#include <QString>
#include <array>
#include <cstdint>

namespace kavix {

// The profile list the shell and the profile manager exchange: the selected profile, and the
// five profiles' names and game program paths as zero-terminated UTF-16, little-endian.
struct TProfileListRecord {
    static constexpr int PROFILES = 5;
    static constexpr int NAME_CHARS = 20;
    static constexpr int NAME_BYTES = 42;
    static constexpr int PATH_CHARS = 520;
    static constexpr int PATH_BYTES = 1042;

    uint8_t selected[4];
    uint8_t names[PROFILES][NAME_BYTES];
    uint8_t paths[PROFILES][PATH_BYTES];

    int Selected() const;
    void SetSelected(int profile);
    QString Name(int profile) const;
    // Zeroes the name's bytes, then stores at most NAME_CHARS characters.
    void SetName(int profile, const QString& name);
    QString Path(int profile) const;
    void SetPath(int profile, const QString& path);
};
static_assert(sizeof(TProfileListRecord) == 5424);

} // namespace kavix
