// The macro store file "macro.qor", read from a folder as the program reads it. The first byte
// chooses whether the input gets a matching checksum before it is read (odd) or is read as it
// stands. A file that loads is written back byte for byte; a file that does not is kept as the
// corrupt copy and replaced by a valid empty store.

#include "FuzzSupport.h"
#include "macro/MacroStore.h"

using namespace kavix;

namespace {

void Seal(QByteArray& file) {
    uint32_t sum = TMacroStore::CHECKSUM_SEED;
    for (qsizetype i = 0; i < file.size() - 2; ++i) {
        sum += static_cast<uint8_t>(file[i]);
    }
    file[file.size() - 2] = static_cast<char>(sum & 0xFF);
    file[file.size() - 1] = static_cast<char>((sum >> 8) & 0xFF);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    QByteArray file = fuzz::Bytes(data + 1, size - 1);
    if ((data[0] & 1) != 0 && file.size() == TMacroStore::FILE_SIZE) {
        Seal(file);
    }
    const QString folder = fuzz::ScratchFolder() + QStringLiteral("config/");
    QDir(folder).removeRecursively();
    QDir().mkpath(folder);
    TMacroStore store(folder);
    FUZZ_CHECK(fuzz::WriteBytes(store.FilePath(), file));

    if (!store.Load()) {
        FUZZ_CHECK(fuzz::ReadBytes(store.FilePath() + QStringLiteral(".corrupt")) == file);
        FUZZ_CHECK(store.Count() == 0);
        TMacroStore reread(folder);
        FUZZ_CHECK(reread.Load());
        return 0;
    }
    FUZZ_CHECK(store.Count() <= TMacroStore::CAPACITY);
    FUZZ_CHECK(store.Save());
    FUZZ_CHECK(fuzz::ReadBytes(store.FilePath()) == file);

    // Lookups over whatever the entries hold, and a device macro linked to the store.
    for (int i = 0; i < store.Count(); ++i) {
        const int byName = store.FindMacroByName(store.Entry(i).Name());
        FUZZ_CHECK(byName >= 0 && byName <= i);
        const int byEvents = store.FindMacroByEvents(store.Entry(i).block);
        FUZZ_CHECK(byEvents >= 0 && byEvents <= i);
    }
    if (store.Count() > 0) {
        TButtonEntry deviceMacro = store.Entry(store.Count() - 1);
        store.AdoptDeviceMacro(deviceMacro);
        TMacroStore reread(folder);
        FUZZ_CHECK(reread.Load());
    }
    return 0;
}
