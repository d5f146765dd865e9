#include "replay_reader.h"

#include "replay_format.h"
#include "zstd_block.h"

#include <algorithm>
#include <fstream>
#include <limits>

namespace formicor::replay {

ReplayReader ReplayReader::Open(const std::filesystem::path &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw FormatError("cannot open " + path.string());
    }
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)),
                               std::istreambuf_iterator<char>());
    if (file.bad()) {
        throw FormatError("cannot read " + path.string());
    }
    return ReplayReader(std::move(bytes));
}

ReplayReader::ReplayReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {
    ByteReader in(bytes_, "the replay");
    if (in.Remaining() < kReplayMagic.size() ||
        !std::equal(kReplayMagic.begin(), kReplayMagic.end(), bytes_.begin())) {
        throw FormatError("this is not a Formicor replay");
    }
    in.Raw(kReplayMagic.size());
    const uint16_t version = in.U16();
    if (version != kReplayVersion) {
        throw FormatError("the replay has format version " + std::to_string(version) +
                          "; this program reads version " + std::to_string(kReplayVersion));
    }
    const uint32_t headerSize = in.U32();
    ByteReader header(in.Raw(headerSize), "the replay's header");
    header_ = ReadHeader(header);
    if (!header.AtEnd()) {
        header.Fail("bytes follow its end");
    }
    IndexChunks(bytes_.size() - in.Remaining());
}

void ReplayReader::IndexChunks(size_t start) {
    ByteReader in(std::span<const uint8_t>(bytes_).subspan(start), "the replay's chunk list");
    for (;;) {
        const uint32_t tag = in.U32();
        if (tag == kEndTag) {
            break;
        }
        if (tag != kChunkTag) {
            in.Fail("a chunk does not start where one should");
        }
        ChunkEntry chunk;
        chunk.firstFrame = in.I32();
        chunk.frameCount = in.I32();
        chunk.rawSize = in.U32();
        const uint32_t compressedSize = in.U32();
        const bool follows = chunks_.empty() || chunk.firstFrame == chunks_.back().firstFrame +
                                                                        chunks_.back().frameCount;
        if (chunk.frameCount < 1 || chunk.firstFrame < 0 || !follows ||
            chunk.rawSize > kMaxChunkSize ||
            chunk.firstFrame > std::numeric_limits<int32_t>::max() - chunk.frameCount) {
            in.Fail("a chunk's frames do not follow the one before");
        }
        chunk.compressed = in.Raw(compressedSize);
        chunks_.push_back(chunk);
    }
    const uint32_t chunkCount = in.U32();
    lastFrame_ = in.I32();
    if (chunks_.empty() || chunkCount != chunks_.size() ||
        lastFrame_ != chunks_.back().firstFrame + chunks_.back().frameCount - 1) {
        in.Fail("its end does not match its chunks");
    }
    if (!in.AtEnd()) {
        in.Fail("bytes follow its end");
    }
}

const ReplayReader::ChunkEntry &ReplayReader::ChunkOf(int32_t frame) const {
    const auto after = std::upper_bound(
        chunks_.begin(), chunks_.end(), frame,
        [](int32_t wanted, const ChunkEntry &chunk) { return wanted < chunk.firstFrame; });
    return *(after - 1);
}

void ReplayReader::LoadChunk(const ChunkEntry &chunk) {
    positioned_ = false;
    loaded_ = nullptr;
    raw_ = Decompress(chunk.compressed, chunk.rawSize);
    loaded_ = &chunk;
    nextRecord_ = 0;
}

void ReplayReader::ReadRecord() {
    ByteReader in(std::span<const uint8_t>(raw_).subspan(nextRecord_), "a chunk of the replay");
    const uint8_t kind = in.U8();
    const bool first = nextRecord_ == 0;
    if (kind != (first ? kFullRecord : kDeltaRecord)) {
        in.Fail("a record of unknown kind " + std::to_string(kind));
    }
    // The state counts as current_ only once the whole record has been read.
    positioned_ = false;
    ReadFrameRecord(in, kind, first ? loaded_->firstFrame : current_.Info.Frame + 1, current_);
    nextRecord_ = raw_.size() - in.Remaining();
    positioned_ = true;
}

const ReplayFrame &ReplayReader::Seek(int32_t frame) {
    if (frame < FirstFrame() || frame > LastFrame()) {
        throw FormatError("frame " + std::to_string(frame) + " is not in the replay (frames " +
                          std::to_string(FirstFrame()) + " to " + std::to_string(LastFrame()) +
                          ")");
    }
    const ChunkEntry &chunk = ChunkOf(frame);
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
        const std::vector<uint8_t> raw = Decompress(chunk.compressed, chunk.rawSize);
        ByteReader in(raw, "a chunk of the replay");
        TColonyStatistics before{};
        for (int32_t i = 0; i < chunk.frameCount; ++i) {
            in.U8();
            const FrameInfo info = ReadFrameInfo(in, before);
            before = info.Statistics;
            if (info.Frame != chunk.firstFrame + i) {
                in.Fail("its frames are out of order");
            }
            in.Raw(in.U32());
            visit(info);
        }
        if (!in.AtEnd()) {
            in.Fail("bytes follow its last frame");
        }
    }
}

} // namespace formicor::replay
