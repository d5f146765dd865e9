/*
 * Writes and reads each team's slot identity in slot order. The reader rejects a loaded byte other
 * than 0 or 1 and passes a length cap to Text for each name.
 */
#include "slot_identity.h"

#include "byte_stream.h"

#include <cstring>

namespace formicor {

namespace {
// This is the cap passed to Text for a file name read back: 1 << 20, or 1,048,576 bytes. A colony
// name's cap is 255.
constexpr size_t kMaxFileNameSize = 1U << 20U;
} // namespace

void WriteSlotIdentities(ByteWriter &out, const SlotIdentities &slots) {
    for (const SlotIdentity &slot : slots) {
        out.U8(slot.Loaded ? 1 : 0);
        out.Text(slot.File);
        out.Text(slot.Name);
        out.Raw(slot.Digest);
    }
}

SlotIdentities ReadSlotIdentities(ByteReader &in) {
    SlotIdentities slots;
    for (SlotIdentity &slot : slots) {
        const uint8_t loaded = in.U8();
        // Any byte above 1, such as 2, goes to Fail rather than being read as loaded.
        if (loaded > 1) {
            in.Fail("a slot's loaded flag is " + std::to_string(loaded));
        }
        slot.Loaded = loaded == 1;
        slot.File = in.Text(kMaxFileNameSize);
        slot.Name = in.Text(255);
        const std::span<const uint8_t> digest = in.Raw(slot.Digest.size());
        std::memcpy(slot.Digest.data(), digest.data(), digest.size());
    }
    return slots;
}

} // namespace formicor
