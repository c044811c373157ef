#include "platform/Base64.h"

namespace base64 {

namespace {
bool inAlphabet(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
} // namespace

QByteArray encode(const QByteArray& bytes)
{
    return bytes.toBase64();
}

std::optional<QByteArray> decode(const QByteArray& text)
{
    const qsizetype n = text.size();
    if (n % 4 != 0)
        return std::nullopt;
    qsizetype padding = 0;
    if (n > 0 && text[n - 1] == '=')
        padding = (n > 1 && text[n - 2] == '=') ? 2 : 1;
    for (qsizetype i = 0; i < n - padding; ++i) {
        if (!inAlphabet(text[i]))
            return std::nullopt;
    }
    return QByteArray::fromBase64(text);
}

} // namespace base64
