#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <type_traits>

namespace platform {

// Text as the program stores it: files are written in UTF-8; a line that is not valid UTF-8 comes
// from the old Mac system and is decoded as Mac Roman, that line alone. Multi-line text in memory
// separates its lines with a single CR; widgets use "\n" and convert at their edge only.
namespace textcodec {

// The line separator of multi-line text in memory (`cr`).
inline constexpr QChar kCr = QChar(13);
// A carriage return as a text file's line end (see forEachLine), a byte in UTF-8 and Mac Roman
// alike. The old Mac system's files ended their lines with it, which is why text in memory
// separates its lines with the same character; but a file's line end is not the text's separator.
inline constexpr char kFileCr = kCr.toLatin1();

bool isValidUtf8(QByteArrayView bytes);
QString decodeMacRoman(QByteArrayView bytes);
// UTF-8 with every character kept: a U+FEFF at the start is the user's text, not a mark to drop.
QString fromUtf8(QByteArrayView utf8);
// A file's text, a field or a whole file: UTF-8 where valid, and Mac Roman for each line (between
// CR and LF bytes, which both encodings share) that is not, so that one stray byte changes the
// reading of its own line and no other. Line ends are kept as they are.
QString decode(QByteArrayView bytes);
QByteArray encode(const QString& text); // UTF-8

// A whole text document from elsewhere (a dropped file, a help file): decoded as decode does, but a
// byte-order mark at its start is the file's signature, not its text.
QString decodeDocument(QByteArrayView bytes);
// The bytes without a UTF-8 byte-order mark at their start.
QByteArrayView withoutSignature(QByteArrayView bytes);

// The first bytes of UTF-8 text, at most maxBytes, never cutting a character in two.
QByteArray cutUtf8(const QByteArray& utf8, int maxBytes);

// The line ends of text files: a line ends at LF, a CR just before it belonging to the line end;
// only text that holds no LF at all has its lines end at CR. A last line without an end counts.
// LF and CR are single bytes in UTF-8 and Mac Roman alike, so bytes (QByteArrayView) split exactly
// where their decoded text (QStringView) would.

// CR or LF as an element of the view.
template <typename View> constexpr auto lineBreak(char c)
{
    if constexpr (std::is_same_v<View, QStringView>)
        return QChar(QLatin1Char(c));
    else
        return c;
}

// Where the text of a line that starts at `start` ends, its line end standing at `breakAt` (an LF,
// or a CR in text without LF).
template <typename View> qsizetype lineTextEnd(View text, qsizetype start, qsizetype breakAt)
{
    const bool crlf = breakAt > start && text[breakAt] == lineBreak<View>('\n') &&
                      text[breakAt - 1] == lineBreak<View>(kFileCr);
    return crlf ? breakAt - 1 : breakAt;
}

// Hands each line of the text, without its line end, to onLine.
template <typename View, typename OnLine> void forEachLine(View text, OnLine&& onLine)
{
    const auto sep = lineBreak<View>(text.contains(lineBreak<View>('\n')) ? '\n' : kFileCr);
    qsizetype start = 0;
    while (start < text.size()) {
        const qsizetype at = text.indexOf(sep, start);
        if (at < 0) {
            onLine(text.sliced(start));
            return;
        }
        onLine(text.sliced(start, lineTextEnd(text, start, at) - start));
        start = at + 1;
    }
}

// The lines of a text file, as forEachLine hands them.
QStringList splitLines(const QString& text);

// CR (and CRLF, LF) to "\n" for a widget, and a widget's text back to CR.
QString toWidget(const QString& text);
QString fromWidget(const QString& text);

} // namespace textcodec

} // namespace platform
