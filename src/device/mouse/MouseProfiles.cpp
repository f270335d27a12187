// The five profile records and their files in config/: the mouse's own steps around them.
#include "device/ProfileModelDeviceImpl.h"
#include "device/mouse/ClassDevicePV21HK5.h"

namespace kavix {

template class TProfileModelDevice<TMouseProfileCodec>;

void TClassDevicePV21HK5::PackProfile() {
    TProfileModelDevice::PackProfile();
    ApplyPointerSettings(currentProfile);
}

} // namespace kavix
