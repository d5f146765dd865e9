/*
 * Writes a file in one piece through a sibling path with .partial appended. The sibling is renamed
 * over the target only once writing and closing both succeed. After a failed write, close or
 * rename, the partial file is removed and the error is thrown with the target named.
 * WholeFileRefusal checks ahead of time that the sibling can be created.
 */
#include "whole_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <system_error>

namespace formicor {

namespace {

std::string Refusal(const std::filesystem::path &path, const std::string &reason) {
    return "cannot write " + path.string() + ": " + reason;
}

std::filesystem::path PartialFile(const std::filesystem::path &path) {
    std::filesystem::path partial = path;
    partial += ".partial";
    return partial;
}

} // namespace

void WriteWholeFile(const std::filesystem::path &path, std::span<const uint8_t> bytes) {
    const std::filesystem::path partial = PartialFile(path);
    std::FILE *file = std::fopen(partial.string().c_str(), "wb");
    if (file == nullptr) {
        throw std::runtime_error(Refusal(path, std::strerror(errno)));
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // errno is saved right after fwrite because fclose may change it. The message gives the
    // write's reason if the write failed, otherwise the close's.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    std::error_code ignored;
    if (!written || !closed) {
        // Removal errors are ignored, so the exception carries the write's reason rather than the
        // cleanup's.
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error(Refusal(path, std::strerror(!written ? writeError : closeError)));
    }
    std::error_code renameError;
    std::filesystem::rename(partial, path, renameError);
    if (renameError) {
        std::filesystem::remove(partial, ignored);
        throw std::runtime_error(Refusal(path, renameError.message()));
    }
}

void WriteWholeFile(const std::filesystem::path &path, std::string_view text) {
    WriteWholeFile(path, std::span(reinterpret_cast<const uint8_t *>(text.data()), text.size()));
}

std::optional<std::string> WholeFileRefusal(const std::filesystem::path &path) {
    std::error_code ignored;
    // With the error code, a path that cannot be examined does not throw. It then counts as not a
    // folder, and the fopen test below decides.
    if (std::filesystem::is_directory(path, ignored)) {
        return Refusal(path, "it is a folder");
    }
    const std::filesystem::path partial = PartialFile(path);
    std::FILE *file = std::fopen(partial.string().c_str(), "wb");
    if (file == nullptr) {
        return Refusal(path, std::strerror(errno));
    }
    std::fclose(file);
    std::filesystem::remove(partial, ignored);
    return std::nullopt;
}

} // namespace formicor
