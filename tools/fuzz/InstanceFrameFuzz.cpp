// Frames another copy of the program sends to the single-instance socket: the input is cut into
// frames as the socket reads them. Every frame decodes to a message that encodes back to the
// same bytes, and the message is classified without a crash; a short rest decodes to nothing.

#include "FuzzSupport.h"
#include "app/core/InstanceMessages.h"

using namespace kavix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray stream = fuzz::Bytes(data, size);
    for (qsizetype at = 0; at < stream.size(); at += InstanceMessage::FRAME_SIZE) {
        const QByteArray frame = stream.mid(at, InstanceMessage::FRAME_SIZE);
        const auto message = DecodeInstanceMessage(frame);
        if (frame.size() < InstanceMessage::FRAME_SIZE) {
            FUZZ_CHECK(!message);
            break;
        }
        FUZZ_CHECK(message.has_value());
        FUZZ_CHECK(EncodeInstanceMessage(*message) == frame);
        const TInstanceAction action = ClassifyPeerMessage(*message);
        FUZZ_CHECK(action == TInstanceAction::Ignore || message->lParam == InstanceMessage::GUARD);
    }
    return 0;
}
