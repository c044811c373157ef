#include "Library.h"
#include "Pdf.h"
#include "SongTestSupport.h"
#include "WindowTest.h"

#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platformgui/Graphics.h"
#include "printing/PageRoutines.h"
#include "songs/SongPrinting.h"
#include "store/SVmodule.h"

#include <QFile>
#include <algorithm>
#include <functional>
#include <gmock/gmock.h>

using namespace songtest;
using namespace testlib;
using Op = RecordingGraphics::Op;
using Kind = RecordingGraphics::Kind;
using ::testing::HasSubstr;

namespace {

class SongPrintingTest : public WindowTest
{
protected:
    // Every test starts on A4, with "Example Church" in the headings and the words, not the
    // chords, shown; tests change these before printing.
    SongPrintingTest()
    {
        setPaper(true);
        setChurch(QStringLiteral("Example Church"));
        setChordsShown(false);
    }
};

// Keeps the text operations drawn on one page, pages counted from 1, in drawing order.
std::vector<Op> textsOnPage(const RecordingGraphics& g, int page)
{
    std::vector<Op> out;
    for (const Op& op : g.texts())
        if (op.page == page)
            out.push_back(op);
    return out;
}

// Collects, in print order, every text drawn at exactly (x, y). At (10, 50), where a sheet's title
// goes, this lists the titles of the sheets printed.
QStringList titlesOnPages(const RecordingGraphics& g, double x, double y)
{
    QStringList out;
    for (const Op& op : g.texts())
        if (op.x == x && op.y == y)
            out.append(op.text);
    return out;
}

// ---- Print One

struct SongSheetCase
{
    bool a4;
    int copyrightY;
    int footerRuleY;
    int footerTextY;
    int wordsSize; // the size rule's 21, lowered until the words end above the copyright line or footer
};

class SongSheetTest : public SongPrintingTest, public ::testing::WithParamInterface<SongSheetCase>
{
};

TEST_P(SongSheetTest, PrintOneWithWordsShownPrintsTheSongSheetOfTheSongOnShow)
{
    setPaper(GetParam().a4);
    // 32 line breaks: 685 / 32 gives 21, but 33 lines 1.2 × 21 apart would run off the page. On the
    // recording context the last line's foot lies 32 × 1.2 × s + 0.2 × s below y = 80: at 17 it
    // ends at 736.2, above the copyright line's tallest letters at 765 - 9.6; on US Letter the
    // copyright line stands above the footer, its letters a point clear of the rule at 722 from
    // 718, and 16 ends at 697.6, above 718 - 9.6.
    const QString words = numberedLines(33);
    // Song 0 is there only so that the sheet printed has to be the one on show, index 1, not the
    // first.
    setLibrary(
        {{QStringLiteral("First")},
         {QStringLiteral("Blessed"), QStringLiteral("Eb"), words, QStringLiteral("(c) Example Music")}});
    SVmodule::current = 1;
    SVmodule::print1_Action();

    const auto& ops = onlyJob().ops();
    ASSERT_EQ(ops.size(), 8u);
    EXPECT_EQ(ops[0].text, QStringLiteral("Song Sheet...Example Church"));
    EXPECT_EQ(ops[0].x, 173); // 27 characters, 243 points: 295 - 121.5
    EXPECT_EQ(ops[0].y, 20);
    EXPECT_EQ(ops[1].kind, Kind::Line);
    // Each tuple is text, x, y, font, size and bold for operations 2 to 5.
    const std::vector<std::tuple<QString, double, double, QString, double, bool>> texts{
        {QStringLiteral("Blessed"), 10, 50, QStringLiteral("Times"), 18, true},
        {QStringLiteral("Eb"), 530, 50, QStringLiteral("Times"), 18, true},
        {words, 10, 80, QStringLiteral("Times"), GetParam().wordsSize, false},
        {QStringLiteral("(c) Example Music"), 10, double(GetParam().copyrightY), QStringLiteral("Times"), 12,
         false}};
    for (size_t i = 0; i < texts.size(); ++i) {
        const Op& op = ops[i + 2];
        const auto& [text, x, y, font, size, bold] = texts[i];
        EXPECT_EQ(op.text, text);
        EXPECT_EQ(op.x, x);
        EXPECT_EQ(op.y, y);
        EXPECT_EQ(op.font, font);
        EXPECT_EQ(op.size, size);
        EXPECT_EQ(op.bold, bold);
        // A wrap of 0: no text is given a width to wrap in.
        EXPECT_EQ(op.wrap, 0);
    }
    EXPECT_EQ(ops[6].kind, Kind::Line);
    EXPECT_EQ(ops[6].y, GetParam().footerRuleY);
    EXPECT_EQ(ops[7].text, SVmodule::kFooterText);
    EXPECT_EQ(ops[7].y, GetParam().footerTextY);
    EXPECT_EQ(ops[7].size, 10);
    EXPECT_EQ(onlyJob().pageCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Papers, SongSheetTest,
                         ::testing::Values(SongSheetCase{true, 765, 770, 780, 17},
                                           SongSheetCase{false, 718, 722, 730, 16}));

TEST_F(SongPrintingTest, PrintOneWithChordsShownPrintsTheChordSheetEvenWithoutChords)
{
    // With chords shown, the chord field is printed in Courier under a "Chord Sheet" heading, even
    // when it holds only "?".
    setChordsShown(true);
    setLibrary(
        {{QStringLiteral("First")}, {QStringLiteral("Blessed"), QStringLiteral("Eb"), numberedLines(31)}});
    SVmodule::current = 1;
    SVmodule::print1_Action();

    RecordingGraphics& g = onlyJob();
    ASSERT_NE(g.findText(QStringLiteral("Chord Sheet...Example Church")), nullptr);
    const Op* chords = g.findText(QStringLiteral("?"));
    ASSERT_NE(chords, nullptr);
    EXPECT_EQ(chords->font, QStringLiteral("courier"));
    EXPECT_EQ(chords->size, 16); // the words' 30 line breaks: 500 / 30
    EXPECT_EQ(g.pageCount(), 1);
}

struct DialogCase
{
    const char* name;
    // The print action under test, one of SVmodule's menu actions.
    std::function<void()> command;
    QString noPrinter; // what no printer, or a job that cannot start, is told with after a beep
};

class PrintDialogTest : public SongPrintingTest, public ::testing::WithParamInterface<DialogCase>
{
protected:
    // Every dialog case prints from one three-line song.
    PrintDialogTest() { setLibrary({{QStringLiteral("Song"), QStringLiteral("G"), numberedLines(3)}}); }
};

TEST_P(PrintDialogTest, CancelPrintsNothingAndSaysNothing)
{
    // Cancelling the dialog must leave one dialog shown, no job, no beep and no message.
    seams.printService->cancelDialog = true;
    platform::runHandler(GetParam().command);
    EXPECT_EQ(seams.printService->dialogs, 1);
    EXPECT_TRUE(seams.printService->jobs.empty());
    EXPECT_EQ(seams.messages->beeps, 0);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_P(PrintDialogTest, NoPrinterIsToldInTheCommandsOwnWords)
{
    // With no printer no job starts. The CCLI report's empty noPrinter means it neither beeps nor
    // shows anything.
    seams.printService->noPrinter = true;
    platform::runHandler(GetParam().command);
    EXPECT_TRUE(seams.printService->jobs.empty());
    const QString& message = GetParam().noPrinter;
    EXPECT_EQ(seams.messages->beeps, message.isEmpty() ? 0 : 1);
    EXPECT_EQ(seams.messages->shown, message.isEmpty() ? QStringList() : QStringList{message});
}

TEST_P(PrintDialogTest, AJobThatCannotStartIsToldLikeAMissingPrinter)
{
    seams.printService->jobsRefused = true;
    platform::runHandler(GetParam().command);
    // One job is made, and it ends finished even though it never started.
    ASSERT_EQ(seams.printService->jobs.size(), 1u);
    EXPECT_TRUE(seams.printService->jobs[0]->finished());
    // The report says nothing without a printer; a job that cannot start is still no success.
    const QString& message = GetParam().noPrinter;
    EXPECT_EQ(seams.messages->shown, QStringList{message.isEmpty() ? platform::kNilObjectMessage : message});
}

TEST_P(PrintDialogTest, APdfFileThatCouldNotBeWrittenIsToldByNameWithTheReason)
{
    printToPdf(QStringLiteral("/dev/full")); // a device that takes nothing: never replaced
    platform::runHandler(GetParam().command);
    // The message names the file and gives the reason, with one beep.
    EXPECT_EQ(seams.messages->shown,
              QStringList{QStringLiteral(
                  "The printout could not be written to the file \"/dev/full\": the disk is full.")});
    EXPECT_EQ(seams.messages->beeps, 1);
}

// The last argument names each case's tests after the command, for example PrintCcli.
INSTANTIATE_TEST_SUITE_P(Commands, PrintDialogTest,
                         ::testing::Values(DialogCase{"PrintOne", SVmodule::print1_Action,
                                                      QStringLiteral("Sorry, can't find the printer.")},
                                           DialogCase{"PrintAll", SVmodule::printall_Action,
                                                      QStringLiteral("Sorry, can't find the printer.")},
                                           DialogCase{"PrintOhp", SVmodule::printohp_Action,
                                                      QStringLiteral("Sorry, can't find the printer.")},
                                           DialogCase{"PrintCcli", SVmodule::printccli_Action, QString()}),
                         [](const ::testing::TestParamInfo<DialogCase>& info) { return info.param.name; });

TEST_F(SongPrintingTest, EachPrintoutIsNamedForItsPdfFile)
{
    setLibrary({{QStringLiteral("First")}, {QStringLiteral("Be Thou My Vision"), QStringLiteral("Eb")}});
    SVmodule::current = 1;
    // Each command records one name with the print service, in call order. One sheet and the OHP
    // use the song's title, Print All uses "Songs" and the report uses "CCLi Songs Sung".
    for (const auto& command : {SVmodule::print1_Action, SVmodule::printall_Action, SVmodule::printohp_Action,
                                SVmodule::printccli_Action})
        command();
    EXPECT_EQ(seams.printService->names,
              QStringList({"Be Thou My Vision", "Songs", "Be Thou My Vision", "CCLi Songs Sung"}));

    // A title that gives no file name ("", "." or "..") leaves the file the program's own name.
    for (const char* title : {"", ".", ".."}) {
        // The title is changed in place, so song 1 stays the one on show.
        SVmodule::lyrics(SVmodule::fTitle, 1) = QLatin1String(title);
        SVmodule::print1_Action();
        // Each of "", "." and ".." falls back to the program's name.
        EXPECT_EQ(seams.printService->names.last(), QStringLiteral("Selvane")) << title;
    }
}

// ---- Print All

TEST_F(SongPrintingTest, PrintAllWithWordsShownPrintsEverySongOneToAPage)
{
    // Three songs with only titles; with the words shown, every song prints.
    setLibrary({{QStringLiteral("A")}, {QStringLiteral("B")}, {QStringLiteral("C")}});
    SVmodule::printall_Action();

    RecordingGraphics& g = onlyJob();
    // One page to a song, with two page breaks between them.
    EXPECT_EQ(g.pageCount(), 3);
    EXPECT_EQ(g.newPages(), 2);
    EXPECT_EQ(titlesOnPages(g, 10, 50),
              (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    for (int p = 1; p <= 3; ++p)
        EXPECT_EQ(textsOnPage(g, p).front().text, QStringLiteral("Song Sheet...Example Church"));
    EXPECT_EQ(g.ops().back().kind, Kind::Text); // no page after the last song
}

std::vector<Song> chordLibrary()
{
    return {{QStringLiteral("A"), QStringLiteral("G"), numberedLines(2), QStringLiteral("c"),
             QStringLiteral("G C")},
            {QStringLiteral("B"), QStringLiteral("G"), numberedLines(2), QStringLiteral("c"),
             QStringLiteral("?")},
            {QStringLiteral("C"), QStringLiteral("G"), numberedLines(2), QStringLiteral("c"), QString()},
            {QStringLiteral("D"), QStringLiteral("G"), numberedLines(2), QStringLiteral("c"),
             QStringLiteral("?")}};
}

TEST_F(SongPrintingTest, PrintAllWithChordsShownLeavesOutSongsWithoutChords)
{
    setChordsShown(true);
    setLibrary(chordLibrary());
    SVmodule::printall_Action();

    RecordingGraphics& g = onlyJob();
    // An empty chord version still prints; "?" does not. A page is asked for after every sheet
    // but the library's last song, so the job ends with a page break.
    EXPECT_EQ(titlesOnPages(g, 10, 50), (QStringList{QStringLiteral("A"), QStringLiteral("C")}));
    // The breaks follow A and C. D, the last song, is left out, so C's break ends the job.
    EXPECT_EQ(g.newPages(), 2);
    EXPECT_EQ(g.ops().back().kind, Kind::NewPage);
}

TEST_F(SongPrintingTest, PrintAllToPdfLeavesNoBlankSheetAfterTheLastSong)
{
    setChordsShown(true);
    setLibrary(chordLibrary());
    const QString path = appPath(QStringLiteral("chords.pdf"));
    printToPdf(path);
    SVmodule::printall_Action();

    const QStringList pages = pdfPages(path);
    // The trailing page break leaves no blank third page: A's sheet with its "G C" chords, then
    // C's sheet.
    ASSERT_EQ(pages.size(), 2);
    EXPECT_THAT(pages[0].toStdString(), HasSubstr("G C"));
    EXPECT_THAT(pages[1].toStdString(), HasSubstr("Chord Sheet...Example Church"));
}

TEST_F(SongPrintingTest, PrintAllOfAnEmptyLibraryPrintsNothing)
{
    // An empty library draws nothing on the recording context and, printed to PDF, writes no file
    // at all.
    setLibrary({});
    SVmodule::printall_Action();
    EXPECT_TRUE(onlyJob().ops().empty());

    const QString path = appPath(QStringLiteral("empty.pdf"));
    printToPdf(path);
    SVmodule::printall_Action();
    EXPECT_FALSE(QFile::exists(path));
}

// ---- Print as OHP

TEST_F(SongPrintingTest, PrintOhpPagesTheSongOnShowByItsOwnSplit)
{
    // After the chords come the CCLI number, times sung and split. The song not on show splits at
    // 0 and the song on show at 40, over five lines, so one page prints with no part heading such
    // as "Hymn - 1".
    setLibrary({{QStringLiteral("Other"), QStringLiteral("G"), numberedLines(5), QStringLiteral("c"),
                 QStringLiteral("?"), QString(), QStringLiteral("0"), QStringLiteral("0")},
                {QStringLiteral("Hymn"), QStringLiteral("G"), numberedLines(5), QStringLiteral("(c) Trad"),
                 QStringLiteral("?"), QString(), QStringLiteral("0"), QStringLiteral("40")}});
    SVmodule::current = 1;
    // The window's split field is set to 0, unlike the song's own 40, so the printout shows which
    // of the two is used.
    songs::Songwindow::get().splitfield->setText(QStringLiteral("0"));
    SVmodule::printohp_Action();

    RecordingGraphics& g = onlyJob();
    EXPECT_EQ(g.pageCount(), 1);
    EXPECT_EQ(g.findText(QStringLiteral("Hymn - 1")), nullptr);
    ASSERT_NE(g.findText(QStringLiteral("L5")), nullptr);
    // 20, lowered to keep the first line's letters on the paper.
    EXPECT_EQ(g.findText(QStringLiteral("L5"))->y, 143);
    EXPECT_EQ(g.findText(QStringLiteral("(c) Trad"))->y, 765);
    // The window is shared through Songwindow::get, so its field is set back to 40 for the tests
    // that follow.
    songs::Songwindow::get().splitfield->setText(QStringLiteral("40"));
}

// ---- CCLI report

struct CcliCase
{
    const char* name;
    bool a4;
    QStringList sung; // times sung of each song, in library order
    // Rows expected on each page; the vector's size is the page count.
    std::vector<int> rowsPerPage;
};

// A list of n copies of value, for libraries in which every song was sung the same number of
// times.
QStringList repeated(const QString& value, int n)
{
    QStringList out;
    for (int i = 0; i < n; ++i)
        out.append(value);
    return out;
}

class CcliReportTest : public SongPrintingTest, public ::testing::WithParamInterface<CcliCase>
{
};

TEST_P(CcliReportTest, ListsTheSungSongsPageByPage)
{
    const CcliCase& c = GetParam();
    setPaper(c.a4);
    std::vector<Song> library;
    // Song i gets the CCLI number "CCLI i" and c.sung[i] as its times sung, with empty words and
    // "?" chords.
    for (int i = 0; i < c.sung.size(); ++i)
        library.push_back({QStringLiteral("Song %1").arg(i), QStringLiteral("G"), QString(), QString(),
                           QStringLiteral("?"), QStringLiteral("CCLI %1").arg(i), c.sung[i]});
    setLibrary(library);
    SVmodule::printccli_Action();

    RecordingGraphics& g = onlyJob();
    const int pages = int(c.rowsPerPage.size());
    ASSERT_EQ(g.pageCount(), pages);
    // The page label stands at 758 on A4 and at 718 on US Letter.
    const int labelY = c.a4 ? 758 : 718;
    // Index of the next library song expected in the report; songs that are not listed are skipped
    // over.
    int song = 0;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE(p);
        const auto texts = textsOnPage(g, p);
        const int rows = c.rowsPerPage[size_t(p - 1)];
        // heading, three texts a row, the page label, the footer
        ASSERT_EQ(int(texts.size()), 1 + 3 * rows + 2);
        EXPECT_EQ(texts[0].text, QStringLiteral("CCLi Songs Sung - Example Church"));
        for (int r = 0; r < rows; ++r) {
            // Only songs whose times sung begin with a number above 0 are listed, so "0", "x" and
            // "-1" are passed over.
            while (platform::numbers::leadingInt(c.sung[song]) <= 0)
                ++song;
            // Rows are 16 points apart from y = 50; row 43, the last on A4, is at 50 + 16 × 43 =
            // 738.
            const int y = 50 + 16 * r;
            const Op& title = texts[size_t(1 + 3 * r)];
            const Op& ccli = texts[size_t(2 + 3 * r)];
            const Op& times = texts[size_t(3 + 3 * r)];
            EXPECT_EQ(title.text, QStringLiteral("Song %1").arg(song));
            EXPECT_EQ(ccli.text, QStringLiteral("CCLI %1").arg(song));
            EXPECT_EQ(times.text, c.sung[song]);
            // Title at x 20, CCLI number at 450 and times sung at 550, all on the row's y.
            EXPECT_EQ(std::make_tuple(title.x, title.y, ccli.x, ccli.y, times.x, times.y),
                      std::make_tuple(20.0, double(y), 450.0, double(y), 550.0, double(y)));
            EXPECT_EQ(title.font, QStringLiteral("Times"));
            EXPECT_EQ(title.size, 14);
            EXPECT_FALSE(title.bold);
            ++song;
        }
        // The page label and the footer close every page, even one with no rows.
        const Op& label = texts[texts.size() - 2];
        EXPECT_EQ(label.text, QStringLiteral("page - %1").arg(p));
        EXPECT_EQ(label.x, 250);
        EXPECT_EQ(label.y, labelY);
        EXPECT_EQ(label.size, 14);
        EXPECT_EQ(texts.back().text, SVmodule::kFooterText);
    }
}

// On US Letter, row 40 at 690 ends at 692.8, above 718 - 11.2 = 706.8, while a 42nd row at 706
// would end at 708.8. In A4FullThenUnsung the unsung 45th song still opens a second page, which
// gets only heading, label and footer. OnlySungSongs lists just "3" and "12". NoneSung and
// EmptyLibrary print one page with no rows.
INSTANTIATE_TEST_SUITE_P(
    Libraries, CcliReportTest,
    ::testing::Values(
        // A page holds the rows whose letters end above the page label's (0.2 × 14 below a row's
        // baseline, 0.8 × 14 above the label's): 44 on A4, down to y = 738; 41 on US Letter.
        CcliCase{"A4TwoPages", true, repeated(QStringLiteral("2"), 46), {44, 2}},
        CcliCase{"A4ExactlyFull", true, repeated(QStringLiteral("2"), 44), {44}},
        // The page is full when the next song is reached, sung or not.
        CcliCase{"A4FullThenUnsung", true, repeated(QStringLiteral("2"), 44) << QStringLiteral("0"), {44, 0}},
        CcliCase{"LetterTwoPages", false, repeated(QStringLiteral("1"), 43), {41, 2}},
        CcliCase{"OnlySungSongs",
                 true,
                 {QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("x"), QStringLiteral("12"),
                  QStringLiteral("-1")},
                 {2}},
        CcliCase{"NoneSung", true, repeated(QStringLiteral("0"), 3), {0}},
        CcliCase{"EmptyLibrary", true, {}, {0}}),
    [](const ::testing::TestParamInfo<CcliCase>& info) { return info.param.name; });

// ---- Sheets stay on the paper

struct LongSheetCase
{
    const char* name;
    bool a4;
    // Whether the 80-line chord sheet or the 40-line song sheet is printed.
    bool chords;
    double bottom; // the copyright line's tallest letters (size 12 at 765, or on US Letter at 718,
                   // where its letters clear the footer's rule)
    int sheets;    // a block too long even at the smallest size, 7, goes on over a second sheet
};

class LongSheetTest : public SongPrintingTest, public ::testing::WithParamInterface<LongSheetCase>
{
};

TEST_P(LongSheetTest, TheLastLineEndsAboveTheCopyrightLineAndFooter)
{
    const LongSheetCase& c = GetParam();
    setPaper(c.a4);
    setChordsShown(c.chords);
    // A song sheet of 40 lines; a chord sheet of 80 lines over 40 lines of words.
    setLibrary({{QStringLiteral("Long"), QStringLiteral("C"), numberedLines(40), QStringLiteral("(c) Long"),
                 numberedLines(80)}});
    SVmodule::print1_Action();

    const RecordingGraphics& g = onlyJob();
    // The dialog must open on the paper chosen.
    EXPECT_EQ(seams.printService->papers,
              std::vector<platform::PrintService::Paper>{c.a4 ? QPageSize::A4 : QPageSize::Letter});
    const int lines = c.chords ? 80 : 40;
    ASSERT_EQ(g.pageCount(), c.sheets);
    QStringList printed;
    double size = 0;
    for (int p = 1; p <= c.sheets; ++p) {
        const std::vector<Op> bodies = g.opsOn(p, Kind::Text);
        const Op& body = bodies[3]; // the heading, the title and the key before it
        // The CR count is the number of line breaks, 39 for the whole 40-line song sheet.
        const int breaks = int(body.text.count(QChar(13)));
        size = body.size;
        // The last line's foot lies 1.2 × size per break plus 0.2 × size below y = 80. For 40
        // lines on A4, size 14 ends at 80 + 39 × 16.8 + 2.8 = 738, within 755.4, and size 15 at
        // 785. For 80 chord lines on US Letter even size 7 ends at 745, past 708.4.
        EXPECT_LE(80 + breaks * 1.2 * size + 0.2 * size, c.bottom) << p;
        EXPECT_EQ(bodies[1].text, QStringLiteral("Long")) << p; // every sheet has its title
        // Lines from every sheet are gathered, to check that none is lost or repeated where the
        // block is split.
        printed += body.text.split(QChar(13));
    }
    EXPECT_EQ(printed, numberedLines(lines).split(QChar(13))); // every line, once, in order
    // With one sheet, one size larger must no longer fit, which proves the size is the largest; a
    // block split over sheets must be at the smallest size, 7.
    if (c.sheets == 1)                                         // the largest size that fits
        EXPECT_GT(80 + (lines - 1) * 1.2 * (size + 1) + 0.2 * (size + 1), c.bottom);
    else
        EXPECT_EQ(size, 7);

    // On paper, with the fonts' own line spacing.
    const QString path = appPath(QStringLiteral("long.pdf"));
    printToPdf(path);
    SVmodule::print1_Action();
    const std::vector<PdfWord> words = pdfWords(path);
    auto word = [&](const QString& text) { return pdfWord(words, text); };
    // The block's last line is found in the PDF by its numbered word.
    const PdfWord last = word(c.chords ? QStringLiteral("L80") : QStringLiteral("L40"));
    std::vector<PdfWord> copyrights;
    for (const PdfWord& w : words)
        if (w.text == QLatin1String("(c)") && w.page == last.page)
            copyrights.push_back(w);
    ASSERT_EQ(copyrights.size(), 1u);
    EXPECT_LT(last.yMax, copyrights[0].yMin);
    EXPECT_LT(last.yMax, word(QStringLiteral("example.org/selvane")).yMin - 8); // above the footer's rule
}

INSTANTIATE_TEST_SUITE_P(Sheets, LongSheetTest,
                         ::testing::Values(LongSheetCase{"SongSheetA4", true, false, 765 - 9.6, 1},
                                           LongSheetCase{"SongSheetLetter", false, false, 718 - 9.6, 1},
                                           LongSheetCase{"ChordSheetA4", true, true, 765 - 9.6, 1},
                                           LongSheetCase{"ChordSheetLetter", false, true, 718 - 9.6, 2}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SongPrintingTest, EveryPrintDialogStartsOnThePaperChosen)
{
    setLibrary({{QStringLiteral("Song"), QStringLiteral("G"), numberedLines(3)}});
    // For each paper in turn, the four commands must record four dialogs opened on it.
    for (const bool a4 : {true, false}) {
        setPaper(a4);
        seams.printService->papers.clear();
        for (auto command : {SVmodule::print1_Action, SVmodule::printall_Action, SVmodule::printohp_Action,
                             SVmodule::printccli_Action})
            command();
        EXPECT_EQ(seams.printService->papers,
                  std::vector<platform::PrintService::Paper>(4, a4 ? QPageSize::A4 : QPageSize::Letter));
    }
}

struct WideSheetCase
{
    const char* name;
    bool a4;
    bool chords;
    int size; // the largest whole size at which the widest line ends within the printable width
};

class WideSheetTest : public SongPrintingTest, public ::testing::WithParamInterface<WideSheetCase>
{
};

TEST_P(WideSheetTest, TheWidestLineEndsWithinThePrintableWidth)
{
    const WideSheetCase& c = GetParam();
    setPaper(c.a4);
    setChordsShown(c.chords);
    // Three lines of words give size 22 by either rule; the chord version's middle line is 80
    // characters, 40 × s points wide on the recording context from x = 10: within 549 points (A4)
    // at 13, within 566 (US Letter) at 14.
    const QString wide = QString(76, QLatin1Char('x')) + QStringLiteral(" end");
    const QString text = crLines({QStringLiteral("G"), wide, QStringLiteral("amen")});
    setLibrary({{QStringLiteral("Wide"), QStringLiteral("G"), text, QStringLiteral("(c) Wide"), text}});
    SVmodule::print1_Action();
    // The body is found by its whole text; the chord version equals the words here, so either
    // sheet draws the same text.
    const Op* body = onlyJob().findText(text);
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->size, c.size);
    // The recording context gives each character half the size in width, so at 13 the line ends at
    // 10 + 0.5 × 13 × 80 = 530.
    EXPECT_LE(10 + 0.5 * body->size * 80, onlyJob().width());
}

INSTANTIATE_TEST_SUITE_P(Sheets, WideSheetTest,
                         ::testing::Values(WideSheetCase{"SongSheetA4", true, false, 13},
                                           WideSheetCase{"SongSheetLetter", false, false, 14},
                                           WideSheetCase{"ChordSheetA4", true, true, 13},
                                           WideSheetCase{"ChordSheetLetter", false, true, 14}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SongPrintingTest, AWideChordLineStaysOnThePaperOfEitherSize)
{
    setChordsShown(true);
    // Two line breaks in the words: 22 points, at which this 68-character chord line in Courier would
    // be about 900 points wide.
    const QString wide =
        QStringLiteral("Am7     C       D       Em      C       G       D       G       last");
    setLibrary({{QStringLiteral("Wide"), QStringLiteral("G"), numberedLines(3), QStringLiteral("(c) Wide"),
                 crLines({wide, QStringLiteral("words")})}});
    // Paper widths in points: 595 for A4, 612 for US Letter.
    for (const auto& [a4, paperWidth] : {std::pair{true, 595.0}, std::pair{false, 612.0}}) {
        SCOPED_TRACE(a4);
        setPaper(a4);
        const QString path = appPath(QStringLiteral("wide.pdf"));
        // The PDF is written on the paper that is set, so the real Courier widths are what get
        // measured.
        printToPdf(path, a4 ? QPageSize::A4 : QPageSize::Letter);
        SVmodule::print1_Action();
        const std::vector<PdfWord> words = pdfWords(path);
        const PdfWord first = pdfWord(words, QStringLiteral("Am7"));
        const PdfWord last = pdfWord(words, QStringLiteral("last"));
        EXPECT_EQ(last.page, 1);
        // The first and the last chord sharing one line shows the line was shrunk, not wrapped.
        EXPECT_NEAR(last.yMax, first.yMax, 0.5); // on its own line, not wrapped
        EXPECT_LE(last.xMax, paperWidth - 10);   // within the printable width
        // Ending more than 80 points from the edge would mean a size smaller than needed.
        EXPECT_GT(last.xMax, paperWidth - 80);   // as large as fits
    }
}

struct CopiesCase
{
    int copies;
    bool collate;
    bool reverse;
    QStringList order; // the songs' titles, page by page
};

TEST_F(SongPrintingTest, PrintingToAFileMakesTheCopiesInTheOrderTheDialogAsked)
{
    setLibrary({{QStringLiteral("Alpha"), QStringLiteral("G"), QStringLiteral("a")},
                {QStringLiteral("Bravo"), QStringLiteral("G"), QStringLiteral("b")},
                {QStringLiteral("Charlie"), QStringLiteral("G"), QStringLiteral("c")}});
    // Collated copies repeat the whole run, uncollated copies repeat each page in place, and
    // reverse starts from the last song. The page count must equal the number of titles listed.
    const CopiesCase cases[] = {
        {1, true, false, {"Alpha", "Bravo", "Charlie"}},
        {1, true, true, {"Charlie", "Bravo", "Alpha"}},
        {2, true, true, {"Charlie", "Bravo", "Alpha", "Charlie", "Bravo", "Alpha"}},
        {2, false, false, {"Alpha", "Alpha", "Bravo", "Bravo", "Charlie", "Charlie"}},
        {2, false, true, {"Charlie", "Charlie", "Bravo", "Bravo", "Alpha", "Alpha"}},
    };
    for (const CopiesCase& c : cases) {
        SCOPED_TRACE(c.order.join(QLatin1Char(' ')).toStdString());
        const QString path = appPath(QStringLiteral("copies.pdf"));
        // The PDF service is given the copies, collation and order that a print dialog would set.
        PdfPrintService& service = printToPdf(path);
        service.copies = c.copies;
        service.collate = c.collate;
        service.reverse = c.reverse;
        SVmodule::printall_Action();
        QStringList titles;
        // Only the three titles are kept from the PDF's words, in page order.
        for (const PdfWord& word : pdfWords(path))
            if (c.order.contains(word.text))
                titles.append(word.text);
        EXPECT_EQ(titles, c.order);
        EXPECT_EQ(pdfPages(path).size(), c.order.size());
    }
}

// ---- Real PDF files

TEST_F(SongPrintingTest, SongSheetPrintsToPdf)
{
    // The library holds one song, so it is the one printed.
    setLibrary({{QStringLiteral("Blessed"), QStringLiteral("Eb"),
                 crLines({QStringLiteral("Blessed be your name"), QStringLiteral("in the land")}),
                 QStringLiteral("(c) Example Music")}});
    const QString path = appPath(QStringLiteral("song.pdf"));
    printToPdf(path);
    SVmodule::print1_Action();

    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    // Every part of the song sheet, the footer text included, must appear as text on the single
    // page.
    for (const char* text :
         {"Song Sheet...Example Church", "Blessed", "Eb", "Blessed be your name", "in the land",
          "(c) Example Music", "Selvane - songs for worship - example.org/selvane"})
        EXPECT_THAT(pages[0].toStdString(), HasSubstr(text));
}

TEST_F(SongPrintingTest, CcliReportPrintsToPdf)
{
    std::vector<Song> library;
    // 46 songs, each sung twice: Song 0 to Song 43 fill page 1 and the last two go to page 2, as
    // in A4TwoPages.
    for (int i = 0; i < 46; ++i)
        library.push_back({QStringLiteral("Song %1").arg(i), QStringLiteral("G"), QString(), QString(),
                           QStringLiteral("?"), QStringLiteral("CCLI %1").arg(i), QStringLiteral("2")});
    setLibrary(library);
    const QString path = appPath(QStringLiteral("ccli.pdf"));
    printToPdf(path);
    SVmodule::printccli_Action();

    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 2);
    EXPECT_THAT(pages[0].toStdString(), HasSubstr("CCLi Songs Sung - Example Church"));
    EXPECT_THAT(pages[0].toStdString(), HasSubstr("Song 43"));
    EXPECT_THAT(pages[0].toStdString(), HasSubstr("page - 1"));
    EXPECT_THAT(pages[1].toStdString(), HasSubstr("CCLi Songs Sung - Example Church"));
    EXPECT_THAT(pages[1].toStdString(), HasSubstr("Song 44"));
    EXPECT_THAT(pages[1].toStdString(), HasSubstr("Song 45"));
    EXPECT_THAT(pages[1].toStdString(), HasSubstr("CCLI 45"));
    EXPECT_THAT(pages[1].toStdString(), HasSubstr("page - 2"));
}

} // namespace
