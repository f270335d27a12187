#pragma once

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace kavix {

// Messages between two copies of the program and within it. The numbers are the main window's
// message numbers; the close codes and the guard travel with the messages a peer may send.
namespace InstanceMessage {
constexpr uint32_t CLOSE_REQUEST = 1135;
constexpr uint32_t PROFILE_SWITCH = 1136; // posted inside the process only
constexpr uint32_t SHOW_REQUEST = 1137;
constexpr uint32_t WINDOW_MOVED = 1224;

constexpr uint16_t CLOSE_CODE = 0x4B58;
constexpr uint16_t CLOSE_DELETE_CODE = 0x4B59;
constexpr uint32_t GUARD = 0x6B617678;

constexpr int FRAME_SIZE = 12; // message, wParam, lParam: 32 bits each, little-endian
} // namespace InstanceMessage

// The single-instance semaphore's name; it also names the lock and the socket.
inline constexpr char kSemaphoreName[] = "Kavix Gaming Driver Semaphore";

struct TInstanceMessage {
    uint32_t message = 0;
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

QByteArray EncodeInstanceMessage(const TInstanceMessage& m);
std::optional<TInstanceMessage> DecodeInstanceMessage(const QByteArray& frame);

// What the receiving copy does with a message from a peer.
enum class TInstanceAction { Ignore, Close, CloseAndDelete, Show };
TInstanceAction ClassifyPeerMessage(const TInstanceMessage& m);

} // namespace kavix
