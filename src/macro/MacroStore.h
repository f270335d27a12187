#pragma once

#include "device/ButtonRecords.h"

#include <QString>
#include <functional>
#include <string>

namespace kavix {

// The host's library of named macros: up to 100 button assignment entries, kept in memory and
// in "macro.qor" (29504 bytes: a 16-bit count, 100 entries, a 16-bit checksum of 0xDBDB plus
// the bytes before it). Entries at or past the count are ignored.
class TMacroStore {
public:
    static constexpr int CAPACITY = 100;
    static constexpr int FILE_SIZE = 29504;
    static constexpr uint16_t CHECKSUM_SEED = 0xDBDB;
    static constexpr const char* FILE_NAME = "macro.qor";

    // The store file "macro.qor" in that config folder (with a trailing separator).
    explicit TMacroStore(const QString& configFolder);

    QString FilePath() const;

    // Reads the file. A missing, short, long or damaged file (count above 100, checksum) makes
    // the store empty, which is written back at once; a damaged file is kept beside it as
    // "macro.qor.corrupt" first. True when the file was valid.
    bool Load();
    // Writes the whole store with its checksum, creating the config folder; false when the file
    // could not be written (the store in memory stays as it is).
    bool Save();
    uint16_t Checksum() const;

    int Count() const { return ReadLe16(image.count); }
    const TButtonEntry& Entry(int index) const { return image.entries[index]; }
    TButtonEntry& Entry(int index) { return image.entries[index]; }

    // First valid entry whose name equals the text exactly; the empty text finds the first
    // unnamed entry. -1 when none.
    int FindMacroByName(const std::u16string& name) const;
    // First valid entry with the same event count and the same events; kind, function code and
    // device repeat count are not compared. -1 when none.
    int FindMacroByEvents(const TFunctionBlock& block) const;
    // Appends the entry under the name (cut to 15 characters) with the host header of a new
    // macro; the given entry gets that header and name too. -1 when the store is full.
    int AppendMacro(const std::u16string& name, TButtonEntry& entry);
    // Links a macro read from a device to the store: a stored macro with the same events gives
    // the entry its name and settings, otherwise the macro is stored under the first free name
    // "[00000]" … "[00099]". Nothing happens for an entry without events or when every such name
    // is taken.
    void AdoptDeviceMacro(TButtonEntry& entry);

    // Called after AdoptDeviceMacro changed the store, so open macro windows refresh.
    std::function<void()> onChanged;

private:
    struct TImage {
        uint8_t count[2];
        TButtonEntry entries[CAPACITY];
        uint8_t checksum[2];
    };
    static_assert(sizeof(TImage) == FILE_SIZE);

    QString configFolder;
    TImage image{};
};

} // namespace kavix
