// The five profile records and their files in config/.
#include "device/ProfileModelDeviceImpl.h"
#include "device/keyboard/ClassDeviceQK408RB.h"

namespace kavix {

template class TProfileModelDevice<TKeyboardProfileCodec>;

} // namespace kavix
