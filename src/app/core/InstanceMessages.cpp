/*
 * Packs an instance message into a fixed 12-byte frame, unpacks it again, and decides what a
 * received message may make this copy do. The socket reader passes each frame through the decoder
 * and then the classifier, and acts only on a result other than Ignore. Nothing is kept between
 * calls.
 */
#include "app/core/InstanceMessages.h"

namespace kavix {
namespace {

void PutLe32(QByteArray& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) {
        out.append(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
}

uint32_t GetLe32(const QByteArray& in, int at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) {
        // The inner cast keeps bytes from 0x80 up from sign-extending where char is signed; bytes
        // 34 12 00 00 give 0x1234.
        v |= static_cast<uint32_t>(static_cast<uint8_t>(in[at + i])) << (8 * i);
    }
    return v;
}

} // namespace

QByteArray EncodeInstanceMessage(const TInstanceMessage& m) {
    QByteArray out;
    out.reserve(InstanceMessage::FRAME_SIZE);
    PutLe32(out, m.message);
    PutLe32(out, m.wParam);
    PutLe32(out, m.lParam);
    return out;
}

std::optional<TInstanceMessage> DecodeInstanceMessage(const QByteArray& frame) {
    // GetLe32 indexes up to byte 11 without a bounds test, so the size must be settled first.
    if (frame.size() != InstanceMessage::FRAME_SIZE) {
        return std::nullopt;
    }
    return TInstanceMessage{GetLe32(frame, 0), GetLe32(frame, 4), GetLe32(frame, 8)};
}

TInstanceAction ClassifyPeerMessage(const TInstanceMessage& m) {
    using namespace InstanceMessage;
    if (m.lParam != GUARD) {
        return TInstanceAction::Ignore;
    }
    switch (m.message) {
    case CLOSE_REQUEST:
        if (m.wParam == CLOSE_CODE) {
            return TInstanceAction::Close;
        }
        if (m.wParam == CLOSE_DELETE_CODE) {
            return TInstanceAction::CloseAndDelete;
        }
        return TInstanceAction::Ignore;
    case SHOW_REQUEST:
        // Show shares CLOSE_CODE with the close request; the message field tells them apart.
        return m.wParam == CLOSE_CODE ? TInstanceAction::Show : TInstanceAction::Ignore;
    default:
        // The profile switch is the program's own message and the window-moved note comes
        // from its own skins: neither is taken from another process.
        return TInstanceAction::Ignore;
    }
}

} // namespace kavix
