#include "platform/Base64.h"

#include <array>
#include <bit>
#include <cstring>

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

} // namespace

QByteArray encode(const QByteArray& bytes)
{
    QByteArray out(encodedSize(bytes.size()), Qt::Uninitialized);
    encodeInto(out.data(), bytes.constData(), bytes.size());
    return out;
}

std::optional<QByteArray> decode(QByteArrayView text)
{
    QByteArray out;
    if (!decodeInto(text, out))
        return std::nullopt;
    return out;
}

bool decodeInto(QByteArrayView text, QByteArray& out)
{
    out.resize(text.size() / 4 * 3);
    const qsizetype n = decodeTo(text, out.data());
    if (n < 0)
        return false;
    out.resize(n);
    return true;
}

qsizetype decodeTo(QByteArrayView text, char* out)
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
