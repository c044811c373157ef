/*
 * Checks the desk's logic functions without driving a window: songParts splits song words into at
 * most kParts parts, searchRows and rowSong turn keys and list rows into songs, and
 * projectorScreen picks the screen for the output window. The cr helper lets each case write the
 * program's CR separator as a bar.
 */
#include "DeskTestSupport.h"

#include "platform/TextCodec.h"
#include "projector/DeskLogic.h"

namespace {
// Turns each bar into the CR, so a case written as "one||two" means two lines with an empty one
// between them.
QString cr(const char* text)
{
    return QString::fromUtf8(text).replace(QLatin1Char('|'), platform::textcodec::kCr);
}
} // namespace

TEST(SongParts, BlankLinesSeparateAtMostEightParts)
{
    struct Case
    {
        const char* name;
        const char* words; // "|" stands for CR
        std::vector<const char*> parts;
    };
    // Each part keeps the CR ending its last line while the separating line is dropped, so
    // "one||two" gives "one|" and "two|"; ten verses keep only the first eight.
    const Case cases[] = {
        {"no blank line", "one|two", {"one|two|"}},
        {"one empty line", "one||two", {"one|", "two|"}},
        {"two empty lines leave a part empty", "one|||two", {"one|", "", "two|"}},
        {"an empty first line", "|one", {"", "one|"}},
        {"a one-character line separates and is not shown", "one|x|two| |three", {"one|", "two|", "three|"}},
        {"two blanks are a text line", "one|  |two", {"one|  |two|"}},
        // Characters as a reader counts them, not as the text stores them.
        {"a symbol outside the basic plane separates", "one|\U0001F3B5|two", {"one|", "two|"}},
        {"a letter with its accent separates", "one|e\u0301|two", {"one|", "two|"}},
        {"a flag separates", "one|\U0001F1EC\U0001F1E7|two", {"one|", "two|"}},
        {"two such symbols are a text line",
         "one|\U0001F3B5\U0001F3B5|two",
         {"one|\U0001F3B5\U0001F3B5|two|"}},
        {"a line feed is text", "one\n|\n|\ntwo", {"one\n|", "\ntwo|"}},
        {"an empty line at the end adds nothing", "one||", {"one|"}},
        {"nothing", "", {}},
        {"ten verses show eight",
         "v1||v2||v3||v4||v5||v6||v7||v8||v9||v10",
         {"v1|", "v2|", "v3|", "v4|", "v5|", "v6|", "v7|", "v8|"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Slots beyond the case's parts stay empty, so each case also checks the parts after its
        // last one.
        std::array<QString, projector::kParts> expected;
        for (size_t i = 0; i < c.parts.size(); ++i)
            expected[i] = cr(c.parts[i]);
        EXPECT_EQ(projector::songParts(cr(c.words)), expected);
    }
}

using DeskSearchTest = DeskTest;

TEST_F(DeskSearchTest, AKeyFindsTheTitlesItBeginsAndTheBlankAddsEverySong)
{
    // Every library song gives one row, and the space key yields row 3 before the whole list.
    const QStringList all = SVmodule::songRows();
    ASSERT_EQ(all.size(), int(library().size()));
    EXPECT_EQ(all[3], QStringLiteral("3  Here I Am"));
    struct Case
    {
        QString key;
        QStringList rows;
    };
    const Case cases[] = {
        {QStringLiteral("g"), {row(6), row(7)}},
        {QStringLiteral("G"), {row(6), row(7)}},
        {QStringLiteral("b"), {row(1), row(2)}},
        {QStringLiteral("<"), {row(5)}},
        {QStringLiteral(" "), QStringList{row(3)} + all}, // the blank's match, then every song
        {QStringLiteral("q"), {}},
        {QStringLiteral("\r"), {}},
        {QString(), {}}, // a key that types nothing
    };
    for (const Case& c : cases)
        EXPECT_EQ(projector::searchRows(c.key), c.rows) << c.key.toStdString();

    // With the library emptied there are no rows, and even the space key finds nothing.
    testlib::setLibrary({});
    EXPECT_TRUE(SVmodule::songRows().isEmpty());
    EXPECT_TRUE(projector::searchRows(QStringLiteral(" ")).isEmpty());
}

TEST(DeskRows, ARowNamesTheSongOfItsLeadingNumber)
{
    // The leading integer is read: "7.9 x" stops at the dot giving 7, "-4 x" keeps its sign, and
    // text with no leading number gives 0.
    const std::pair<const char*, int> cases[] = {
        {"12 Title", 12}, {"12...Title", 12}, {"3...Title...G", 3}, {"Title", 0},
        {"", 0},          {"-4 x", -4},       {"7.9 x", 7},
    };
    for (const auto& [text, song] : cases)
        EXPECT_EQ(projector::rowSong(QLatin1String(text)), song) << text;
}

TEST(ProjectorScreen, TheScreenHoldingTheWindowsCentreUnlessItIsTheOperators)
{
    // desk is the operator's screen; beam is a second screen to its right, starting where desk
    // ends at x 1280.
    const QRect desk(0, 0, 1280, 800);
    const QRect beam(1280, 0, 1024, 768);
    struct Case
    {
        const char* name;
        QRect window;
        QList<QRect> screens;
        std::optional<QRect> projector;
    };
    // The window at x 1000 and 600 wide has its centre at 1300, on beam; the one at 900 has its
    // centre at 1200, still on desk. No screen holding the centre, or a second screen equal to
    // desk, gives none.
    const Case cases[] = {
        {"one screen", {100, 100, 600, 340}, {desk}, std::nullopt},
        {"on the operator's screen", {100, 100, 600, 340}, {desk, beam}, std::nullopt},
        {"centre on the projector's", {1000, 100, 600, 340}, {desk, beam}, beam},
        {"centre still on the operator's", {900, 100, 600, 340}, {desk, beam}, std::nullopt},
        {"off every screen", {5000, 5000, 600, 340}, {desk, beam}, std::nullopt},
        {"a mirror of the operator's", {100, 100, 600, 340}, {desk, desk}, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(projector::projectorScreen(c.window, c.screens, desk), c.projector) << c.name;
}
