/*
 * Writes a file through a sibling named path plus ".partial", which is written, closed and then
 * renamed over path; the sibling is removed on any failure.
 */
#include "page_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>

namespace formicor::page {

namespace {

[[noreturn]] void Refuse(const std::filesystem::path &path, const std::string &reason) {
    throw std::runtime_error("cannot write " + path.string() + ": " + reason);
}

} // namespace

void WriteWholeFile(const std::filesystem::path &path, std::string_view text) {
    std::filesystem::path partial = path;
    partial += ".partial";
    // An existing file with the partial name is truncated.
    std::FILE *file = std::fopen(partial.string().c_str(), "wb");
    if (file == nullptr) {
        Refuse(path, std::strerror(errno));
    }
    const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    // errno is saved at once because fclose may change it; the reason reported is the write's if
    // the write failed, and the close's otherwise.
    const int writeError = errno;
    const bool closed = std::fclose(file) == 0;
    const int closeError = errno;
    std::error_code ignored;
    if (!written || !closed) {
        std::filesystem::remove(partial, ignored);
        Refuse(path, std::strerror(!written ? writeError : closeError));
    }
    std::error_code renameError;
    std::filesystem::rename(partial, path, renameError);
    if (renameError) {
        std::filesystem::remove(partial, ignored);
        Refuse(path, renameError.message());
    }
}

} // namespace formicor::page
