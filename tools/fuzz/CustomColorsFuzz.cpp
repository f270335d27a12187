// The user colours file "customDefineColor.txt". Whatever it holds reads as sixteen colours,
// and what is written from them reads back as the same colours.

#include "FuzzSupport.h"
#include "editors/CustomColors.h"

using namespace kavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const TCustomColors colors = ParseCustomColors(fuzz::Bytes(data, size));
    const QByteArray written = EncodeCustomColors(colors);
    FUZZ_CHECK(ParseCustomColors(written) == colors);
    FUZZ_CHECK(EncodeCustomColors(ParseCustomColors(written)) == written);
    return 0;
}
