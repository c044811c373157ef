/*
 * Checks the platform layer's byte and text formats through their public calls: BinaryWriter and
 * BinaryReader for big-endian singles, one-byte flags and length-prefixed texts; textcodec for
 * decoding that falls back to Mac Roman line by line, for line splitting and for widget line ends;
 * and base64 for strict encoding and decoding by both decoding paths. Most tests are table-driven:
 * each case goes through the call under test, and its name is streamed into the failure message.
 * Fixture files come through fixtureBytes, and readers are expected to be at their end after the
 * last read.
 */
#include "CoreSupport.h"

#include "platform/Base64.h"
#include "platform/BinaryStream.h"
#include "platform/Errors.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <functional>
#include <optional>

namespace {

QByteArray hex(const char* digits)
{
    // QByteArray::fromHex skips characters that are not hex digits, so the spaces used to group
    // bytes in the tables below do not change the result.
    return QByteArray::fromHex(digits);
}

// One CR character; the split table builds its CR-only cases from it.
const QString kCrText(QChar(13));

// ---- binary values

struct SingleCase
{
    float value;
    const char* bytes;
};

TEST(BinaryStream, SinglesAreBigEndianIeee)
{
    const SingleCase cases[] = {
        {41.0f, "42240000"}, {-1.0f, "bf800000"},  {0.0f, "00000000"},
        {1.5f, "3fc00000"},  {255.0f, "437f0000"},
    };
    // Each case is checked both ways: the writer must produce exactly the four bytes, most
    // significant first, and the reader must turn those bytes back into the same value and consume
    // all of them.
    for (const auto& c : cases) {
        platform::BinaryWriter w;
        w.writeSingle(c.value);
        EXPECT_EQ(w.bytes(), hex(c.bytes)) << c.value;
        platform::BinaryReader r(hex(c.bytes));
        EXPECT_EQ(r.readSingle(), c.value) << c.bytes;
        EXPECT_TRUE(r.atEnd());
    }
}

TEST(BinaryStream, TextsAndFlagsAreLengthBytesAndSingleBytes)
{
    platform::BinaryWriter w;
    w.writeText(QString());
    w.writeText(QStringLiteral("Café"));
    w.writeFlag(true);
    w.writeFlag(false);
    // An empty text is written as the single length byte 00, and "Café" as the length byte 05
    // followed by five bytes, because é takes two bytes in UTF-8; each flag is one byte.
    EXPECT_EQ(w.bytes(), hex("00"
                             "05436166c3a9"
                             "01"
                             "00"));

    platform::BinaryReader r(w.bytes());
    EXPECT_EQ(r.readText(), QString());
    EXPECT_EQ(r.readText(), QStringLiteral("Café"));
    EXPECT_TRUE(r.readFlag());
    EXPECT_FALSE(r.readFlag());
    EXPECT_TRUE(r.atEnd());
}

TEST(BinaryStream, ReadsAHandMadeRecord)
{
    // 05 "Hello", 41.0, -1.0, flag 01, then a text in Mac Roman (8E is é) from the old system.
    platform::BinaryReader r(fixtureBytes(QStringLiteral("platform/record.bin")));
    EXPECT_EQ(r.readText(), QStringLiteral("Hello"));
    EXPECT_EQ(r.readSingle(), 41.0f);
    EXPECT_EQ(r.readSingle(), -1.0f);
    EXPECT_TRUE(r.readFlag());
    EXPECT_EQ(r.readText(), QStringLiteral("Café"));
    EXPECT_TRUE(r.atEnd());
}

struct CutCase
{
    const char* name;
    QString text;
    int writtenBytes; // after the length byte
};

TEST(BinaryStream, WriterCutsLongTextsAtACharacterBoundary)
{
    const QString a253(253, QLatin1Char('a'));
    const QString a254(254, QLatin1Char('a'));
    // A length byte caps a text at 255 UTF-8 bytes, and a character that would straddle the cap is
    // dropped whole. a254 plus é is 256 bytes: é would need bytes 255 and 256, so only the 254
    // letters are written. a253 plus € is also 256 bytes and keeps 253, and a253 plus the
    // four-byte emoji is 257 bytes and keeps 253.
    const CutCase cases[] = {
        {"255 ASCII bytes stay whole", QString(255, QLatin1Char('a')), 255},
        {"256 ASCII bytes lose the last", QString(256, QLatin1Char('a')), 255},
        {"255 bytes ending in a 2-byte character", a253 + QStringLiteral("é"), 255},
        {"2-byte character across the cut", a254 + QStringLiteral("é"), 254},
        {"3-byte character across the cut", a253 + QStringLiteral("€"), 253},
        {"4-byte character across the cut", a253 + QStringLiteral("\U0001F600"), 253},
    };
    for (const auto& c : cases) {
        platform::BinaryWriter w;
        const bool shortened = w.writeText(c.text);
        // writeText reports a shortening exactly when fewer bytes were written than the text's
        // full UTF-8 form holds.
        EXPECT_EQ(shortened, c.writtenBytes < c.text.toUtf8().size()) << c.name;
        ASSERT_EQ(w.bytes().size(), 1 + c.writtenBytes) << c.name;
        EXPECT_EQ(uchar(w.bytes()[0]), c.writtenBytes) << c.name;
        platform::BinaryReader r(w.bytes());
        const QString back = r.readText();
        // Reading back must give a prefix of the original that ends on a whole character, so its
        // UTF-8 size equals the written count.
        EXPECT_TRUE(c.text.startsWith(back)) << c.name;
        EXPECT_EQ(back.toUtf8().size(), c.writtenBytes) << c.name;
    }
}

struct ShortCase
{
    const char* name;
    QByteArray bytes;
    // The read to try on a reader over the case's bytes; it must throw before it finishes.
    std::function<void(platform::BinaryReader&)> read;
};

TEST(BinaryStream, ReadingPastTheEndIsADamagedFile)
{
    // A reader that runs out of bytes throws NilObjectError in each of these cases: nothing is
    // there, the length byte promises more than follows, or a single has only three of its four
    // bytes. In the last case the first flag read succeeds and only the second one throws.
    const ShortCase cases[] = {
        {"text from nothing", {}, [](platform::BinaryReader& r) { r.readText(); }},
        {"text longer than the file", fixtureBytes(QStringLiteral("platform/short.bin")),
         [](platform::BinaryReader& r) { r.readText(); }},
        {"single from three bytes", hex("422400"), [](platform::BinaryReader& r) { r.readSingle(); }},
        {"flag from nothing", {}, [](platform::BinaryReader& r) { r.readFlag(); }},
        {"second value missing", hex("01"),
         [](platform::BinaryReader& r) {
             r.readFlag();
             r.readFlag();
         }},
    };
    for (const auto& c : cases) {
        platform::BinaryReader r(c.bytes);
        EXPECT_THROW(c.read(r), platform::NilObjectError) << c.name;
    }
}

struct HeldCase
{
    const char* name;
    QByteArray bytes;
    QStringList texts; // what three reads give
};

TEST(BinaryStream, ReadingAsHeldTakesWhatTheBytesHoldAndNeverFails)
{
    // readTextAsHeld returns whatever bytes remain, up to what the length byte promises, and an
    // empty text once the bytes are gone, so three reads never throw. A length byte larger than
    // the rest gives just the bytes left, and a length byte with nothing after it gives an empty
    // text.
    const HeldCase cases[] = {
        {"nothing", {}, {"", "", ""}},
        {"whole texts, then the end",
         hex("024869"
             "00"),
         {"Hi", "", ""}},
        {"a text cut short by the end",
         hex("024869"
             "0a616263"),
         {"Hi", "abc", ""}},
        {"a length byte alone at the end",
         hex("024869"
             "05"),
         {"Hi", "", ""}},
        {"Mac Roman, as every text read", hex("044361668e"), {"Café", "", ""}},
    };
    for (const auto& c : cases) {
        platform::BinaryReader r(c.bytes);
        QStringList texts;
        for (int i = 0; i < 3; ++i)
            texts.append(r.readTextAsHeld());
        EXPECT_EQ(texts, c.texts) << c.name;
        EXPECT_TRUE(r.atEnd()) << c.name;
    }
}

// ---- text

struct DecodeCase
{
    const char* name;
    QByteArray bytes;
    QString text;
};

TEST(TextCodec, DecodesUtf8AndFallsBackToMacRoman)
{
    // Bytes that form valid UTF-8 decode as such. Any invalid form (overlong, a surrogate, cut
    // short, or beyond U+10FFFF) makes decode read those bytes as Mac Roman instead of inserting
    // replacement characters. decode keeps a leading U+FEFF.
    const DecodeCase cases[] = {
        {"plain ASCII", "Amen", QStringLiteral("Amen")},
        {"UTF-8", hex("436166c3a9"), QStringLiteral("Café")},
        {"UTF-8 euro and emoji", hex("e282acf09f9880"), QStringLiteral("€\U0001F600")},
        {"Mac Roman letters", hex("436166 8e 20 4e61 95 7665"), QStringLiteral("Café Naïve")},
        {"Mac Roman quotes", hex("d2 4869 d3 d5"), QStringLiteral("“Hi”’")},
        {"Mac Roman high end", hex("a5 c9 ca db f0 ff"), QStringLiteral("•…\u00a0€\uf8ffˇ")},
        {"overlong form", hex("c0 80"), QStringLiteral("¿Ä")},
        {"surrogate", hex("eda080"), QStringLiteral("Ì†Ä")},
        {"cut short", hex("41e282"), QStringLiteral("A‚Ç")},
        {"past U+10FFFF", hex("f4908080"), QStringLiteral("ÙêÄÄ")},
        {"leading U+FEFF", hex("efbbbf 41"), QStringLiteral("\uFEFFA")},
        {"only U+FEFF twice", hex("efbbbf efbbbf"), QStringLiteral("\uFEFF\uFEFF")},
        {"U+FEFF bytes in Mac Roman", hex("efbbbf 436166 8e"), QStringLiteral("ÔªøCafé")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::textcodec::decode(c.bytes), c.text) << c.name;
}

// One stray byte makes Mac Roman of its own line only, whichever line end follows it.
TEST(TextCodec, EachLineIsUtf8OrMacRomanOnItsOwn)
{
    // The choice is made per line. In the first case only the middle line is invalid UTF-8, so
    // only it is read as Mac Roman. A line end inside a two-byte sequence leaves both halves
    // invalid, so each of those lines falls back on its own.
    const DecodeCase cases[] = {
        {"Mac Roman line between UTF-8 lines, CR", hex("43c3a9 0d 438e 0d 43c3a9"),
         QStringLiteral("Cé\rCé\rCé")},
        {"the same with LF", hex("43c3a9 0a 438e 0a 43c3a9"), QStringLiteral("Cé\nCé\nCé")},
        {"the same with CRLF", hex("438e 0d0a 43c3a9 0d0a"), QStringLiteral("Cé\r\nCé\r\n")},
        {"the first line", hex("8e 0d e282ac"), QStringLiteral("é\r€")},
        {"the last line", hex("e282ac 0d 8e"), QStringLiteral("€\ré")},
        {"empty lines kept", hex("0d0d 8e 0d0d"), QStringLiteral("\r\ré\r\r")},
        {"a UTF-8 character split by a line end", hex("c3 0d a9"), QStringLiteral("√\r©")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::textcodec::decode(c.bytes), c.text) << c.name;

    // The fixture goes through decodeDocument and then splitLines, and the three expected lines
    // hold non-ASCII letters, so each line must have been decoded in its own right.
    const QString text =
        platform::textcodec::decodeDocument(fixtureBytes(QStringLiteral("platform/mixed-lines.txt")));
    EXPECT_EQ(platform::textcodec::splitLines(text), QStringList({"Café au lait", "Naïve", "Prière €"}));
}

// A whole document from elsewhere may start with a byte-order mark: its signature, not its text.
// Only one mark is the signature, and the first line as it is still decides between UTF-8 and Mac
// Roman for that line.
TEST(TextCodec, DocumentsLoseOnlyTheirSignature)
{
    const DecodeCase cases[] = {
        {"signature", hex("efbbbf 41"), QStringLiteral("A")},
        {"signature then U+FEFF", hex("efbbbf efbbbf 41"), QStringLiteral("\uFEFFA")},
        {"U+FEFF later", hex("41 efbbbf"), QStringLiteral("A\uFEFF")},
        {"no signature", hex("436166c3a9"), QStringLiteral("Café")},
        {"Mac Roman", hex("efbbbf 436166 8e"), QStringLiteral("ÔªøCafé")},
        {"signature, then a Mac Roman line", hex("efbbbf 41 0d 438e"), QStringLiteral("A\rCé")},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::textcodec::decodeDocument(c.bytes), c.text) << c.name;
}

TEST(TextCodec, AMacRomanFileWithCrLineEnds)
{
    const QString text =
        platform::textcodec::decode(fixtureBytes(QStringLiteral("platform/macroman-cr.txt")));
    // The CR ends alone split the Mac Roman text into its two lines.
    EXPECT_EQ(platform::textcodec::splitLines(text),
              QStringList({QStringLiteral("Café"), QStringLiteral("Naïve")}));
}

TEST(TextCodec, WritesUtf8)
{
    EXPECT_EQ(platform::textcodec::encode(QStringLiteral("Café")), hex("436166c3a9"));
}

struct SplitCase
{
    const char* name;
    QString text;
    QStringList lines;
};

// splitLines ends lines at LF and drops a CR just before it. A CR ends a line only when the text
// holds no LF at all. A final line end adds no empty line, so a lone line end yields one empty
// line and two CRs yield two.
TEST(TextCodec, SplitsLinesAtLfOrOnlyWithoutLfAtCr)
{
    const QString cr = kCrText;
    const SplitCase cases[] = {
        {"empty", QString(), {}},
        {"LF", QStringLiteral("a\nb\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"CRLF", QStringLiteral("a\r\nb\r\n"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"CR only",
         QStringLiteral("a\rb\rc"),
         {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")}},
        {"CR inside a line of an LF file",
         QStringLiteral("a\rb\nc"),
         {QStringLiteral("a\rb"), QStringLiteral("c")}},
        {"only the CR just before LF ends the line",
         QStringLiteral("a\r\r\nb"),
         {QStringLiteral("a\r"), QStringLiteral("b")}},
        {"empty line kept", QStringLiteral("a\n\nb"), {QStringLiteral("a"), QString(), QStringLiteral("b")}},
        {"last line without an end", QStringLiteral("a\nb"), {QStringLiteral("a"), QStringLiteral("b")}},
        {"a CR ending the last line of an LF file",
         QStringLiteral("a\nb\r"),
         {QStringLiteral("a"), QStringLiteral("b\r")}},
        {"one line end", QStringLiteral("\n"), {QString()}},
        {"one CR", cr, {QString()}},
        {"two CRs", cr + cr, {QString(), QString()}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(platform::textcodec::splitLines(c.text), c.lines) << c.name;
        // A file's bytes split where their text does.
        const QByteArray bytes = c.text.toUtf8();
        QStringList lines;
        // forEachLine hands each line over as a view into the bytes. Every case text is ASCII, so
        // converting each view back with fromUtf8 must give the same lines as splitting the text.
        platform::textcodec::forEachLine(
            QByteArrayView(bytes), [&lines](QByteArrayView line) { lines.append(QString::fromUtf8(line)); });
        EXPECT_EQ(lines, c.lines) << c.name << " as bytes";
    }
}

TEST(TextCodec, AnOldSongFileKeepsItsMultiLineValues)
{
    // The words are one line of the file, their own lines separated by CR.
    const QString text = platform::textcodec::decode(fixtureBytes(QStringLiteral("platform/lines-crlf.txt")));
    // The words' own lines are separated by CR, and that CR stays inside the value rather than
    // ending a line.
    EXPECT_EQ(platform::textcodec::splitLines(text),
              QStringList({QStringLiteral("Amazing Grace"), QStringLiteral("Amazing grace\rhow sweet"),
                           QStringLiteral("G")}));
}

struct WidgetCase
{
    QString stored;
    QString shown;
};

// Stored text ends every line with CR, and widgets use LF. toWidget and fromWidget convert each
// way, and each round-trip case must come through both unchanged, empty lines and a trailing line
// end included.
TEST(TextCodec, ConvertsAtTheWidgetEdge)
{
    const WidgetCase roundTrips[] = {
        {QString(), QString()},
        {QStringLiteral("one"), QStringLiteral("one")},
        {QStringLiteral("one\rtwo"), QStringLiteral("one\ntwo")},
        {QStringLiteral("one\r\rthree\r"), QStringLiteral("one\n\nthree\n")},
    };
    for (const auto& c : roundTrips) {
        EXPECT_EQ(platform::textcodec::toWidget(c.stored), c.shown);
        EXPECT_EQ(platform::textcodec::fromWidget(c.shown), c.stored);
    }
    // What widgets or pasted text may hold comes back as CR, one per line end.
    EXPECT_EQ(platform::textcodec::toWidget(QStringLiteral("a\r\nb\nc")), QStringLiteral("a\nb\nc"));
    // fromWidget turns CRLF, the paragraph separator U+2029 and the line separator U+2028 into one
    // CR each, just as it does LF.
    EXPECT_EQ(platform::textcodec::fromWidget(QStringLiteral("a\r\nb\u2029c\u2028d")),
              QStringLiteral("a\rb\rc\rd"));
}

// ---- Base64

TEST(Base64, RoundTrips)
{
    // The cases cover empty input, CR bytes, UTF-8 text and high byte values. The encoding must
    // hold no line breaks, and decode must give the same bytes back.
    const QByteArray cases[] = {
        {},
        QByteArray("\r"),
        QByteArray("line one\rline two\r"),
        QStringLiteral("Café “Amen” €").toUtf8(),
        hex("00ff80fe"),
    };
    for (const QByteArray& bytes : cases) {
        const QByteArray encoded = platform::base64::encode(bytes);
        EXPECT_FALSE(encoded.contains('\n'));
        const auto decoded = platform::base64::decode(encoded);
        ASSERT_TRUE(decoded.has_value()) << encoded.constData();
        EXPECT_EQ(*decoded, bytes);
    }
    // One byte encodes as two characters followed by two padding characters.
    EXPECT_EQ(platform::base64::encode("\r"), QByteArray("DQ=="));
}

// Both decodings, thirty-two characters at a time where the processor can and group by group, on
// every build.
const platform::base64::Decoding kDecodings[] = {platform::base64::Decoding::Fastest,
                                                 platform::base64::Decoding::Groups};

TEST(Base64, RefusesWhatIsNotStrictBase64)
{
    const char* invalid[] = {
        "QQ",       // length not a multiple of four
        "QQ=",      // the same, padded short
        "QUJ\n",    // a line break
        "QU D",     // a blank
        "QUJ!",     // outside the alphabet
        "Q=JD",     // padding in the middle
        "QQ==QUJD", // padding before more groups
        "Q===",     // three padding characters
        "====",     // nothing but padding
        "Amen\r",   // a word with its line end
    };
    // decode refuses with an empty optional and decodeTo with -1. The 64-byte output buffer is
    // larger than any of these short texts could decode to.
    for (const char* text : invalid) {
        EXPECT_FALSE(platform::base64::decode(text).has_value()) << text;
        for (const auto decoding : kDecodings) {
            QByteArray out(64, 0);
            EXPECT_EQ(platform::base64::decodeTo(text, out.data(), decoding), -1) << text;
        }
    }
}

// Long texts are decoded many characters at a time where the processor can: whatever their
// length, and wherever a character falls, they decode as the standard says, or are refused, as
// short ones are, and nothing is written past the decoded bytes; and so they do group by group.
TEST(Base64, LongTextsDecodeOrAreRefusedWhereverTheirCharactersFall)
{
    // decodeChecked fills its buffer with 0xAA: room bytes (three per four characters, e.g. 150
    // for 200 characters) plus 40 more. It then checks that every byte past the larger of room and
    // the written count is still 0xAA, so a write past the decoded bytes shows up.
    for (const auto decoding : kDecodings) {
        SCOPED_TRACE(decoding == platform::base64::Decoding::Fastest ? "fastest" : "group by group");
        const auto decodeChecked = [decoding](const QByteArray& text) -> std::optional<QByteArray> {
            const qsizetype room = text.size() / 4 * 3;
            QByteArray out(room + 40, char(0xAA));
            const qsizetype n = platform::base64::decodeTo(text, out.data(), decoding);
            const qsizetype written = n < 0 ? 0 : n;
            EXPECT_EQ(out.mid(std::max(written, room)),
                      QByteArray(out.size() - std::max(written, room), char(0xAA)))
                << text.constData();
            if (n < 0)
                return std::nullopt;
            return out.left(n);
        };
        QByteArray bytes;
        // Because 131 is odd, the first 256 values cover every byte exactly once; for example, i=0
        // gives 7 and i=1 gives 138.
        for (int i = 0; i < 300; ++i)
            bytes.append(char((i * 131 + 7) % 256));
        // Lengths go one by one up to 80, which covers every padding form, then in steps of 37 up
        // to 265.
        for (qsizetype length = 0; length <= bytes.size(); length += length < 80 ? 1 : 37) {
            const QByteArray original = bytes.left(length);
            EXPECT_EQ(decodeChecked(original.toBase64()), original) << length;
        }
        const QByteArray text = bytes.left(150).toBase64(); // 200 characters, no padding
        // The positions sit at and beside multiples of 32, in the tail after the last full block,
        // and on the final character. A stray character therefore lands at the start, at the end
        // and across each block the fast path takes.
        for (const qsizetype at : {0, 1, 31, 32, 33, 63, 64, 95, 127, 128, 160, 167, 168, 195, 199}) {
            for (int c = 0; c < 256; ++c) {
                QByteArray changed = text;
                changed[at] = char(c);
                const bool inAlphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                                        (c >= '0' && c <= '9') || c == '+' || c == '/';
                // '=' is accepted only as the final character, where it turns the last group of
                // the 200-character text into a padded one. For every accepted change,
                // QByteArray::fromBase64 gives the expected bytes.
                const bool padding = c == '=' && at == 199;
                if (inAlphabet || padding)
                    EXPECT_EQ(decodeChecked(changed), QByteArray::fromBase64(changed)) << at << " " << c;
                else
                    EXPECT_EQ(decodeChecked(changed), std::nullopt) << at << " " << c;
            }
        }
    }
}

TEST(Base64, AFourLetterWordIsBase64ButNotText)
{
    // "Amen" is well-formed Base64, so the decoder alone cannot tell it from encoded words; what
    // it decodes to is not UTF-8, which is how the plain word shows itself.
    const auto decoded = platform::base64::decode("Amen");
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, hex("0267a7"));
    EXPECT_FALSE(platform::textcodec::isValidUtf8(*decoded));
}

} // namespace

// The check skips ASCII eight bytes at a time: sequences placed around those runs still count.
TEST(TextCodec, Utf8CheckAcrossLongAsciiRuns)
{
    // Forty ASCII bytes make five eight-byte runs, so each multi-byte or invalid sequence below
    // falls right before or after a run the check skips.
    const QByteArray ascii(40, 'a');
    const std::vector<std::pair<QByteArray, bool>> cases = {
        {"", true},
        {ascii, true},
        {ascii + "\xc3\xa9" + ascii, true},
        {ascii + "\xe2\x80\x93\xc3\xa9" + ascii + "\xf0\x9f\x8e\xb5", true},
        {ascii + "\xc3", false},         // cut short at the end
        {ascii + "\xc3" + ascii, false}, // cut short before ASCII
        {"\xe2\x80" + ascii, false},
        {ascii + "\xc0\xaf" + ascii, false},     // overlong
        {ascii + "\xed\xa0\x80" + ascii, false}, // a surrogate
        {ascii + "\x8e" + ascii, false},         // Mac Roman
        {"\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9\xc3\xa9", true},
    };
    for (const auto& [bytes, valid] : cases) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        EXPECT_EQ(platform::textcodec::isValidUtf8(bytes), valid);
    }
}
