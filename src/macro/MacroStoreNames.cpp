// The store's editing operations: storing, naming, adding, deleting and importing macros.
#include "macro/MacroEntry.h"
#include "macro/MacroStore.h"
#include "macro/NameText.h"

namespace kavix {
namespace {

constexpr int MAX_NAME = TButtonEntry::MAX_NAME_CHARS;

std::u16string NewMacroName(int n) {
    return QString::asprintf("New-%05d", n).toStdU16String();
}

} // namespace

// Like the other editing methods here, this changes only the store in memory; Save writes it to
// disk.
bool TMacroStore::StoreMacro(int index, const TButtonEntry& working) {
    if (!IsValidIndex(index)) {
        return false;
    }
    image.entries[index] = working;
    return true;
}

bool TMacroStore::RenameMacro(int index, const std::u16string& name, TButtonEntry& working) {
    if (!IsValidIndex(index) || name.empty()) {
        return false;
    }
    working.SetName(name);
    return StoreMacro(index, working);
}

bool TMacroStore::SetMacroName(int index, const std::u16string& name, TButtonEntry* working) {
    if (!IsValidIndex(index) || name.empty()) {
        return false;
    }
    image.entries[index].SetName(name);
    if (working != nullptr) {
        std::memcpy(working->NameBytes(), image.entries[index].NameBytes(),
                    TButtonEntry::NAME_UNITS * 2);
    }
    return true;
}

int TMacroStore::AddMacro(const std::u16string& name, TButtonEntry& working) {
    const int index = Count();
    if (index >= CAPACITY) {
        return -1;
    }
    InitAssignmentEntry(working);
    // The count goes up first because StoreMacro and RenameMacro refuse an index at or past it. It
    // is put back if storing fails.
    WriteLe16(image.count, static_cast<uint16_t>(index + 1));
    const bool stored =
        name.empty() ? StoreMacro(index, working) : RenameMacro(index, name, working);
    if (!stored) {
        WriteLe16(image.count, static_cast<uint16_t>(index));
        return -1;
    }
    return index;
}

bool TMacroStore::DeleteMacro(int index) {
    if (!IsValidIndex(index)) {
        return false;
    }
    const int count = Count();
    // With five entries, deleting index 2 moves 3 to 2 and 4 to 3, and the count becomes 4. The
    // old last slot keeps its bytes but lies past the count.
    for (int i = index; i + 1 < count; ++i) {
        image.entries[i] = image.entries[i + 1];
    }
    WriteLe16(image.count, static_cast<uint16_t>(count - 1));
    return true;
}

bool TMacroStore::NameUnnamedMacros(bool all, int selected, TButtonEntry& working) {
    bool named = false;
    for (int i = 0; i < std::min(Count(), CAPACITY); ++i) {
        if ((!all && i != selected) || !image.entries[i].Name().empty()) {
            continue;
        }
        // A free name is always found: entry i is unnamed, so at most 99 of the 100 names are
        // taken.
        for (int n = 1; n <= CAPACITY; ++n) {
            const std::u16string name = NewMacroName(n);
            if (FindMacroByName(name) < 0) {
                SetMacroName(i, name, i == selected ? &working : nullptr);
                named = true;
                break;
            }
        }
    }
    return named;
}

std::u16string TMacroStore::ImportName(const std::u16string& name) const {
    std::u16string candidate = name;
    for (int n = 1; FindMacroByName(candidate) >= 0; ++n) {
        const std::u16string suffix = u"#" + QString::number(n).toStdU16String();
        candidate = CutName(name, MAX_NAME - suffix.size()) + suffix;
    }
    return candidate;
}

int TMacroStore::ImportMacro(const TButtonEntry& fileEntry, TButtonEntry& working) {
    uint8_t header[TButtonEntry::HEADER_SIZE];
    // Saved first, because AddMacro resets the working entry to defaults.
    std::memcpy(header, working.header, sizeof header);
    // Chosen before AddMacro stores an entry under it, or the import would collide with itself.
    const std::u16string name = ImportName(fileEntry.Name());
    int target = FindMacroByName(std::u16string());
    if (target < 0) {
        target = AddMacro(name, working);
        // AddMacro fails on a full store before it touches the working entry, which therefore
        // stays as it was.
        if (target < 0) {
            return -1;
        }
    }
    working = fileEntry;
    std::memcpy(working.header, header, sizeof header);
    if (!RenameMacro(target, name, working)) {
        // A nameless file keeps the slot's place; it is named below like any unnamed macro.
        StoreMacro(target, working);
    }
    // Names every other unnamed entry as well; passing target as the selected one gives the
    // working entry its new name.
    NameUnnamedMacros(true, target, working);
    return target;
}

} // namespace kavix
