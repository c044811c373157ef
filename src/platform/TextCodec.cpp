#include "platform/TextCodec.h"

#include <QStringDecoder>
#include <array>
#include <cstring>

namespace platform {

namespace textcodec {

namespace {
// Mac OS Roman, bytes 0x80 to 0xFF.
constexpr std::array<char16_t, 128> kMacRoman = {
    0x00C4, 0x00C5, 0x00C7, 0x00C9, 0x00D1, 0x00D6, 0x00DC, 0x00E1, 0x00E0, 0x00E2, 0x00E4, 0x00E3, 0x00E5,
    0x00E7, 0x00E9, 0x00E8, 0x00EA, 0x00EB, 0x00ED, 0x00EC, 0x00EE, 0x00EF, 0x00F1, 0x00F3, 0x00F2, 0x00F4,
    0x00F6, 0x00F5, 0x00FA, 0x00F9, 0x00FB, 0x00FC, 0x2020, 0x00B0, 0x00A2, 0x00A3, 0x00A7, 0x2022, 0x00B6,
    0x00DF, 0x00AE, 0x00A9, 0x2122, 0x00B4, 0x00A8, 0x2260, 0x00C6, 0x00D8, 0x221E, 0x00B1, 0x2264, 0x2265,
    0x00A5, 0x00B5, 0x2202, 0x2211, 0x220F, 0x03C0, 0x222B, 0x00AA, 0x00BA, 0x03A9, 0x00E6, 0x00F8, 0x00BF,
    0x00A1, 0x00AC, 0x221A, 0x0192, 0x2248, 0x2206, 0x00AB, 0x00BB, 0x2026, 0x00A0, 0x00C0, 0x00C3, 0x00D5,
    0x0152, 0x0153, 0x2013, 0x2014, 0x201C, 0x201D, 0x2018, 0x2019, 0x00F7, 0x25CA, 0x00FF, 0x0178, 0x2044,
    0x20AC, 0x2039, 0x203A, 0xFB01, 0xFB02, 0x2021, 0x00B7, 0x201A, 0x201E, 0x2030, 0x00C2, 0x00CA, 0x00C1,
    0x00CB, 0x00C8, 0x00CD, 0x00CE, 0x00CF, 0x00CC, 0x00D3, 0x00D4, 0xF8FF, 0x00D2, 0x00DA, 0x00DB, 0x00D9,
    0x0131, 0x02C6, 0x02DC, 0x00AF, 0x02D8, 0x02D9, 0x02DA, 0x00B8, 0x02DD, 0x02DB, 0x02C7,
};

// Where the run of bytes that starts at `from` ends: at its CR or LF, or at the end of the bytes.
// Each such run is decoded on its own.
qsizetype runEnd(QByteArrayView bytes, qsizetype from)
{
    while (from < bytes.size() && bytes[from] != '\n' && bytes[from] != kFileCr)
        ++from;
    return from;
}

// True when byte i of s starts a UTF-8 character (is not a continuation byte).
bool startsCharacter(const QByteArray& s, qsizetype i)
{
    return (static_cast<uchar>(s[i]) & 0xC0) != 0x80;
}

// A CRLF line end that text from a file may still hold: one line end.
const QString kCrLf = QString(QLatin1Char(kFileCr)) + QChar(10);
} // namespace

bool isValidUtf8(QByteArrayView bytes)
{
    const auto* p = reinterpret_cast<const uchar*>(bytes.data());
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        // Long files are mostly ASCII: skip it eight bytes at a time.
        while (i + 8 <= n) {
            quint64 word;
            std::memcpy(&word, p + i, 8);
            if (word & 0x8080808080808080ULL)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const uchar c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int extra;
        char32_t cp;
        if (c >= 0xC2 && c <= 0xDF) {
            extra = 1;
            cp = c & 0x1F;
        } else if (c >= 0xE0 && c <= 0xEF) {
            extra = 2;
            cp = c & 0x0F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            extra = 3;
            cp = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= n)
            return false;
        for (int k = 1; k <= extra; ++k) {
            const uchar cc = p[i + k];
            if ((cc & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((extra == 2 && cp < 0x800) || (extra == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
            (cp >= 0xD800 && cp <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

QString decodeMacRoman(QByteArrayView bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto c = static_cast<uchar>(ch);
        out.append(c < 0x80 ? QChar(c) : QChar(kMacRoman[c - 0x80]));
    }
    return out;
}

QString fromUtf8(QByteArrayView utf8)
{
    // QString::fromUtf8 drops a leading U+FEFF as a byte-order mark; a field read back without its
    // first character would change with every save.
    QStringDecoder decoder(QStringConverter::Utf8,
                           QStringConverter::Flag::ConvertInitialBom | QStringConverter::Flag::Stateless);
    return decoder.decode(utf8);
}

QString decode(QByteArrayView bytes)
{
    if (isValidUtf8(bytes))
        return fromUtf8(bytes);
    QString out;
    out.reserve(bytes.size());
    qsizetype start = 0;
    for (;;) {
        const qsizetype end = runEnd(bytes, start);
        const QByteArrayView line = bytes.sliced(start, end - start);
        out += isValidUtf8(line) ? fromUtf8(line) : decodeMacRoman(line);
        if (end == bytes.size())
            return out;
        out += QChar(uchar(bytes[end]));
        start = end + 1;
    }
}

QByteArrayView withoutSignature(QByteArrayView bytes)
{
    return bytes.startsWith("\xEF\xBB\xBF") ? bytes.sliced(3) : bytes;
}

QString decodeDocument(QByteArrayView bytes)
{
    // The choice of Mac Roman looks at the first line as it is, mark and all.
    if (isValidUtf8(bytes.first(runEnd(bytes, 0))))
        return decode(withoutSignature(bytes));
    return decode(bytes);
}

QByteArray encode(const QString& text)
{
    return text.toUtf8();
}

QByteArray cutUtf8(const QByteArray& utf8, int maxBytes)
{
    if (utf8.size() <= maxBytes)
        return utf8;
    qsizetype end = maxBytes;
    while (end > 0 && !startsCharacter(utf8, end))
        --end;
    return utf8.left(end);
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    forEachLine(QStringView(text), [&lines](QStringView line) { lines.append(line.toString()); });
    return lines;
}

QString toWidget(const QString& text)
{
    QString s = text;
    s.replace(kCrLf, QString(QChar(10)));
    s.replace(kCr, QChar(10));
    return s;
}

QString fromWidget(const QString& text)
{
    QString s = text;
    s.replace(kCrLf, QString(kCr));
    s.replace(QChar(10), kCr);
    // Qt's rich text controls may hand back paragraph and line separators.
    s.replace(QChar(0x2029), kCr);
    s.replace(QChar(0x2028), kCr);
    return s;
}

} // namespace textcodec

} // namespace platform
