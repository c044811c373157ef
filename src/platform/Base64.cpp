#include "platform/Base64.h"

#include <array>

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
    const qsizetype n = text.size();
    if (n % 4 != 0)
        return false;
    qsizetype padding = 0;
    if (n > 0 && text[n - 1] == '=')
        padding = (n > 1 && text[n - 2] == '=') ? 2 : 1;
    out.resize(n / 4 * 3);
    const auto* in = reinterpret_cast<const uchar*>(text.data());
    auto* o = reinterpret_cast<uchar*>(out.data());
    const qsizetype whole = padding ? n - 4 : n;
    for (qsizetype i = 0; i < whole; i += 4) {
        const int a = kBase64Values[in[i]], b = kBase64Values[in[i + 1]], c = kBase64Values[in[i + 2]],
                  d = kBase64Values[in[i + 3]];
        if ((a | b | c | d) < 0)
            return false;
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
            return false;
        const quint32 v = quint32(a) << 18 | quint32(b) << 12 | quint32(c) << 6;
        *o++ = uchar(v >> 16);
        if (padding == 1)
            *o++ = uchar(v >> 8);
    }
    out.resize(reinterpret_cast<char*>(o) - out.data());
    return true;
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
