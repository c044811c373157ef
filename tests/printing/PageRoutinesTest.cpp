#include "Library.h"
#include "Pdf.h"
#include "TestSupport.h"

#include "platformgui/Graphics.h"
#include "printing/PageRoutines.h"
#include "store/SVmodule.h"

#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <algorithm>
#include <gmock/gmock.h>
#include <limits>

using namespace testlib;
using Op = RecordingGraphics::Op;
using Kind = RecordingGraphics::Kind;

namespace {

class PageRoutinesTest : public AppTest
{
protected:
    // What the window that prints gives the page routines.
    printing::PrintOptions options{printing::Paper::A4, QStringLiteral("Example Church")};
    void setPaper(bool a4) { options.paper = a4 ? printing::Paper::A4 : printing::Paper::Letter; }
};

std::vector<Op> opsOfKind(const RecordingGraphics& g, Kind kind)
{
    std::vector<Op> out;
    for (const Op& op : g.ops())
        if (op.kind == kind)
            out.push_back(op);
    return out;
}

// "Selvane - songs for worship - example.org/selvane" is 49 characters: 245 points wide at size 10
// on the recording context, so it starts at 295 - 122.5, taken as 172.
constexpr int kFooterLeft = 172;

void expectLine(const Op& op, double x1, double y1, double x2, double y2)
{
    EXPECT_EQ(op.kind, Kind::Line);
    EXPECT_EQ(op.x, x1);
    EXPECT_EQ(op.y, y1);
    EXPECT_EQ(op.x2, x2);
    EXPECT_EQ(op.y2, y2);
}

void expectText(const Op& op, const QString& text, double x, double y, const QString& font, double size,
                bool bold)
{
    EXPECT_EQ(op.kind, Kind::Text);
    EXPECT_EQ(op.text, text);
    EXPECT_EQ(op.x, x) << op.text.toStdString();
    EXPECT_EQ(op.y, y) << op.text.toStdString();
    EXPECT_EQ(op.font, font) << op.text.toStdString();
    EXPECT_EQ(op.size, size) << op.text.toStdString();
    EXPECT_EQ(op.bold, bold) << op.text.toStdString();
}

// ---- Heading and footer

struct HeadingCase
{
    QString text;
    int left; // 0.5 × 18 points a character on the recording context, centred on 295
};

class HeadingTest : public PageRoutinesTest, public ::testing::WithParamInterface<HeadingCase>
{
};

TEST_P(HeadingTest, CentresTheTextInTimes18AboveTheRule)
{
    RecordingGraphics g;
    g.setBold(true); // the caller's bold stays
    SVmodule::PrintHeading(g, GetParam().text);

    ASSERT_EQ(g.ops().size(), 2u);
    expectText(g.ops()[0], GetParam().text, GetParam().left, 20, QStringLiteral("Times"), 18, true);
    expectLine(g.ops()[1], 20, 30, 559, 30); // at 585, or the printable edge when nearer
    EXPECT_EQ(g.textFont(), QStringLiteral("Times"));
    EXPECT_EQ(g.textSize(), 18);
    EXPECT_EQ(g.pageCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Texts, HeadingTest,
                         ::testing::Values(HeadingCase{QString(), 295},
                                           HeadingCase{QStringLiteral("abc"), 281}, // 27 wide: 281.5
                                           HeadingCase{QStringLiteral("Chord Sheet...Example Church"), 169}));

struct FooterCase
{
    bool a4;
    int ruleY;
    int textY;
};

class FooterTest : public PageRoutinesTest, public ::testing::WithParamInterface<FooterCase>
{
};

TEST_P(FooterTest, DrawsRuleAndLineInTheCallersFontAtThePapersHeight)
{
    setPaper(GetParam().a4);
    RecordingGraphics g;
    g.setTextFont(QStringLiteral("courier"));
    g.setTextSize(14);
    g.setBold(true);
    SVmodule::PrintFooter(g, options.paper);

    ASSERT_EQ(g.ops().size(), 2u);
    expectLine(g.ops()[0], 10, GetParam().ruleY, 559, GetParam().ruleY);
    expectText(g.ops()[1], SVmodule::kFooterText, kFooterLeft, GetParam().textY, QStringLiteral("courier"),
               10, false);
    EXPECT_EQ(g.textFont(), QStringLiteral("courier"));
    EXPECT_EQ(g.textSize(), 10);
    EXPECT_FALSE(g.bold());
    EXPECT_EQ(g.pageCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Papers, FooterTest,
                         ::testing::Values(FooterCase{true, 770, 780}, FooterCase{false, 722, 730}));

struct WideHeadingCase
{
    bool a4;
    double pageWidth;
    int size; // the largest at which the text, centred on 295, lies within the page
};

TEST_F(PageRoutinesTest, AHeadingTooWideForThePaperIsSetSmallerAndStaysCentred)
{
    // 70 characters: 630 points at 18. Centred on 295, a text has 264 points on either side on
    // A4's 559 (2 × 264 = 528: 15) and 281 on US Letter's 576 (562: 16).
    const QString text = QString(70, QLatin1Char('x'));
    for (const WideHeadingCase& c : {WideHeadingCase{true, 559, 15}, WideHeadingCase{false, 576, 16}}) {
        SCOPED_TRACE(c.a4);
        RecordingGraphics g(c.pageWidth, 800);
        SVmodule::PrintHeading(g, text);
        const Op& heading = g.ops()[0];
        EXPECT_EQ(heading.size, c.size);
        const double width = 0.5 * heading.size * 70;
        EXPECT_EQ(heading.x, int(295 - width / 2));
        EXPECT_GE(heading.x, 0);
        EXPECT_LE(heading.x + width, c.pageWidth);
        EXPECT_EQ(g.textSize(), 18); // callers go on in Times 18
        EXPECT_EQ(g.textFont(), QStringLiteral("Times"));
    }
}

TEST_F(PageRoutinesTest, FooterNamesTheProductAndNoRealPlace)
{
    EXPECT_EQ(SVmodule::kFooterText, QStringLiteral("Selvane - songs for worship - example.org/selvane"));
}

TEST_F(PageRoutinesTest, EachFooterFollowsThePaperItIsGiven)
{
    RecordingGraphics g;
    SVmodule::PrintFooter(g, options.paper);
    setPaper(false);
    SVmodule::PrintFooter(g, options.paper);
    const auto lines = opsOfKind(g, Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].y, 770);
    EXPECT_EQ(lines[1].y, 722);
}

// ---- Every text in its box

TEST_F(PageRoutinesTest, EachTextOfALineEndsShortOfTheNextColumnTheLastAtThePrintableEdge)
{
    RecordingGraphics g; // 559 points wide
    g.setTextSize(10);
    auto bold = [](platform::Graphics& c) { c.setBold(true); };
    auto plain = [](platform::Graphics& c) { c.setBold(false); };
    // 24 characters, 120 points at 10: from 10 to 94 (6 short of the empty column at 100) it takes
    // 7 (84 points). The empty column holds its place; the key has the rest of the line.
    SVmodule::drawRow(g, 50,
                      {{QStringLiteral("Amazing grace, how sweet"), 10, bold},
                       {QString(), 100, plain},
                       {QStringLiteral("C#m"), 150},
                       {QString(120, QLatin1Char('x')), 200}});
    const auto texts = g.texts();
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("Amazing grace, how sweet"));
    EXPECT_EQ(texts[0].size, 7);
    EXPECT_TRUE(texts[0].bold);
    EXPECT_EQ(texts[1].text, QStringLiteral("C#m"));
    EXPECT_EQ(texts[1].size, 10);
    EXPECT_FALSE(texts[1].bold); // each style goes on to the texts after it
    // 120 characters from 200 to the edge at 559: 102 fit at 7 with the ellipsis.
    EXPECT_EQ(texts[2].text, QString(101, QLatin1Char('x')) + platform::Graphics::kEllipsis);
    EXPECT_EQ(texts[2].size, 7);
    EXPECT_EQ(g.textSize(), 10); // the caller's size stays
}

// ---- Text size

struct SizeCase
{
    int lineBreaks;
    int chordSize;
    int songSize;
};

class FontSizeTest : public PageRoutinesTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(FontSizeTest, FollowsTheLineBreaksOfTheWords)
{
    // The chord version has a line count of its own; only the words count.
    setLibrary({{QStringLiteral("Song"), QStringLiteral("G"), numberedLines(GetParam().lineBreaks + 1),
                 QStringLiteral("c"), numberedLines(3)}});
    SVmodule::fontsize(0, true);
    EXPECT_EQ(SVmodule::pointsize, GetParam().chordSize);
    SVmodule::fontsize(0, false);
    EXPECT_EQ(SVmodule::pointsize, GetParam().songSize);
}

INSTANTIATE_TEST_SUITE_P(
    LineBreaks, FontSizeTest,
    ::testing::Values(SizeCase{0, 22, 22}, // one line: the largest size, not a division by zero
                      SizeCase{1, 22, 22}, SizeCase{13, 22, 22}, SizeCase{14, 21, 22}, SizeCase{20, 15, 22},
                      SizeCase{29, 10, 22}, SizeCase{30, 16, 22}, SizeCase{31, 16, 22}, SizeCase{32, 15, 21},
                      SizeCase{40, 12, 17}, SizeCase{50, 10, 13}, SizeCase{100, 5, 6}, SizeCase{500, 1, 1},
                      SizeCase{501, 1, 1},   // 500 / 501 rounds down to 0: still printable
                      SizeCase{700, 1, 1})); // both rules below 1

// ---- Chord sheet

struct PaperCase
{
    bool a4;
    int copyrightY;
    int footerRuleY;
    int footerTextY;
};

class ChordSheetTest : public PageRoutinesTest, public ::testing::WithParamInterface<PaperCase>
{
};

TEST_P(ChordSheetTest, DrawsOnePageInCourier)
{
    setPaper(GetParam().a4);
    const QString chords = crLines({QStringLiteral("G       C"), QStringLiteral("Amazing grace")});
    setLibrary({{QStringLiteral("Amazing Grace"), QStringLiteral("G"), numberedLines(30),
                 QStringLiteral("(c) Trad"), chords}});
    RecordingGraphics g;
    SVmodule::PrintChordSheet(g, SVmodule::chordSheet(0), options); // 29 line breaks: 300 / 29

    const auto& ops = g.ops();
    ASSERT_EQ(ops.size(), 8u);
    expectText(ops[0], QStringLiteral("Chord Sheet...Example Church"), 169, 20, QStringLiteral("Times"), 18,
               false);
    expectLine(ops[1], 20, 30, 559, 30);
    expectText(ops[2], QStringLiteral("Amazing Grace"), 10, 50, QStringLiteral("courier"), 14, true);
    expectText(ops[3], QStringLiteral("G"), 530, 50, QStringLiteral("courier"), 14, true);
    expectText(ops[4], chords, 10, 80, QStringLiteral("courier"), 10, false);
    EXPECT_EQ(ops[4].wrap, 0);
    expectText(ops[5], QStringLiteral("(c) Trad"), 10, GetParam().copyrightY, QStringLiteral("courier"), 12,
               false);
    expectLine(ops[6], 10, GetParam().footerRuleY, 559, GetParam().footerRuleY);
    expectText(ops[7], SVmodule::kFooterText, kFooterLeft, GetParam().footerTextY, QStringLiteral("courier"),
               10, false);
    EXPECT_EQ(g.pageCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Papers, ChordSheetTest,
                         // On US Letter the copyright line's letters (0.2 × 12 below its baseline)
                         // would come within a point of the footer's rule at 722 from 720: it is
                         // raised to 718.
                         ::testing::Values(PaperCase{true, 765, 770, 780}, PaperCase{false, 718, 722, 730}));

TEST_F(PageRoutinesTest, ChordSheetNeverPrintsBelowTheSmallestReadableSize)
{
    setLibrary({{QStringLiteral("Song"), QStringLiteral("G"), QString(), QString(), QStringLiteral("G")}});
    for (const int ruleSize : {0, 1, 6}) { // as another size rule may give it
        SVmodule::ChordSheet sheet = SVmodule::chordSheet(0);
        sheet.size = ruleSize;
        RecordingGraphics g;
        SVmodule::PrintChordSheet(g, sheet, options);
        const auto texts = g.texts();
        ASSERT_EQ(texts[3].text, QStringLiteral("G")); // heading, title, key, chord version
        EXPECT_EQ(texts[3].size, 7);
    }
}

// ---- Printouts stay on the paper

struct FitCase
{
    int size;
    int lines;
    int chars; // in every line
    double top, bottom, width;
    int fitted;
    int pages = 1;
    int cutTo = 0; // characters a line keeps with the ellipsis, when it is cut
};

constexpr double kNoLimit = std::numeric_limits<double>::infinity();

class FitBlockTest : public PageRoutinesTest, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(FitBlockTest, TakesTheLargestSizeThatFitsDownToSevenThenCutsLinesAndGoesOnToMorePages)
{
    const FitCase& c = GetParam();
    RecordingGraphics g;
    g.setTextSize(13);
    QStringList lines;
    for (int i = 0; i < c.lines; ++i)
        lines.append(QString(c.chars, QLatin1Char('x')));
    lines << QString() << QString(); // blank lines at the end print nothing and take no room
    const SVmodule::FittedBlock block =
        SVmodule::fitBlock(g, lines, c.size, {c.top, c.bottom, c.width}, SVmodule::lineSpacing());
    EXPECT_EQ(block.size, c.fitted);
    ASSERT_EQ(int(block.pages.size()), c.pages);
    QStringList all;
    for (const QStringList& page : block.pages)
        all += page;
    ASSERT_EQ(all.size(), lines.size()); // every line, once, in order
    const QString line = c.cutTo ? QString(c.cutTo - 1, QLatin1Char('x')) + platform::Graphics::kEllipsis
                                 : QString(c.chars, QLatin1Char('x'));
    EXPECT_EQ(all.front(), line);
    EXPECT_EQ(g.textSize(), 13); // the context's size is left as it was
    EXPECT_TRUE(g.ops().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Blocks, FitBlockTest,
    // The last line's foot lies (lines - 1) × 1.2 × s + 0.2 × s below the first baseline; a line of
    // n characters is 0.5 × s × n wide.
    ::testing::Values(FitCase{22, 10, 4, 80, 755.4, kNoLimit, 22}, // fits as the rule gives it
                      FitCase{22, 28, 4, 80, 755.4, kNoLimit, 20}, // 80 + 27 × 24 + 4 = 732 at 20
                      FitCase{12, 80, 4, 80, 755.4, kNoLimit, 7},  // 80 + 79 × 8.4 + 1.4 = 745 at 7
                      FitCase{40, 1, 4, 80, 755.4, kNoLimit, 40},  // one line needs only its own foot
                      FitCase{40, 1, 4, 30, 755.4, kNoLimit, 37},  // its letters stay below the top
                      // Never below 7: 81 lines a page (80 + 80 × 8.4 + 1.4 = 753.4).
                      FitCase{22, 500, 4, 80, 755.4, kNoLimit, 7, 7},
                      FitCase{0, 3, 4, 80, 755.4, kNoLimit, 7},  // a size below 7 is raised to it
                      FitCase{22, 1, 72, 80, kNoLimit, 549, 15}, // 36 × 15 = 540 within 549
                      FitCase{22, 1, 80, 80, kNoLimit, 549, 13}, // 40 × 14 = 560 is too wide
                      FitCase{22, 1, 80, 80, kNoLimit, 566, 14}, // on wider paper one size more
                      FitCase{22, 28, 80, 80, 755.4, 549, 13},   // the width decides
                      FitCase{22, 40, 20, 80, 755.4, 549, 14},   // the height decides: 47 × 14
                      // Too wide even at 7: cut, 156 characters of 3.5 points in 549.
                      FitCase{22, 1, 2000, 80, kNoLimit, 549, 7, 1, 156}));

struct LongSheetCase
{
    bool a4;
    double copyrightY;
    int sheets; // too long even at the smallest size, 7, the chord version goes on over a second sheet
};

class LongChordSheetTest : public PageRoutinesTest, public ::testing::WithParamInterface<LongSheetCase>
{
};

TEST_P(LongChordSheetTest, AnEightyLineChordSheetEndsAboveItsCopyrightLine)
{
    setPaper(GetParam().a4);
    // 39 line breaks in the words: the rule gives 500 / 39 = 12, too large for 80 lines.
    setLibrary({{QStringLiteral("Long"), QStringLiteral("C"), numberedLines(40), QStringLiteral("(c) Long"),
                 numberedLines(80)}});
    EXPECT_EQ(SVmodule::fontsize(0, true), 12);
    RecordingGraphics g;
    SVmodule::PrintChordSheet(g, SVmodule::chordSheet(0), options);
    ASSERT_EQ(g.pageCount(), GetParam().sheets);
    const double copyrightTop = GetParam().copyrightY - 0.8 * 12;
    QStringList printed;
    for (int p = 1; p <= g.pageCount(); ++p) {
        const std::vector<Op> texts = g.opsOn(p, Kind::Text);
        ASSERT_EQ(texts.size(), 6u); // heading, title, key, chords, copyright, footer
        EXPECT_EQ(texts[1].text, QStringLiteral("Long"));
        const Op& chords = texts[3];
        const double s = chords.size;
        const int breaks = int(chords.text.count(QChar(13)));
        EXPECT_LE(80 + breaks * 1.2 * s + 0.2 * s, copyrightTop);
        if (g.pageCount() == 1) // the largest that fits
            EXPECT_GT(80 + breaks * 1.2 * (s + 1) + 0.2 * (s + 1), copyrightTop);
        else
            EXPECT_EQ(s, 7);
        if (p < g.pageCount()) { // a chord line goes on to the next sheet with its lyric line
            EXPECT_EQ((breaks + 1) % 2, 0);
        }
        EXPECT_EQ(texts[4].text, QStringLiteral("(c) Long"));
        EXPECT_EQ(texts[4].y, GetParam().copyrightY);
        printed += chords.text.split(QChar(13));
    }
    EXPECT_EQ(printed, numberedLines(80).split(QChar(13))); // every line, once, in order
    EXPECT_EQ(SVmodule::pointsize, 12);                     // the rule's size stays what the rule gave
}

TEST_P(LongChordSheetTest, OnPaperTheLastLineEndsAboveTheCopyrightLine)
{
    setPaper(GetParam().a4);
    setLibrary({{QStringLiteral("Long"), QStringLiteral("C"), numberedLines(40), QStringLiteral("(c) Long"),
                 numberedLines(80)}});
    const QString path = appPath(QStringLiteral("long.pdf"));
    {
        auto g = platform::PainterGraphics::pdf(path, printing::pageSizeOf(options.paper));
        SVmodule::PrintChordSheet(*g, SVmodule::chordSheet(0), options);
    }
    const std::vector<PdfWord> words = pdfWords(path);
    auto word = [&](const QString& text) { return pdfWord(words, text); };
    const PdfWord last = word(QStringLiteral("L80"));
    EXPECT_EQ(last.page, GetParam().sheets);
    for (const PdfWord& w : words)
        if (w.text == QLatin1String("(c)")) {
            for (const PdfWord& line : words)
                if (line.page == w.page && line.text.startsWith(QLatin1Char('L')) &&
                    line.text != QLatin1String("Long")) {
                    EXPECT_LT(line.yMax, w.yMin) << line.text.toStdString();
                }
        }
    EXPECT_EQ(word(QStringLiteral("L1")).page, 1);
}

INSTANTIATE_TEST_SUITE_P(Papers, LongChordSheetTest,
                         ::testing::Values(LongSheetCase{true, 765, 1}, LongSheetCase{false, 718, 2}),
                         [](const auto& info) { return info.param.a4 ? "A4" : "Letter"; });

// ---- OHP split

TEST_F(PageRoutinesTest, SplitPutsLinesInEvenSlotsAndBreaksInOdd)
{
    const QString cr(QChar(13));
    const QStringList expected{QStringLiteral("A"), cr, QStringLiteral("B"), cr,
                               QString(),           cr, QStringLiteral("C")};
    EXPECT_EQ(
        SVmodule::sectionohp(QStringLiteral("A") + cr + QStringLiteral("B") + cr + cr + QStringLiteral("C")),
        expected);
    EXPECT_EQ(SVmodule::sectionohp(QString()), QStringList{QString()});
}

TEST_F(PageRoutinesTest, SplitTakesWordsOfAnyLength)
{
    const QStringList parts = SVmodule::sectionohp(numberedLines(120) + QChar(13));
    ASSERT_EQ(parts.size(), 241);
    EXPECT_EQ(parts[5], QString(QChar(13)));
    EXPECT_EQ(parts[238], QStringLiteral("L120"));
    EXPECT_EQ(parts[240], QString());
}

// ---- OHP pages

// Pages of word lines: each inner list is one page.
using Pages = std::vector<QStringList>;

Pages chunk(int lines, int perPage)
{
    Pages pages;
    for (int i = 1; i <= lines; ++i) {
        if ((i - 1) % perPage == 0)
            pages.emplace_back();
        pages.back().append(QStringLiteral("L%1").arg(i));
    }
    return pages;
}

struct OhpCase
{
    const char* name;
    QString split;
    QString words;
    Pages pages;
};

class OhpPagesTest : public PageRoutinesTest, public ::testing::WithParamInterface<OhpCase>
{
};

TEST_P(OhpPagesTest, PagesTheWordsByTheSongsSplit)
{
    const OhpCase& c = GetParam();
    setLibrary({{QStringLiteral("Other"), QStringLiteral("C"), QStringLiteral("x"), QStringLiteral("x"),
                 QStringLiteral("?"), QString(), QStringLiteral("0"), QStringLiteral("0")},
                {QStringLiteral("Hymn"), QStringLiteral("D"), c.words, QStringLiteral("(c) Trad"),
                 QStringLiteral("?"), QString(), QStringLiteral("0"), c.split}});
    RecordingGraphics g;
    SVmodule::PrintOhp(g, SVmodule::ohpSheet(1), options.paper);

    const int pageCount = int(c.pages.size());
    ASSERT_EQ(g.pageCount(), pageCount);
    for (int p = 1; p <= pageCount; ++p) {
        SCOPED_TRACE(p);
        QStringList lines;
        QStringList labels;
        QStringList copyrights;
        int footers = 0;
        for (const Op& op : g.ops()) {
            if (op.page != p)
                continue;
            if (op.kind == Kind::Text && op.x == 10) {
                // Every word line is Times 28 bold, within 550 or short of the paper's edge
                // (549 from x = 10 on a printable width of 559), one step of 15 points apart,
                // a line break being a step as well; the first at 20, or as much lower as its
                // letters need to stay on the paper (0.8 × 28 above the baseline: 23).
                EXPECT_EQ(op.y, 23 + 30 * lines.size());
                EXPECT_EQ(op.font, QStringLiteral("Times"));
                EXPECT_EQ(op.size, 28);
                EXPECT_TRUE(op.bold);
                EXPECT_LE(0.5 * op.size * op.text.size(), 549);
                lines.append(op.text);
            } else if (op.kind == Kind::Text && op.x == 20 && op.y == 750) {
                EXPECT_EQ(op.size, 18);
                EXPECT_TRUE(op.bold);
                labels.append(op.text);
            } else if (op.kind == Kind::Text && op.x == 20 && op.y == 765) {
                EXPECT_EQ(op.size, 12);
                EXPECT_FALSE(op.bold);
                copyrights.append(op.text);
            } else if (op.kind == Kind::Text && op.text == SVmodule::kFooterText) {
                EXPECT_EQ(op.y, 780);
                ++footers;
            }
        }
        EXPECT_EQ(lines, c.pages[size_t(p - 1)]);
        // A song of one page has no label; on more pages every page has its own, once.
        if (pageCount == 1)
            EXPECT_TRUE(labels.isEmpty());
        else
            EXPECT_EQ(labels, QStringList{QStringLiteral("Hymn - %1").arg(p)});
        EXPECT_EQ(copyrights, p == pageCount ? QStringList{QStringLiteral("(c) Trad")} : QStringList{});
        EXPECT_EQ(footers, 1);
    }
    EXPECT_EQ(g.textFont(), QStringLiteral("Times"));
    EXPECT_EQ(g.textSize(), 10);
    EXPECT_FALSE(g.bold());
}

INSTANTIATE_TEST_SUITE_P(Splits, OhpPagesTest,
                         ::testing::Values(
                             // An even split s gives pages of s + 1 steps: 21 lines with the usual 40.
                             OhpCase{"Default40", QStringLiteral("40"), numberedLines(30), chunk(30, 21)},
                             // An odd split s gives pages of s + 2 steps: 4 lines with 5.
                             OhpCase{"Odd5", QStringLiteral("5"), numberedLines(10), chunk(10, 4)},
                             OhpCase{"Zero", QStringLiteral("0"), numberedLines(3), chunk(3, 1)},
                             OhpCase{"NoNumber", QStringLiteral("none"), numberedLines(3), chunk(3, 1)},
                             OhpCase{"LeadingNumber", QStringLiteral("5 steps"), numberedLines(5),
                                     chunk(5, 4)},
                             OhpCase{"OneLine", QStringLiteral("40"), QStringLiteral("L1"), chunk(1, 21)},
                             OhpCase{"EmptyWords", QStringLiteral("40"), QString(), Pages{QStringList{}}},
                             // The break after the last line ends a page: the last page has only its label,
                             // the copyright line and the footer.
                             OhpCase{"EndsOnBreak", QStringLiteral("40"), numberedLines(21) + QChar(13),
                                     Pages{chunk(21, 21)[0], QStringList{}}},
                             OhpCase{"FiftyBreaks", QStringLiteral("40"), numberedLines(51), chunk(51, 21)},
                             OhpCase{"LongWords", QStringLiteral("40"), numberedLines(120), chunk(120, 21)}),
                         [](const ::testing::TestParamInfo<OhpCase>& info) { return info.param.name; });

TEST_F(PageRoutinesTest, OhpOnLetterPaperMovesLabelsCopyrightAndFooter)
{
    setPaper(false);
    setLibrary({{QStringLiteral("Hymn"), QStringLiteral("D"), numberedLines(2), QStringLiteral("(c) Trad"),
                 QStringLiteral("?"), QString(), QStringLiteral("0"), QStringLiteral("0")}});
    RecordingGraphics g;
    SVmodule::PrintOhp(g, SVmodule::ohpSheet(0), options.paper);

    ASSERT_EQ(g.pageCount(), 2);
    const Op* first = g.findText(QStringLiteral("Hymn - 1"));
    const Op* second = g.findText(QStringLiteral("Hymn - 2"));
    ASSERT_TRUE(first && second);
    // The copyright line is raised to 718 to stay a point clear of the footer's rule, and the labels
    // to 704 to clear the copyright line's letters (718 - 0.8 × 12 - 0.2 × 18 = 704.8).
    EXPECT_EQ(first->y, 704);
    EXPECT_EQ(second->y, 704);
    EXPECT_EQ(second->page, 2);
    EXPECT_EQ(g.findText(QStringLiteral("(c) Trad"))->y, 718);
    const auto lines = opsOfKind(g, Kind::Line);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].y, 722);
    EXPECT_EQ(g.findText(SVmodule::kFooterText)->y, 730);
}

TEST_F(PageRoutinesTest, AnOhpWordTooLongForThePaperSetsItsLineSmaller)
{
    // A word of 40 characters is 560 points at 28 on the recording context: no wrap can break it,
    // and it passes the 549 points from x = 10 to A4's printable edge, and US Letter's 550 of the
    // wrap width. Only its own line is set smaller.
    setLibrary(
        {{QStringLiteral("Hymn"), QStringLiteral("D"),
          crLines({QStringLiteral("short"), QString(40, QLatin1Char('w'))}), QStringLiteral("(c) Trad")}});
    for (const bool a4 : {true, false}) {
        SCOPED_TRACE(a4);
        setPaper(a4);
        RecordingGraphics g(a4 ? 559 : 576, a4 ? 806 : 756);
        SVmodule::PrintOhp(g, SVmodule::ohpSheet(0), options.paper);
        EXPECT_EQ(g.findText(QStringLiteral("short"))->size, 28);
        const Op* word = g.findText(QString(40, QLatin1Char('w')));
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->size, 27);
        EXPECT_EQ(word->y, 53);
    }
}

TEST_F(PageRoutinesTest, AWordTooLongEvenAtTheSmallestSizeIsCutWithAnEllipsis)
{
    // 200 characters: 700 points at 7.
    const QString word(200, QLatin1Char('w'));
    setLibrary({{QStringLiteral("Hymn"), QStringLiteral("D"), word, QStringLiteral("(c) Trad")}});
    RecordingGraphics g;
    SVmodule::PrintOhp(g, SVmodule::ohpSheet(0), options.paper);
    const std::vector<Op> lines = g.opsOn(1, Kind::Text);
    const Op& cut = lines.front();
    EXPECT_EQ(cut.size, 7);
    EXPECT_EQ(cut.text, QString(155, QLatin1Char('w')) + QStringLiteral("\u2026")); // 156 × 3.5 = 546
}

struct LongSongCase
{
    bool a4;
    int perPage; // lines of words that end above the page label
};

class OhpRoomTest : public PageRoutinesTest, public ::testing::WithParamInterface<LongSongCase>
{
};

TEST_P(OhpRoomTest, ASplitLargerThanAPageHoldsPutsTheRestOnTheNextPage)
{
    // 40 lines at a split of 99: the split alone would take 50 lines a page. A line's letters reach
    // 0.2 × 28 below its baseline; the label's 0.8 × 18 above its own (750 on A4, 704 on Letter).
    const LongSongCase& c = GetParam();
    setPaper(c.a4);
    setLibrary({{QStringLiteral("Hymn"), QStringLiteral("D"), numberedLines(40), QStringLiteral("(c) Trad"),
                 QStringLiteral("?"), QString(), QStringLiteral("0"), QStringLiteral("99")}});
    RecordingGraphics g(c.a4 ? 559 : 576, c.a4 ? 806 : 756);
    SVmodule::PrintOhp(g, SVmodule::ohpSheet(0), options.paper);

    ASSERT_EQ(g.pageCount(), 2);
    QStringList printed;
    for (int p = 1; p <= 2; ++p) {
        const QStringList lines = g.textsFrom(p, 10);
        printed += lines;
        const Op* label = g.findText(QStringLiteral("Hymn - %1").arg(p));
        ASSERT_NE(label, nullptr);
        for (const Op& op : g.opsOn(p, Kind::Text))
            if (op.x == 10) {
                EXPECT_LE(op.y + 0.2 * op.size, label->y - 0.8 * 18) << op.text.toStdString();
            }
    }
    EXPECT_EQ(g.textsFrom(1, 10).size(), c.perPage);
    EXPECT_EQ(printed, chunk(40, 40)[0]); // every line, once, in order
}

INSTANTIATE_TEST_SUITE_P(Papers, OhpRoomTest,
                         ::testing::Values(LongSongCase{true, 24}, LongSongCase{false, 23}),
                         [](const auto& info) { return info.param.a4 ? "A4" : "Letter"; });

TEST_F(PageRoutinesTest, AWrappedOhpLineTakesTheLinesBelowIt)
{
    // 30 words of four characters: 149 characters, 2086 points at 28. Eight words (39 characters,
    // 546 points) fit in 549: four lines.
    QStringList words;
    for (int i = 0; i < 30; ++i)
        words.append(QStringLiteral("w%1").arg(i, 3, 10, QLatin1Char('0')));
    setLibrary({{QStringLiteral("Hymn"), QStringLiteral("D"),
                 crLines({words.join(' '), QStringLiteral("next")}), QStringLiteral("(c) Trad")}});
    RecordingGraphics g;
    SVmodule::PrintOhp(g, SVmodule::ohpSheet(0), options.paper);
    const std::vector<Op> lines = g.opsOn(1, Kind::Text);
    QStringList texts;
    for (const Op& op : lines)
        if (op.x == 10) {
            EXPECT_EQ(op.y, 23 + 30 * texts.size()) << op.text.toStdString();
            texts.append(op.text);
        }
    ASSERT_EQ(texts.size(), 5);
    EXPECT_EQ(texts.mid(0, 4).join(' '), words.join(' '));
    EXPECT_EQ(texts[4], QStringLiteral("next"));
}

struct ClearanceCase
{
    bool a4;
    int labelY;     // the OHP page label, size 18 bold
    int copyrightY; // the copyright line of OHP and chord sheets, size 12
};

class ClearanceTest : public PageRoutinesTest, public ::testing::WithParamInterface<ClearanceCase>
{
};

TEST_P(ClearanceTest, PageLabelCopyrightLineAndFooterRuleDoNotMeet)
{
    const ClearanceCase& c = GetParam();
    setPaper(c.a4);
    const double rule = c.a4 ? 770 : 722;
    setLibrary({{QStringLiteral("Hymn"), QStringLiteral("D"), numberedLines(2), QStringLiteral("(c) Trad"),
                 QStringLiteral("G"), QString(), QStringLiteral("0"), QStringLiteral("0")}});
    RecordingGraphics ohp;
    SVmodule::PrintOhp(ohp, SVmodule::ohpSheet(0), options.paper);
    const Op* label = ohp.findText(QStringLiteral("Hymn - 2"));
    const Op* copyright = ohp.findText(QStringLiteral("(c) Trad"));
    ASSERT_TRUE(label && copyright);
    EXPECT_EQ(label->page, copyright->page);
    EXPECT_EQ(label->y, c.labelY);
    EXPECT_EQ(copyright->y, c.copyrightY);
    // Letters reach 0.2 × size below the baseline and 0.8 × size above it.
    EXPECT_LE(label->y + 0.2 * 18, copyright->y - 0.8 * 12);
    EXPECT_LE(copyright->y + 0.2 * 12, rule - 1); // a point clear of the rule

    RecordingGraphics sheet;
    SVmodule::PrintChordSheet(sheet, SVmodule::chordSheet(0), options);
    EXPECT_EQ(sheet.findText(QStringLiteral("(c) Trad"))->y, c.copyrightY);
}

// On A4 everything stands where the layout puts it; on US Letter the copyright line is raised from
// 720 and the label from 710 only as far as they need.
INSTANTIATE_TEST_SUITE_P(Papers, ClearanceTest,
                         ::testing::Values(ClearanceCase{true, 750, 765}, ClearanceCase{false, 704, 718}),
                         [](const auto& info) { return info.param.a4 ? "A4" : "Letter"; });

TEST_F(PageRoutinesTest, OnPaperTheOhpLabelCopyrightAndFooterRuleDoNotMeet)
{
    setLibrary({{QStringLiteral("Hymn"), QStringLiteral("D"), numberedLines(2), QStringLiteral("(c) Trad"),
                 QStringLiteral("Gsus"), QString(), QStringLiteral("0"), QStringLiteral("0")}});
    for (const bool a4 : {true, false}) {
        SCOPED_TRACE(a4);
        setPaper(a4);
        const QString path = appPath(QStringLiteral("clear.pdf"));
        double top = 0;
        {
            auto g = platform::PainterGraphics::pdf(path, printing::pageSizeOf(options.paper));
            top = g->printer().pageLayout().paintRect(QPageLayout::Point).top();
            SVmodule::PrintOhp(*g, SVmodule::ohpSheet(0), options.paper);
            g->nextPage();
            SVmodule::PrintChordSheet(*g, SVmodule::chordSheet(0), options);
        }
        const double rule = top + (a4 ? 770 : 722);
        std::vector<PdfWord> words = pdfWords(path);
        std::vector<PdfWord> copyrights;
        for (const PdfWord& w : words)
            if (w.text == QLatin1String("(c)"))
                copyrights.push_back(w);
        ASSERT_EQ(copyrights.size(), 2u); // the OHP page's and the chord sheet's
        const PdfWord label = pdfWord(words, QStringLiteral("2"));
        EXPECT_EQ(label.page, copyrights[0].page);
        EXPECT_LE(label.yMax, copyrights[0].yMin + 0.5);
        for (const PdfWord& c : copyrights)
            EXPECT_LE(c.yMax, rule + 0.5) << c.page;
    }
}

// ---- Real PDF files

TEST_F(PageRoutinesTest, ChordSheetPrintsToPdf)
{
    const QString chords = crLines({QStringLiteral("G       C"), QStringLiteral("Amazing grace")});
    setLibrary({{QStringLiteral("Amazing Grace"), QStringLiteral("G"), numberedLines(2),
                 QStringLiteral("(c) Trad"), chords}});
    const QString path = appPath(QStringLiteral("chords.pdf"));
    {
        auto g = platform::PainterGraphics::pdf(path, QPageSize::A4);
        SVmodule::PrintChordSheet(*g, SVmodule::chordSheet(0), options);
    }
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"Chord Sheet...Example Church", "Amazing Grace", "G       C", "Amazing grace",
                             "(c) Trad", "Selvane - songs for worship - example.org/selvane"})
        EXPECT_THAT(pages[0].toStdString(), ::testing::HasSubstr(text));
}

TEST_F(PageRoutinesTest, OhpPagesPrintToPdf)
{
    setLibrary(
        {{QStringLiteral("Hymn"), QStringLiteral("D"), numberedLines(30), QStringLiteral("(c) Trad")}});
    const QString path = appPath(QStringLiteral("ohp.pdf"));
    {
        auto g = platform::PainterGraphics::pdf(path, QPageSize::Letter);
        setPaper(false);
        SVmodule::PrintOhp(*g, SVmodule::ohpSheet(0), options.paper);
    }
    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_THAT(pages[0].toStdString(), ::testing::HasSubstr("L21"));
    EXPECT_THAT(pages[0].toStdString(), ::testing::HasSubstr("Hymn - 1"));
    EXPECT_THAT(pages[0].toStdString(), ::testing::Not(::testing::HasSubstr("L22")));
    EXPECT_THAT(pages[1].toStdString(), ::testing::HasSubstr("L30"));
    EXPECT_THAT(pages[1].toStdString(), ::testing::HasSubstr("Hymn - 2"));
    EXPECT_THAT(pages[1].toStdString(), ::testing::HasSubstr("(c) Trad"));
    EXPECT_THAT(pages[1].toStdString(), ::testing::HasSubstr("example.org/selvane"));
}

} // namespace
