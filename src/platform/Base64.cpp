#include "platform/Base64.h"

#include <array>
#include <bit>
#include <cstring>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#define SELVANE_BASE64_AVX2 1
#endif

namespace platform {

namespace base64 {

namespace {
constexpr char kBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// -1 for a byte outside the Base64 alphabet.
constexpr std::array<qint8, 256> kBase64Values = [] {
    std::array<qint8, 256> values{};
    values.fill(-1);
    const char* alphabet = kBase64Alphabet;
    for (int i = 0; i < 64; ++i)
        values[uchar(alphabet[i])] = qint8(i);
    return values;
}();

// Four tables that place a character's six bits straight into the three bytes of its group, read
// as a little-endian word: a group decodes with four look-ups and one check. A character outside
// the alphabet sets the word's top byte.
constexpr quint32 kBadGroup = 0x01000000;
struct GroupTables
{
    std::array<quint32, 256> t[4];
};
constexpr GroupTables kGroupTables = [] {
    GroupTables g{};
    for (int c = 0; c < 256; ++c) {
        const int v = kBase64Values[size_t(c)];
        if (v < 0) {
            for (auto& table : g.t)
                table[size_t(c)] = 0xFF000000u;
            continue;
        }
        const auto u = quint32(v);
        g.t[0][size_t(c)] = u << 2;
        g.t[1][size_t(c)] = (u >> 4) | ((u & 0x0F) << 12);
        g.t[2][size_t(c)] = ((u >> 2) << 8) | ((u & 0x03) << 22);
        g.t[3][size_t(c)] = u << 16;
    }
    return g;
}();

#ifdef SELVANE_BASE64_AVX2
// Thirty-two characters at a time into twenty-four bytes, on processors that can: most of a
// large library's bytes are its Base64 words and chord versions. Each block is checked for
// characters outside the alphabet first; at the first such block this stops and the group by
// group decoding that follows finds the fault. A block's store writes 32 bytes, so blocks are
// decoded only while those stay within `room`. Returns the characters decoded.
__attribute__((target("avx2"))) qsizetype decodeBlocks(const uchar* in, qsizetype n, uchar* out,
                                                       qsizetype room)
{
    // Nibble tables: a character is in the alphabet when the entries for its low and high
    // nibbles share no bit; the third table holds what to add to each kind of character.
    const __m256i lowNibbles = _mm256_setr_epi8(
        0x15, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A, 0x15,
        0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x13, 0x1A, 0x1B, 0x1B, 0x1B, 0x1A);
    const __m256i highNibbles = _mm256_setr_epi8(
        0x10, 0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10,
        0x10, 0x01, 0x02, 0x04, 0x08, 0x04, 0x08, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10, 0x10);
    const __m256i shifts = _mm256_setr_epi8(0, 16, 19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0, 0, 16,
                                            19, 4, -65, -65, -71, -71, 0, 0, 0, 0, 0, 0, 0, 0);
    const __m256i slash = _mm256_set1_epi8(0x2F);
    const __m256i pack = _mm256_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1, 2, 1, 0, 6,
                                          5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 4, 5, 6, -1, -1);
    qsizetype i = 0;
    for (qsizetype o = 0; i + 32 <= n && o + 32 <= room; i += 32, o += 24) {
        const __m256i text = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(in + i));
        const __m256i high = _mm256_and_si256(_mm256_srli_epi32(text, 4), slash);
        const __m256i low = _mm256_and_si256(text, slash);
        if (!_mm256_testz_si256(_mm256_shuffle_epi8(lowNibbles, low), _mm256_shuffle_epi8(highNibbles, high)))
            break;
        const __m256i shift =
            _mm256_shuffle_epi8(shifts, _mm256_add_epi8(_mm256_cmpeq_epi8(text, slash), high));
        __m256i values = _mm256_add_epi8(text, shift);
        values = _mm256_maddubs_epi16(values, _mm256_set1_epi32(0x01400140));
        values = _mm256_madd_epi16(values, _mm256_set1_epi32(0x00011000));
        values = _mm256_permutevar8x32_epi32(_mm256_shuffle_epi8(values, pack), lanes);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + o), values);
    }
    return i;
}

bool hasBlockDecoding()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}
#endif

} // namespace

QByteArray encode(const QByteArray& bytes)
{
    QByteArray out(encodedSize(bytes.size()), Qt::Uninitialized);
    encodeInto(out.data(), bytes.constData(), bytes.size());
    return out;
}

std::optional<QByteArray> decode(QByteArrayView text)
{
    QByteArray out(text.size() / 4 * 3, Qt::Uninitialized);
    const qsizetype n = decodeTo(text, out.data());
    if (n < 0)
        return std::nullopt;
    out.resize(n);
    return out;
}

qsizetype decodeTo(QByteArrayView text, char* out, [[maybe_unused]] Decoding decoding)
{
    const qsizetype n = text.size();
    if (n % 4 != 0)
        return -1;
    qsizetype padding = 0;
    if (n > 0 && text[n - 1] == '=')
        padding = (n > 1 && text[n - 2] == '=') ? 2 : 1;
    const auto* in = reinterpret_cast<const uchar*>(text.data());
    auto* o = reinterpret_cast<uchar*>(out);
    const qsizetype whole = padding ? n - 4 : n;
    qsizetype i = 0;
#ifdef SELVANE_BASE64_AVX2
    if (decoding == Decoding::Fastest && hasBlockDecoding()) {
        i = decodeBlocks(in, whole, o, whole / 4 * 3);
        o += i / 4 * 3;
    }
#endif
    if constexpr (std::endian::native == std::endian::little) {
        // Four bytes written for every three decoded: the last whole group goes the slow way, so
        // nothing is written past the decoded length.
        for (; i + 4 < whole; i += 4) {
            const quint32 word = kGroupTables.t[0][in[i]] | kGroupTables.t[1][in[i + 1]] |
                                 kGroupTables.t[2][in[i + 2]] | kGroupTables.t[3][in[i + 3]];
            if (word >= kBadGroup)
                return -1;
            std::memcpy(o, &word, 4);
            o += 3;
        }
    }
    for (; i < whole; i += 4) {
        const int a = kBase64Values[in[i]], b = kBase64Values[in[i + 1]], c = kBase64Values[in[i + 2]],
                  d = kBase64Values[in[i + 3]];
        if ((a | b | c | d) < 0)
            return -1;
        const quint32 v = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6 | quint32(d);
        *o++ = uchar(v >> 16);
        *o++ = uchar(v >> 8);
        *o++ = uchar(v);
    }
    if (padding) {
        const qsizetype i = n - 4;
        const int a = kBase64Values[in[i]], b = kBase64Values[in[i + 1]];
        const int c = padding == 1 ? kBase64Values[in[i + 2]] : 0;
        if ((a | b | c) < 0)
            return -1;
        const quint32 v = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6;
        *o++ = uchar(v >> 16);
        if (padding == 1)
            *o++ = uchar(v >> 8);
    }
    return reinterpret_cast<char*>(o) - out;
}

qsizetype encodedSize(qsizetype bytes)
{
    return (bytes + 2) / 3 * 4;
}

char* encodeInto(char* out, const char* bytes, qsizetype n)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes);
    qsizetype i = 0;
    for (; i + 3 <= n; i += 3) {
        const quint32 v = quint32(p[i]) << 16 | quint32(p[i + 1]) << 8 | p[i + 2];
        *out++ = kBase64Alphabet[v >> 18];
        *out++ = kBase64Alphabet[(v >> 12) & 63];
        *out++ = kBase64Alphabet[(v >> 6) & 63];
        *out++ = kBase64Alphabet[v & 63];
    }
    if (i < n) {
        const quint32 v = quint32(p[i]) << 16 | (i + 1 < n ? quint32(p[i + 1]) << 8 : 0);
        *out++ = kBase64Alphabet[v >> 18];
        *out++ = kBase64Alphabet[(v >> 12) & 63];
        *out++ = i + 1 < n ? kBase64Alphabet[(v >> 6) & 63] : '=';
        *out++ = '=';
    }
    return out;
}

} // namespace base64

} // namespace platform
