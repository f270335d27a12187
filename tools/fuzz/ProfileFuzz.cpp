// Mouse profile files. The first byte chooses whether the input gets a matching checksum before
// it is read (odd) or is read as it stands, so that the fuzzer reaches past the checksum test.
// A file that loads is written back byte for byte.

#include "FuzzSupport.h"
#include "device/mouse/MouseProfile.h"

#include <memory>

using namespace kavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    QByteArray file = fuzz::Bytes(data + 1, size - 1);
    if ((data[0] & 1) != 0 && file.size() == static_cast<qsizetype>(sizeof(TMouseProfileRecord))) {
        auto sealed = std::make_unique<TMouseProfileRecord>();
        std::memcpy(static_cast<void*>(sealed.get()), file.constData(), file.size());
        sealed->Seal();
        file = QByteArray(reinterpret_cast<const char*>(sealed.get()), file.size());
    }
    auto record = std::make_unique<TMouseProfileRecord>();
    if (!DecodeMouseProfile(file, *record)) {
        return 0;
    }
    FUZZ_CHECK(record->StoredChecksum() == record->ComputeChecksum());
    FUZZ_CHECK(EncodeMouseProfile(*record) == file);
    return 0;
}
