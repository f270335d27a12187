#pragma once

#include <QByteArray>
#include <QString>
#include <utility>
#include <vector>

namespace kavix {

// Plasma on Wayland keeps each input device's settings in kcminputrc under a nested group
// "[Libinput][vendor][product][name]" (vendor and product in decimal), which KWin reads when
// the device appears. Our ini reader sees only the first part of such a header, so these groups
// are handled here.

// Our mouse as KWin names its group: USB vendor and product, and the name libinput reports,
// the evdev device's name, which the kernel takes from the HID device: the USB manufacturer
// and product strings joined by a space.
struct TPlasmaPointer {
    int vendor = -1;
    int product = -1;
    QByteArray name;
};

// Sets the keys in every such group that already holds a pointer's acceleration keys
// (PointerAcceleration or PointerAccelerationProfile): an existing key line gets the new value,
// a missing key a line after the group's last key. With our mouse given, only its groups are
// changed (never another pointer's, a touchpad's), and when it has none yet a group for it is
// added at the end of the file (the file made when missing), since KWin on Wayland reads only
// the device groups. Every other byte of the file stays. A file with no such group, or with the
// values already there, is not written. False when the file exists but cannot be read, or the
// change cannot be saved (the file then stays as it was).
bool WritePlasmaPointerGroups(const QString& path,
                              const std::vector<std::pair<QByteArray, QByteArray>>& keys,
                              const TPlasmaPointer& mouse = {});

} // namespace kavix
