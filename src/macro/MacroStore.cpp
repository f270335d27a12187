#include "macro/MacroStore.h"

#include "macro/MacroEntry.h"
#include "util/AtomicFile.h"
#include "util/FileErrors.h"
#include "util/FileRead.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace kavix {
namespace {

// Names given to macros found on a device that the store does not know yet.
QString DeviceMacroName(int n) {
    return QString::asprintf("[%05d]", n);
}

} // namespace

TMacroStore::TMacroStore(const QString& configFolder) : configFolder(configFolder) {}

QString TMacroStore::FilePath() const {
    return configFolder + QLatin1String(FILE_NAME);
}

uint16_t TMacroStore::Checksum() const {
    uint32_t sum = CHECKSUM_SEED;
    const auto* bytes = reinterpret_cast<const uint8_t*>(&image);
    for (size_t i = 0; i < offsetof(TImage, checksum); ++i) {
        sum += bytes[i];
    }
    return static_cast<uint16_t>(sum);
}

bool TMacroStore::Load() {
    const QString path = FilePath();
    const TFileRead file = ReadFileBounded(path, FILE_SIZE);
    unreadable = file.IsUnreadable();
    if (file.IsOk() && file.data.size() == FILE_SIZE) {
        TImage read;
        std::memcpy(&read, file.data.constData(), sizeof read);
        std::swap(read, image);
        if (Count() <= CAPACITY && Checksum() == ReadLe16(image.checksum)) {
            return true;
        }
    }
    image = TImage{};
    // A file that cannot be read is not damaged: it is said and left alone, and Save refuses
    // to write over it until it reads again.
    if (ReportReadError(path, file)) {
        return false;
    }
    // A file that is there but fails the checks is the user's data: keep it before replacing.
    const QFileInfo info(path);
    const bool damaged = info.exists() || info.isSymLink();
    if (damaged && !KeepCorruptCopy(path)) {
        return false;
    }
    Save();
    if (damaged && onReplaced) {
        onReplaced({CorruptCopyPath(path)});
    }
    return false;
}

bool TMacroStore::Save() {
    if (unreadable) {
        return false;
    }
    if (!QDir().mkpath(configFolder)) {
        ReportWriteError(FilePath(), errno);
        return false;
    }
    WriteLe16(image.checksum, Checksum());
    int error = 0;
    if (!WriteFileAtomic(FilePath(),
                         QByteArray(reinterpret_cast<const char*>(&image), sizeof image), &error)) {
        ReportWriteError(FilePath(), error);
        return false;
    }
    return true;
}

int TMacroStore::FindMacroByName(const std::u16string& name) const {
    for (int i = 0; i < std::min(Count(), CAPACITY); ++i) {
        if (image.entries[i].Name() == name) {
            return i;
        }
    }
    return -1;
}

int TMacroStore::FindMacroByEvents(const TFunctionBlock& block) const {
    const int count = block.EventCount();
    for (int i = 0; i < std::min(Count(), CAPACITY); ++i) {
        const TFunctionBlock& stored = image.entries[i].block;
        if (stored.EventCount() != count) {
            continue;
        }
        // Up to 125 words fit; a count beyond that compares what the block holds.
        const size_t bytes = std::min<size_t>(2u * count, sizeof stored.bytes - 4);
        if (std::memcmp(stored.bytes + 4, block.bytes + 4, bytes) == 0) {
            return i;
        }
    }
    return -1;
}

int TMacroStore::AppendMacro(const std::u16string& name, TButtonEntry& entry) {
    const int index = Count();
    if (index >= CAPACITY) {
        return -1;
    }
    WriteLe16(image.count, static_cast<uint16_t>(index + 1));
    TButtonEntry& stored = image.entries[index];
    InitAssignmentEntry(stored);
    std::memcpy(entry.header, stored.header, sizeof entry.header);
    entry.SetName(name);
    stored = entry;
    return index;
}

void TMacroStore::AdoptDeviceMacro(TButtonEntry& entry) {
    if (entry.block.EventCount() == 0) {
        return;
    }
    Load();
    const int found = FindMacroByEvents(entry.block);
    if (found >= 0) {
        // The stored macro replaces what was read, name, settings and function block together:
        // its settings describe its own block's repeat count and mode, so taking only the
        // header would show settings the button does not play.
        entry = image.entries[found];
        return;
    }
    for (int n = 0; n < CAPACITY; ++n) {
        const std::u16string name = DeviceMacroName(n).toStdU16String();
        if (FindMacroByName(name) >= 0) {
            continue;
        }
        if (AppendMacro(name, entry) >= 0) {
            Save();
            if (onChanged) {
                onChanged();
            }
        }
        return;
    }
}

} // namespace kavix
