/*
 * Hashes a file with SHA-256 through OpenSSL's EVP interface, reading 64 KiB chunks, and spells
 * the digest as lower-case hex, two characters per byte, high nibble first.
 */
#include "file_hash.h"

#include <openssl/evp.h>

#include <array>
#include <fstream>
#include <memory>

namespace formicor::tournament {

std::optional<std::string> FileSha256(const std::string &path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        return std::nullopt;
    }
    const std::unique_ptr<EVP_MD_CTX, decltype(&EVP_MD_CTX_free)> context(EVP_MD_CTX_new(),
                                                                          EVP_MD_CTX_free);
    EVP_DigestInit_ex(context.get(), EVP_sha256(), nullptr);
    std::array<char, 65536> buffer{};
    // The last, short read fails but leaves gcount above 0, so its bytes are still hashed; the
    // loop ends only when a read gets nothing, and a read error then gives nothing instead of a
    // digest.
    while (file.read(buffer.data(), buffer.size()) || file.gcount() > 0) {
        EVP_DigestUpdate(context.get(), buffer.data(), static_cast<size_t>(file.gcount()));
    }
    if (file.bad()) {
        return std::nullopt;
    }
    std::array<unsigned char, EVP_MAX_MD_SIZE> digest{};
    unsigned int length = 0;
    EVP_DigestFinal_ex(context.get(), digest.data(), &length);
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex += kHex[digest[i] >> 4];
        hex += kHex[digest[i] & 15];
    }
    return hex;
}

} // namespace formicor::tournament
