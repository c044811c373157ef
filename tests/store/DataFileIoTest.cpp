#include "StoreTest.h"

#include "platform/TextCodec.h"
#include "store/DataFileIo.h"

TEST(DataFileIo, Utf8CheckAgreesWithThePlatformRule)
{
    const QByteArray ascii(40, 'a');
    const std::vector<QByteArray> cases = {
        "",
        ascii,
        ascii + "\xc3\xa9" + ascii,
        ascii + "\xe2\x80\x93\xc3\xa9" + ascii + "\xf0\x9f\x8e\xb5",
        ascii + "\xc3",         // cut short at the end
        ascii + "\xc3" + ascii, // cut short before ASCII
        "\xe2\x80" + ascii,
        ascii + "\xc0\xaf" + ascii,     // overlong
        ascii + "\xed\xa0\x80" + ascii, // a surrogate
        ascii + "\x8e" + ascii,         // Mac Roman
        "Caf\x8e",
        "\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9",
    };
    for (const QByteArray& bytes : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(datafiles::isValidUtf8(bytes), textcodec::isValidUtf8(bytes));
    }
}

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
