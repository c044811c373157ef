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
