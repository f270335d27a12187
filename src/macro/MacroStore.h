#pragma once

#include "macro/ButtonRecords.h"
#include "util/ReplacedFiles.h"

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
    // "macro.qor.corrupt" first, and onReplaced is told. A file that cannot be read (no
    // permission, a read error, not a regular file) is said and left as it is; the store is
    // empty and Save refuses to write over it until it reads again. True when the file was valid.
    bool Load();
    // Writes the whole store with its checksum, creating the config folder; false (and said)
    // when the file could not be written (the store in memory stays as it is), and false when
    // the file could not be read at the last Load.
    bool Save();
    uint16_t Checksum() const;

    int Count() const { return ReadLe16(image.count); }
    bool IsValidIndex(int index) const { return index >= 0 && index < std::min(Count(), CAPACITY); }
    bool IsFull() const { return Count() >= CAPACITY; }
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

    // --- Editing, on behalf of the macro window (the working entry is the entry it edits) ---

    // Copies the working entry into stored entry index; false for an invalid index.
    bool StoreMacro(int index, const TButtonEntry& working);
    // Gives the working entry the name (cut to 15 characters) and stores it at index; false for
    // an invalid index or an empty name.
    bool RenameMacro(int index, const std::u16string& name, TButtonEntry& working);
    // Renames the stored entry itself, and the working entry too when given; false for an
    // invalid index or an empty name.
    bool SetMacroName(int index, const std::u16string& name, TButtonEntry* working);
    // Appends a new macro: the working entry gets the defaults of a new macro and the name, and
    // is stored. -1 when the store is full.
    int AddMacro(const std::u16string& name, TButtonEntry& working);
    // Removes the entry; the following ones move down. False for an invalid index.
    bool DeleteMacro(int index);
    // Names unnamed entries "New-00001" … "New-00100" (the first name not taken): every one, or
    // only `selected` when `all` is false. The working entry takes the name of the selected
    // entry. True when any entry was named.
    bool NameUnnamedMacros(bool all, int selected, TButtonEntry& working);
    // The name an imported macro called `name` gets: the name itself when it is free, else
    // the name cut to make room for "#n" with the first free n.
    std::u16string ImportName(const std::u16string& name) const;
    // Imports a macro file's entry: into the first unnamed entry, or appended, under its
    // ImportName, keeping the working entry's settings (its first 41 bytes). The working entry
    // becomes the imported macro. The index, or -1 when the store is full.
    int ImportMacro(const TButtonEntry& fileEntry, TButtonEntry& working);

    // Called after AdoptDeviceMacro changed the store, so open macro windows refresh.
    std::function<void()> onChanged;
    // Called when Load kept a damaged file aside and replaced it.
    TReplacedFileNotice onReplaced;

private:
    struct TImage {
        uint8_t count[2];
        TButtonEntry entries[CAPACITY];
        uint8_t checksum[2];
    };
    static_assert(sizeof(TImage) == FILE_SIZE);

    QString configFolder;
    bool unreadable = false; // the file could not be read at the last Load
    TImage image{};
};

} // namespace kavix
