// The lighting file "lightSyncData.bin". The first byte chooses whether the input gets a
// matching checksum before it is read (odd) or is read as it stands. A file that loads holds
// fields in range and is written back byte for byte.

#include "FuzzSupport.h"
#include "device/LightingSettings.h"

using namespace kavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    QByteArray file = fuzz::Bytes(data + 1, size - 1);
    if ((data[0] & 1) != 0 && file.size() == kLightingFileSize) {
        const uint16_t sum = LightingChecksum(file.left(TLightingSetting::kSize));
        file[TLightingSetting::kSize] = static_cast<char>(sum & 0xFF);
        file[TLightingSetting::kSize + 1] = static_cast<char>(sum >> 8);
    }
    TLightingSetting setting;
    if (!DecodeLightingFile(file, setting)) {
        return 0;
    }
    FUZZ_CHECK(IsLightingSettingInRange(setting));
    FUZZ_CHECK(EncodeLightingFile(setting) == file);
    return 0;
}
