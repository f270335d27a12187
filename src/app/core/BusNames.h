#pragma once

// The names of the driver's service on the session bus, which the driver owns and kavixctl
// calls; data/dbus/com.kavix.GamingDriver.xml describes its interfaces.
namespace kavix::bus {

inline constexpr char kServiceName[] = "com.kavix.GamingDriver";
inline constexpr char kManagerPath[] = "/com/kavix/GamingDriver";
// Each device's object is this followed by its model code ("/com/kavix/GamingDriver/PV21HK5").
inline constexpr char kDevicePathPrefix[] = "/com/kavix/GamingDriver/";
inline constexpr char kManagerInterface[] = "com.kavix.GamingDriver.Manager";
inline constexpr char kDeviceInterface[] = "com.kavix.GamingDriver.Device";

// The errors a call answers with, besides the bus's own (unknown object, method or signature).
inline constexpr char kErrorInvalidArgs[] = "org.freedesktop.DBus.Error.InvalidArgs";
inline constexpr char kErrorNotConnected[] = "com.kavix.GamingDriver.Error.NotConnected";
inline constexpr char kErrorBusy[] = "com.kavix.GamingDriver.Error.Busy";
inline constexpr char kErrorFailed[] = "com.kavix.GamingDriver.Error.Failed";
inline constexpr char kErrorNotFound[] = "com.kavix.GamingDriver.Error.NotFound";

} // namespace kavix::bus
