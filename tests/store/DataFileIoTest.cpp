#include "StoreTest.h"

#include "platform/TextCodec.h"
#include "store/DataFileIo.h"

TEST(DataFileIo, LinesSplitAsTheTextSplitterDoes)
{
    const std::vector<QByteArray> cases = {
        "", "a", "a\n", "a\nb", "a\r\nb\r\n", "a\rb\nc\r", "a\rb\rc", "a\rb\r", "\n\n", "\r\r", "a\r\r\n",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        QStringList got;
        for (const QByteArrayView line : datafiles::splitLines(bytes))
            got.append(QString::fromUtf8(line));
        EXPECT_EQ(got, textcodec::splitLines(QString::fromUtf8(bytes)));
    }
}

namespace {
using DataFileLines = StoreTest;

// A file of many lines, one of which crosses from one piece read into the next at `at`, with
// `tail` where the crossing line's end falls.
QByteArray crossing(qsizetype at, const QByteArray& tail, const QByteArray& lineEnd)
{
    QByteArray bytes;
    for (int n = 0; bytes.size() < at - 100; ++n)
        bytes += "line " + QByteArray::number(n) + lineEnd;
    bytes += QByteArray(at - bytes.size() - 1, 'x') + tail;
    bytes += "last";
    return bytes;
}
} // namespace

// Read piece by piece, a file splits into the lines it splits into whole, wherever its lines
// and line ends fall against the pieces.
TEST_F(DataFileLines, ReadInPiecesSplitsAsTheWholeFile)
{
    const qsizetype piece = 2 << 20;
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"empty", ""},
        {"one line, no end", "a"},
        {"CRLF and lone CR", "a\r\nb\rc\nd\r\n"},
        {"CR only", "a\rb\rc\r"},
        {"LF at the end only", "a\rb\n"},
        {"CR and LF on two sides of a piece", crossing(piece, "\r\n", "\n")},
        {"LF first in a piece", crossing(piece, "y\n", "\n")},
        {"line longer than a piece", QByteArray(piece * 2 + 7, 'z') + "\nend\n"},
        {"CR only, longer than a piece", crossing(piece, "\r", "\r")},
    };
    for (const auto& [name, bytes] : cases) {
        SCOPED_TRACE(name);
        writeFile(QStringLiteral("lines.svd"), bytes);
        std::vector<QByteArray> got;
        datafiles::forEachLine(QStringLiteral("lines.svd"),
                               [&](QByteArrayView line) { got.push_back(line.toByteArray()); });
        std::vector<QByteArray> whole;
        for (const QByteArrayView line : datafiles::splitLines(bytes))
            whole.push_back(line.toByteArray());
        EXPECT_EQ(got, whole);
    }
}
