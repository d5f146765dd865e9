/*
 * Runs the SHA-256 compression function over whole 64-byte blocks in two ways that update the same
 * eight-word state. One is a portable loop; the other, on x86, is built on the SHA instructions
 * and taken only when HaveShaExtensions finds them. Callers pass only complete blocks and do the
 * padding themselves. On other processors HaveShaExtensions answers false, so Sha256State never
 * reaches the empty ShaExtensionBlocks there.
 */
#include "sha256_blocks.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#include <immintrin.h>
#endif

namespace formicor {

namespace {

// The round constants, lowest first; the extensions take them four at a time.
alignas(16) constexpr uint32_t kRoundConstants[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

// count must lie between 1 and 31, since a shift by 32 is undefined. Every call here passes such a
// count.
constexpr uint32_t Rotate(uint32_t value, unsigned count) {
    return (value >> count) | (value << (32U - count));
}

void PlainBlock(Sha256Words &hash, const uint8_t *block) {
    std::array<uint32_t, 64> words{};
    for (size_t i = 0; i < 16; ++i) {
        // Message words are read big-endian.
        words[i] = static_cast<uint32_t>(block[4 * i]) << 24U |
                   static_cast<uint32_t>(block[4 * i + 1]) << 16U |
                   static_cast<uint32_t>(block[4 * i + 2]) << 8U | block[4 * i + 3];
    }
    // Expands the 16 block words into the 64-word schedule.
    for (size_t i = 16; i < 64; ++i) {
        const uint32_t s0 =
            Rotate(words[i - 15], 7) ^ Rotate(words[i - 15], 18) ^ (words[i - 15] >> 3U);
        const uint32_t s1 =
            Rotate(words[i - 2], 17) ^ Rotate(words[i - 2], 19) ^ (words[i - 2] >> 10U);
        words[i] = words[i - 16] + s0 + words[i - 7] + s1;
    }
    Sha256Words v = hash;
    for (size_t i = 0; i < 64; ++i) {
        const uint32_t s1 = Rotate(v[4], 6) ^ Rotate(v[4], 11) ^ Rotate(v[4], 25);
        const uint32_t choice = (v[4] & v[5]) ^ (~v[4] & v[6]);
        const uint32_t t1 = v[7] + s1 + choice + kRoundConstants[i] + words[i];
        const uint32_t s0 = Rotate(v[0], 2) ^ Rotate(v[0], 13) ^ Rotate(v[0], 22);
        const uint32_t majority = (v[0] & v[1]) ^ (v[0] & v[2]) ^ (v[1] & v[2]);
        const uint32_t t2 = s0 + majority;
        // Each round shifts the working words down one place, with the new values entering as a
        // and e.
        v = {t1 + t2, v[0], v[1], v[2], v[3] + t1, v[4], v[5], v[6]};
    }
    for (size_t i = 0; i < 8; ++i) {
        // The block's result is added to the state it started from.
        hash[i] += v[i];
    }
}

} // namespace

void PlainSha256Blocks(Sha256Words &state, const uint8_t *data, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        PlainBlock(state, data + 64 * i);
    }
}

#if defined(__x86_64__) || defined(__i386__)

bool HaveShaExtensions() {
    unsigned eax = 0;
    unsigned ebx = 0;
    unsigned ecx = 0;
    unsigned edx = 0;
    // __get_cpuid returns 0 when a leaf is not supported. Leaf 1 gives the SSSE3 and SSE4.1 bits
    // in ecx, and leaf 7, subleaf 0, gives the SHA bit 29 in ebx.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    const bool sse41 = (ecx & bit_SSE4_1) != 0;
    const bool ssse3 = (ecx & bit_SSSE3) != 0;
    if (__get_cpuid_count(7, 0, &eax, &ebx, &ecx, &edx) == 0) {
        return false;
    }
    const bool sha = (ebx & (1U << 29U)) != 0;
    return sse41 && ssse3 && sha;
}

// The instructions keep the eight state words in two registers, as ABEF and
// CDGH (A in the highest lane), and run two rounds at a time from the low
// two lanes of the message words plus constants.
__attribute__((target("sha,sse4.1"))) void ShaExtensionBlocks(Sha256Words &state,
                                                              const uint8_t *data, size_t count) {
    // Each 32-bit word of the block is big-endian.
    const __m128i byteOrder = _mm_set_epi64x(0x0c0d0e0f08090a0bLL, 0x0405060700010203LL);
    // 0xB1 swaps neighbouring lanes and 0x1B reverses all four, giving the layouts from which
    // alignr and blend form ABEF and CDGH.
    const __m128i dcba =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(state.data())), 0xB1);
    const __m128i hgfe = _mm_shuffle_epi32(
        _mm_loadu_si128(reinterpret_cast<const __m128i *>(state.data() + 4)), 0x1B);
    __m128i abef = _mm_alignr_epi8(dcba, hgfe, 8);
    __m128i cdgh = _mm_blend_epi16(hgfe, dcba, 0xF0);
    for (; count > 0; --count, data += 64) {
        const __m128i abefBefore = abef;
        const __m128i cdghBefore = cdgh;
        __m128i words[4];
        for (int group = 0; group < 16; ++group) {
            // The schedule is kept in a ring of four registers, with group g holding W[4g] to
            // W[4g+3]. From group 4 on, the slot about to be overwritten still holds the group
            // four back.
            __m128i &current = words[group % 4];
            if (group < 4) {
                current = _mm_shuffle_epi8(
                    _mm_loadu_si128(reinterpret_cast<const __m128i *>(data + 16 * group)),
                    byteOrder);
            } else {
                // W[t] = W[t-16] + s0(W[t-15]) + W[t-7] + s1(W[t-2]), four at a time.
                const __m128i &fourBack = words[group % 4];
                const __m128i &threeBack = words[(group + 1) % 4];
                const __m128i &twoBack = words[(group + 2) % 4];
                const __m128i &oneBack = words[(group + 3) % 4];
                // msg1 with the group three back adds the s0 terms. The alignr supplies W[t-7] to
                // W[t-4] from the two most recent groups, and msg2 with the latest group adds the
                // s1 terms.
                __m128i next = _mm_sha256msg1_epu32(fourBack, threeBack);
                next = _mm_add_epi32(next, _mm_alignr_epi8(oneBack, twoBack, 4));
                current = _mm_sha256msg2_epu32(next, oneBack);
            }
            // kRoundConstants is aligned to 16 bytes because this aligned load requires it.
            __m128i message = _mm_add_epi32(
                current,
                _mm_load_si128(reinterpret_cast<const __m128i *>(kRoundConstants + 4 * group)));
            cdgh = _mm_sha256rnds2_epu32(cdgh, abef, message);
            // Each rnds2 uses only the low two lanes, so 0x0E moves the upper two message words
            // down for the second pair of rounds.
            message = _mm_shuffle_epi32(message, 0x0E);
            abef = _mm_sha256rnds2_epu32(abef, cdgh, message);
        }
        // As in the portable loop, the block's rounds are added to the state it began with.
        abef = _mm_add_epi32(abef, abefBefore);
        cdgh = _mm_add_epi32(cdgh, cdghBefore);
    }
    // The opening shuffles are undone, so the state is stored back in the order a to h.
    const __m128i feba = _mm_shuffle_epi32(abef, 0x1B);
    const __m128i dchg = _mm_shuffle_epi32(cdgh, 0xB1);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state.data()), _mm_blend_epi16(feba, dchg, 0xF0));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(state.data() + 4), _mm_alignr_epi8(dchg, feba, 8));
}

#else

bool HaveShaExtensions() {
    return false;
}

void ShaExtensionBlocks(Sha256Words &, const uint8_t *, size_t) {}

#endif

} // namespace formicor
