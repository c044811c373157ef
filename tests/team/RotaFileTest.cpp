/*
 * Tests the rota file format, which holds seven texts (five headings, then info and date), then
 * two single-precision numbers (the last row's index and the column count), then every cell row by
 * row. `june()` builds the rota that matches the fixture file, and `rotaBytes` writes raw streams
 * in that layout so malformed files can be built by hand. The tests check the round trip, the byte
 * layout, how long texts are cut, which inputs are refused, and when the suffix is added.
 */
#include "TestSupport.h"

#include "platform/BinaryStream.h"
#include "platform/Files.h"
#include "team/RotaFile.h"

#include <cmath>
#include <limits>

using team::rotafile::Rota;

namespace {

// Five headings and rows of seven cells: name, role, four date cells and a note.
Rota june()
{
    Rota r;
    r.headings = {"inst", "Jun 1", "Jun 8", "Jun 15", "Jun 22"};
    r.info = QStringLiteral("Morning worship");
    r.date = QStringLiteral("01/06/25");
    // "Zoë" needs more than one byte per character, so non-ASCII text is tested.
    r.rows = {{"Ann", "Alto", "x", "", "x", "", "away 15th"},
              {"Bob", "Bass", "", "x", "", "x", ""},
              {QStringLiteral("Zoë"), "Keys", "", "", "", "", "new"}};
    return r;
}

// Headings are copied into `QStringList`s so both sides are compared as the same type.
void expectSameRota(const Rota& actual, const Rota& expected)
{
    EXPECT_EQ(QStringList(actual.headings.begin(), actual.headings.end()),
              QStringList(expected.headings.begin(), expected.headings.end()));
    EXPECT_EQ(actual.info, expected.info);
    EXPECT_EQ(actual.date, expected.date);
    EXPECT_EQ(actual.rows, expected.rows);
}

// The seven texts before the numbers, then the two numbers, then the given cells.
QByteArray rotaBytes(float lastRow, float columns, int cells)
{
    platform::BinaryWriter out;
    for (int i = 0; i < 7; ++i)
        out.writeText(QStringLiteral("t%1").arg(i));
    // The cell count is a separate argument, so the numbers and the cells can be made to disagree.
    out.writeSingle(lastRow);
    out.writeSingle(columns);
    for (int i = 0; i < cells; ++i)
        out.writeText(QStringLiteral("c%1").arg(i));
    return out.bytes();
}

} // namespace

// The fixture decodes to `june()`, and encoding `june()` gives the fixture's exact bytes.
TEST(RotaFileTest, TheHandMadeFileReadsAndIsWrittenBackByteForByte)
{
    const QByteArray bytes = fixtureBytes(QStringLiteral("team/june.Rta"));
    const std::optional<Rota> read = team::rotafile::decode(bytes);
    ASSERT_TRUE(read.has_value());
    expectSameRota(*read, june());
    EXPECT_EQ(team::rotafile::encode(june()), bytes);
}

// Ten rows give a last row of 9.0 and 7 columns, so 10 × 7 = 70 bytes follow.
TEST(RotaFileTest, ARotaOfTenRowsIsSevenTextsTwoNumbersAndSeventyCells)
{
    Rota r = june();
    r.rows.assign(10, QStringList{"", "", "", "", "", "", ""});
    const QByteArray bytes = team::rotafile::encode(r);
    platform::BinaryReader in(bytes);
    for (int i = 0; i < 7; ++i)
        in.readText();
    EXPECT_EQ(in.readSingle(), 9.0f);
    EXPECT_EQ(in.readSingle(), 7.0f);
    EXPECT_EQ(in.remaining(), 70); // every empty cell is its length byte alone
}

// Texts are cut to at most 255 bytes without splitting a character: 300 'h' become 255; 100 '€' (3
// bytes each) become 85 (255 bytes); 200 'é' (2 bytes) become 127 (254 bytes, since 128 would be
// 256); 256 'n' become 255.
TEST(RotaFileTest, EmptyAndLongTextsComeBackAsWrittenOrCutAtACharacterBoundary)
{
    Rota r;
    r.headings = {QString(300, QLatin1Char('h')), "", "a", "b", ""};
    r.info = QString(100, QChar(0x20AC)); // three bytes each
    r.date = QString(90, QChar(0x20AC));
    r.rows = {{QString(200, QChar(0xE9)), "", "", "", "", "", QString(256, QLatin1Char('n'))}};
    const std::optional<Rota> back = team::rotafile::decode(team::rotafile::encode(r));
    ASSERT_TRUE(back.has_value());
    Rota expected = r;
    expected.headings[0] = QString(255, QLatin1Char('h'));
    expected.info = QString(85, QChar(0x20AC));
    expected.date = expected.info;
    expected.rows[0][0] = QString(127, QChar(0xE9));
    expected.rows[0][6] = QString(255, QLatin1Char('n'));
    expectSameRota(*back, expected);

    Rota none = june();
    none.rows.clear(); // a grid without rows has the last row -1
    const std::optional<Rota> empty = team::rotafile::decode(team::rotafile::encode(none));
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->rows.empty());
}

// Each case is malformed in one way: wrong length, a column count other than 7, or a last row that
// is negative beyond -1, fractional, not a number or too large. Files of other kinds are refused
// too.
TEST(RotaFileTest, WhatIsNoRotaFileIsRefused)
{
    const QByteArray june = fixtureBytes(QStringLiteral("team/june.Rta"));
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const struct
    {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", {}},
        {"cut short in the last cell", june.left(june.size() - 1)},
        {"cut short in the numbers", june.left(0x3A)},
        {"a byte left over", june + QByteArray(1, '\0')},
        {"three columns", rotaBytes(1, 3, 6)},
        {"eight columns", rotaBytes(0, 8, 8)},
        {"a last row of 1e9", rotaBytes(1e9f, 7, 14)},
        {"a last row beyond every whole number", rotaBytes(1e28f, 7, 14)},
        {"columns beyond every whole number", rotaBytes(1, -1e28f, 14)},
        {"a last row of -2", rotaBytes(-2, 7, 0)},
        {"a last row of 1.5", rotaBytes(1.5f, 7, 14)},
        {"a last row that is no number", rotaBytes(nan, 7, 0)},
        {"an endless last row", rotaBytes(inf, 7, 0)},
        {"columns that are no number", rotaBytes(0, nan, 7)},
        {"fewer cells than rows", rotaBytes(2, 7, 20)},
        {"a meeting list", fixtureBytes(QStringLiteral("team/sunday.lst"))},
        {"a members file", fixtureBytes(QStringLiteral("members4-two.svd"))},
    };
    for (const auto& c : cases)
        EXPECT_FALSE(team::rotafile::decode(c.bytes).has_value()) << c.what;
    // Last row 1 means two rows of 7, so 14 cells are exactly enough.
    EXPECT_TRUE(team::rotafile::decode(rotaBytes(1, 7, 14)).has_value()); // the same forms, whole
}

// The suffix is added only when the name does not already end in ".Rta" in any case. Another
// suffix is kept and ".Rta" appended, and a bare "Rta" with no dot still gets it.
TEST(RotaFileTest, TheSuffixIsAddedUnlessTheNameEndsInItWhateverItsCase)
{
    const std::pair<const char*, const char*> cases[] = {
        {"/f/June rota", "/f/June rota.Rta"},   {"/f/June.Rta", "/f/June.Rta"},
        {"/f/june.rta", "/f/june.rta"},         {"/f/JUNE.RTA", "/f/JUNE.RTA"},
        {"/f/Sunday.lst", "/f/Sunday.lst.Rta"}, {"/f/Rta", "/f/Rta.Rta"},
    };
    for (const auto& [chosen, saved] : cases)
        EXPECT_EQ(platform::files::withExtension(QString::fromUtf8(chosen), team::rotafile::kExtension),
                  QString::fromUtf8(saved))
            << chosen;
}
