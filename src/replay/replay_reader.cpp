/*
 * Parses and checks a replay held in memory, then serves frames from it. The constructor checks
 * the magic and version, has IndexChunks check the file's checksum and the chunk index before the
 * header is parsed, and then unpacks every chunk once through ForEachFrameInfo. Seek keeps one
 * chunk unpacked in raw_ and columns_ and reads its records forward from its full first record. It
 * reloads the chunk when asked for an earlier frame or a frame in another chunk. loaded_ and
 * positioned_ are cleared before each step that may throw, so a failed read makes the next Seek
 * reload.
 */
#include "replay_reader.h"

#include "record_streams.h"
#include "replay_format.h"
#include "zstd_block.h"

#include "replay_file_bytes.h"
#include "sha256.h"

#include <algorithm>
#include <limits>

namespace formicor::replay {

ReplayReader ReplayReader::Open(const std::filesystem::path &path) {
    return ReplayReader(ReadReplayFile(path));
}

ReplayReader::ReplayReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    // The magic is compared on bytes_ directly while in still stands at the start; Raw then steps
    // over it.
    ByteReader in(bytes_, "the replay's header");
    if (in.Remaining() < kReplayMagic.size() ||
        !std::equal(kReplayMagic.begin(), kReplayMagic.end(), bytes_.begin())) {
        throw FormatError("this is not a Formicor replay");
    }
    in.Raw(kReplayMagic.size());
    const uint16_t version = in.U16();
    if (version != kReplayVersion) {
        throw FormatError("the replay is written in format version " + std::to_string(version) +
                          "; this program reads only version " + std::to_string(kReplayVersion) +
                          (version < kReplayVersion ? " (play it with the release that recorded it)"
                                                    : " (it needs a newer release)"));
    }
    const uint32_t headerSize = in.U32();
    const std::span<const uint8_t> headerBytes = in.Raw(headerSize);
    // The checksums are checked before the header is believed.
    IndexChunks(bytes_.size() - in.Remaining());
    ByteReader header(headerBytes, "the replay's header");
    header_ = ReadHeader(header);
    if (!header.AtEnd()) {
        header.Fail("bytes follow its end");
    }
    // Every chunk is unpacked and its figures read once, so that a damaged
    // file is refused before anything of it is shown.
    ForEachFrameInfo([](const FrameInfo &) {});
}

void ReplayReader::IndexChunks(size_t start) {
    ByteReader in(std::span<const uint8_t>(bytes_).subspan(start), "the replay's chunk index");
    // The checksum at the end covers everything but the packed bytes, which
    // each chunk's entry covers with a checksum of its own.
    std::vector<uint8_t> covered(bytes_.begin(), bytes_.begin() + static_cast<ptrdiff_t>(start));
    auto cover = [&covered](std::span<const uint8_t> part) {
        covered.insert(covered.end(), part.begin(), part.end());
    };
    for (;;) {
        const std::span<const uint8_t> tagBytes = in.Raw(4);
        const uint32_t tag = ByteReader(tagBytes, "a tag").U32();
        if (tag == kEndTag) {
            cover(tagBytes);
            break;
        }
        if (tag != kChunkTag) {
            in.Fail("chunk " + std::to_string(chunks_.size() + 1) +
                    " does not start where it should");
        }
        const std::span<const uint8_t> entryBytes = in.Raw(kChunkEntrySize - 4);
        cover(tagBytes);
        cover(entryBytes);
        ByteReader entry(entryBytes, "a chunk entry");
        ChunkEntry chunk;
        chunk.firstFrame = entry.I32();
        chunk.frameCount = entry.I32();
        chunk.rawSize = entry.U32();
        const uint32_t compressedSize = entry.U32();
        const std::span<const uint8_t> digest = entry.Raw(chunk.digest.size());
        std::copy(digest.begin(), digest.end(), chunk.digest.begin());
        chunk.compressed = in.Raw(compressedSize);
        chunks_.push_back(chunk);
    }
    const std::span<const uint8_t> endBytes = in.Raw(kEndSize - 4);
    cover(endBytes);
    const std::span<const uint8_t> checksum = in.Raw(Sha256Digest{}.size());
    if (!in.AtEnd()) {
        in.Fail("bytes follow its end");
    }
    const Sha256Digest expected = Sha256(covered);
    if (!std::equal(expected.begin(), expected.end(), checksum.begin())) {
        throw FormatError("the replay's header or chunk index is damaged: it does not match its "
                          "checksum");
    }
    ByteReader end(endBytes, "the replay's end");
    const uint32_t chunkCount = end.U32();
    lastFrame_ = end.I32();
    for (size_t i = 0; i < chunks_.size(); ++i) {
        const ChunkEntry &chunk = chunks_[i];
        const bool follows =
            i == 0 || chunk.firstFrame == chunks_[i - 1].firstFrame + chunks_[i - 1].frameCount;
        // Each chunk must hold 1 to kFramesPerChunk frames and start right after the one before.
        // The previous chunk already passed the overflow test, so its firstFrame plus frameCount
        // cannot overflow. For example, a chunk at frame 100 with 50 frames must be followed by
        // one at 150.
        if (chunk.frameCount < 1 || chunk.frameCount > kFramesPerChunk || chunk.firstFrame < 0 ||
            !follows || chunk.rawSize > kMaxChunkSize ||
            chunk.firstFrame > std::numeric_limits<int32_t>::max() - chunk.frameCount) {
            throw FormatError("the replay's chunk index is damaged: " + ChunkName(chunk) +
                              " does not follow the chunk before");
        }
    }
    // The end record must name as many chunks as were read, and a last frame equal to the last
    // chunk's first frame plus its count minus one. An index without chunks is refused here, and
    // FirstFrame relies on that.
    if (chunks_.empty() || chunkCount != chunks_.size() ||
        lastFrame_ != chunks_.back().firstFrame + chunks_.back().frameCount - 1) {
        throw FormatError("the replay's chunk index is damaged: its end does not match its "
                          "chunks");
    }
}

std::string ReplayReader::ChunkName(const ChunkEntry &chunk) const {
    // chunk must be an element of chunks_, since its number comes from its position there.
    const auto number = static_cast<size_t>(&chunk - chunks_.data()) + 1;
    return "chunk " + std::to_string(number) + " (frames " + std::to_string(chunk.firstFrame) +
           " to " + std::to_string(int64_t{chunk.firstFrame} + chunk.frameCount - 1) + ")";
}

std::vector<uint8_t> ReplayReader::Unpack(const ChunkEntry &chunk) const {
    // The digest covers the packed bytes, so it is checked before they reach the decompressor. A
    // decompression failure is thrown again with the chunk's name.
    if (Sha256(chunk.compressed) != chunk.digest) {
        throw FormatError("the replay's " + ChunkName(chunk) +
                          " is damaged: its bytes do not match their checksum");
    }
    try {
        return Decompress(chunk.compressed, chunk.rawSize);
    } catch (const FormatError &error) {
        throw FormatError("the replay's " + ChunkName(chunk) + " is damaged: " + error.what());
    }
}

const ReplayReader::ChunkEntry &ReplayReader::ChunkOf(int32_t frame) const {
    // Finds the last chunk whose firstFrame is at or below frame. frame must not lie before the
    // first chunk, or after - 1 would step before begin.
    const auto after = std::upper_bound(
        chunks_.begin(), chunks_.end(), frame,
        [](int32_t wanted, const ChunkEntry &chunk) { return wanted < chunk.firstFrame; });
    return *(after - 1);
}

void ReplayReader::LoadChunk(const ChunkEntry &chunk) {
    // Both are cleared first, so if unpacking or splitting throws, no later Seek reads on from the
    // columns of the chunk that was loaded before.
    positioned_ = false;
    loaded_ = nullptr;
    raw_ = Unpack(chunk);
    columns_ = SplitColumns(raw_, "the replay's " + ChunkName(chunk));
    loaded_ = &chunk;
    recordsRead_ = 0;
}

void ReplayReader::ReadRecord() {
    const bool first = recordsRead_ == 0;
    // The state counts as current_ only once the whole record has been read.
    positioned_ = false;
    // The chunk's first record is its full one and carries the chunk's first frame. Each later
    // record is a delta numbered one after the current frame.
    ReadFrameStreams(columns_, first, first ? loaded_->firstFrame : current_.Info.Frame + 1,
                     current_);
    ++recordsRead_;
    // Once the chunk's last record has been read, every column must be used up.
    if (recordsRead_ == loaded_->frameCount) {
        for (const ByteReader &column : columns_) {
            if (!column.AtEnd()) {
                column.Fail("bytes follow its last frame");
            }
        }
    }
    positioned_ = true;
}

const ReplayFrame &ReplayReader::Seek(int32_t frame) {
    if (frame < FirstFrame() || frame > LastFrame()) {
        throw FormatError("frame " + std::to_string(frame) + " is not in the replay (frames " +
                          std::to_string(FirstFrame()) + " to " + std::to_string(LastFrame()) +
                          ")");
    }
    const ChunkEntry &chunk = ChunkOf(frame);
    // Reading forward works only within the loaded chunk, from a frame at or before the one asked
    // for. For example, standing at 105 in a chunk that starts at 100, Seek(110) reads 106 to 110,
    // while Seek(103) reloads the chunk and reads 100 to 103.
    const bool ahead = positioned_ && loaded_ == &chunk && current_.Info.Frame <= frame;
    if (!ahead) {
        LoadChunk(chunk);
        ReadRecord();
    }
    while (current_.Info.Frame < frame) {
        ReadRecord();
    }
    return current_;
}

void ReplayReader::ForEachFrameInfo(const std::function<void(const FrameInfo &)> &visit) const {
    for (const ChunkEntry &chunk : chunks_) {
        const std::vector<uint8_t> raw = Unpack(chunk);
        std::vector<ByteReader> columns = SplitColumns(raw, "the replay's " + ChunkName(chunk));
        ByteReader &in = columns[kInfoStream];
        // Each frame's figures are read against those of the frame before, and the chunk's first
        // against default figures, matching the writer's EncodeFrame. That is why before starts
        // empty in each chunk.
        FrameInfo before;
        for (int32_t i = 0; i < chunk.frameCount; ++i) {
            FrameInfo info = ReadFrameInfo(in, before);
            if (info.Frame != chunk.firstFrame + i) {
                in.Fail("frame " + std::to_string(info.Frame) + " stands where frame " +
                        std::to_string(chunk.firstFrame + i) + " belongs");
            }
            visit(info);
            before = std::move(info);
        }
        if (!in.AtEnd()) {
            in.Fail("bytes follow its last frame");
        }
    }
}

} // namespace formicor::replay
