// Macro files (".macro"). The first byte chooses whether the input gets a matching checksum
// before it is read (odd) or is read as it stands. A file that loads is written back byte for
// byte, and its entry can be described for its button.

#include "FuzzSupport.h"
#include "macro/DescribeAssignment.h"
#include "macro/MacroEntry.h"

using namespace kavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    QByteArray file = fuzz::Bytes(data + 1, size - 1);
    if ((data[0] & 1) != 0 && file.size() == MACRO_FILE_SIZE) {
        TButtonEntry entry;
        std::memcpy(static_cast<void*>(&entry), file.constData(), sizeof entry);
        file = EncodeMacroFile(entry);
    }
    TButtonEntry entry;
    if (!DecodeMacroFile(file, entry)) {
        return 0;
    }
    FUZZ_CHECK(EncodeMacroFile(entry) == file);
    const auto text = [](int row) {
        return QString::number(row);
    };
    (void)DescribeAssignment(AssignModeOfKind(entry.block.Kind()), entry, text);
    (void)FireButtonIndex(entry);
    (void)entry.Name();
    RestoreShortcutFlags(entry);
    return 0;
}
