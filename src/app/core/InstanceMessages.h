#pragma once

#include "util/WindowMessages.h"

#include <QByteArray>
#include <cstdint>
#include <optional>

namespace kavix {

// How the messages travel between two copies of the program.
namespace InstanceMessage {
using namespace WindowMessage;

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
