#include "Printers.h"
#include "transpose/TransposeEngine.h"

#include <gtest/gtest.h>

using namespace transpose;

namespace {

// Test texts are written with "|" for the CR that ends a line in memory.
QString crs(const char* text)
{
    return QString::fromUtf8(text).replace(u'|', QChar(13));
}

LinePair pair(const char* chords, const char* songline)
{
    return {crs(chords), crs(songline)};
}

// The pairs joined back as the scanner joins them when nothing moves.
QString joined(const std::vector<LinePair>& pairs)
{
    return keychords(pairs, 0, true);
}

std::string show(const std::vector<LinePair>& pairs)
{
    std::string out;
    for (const LinePair& p : pairs)
        out += "[" + QString(p.chords).replace(QChar(13), u'|').toStdString() + " / " +
               QString(p.songline).replace(QChar(13), u'|').toStdString() + "] ";
    return out;
}

} // namespace

TEST(LinePairs, SplitIntoChordAndLyricLines)
{
    struct Case
    {
        const char* text;
        std::vector<LinePair> pairs;
    };
    const Case cases[] = {
        // An empty chord version is one empty line.
        {"", {pair("", "|")}},
        {"G|Amazing grace", {pair("G|", "Amazing grace|")}},
        // A closing line end is an empty line of its own.
        {"G|Amazing grace|", {pair("G|", "Amazing grace|"), pair("", "|")}},
        // Odd line counts: the last chord line has no lyric line, or an empty one.
        {"G|Amazing grace|D", {pair("G|", "Amazing grace|"), pair("D|", "")}},
        {"G|Amazing grace|D|", {pair("G|", "Amazing grace|"), pair("D|", "|")}},
        {"C", {pair("C|", "")}},
        // A blank line between verses passes through as a pair by itself.
        {"G|one||C|two", {pair("G|", "one|"), pair("", "|"), pair("C|", "two|")}},
        // An empty line over a lyric line moves the pairing down by one.
        {"|G|one|C|two", {pair("", "|"), pair("G|", "one|"), pair("C|", "two|")}},
        {"|words|G|more", {pair("", "|"), pair("words|", "G|"), pair("more|", "")}},
        // One letter, or one blank, is a non-empty line; an empty lyric line still belongs to
        // its chord line.
        {"A||  | la", {pair("A|", "|"), pair("  |", " la|")}},
        {" |x", {pair(" |", "x|")}},
        // A line feed does not end a line.
        {"G\nD|la\nla", {pair("G\nD|", "la\nla|")}},
        {"||||", {pair("", "|"), pair("", "|"), pair("", "|"), pair("", "|"), pair("", "|")}},
    };
    for (const Case& c : cases) {
        const std::vector<LinePair> pairs = splitLinePairs(crs(c.text));
        EXPECT_EQ(pairs, c.pairs) << c.text << " gave " << show(pairs);
        EXPECT_EQ(joined(pairs), crs(c.text) + QChar(13)) << c.text;
    }
}

TEST(LinePairs, ShortLinesAfterALongTextArePairedAlike)
{
    QString text;
    for (int i = 0; i < 30; ++i)
        text += crs("G     D/F#   Em|and the words of line two go here|");
    text += crs("A|Word");
    const std::vector<LinePair> pairs = splitLinePairs(text);
    ASSERT_EQ(pairs.size(), 31u);
    EXPECT_EQ(pairs.back(), pair("A|", "Word|"));
    EXPECT_EQ(joined(pairs), text + QChar(13));
}

TEST(LinePairs, ALongSongKeepsEveryPair)
{
    // Far more pairs than a verse sheet: nothing is cut off, and every chord line is moved.
    QString text;
    for (int i = 0; i < 250; ++i) {
        text += crs("G    C|");
        text += QStringLiteral("line %1").arg(i) + QChar(13);
        if (i % 10 == 9)
            text += QChar(13);
    }
    text += crs("D|the end");
    const std::vector<LinePair> pairs = splitLinePairs(text);
    ASSERT_EQ(pairs.size(), 250u + 25u + 1u);
    EXPECT_EQ(pairs[274], pair("", "|"));
    EXPECT_EQ(pairs[275], pair("D|", "the end|"));
    EXPECT_EQ(joined(pairs), text + QChar(13));

    const QString moved = keychords(pairs, 2, true);
    QString expected = text;
    expected.replace(crs("G    C|"), crs("A    D|")).replace(crs("D|the end"), crs("E|the end"));
    EXPECT_EQ(moved, expected + QChar(13));
}
