#pragma once

#include "arena_snapshot.h"
#include "byte_stream.h"
#include "replay_header.h"

#include <array>
#include <cstdint>

// The pieces of a replay file shared by its writer and its reader; the
// layout is described in docs/replay-format.md.
namespace formicor::replay {

constexpr std::array<uint8_t, 8> kReplayMagic = {0x89, 'F', 'R', 'P', 'L', '\r', '\n', 0x1A};
constexpr uint16_t kReplayVersion = 4;
constexpr uint32_t kChunkTag = 0x4B4E4843; // "CHNK"
constexpr uint32_t kEndTag = 0x21444E45;   // "END!"
// A chunk's entry before its packed bytes: the tag, first frame, frame count,
// unpacked and packed size, and the SHA-256 of the packed bytes.
constexpr size_t kChunkEntrySize = 4 * 5 + 32;
// The file's end before its checksum: the tag, the chunk count and the last
// frame.
constexpr size_t kEndSize = 4 * 3;
constexpr uint8_t kFullRecord = 0;
constexpr uint8_t kDeltaRecord = 1;
// A chunk never unpacks to more than this; larger sizes mark a damaged file.
constexpr uint32_t kMaxChunkSize = 256U << 20U;
// Frames between two full records: a seek decodes at most this many, and no
// chunk holds more.
constexpr int32_t kFramesPerChunk = 250;

void WriteHeader(ByteWriter &out, const ReplayHeader &header);
ReplayHeader ReadHeader(ByteReader &in);

// The food figure, the totals and the statistics on display are written as
// the change from those of the frame before in the chunk (from zeros in its
// first frame).
void WriteFrameInfo(ByteWriter &out, const FrameInfo &info, const FrameInfo &before);
FrameInfo ReadFrameInfo(ByteReader &in, const FrameInfo &before);

// The arena snapshot of a full record: the world with the totals on display.
// Its slots are left empty (the header holds them), so that a contest's
// chunks are the same bytes whatever its files are called and wherever it
// was recorded.
SnapshotContext FullRecordContext(const FrameInfo &info);

} // namespace formicor::replay
