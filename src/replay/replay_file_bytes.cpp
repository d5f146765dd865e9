/*
 * Loads a whole replay file into memory after checking that it exists, is a regular file and fits
 * under kMaxReplayFileSize. The filesystem calls report errors through an error code rather than
 * by throwing, and each failure becomes a FormatError naming the path.
 */
#include "replay_file_bytes.h"

#include "byte_stream.h"

#include <fstream>
#include <string>

namespace formicor::replay {

std::vector<uint8_t> ReadReplayFile(const std::filesystem::path &path) {
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    // The error_code overloads report a missing or unreachable path here instead of throwing.
    if (error || !std::filesystem::exists(status)) {
        throw FormatError("cannot open " + path.string() +
                          (error ? ": " + error.message() : std::string(": no such file")));
    }
    // A folder or a device would be read without end or fail half-way.
    if (!std::filesystem::is_regular_file(status)) {
        throw FormatError(path.string() + " is not a regular file");
    }
    const uintmax_t size = std::filesystem::file_size(path, error);
    if (error) {
        throw FormatError("cannot read " + path.string() + ": " + error.message());
    }
    // 1 << 30 is 1073741824 bytes.
    if (size > kMaxReplayFileSize) {
        throw FormatError(path.string() + " holds " + std::to_string(size) +
                          " bytes, more than any replay (" + std::to_string(kMaxReplayFileSize) +
                          ")");
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        throw FormatError("cannot open " + path.string());
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(size));
    // A file that shrank between file_size and the read leaves gcount short of size.
    if (file.gcount() != static_cast<std::streamsize>(size)) {
        throw FormatError("cannot read " + path.string());
    }
    return bytes;
}

} // namespace formicor::replay
