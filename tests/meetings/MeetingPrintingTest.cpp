/*
 * Checks the planner's three printouts (the song list, the chord sheets and the OHP sheets) by
 * choosing their menu items and reading what the fake print service's recording graphics drew:
 * texts with position, size, style and page, lines, and page breaks. Before each test the fixture
 * loads a four-song library whose songs tell the sheets apart, checks the A4 paper button and sets
 * a profile whose church name heads the pages. plan() then drags songs into slots. Drawn flattens
 * each recorded text so that a whole printout can be compared in one EXPECT_EQ. The last tests
 * print to real PDF files and read their words back.
 */
#include "MeetingTestSupport.h"
#include "Pdf.h"

#include "platform/Errors.h"
#include "printing/PageRoutines.h"
#include "printing/pwindow.h"
#include "store/SVmodule.h"
#include "store/UserProfile.h"

#include <QRadioButton>
#include <algorithm>
#include <gmock/gmock.h>
#include <ostream>

using namespace SVmodule;
using testlib::crLines;
using testlib::numberedLines;
using Op = RecordingGraphics::Op;
using Kind = RecordingGraphics::Kind;
using ::testing::HasSubstr;

namespace {

// A text as a printout drew it.
struct Drawn
{
    // The text as passed to the graphics, compared whole.
    QString text;
    double x = 0, y = 0;
    double size = 0;
    bool bold = false, italic = false, underline = false;
    // One-based: the first page is 1 and each newPage raises it.
    int page = 1;
    // The defaulted comparison checks every field, so a text that is right but drawn one point off
    // fails.
    bool operator==(const Drawn&) const = default;
};

// gtest finds this by argument lookup and uses it to print a Drawn in failure messages.
void PrintTo(const Drawn& d, std::ostream* os)
{
    *os << '"' << d.text.toStdString() << "\" at (" << d.x << ", " << d.y << ") size " << d.size
        << (d.bold ? " bold" : "") << (d.italic ? " italic" : "") << (d.underline ? " underlined" : "")
        << " page " << d.page;
}

// Keeps only the text ops, in drawing order. The font name is left out; the song-list test checks
// it on its own.
std::vector<Drawn> drawn(const RecordingGraphics& g)
{
    std::vector<Drawn> out;
    for (const Op& op : g.texts())
        out.push_back({op.text, op.x, op.y, op.size, op.bold, op.italic, op.underline, op.page});
    return out;
}

// The library the printouts read: words, chord versions and OHP splits that tell the sheets apart.
const std::vector<testlib::Song>& printLibrary()
{
    // Built once, on the first call, and shared by every test. The fixture hands it to setLibrary
    // again before each test, because one test shrinks the library.
    static const std::vector<testlib::Song> songs = [] {
        std::vector<testlib::Song> list = {
            {"Amazing Grace", "G", crLines({"Amazing grace", "how sweet", "the sound"}), "(c) Newton",
             crLines({"G   C", "Amazing grace", "D", "how sweet"})},
            // Six lines paged two to a page.
            {"Blessed", "D", numberedLines(6), "(c) Redman", crLines({"D", "Blessed"})},
            {"Chant", "Dm", crLines({"Kyrie", "eleison"}), "Traditional"}, // no chord version yet
            // Words on two lines, so the size rule gives 22, while the chord version runs to 60.
            {"Long Chords", "E", crLines({"one", "two"}), "(c) Long", numberedLines(60)},
        };
        // Blessed's split of 2 pages its six OHP lines two to a page, giving three pages.
        list[1].split = QStringLiteral("2");
        return list;
    }();
    return songs;
}

class MeetingPrintingTest : public MeetingTest
{
protected:
    MeetingPrintingTest()
    {
        testlib::setLibrary(printLibrary());
        setPaper(true);
        store::userprofile::setProfile(
            {QStringLiteral("Ann"), QStringLiteral("Leader"), QStringLiteral("Example Church")});
    }

    // Checks the print window's A4 or US Letter button. The button that is checked decides the
    // paper the printouts use.
    static void setPaper(bool a4)
    {
        printing::pwindow& p = printing::pwindow::get();
        (a4 ? p.ukbutt : p.usabutt)->setChecked(true);
    }

    // The planner with the songs dragged onto the slots: {slot, song}.
    static meetings::meetingwindow& plan(const std::vector<std::pair<int, int>>& songs)
    {
        meetings::meetingwindow& w = planner();
        // dragRow takes the library row first and the slot second, the reverse of the pair's
        // order.
        for (const auto& [slot, song] : songs)
            dragRow(w, song, slot);
        return w;
    }
};

} // namespace

// ---- The song list

TEST_F(MeetingPrintingTest, TheSongListHoldsTheFilledSlotsOneAfterAnotherOnOnePage)
{
    struct Case
    {
        bool a4;
        double footerY;
    };
    // Both footers sit 62 points above the paper's bottom edge: 842 - 780 on A4 and 792 - 730 on
    // US Letter.
    for (const Case c : {Case{true, 780}, Case{false, 730}}) {
        SCOPED_TRACE(c.a4 ? "A4" : "US Letter");
        setPaper(c.a4);
        seams.printService->jobs.clear();
        // Slots 0, 2 and 11 get songs 0, 2 and 3; the entries are labelled Song 1, Song 3 and Song
        // 12.
        meetings::meetingwindow& w = plan({{0, 0}, {2, 2}, {11, 3}});
        w.coments(0)->setText(QStringLiteral("Opening"));
        w.chooseMenuItem(QStringLiteral("printlist"));

        RecordingGraphics& g = onlyJob();
        // Each filled slot takes 33 points (70, 103, 136), with its comment 11 below its title.
        // Empty slots take no room, and the number before the dots is the song's row in the
        // library.
        const std::vector<Drawn> expected = {
            {"Song List...Example Church", 178, 20, 18},
            {"Type meeting info here, date, time etc.", 158, 50, 14, false, false, true}, // as left
            {"Song 1", 10, 70, 10},
            {"0...Amazing Grace", 70, 70, 12, true},
            {"G", 530, 70, 12, true},
            {"Opening", 90, 81, 10, false, true},
            {"Song 3", 10, 103, 10},
            {"2...Chant", 70, 103, 12, true},
            {"Dm", 530, 103, 12, true},
            {"?", 90, 114, 10, false, true}, // a comment never typed
            {"Song 12", 10, 136, 10},
            {"3...Long Chords", 70, 136, 12, true},
            {"E", 530, 136, 12, true},
            {"?", 90, 147, 10, false, true},
            {kFooterText, g.texts().back().x, c.footerY, 10},
        };
        EXPECT_EQ(drawn(g), expected);
        for (const Op& op : g.texts())
            EXPECT_EQ(op.font, QStringLiteral("Times")) << op.text.toStdString();
        // No page break: the whole list fits on one page.
        EXPECT_EQ(g.newPages(), 0);
        // Closes the window, so the next paper starts from an empty plan.
        endPlanner();
    }
}

TEST_F(MeetingPrintingTest, TheSongListOfAnEmptyOrAFullPlanStaysOnOnePageAboveTheFooter)
{
    // Empty: the heading, the info line as typed and the footer.
    meetings::meetingwindow& w = planner();
    w.info->setText(QStringLiteral("Easter 10am"));
    w.chooseMenuItem(QStringLiteral("printlist"));
    QStringList texts;
    for (const Op& op : onlyJob().texts())
        texts.append(op.text);
    // With no slot filled, only the heading, the info line and the footer are drawn.
    EXPECT_EQ(texts, QStringList({"Song List...Example Church", "Easter 10am", kFooterText}));

    // Full, on the shorter paper: twenty entries end with a comment at 708.
    setPaper(false);
    seams.printService->jobs.clear();
    // slot % 4 cycles through all four songs, filling every slot.
    for (int slot = 0; slot < 20; ++slot)
        dragRow(w, slot % 4, slot);
    w.chooseMenuItem(QStringLiteral("printlist"));
    const RecordingGraphics& g = onlyJob();
    EXPECT_EQ(g.newPages(), 0);
    // 70 + 19 × 33 = 697 for the twentieth entry; its comment follows 11 lower, at 708.
    EXPECT_EQ(g.findText(QStringLiteral("Song 20"))->y, 697);
    // The text drawn just before the footer, which is the last comment.
    EXPECT_EQ(g.texts().end()[-2].y, 708);
    // Searches from the end, so this finds the last line drawn, the footer's rule.
    const auto rule =
        std::find_if(g.ops().rbegin(), g.ops().rend(), [](const Op& op) { return op.kind == Kind::Line; });
    ASSERT_NE(rule, g.ops().rend());
    EXPECT_EQ(rule->y, 722); // the footer's rule, below the last comment's letters
}

// ---- Chord sheets and OHP sheets

struct SheetCase
{
    const char* name;
    std::vector<std::pair<int, int>> filled; // {slot, song}
    // An empty list means that nothing is printed at all.
    QStringList sheets;                      // the titles printed, one sheet a page
};

TEST_F(MeetingPrintingTest, ChordSheetsOfTheFirstTenSlotsEachOnAPageOfItsOwn)
{
    // Only slots 0 to 9 are printed, so slot 10 in the third case is left out.
    const SheetCase cases[] = {
        {"slots 1 and 3, with 2 empty", {{0, 0}, {2, 1}}, {"Amazing Grace", "Blessed"}},
        {"only slots 11 to 20", {{10, 0}, {19, 1}}, {}},
        {"slots 10 and 11", {{9, 1}, {10, 0}}, {"Blessed"}},
        {"no chord version yet", {{4, 2}}, {"Chant"}},
    };
    for (const SheetCase& c : cases) {
        SCOPED_TRACE(c.name);
        seams.printService->jobs.clear();
        meetings::meetingwindow& w = plan(c.filled);
        w.chooseMenuItem(QStringLiteral("printchords"));

        const RecordingGraphics& g = onlyJob();
        // One page break between sheets, and none when there is no sheet or only one.
        EXPECT_EQ(g.newPages(), std::max<int>(0, int(c.sheets.size()) - 1)); // none after the last
        for (int page = 1; page <= c.sheets.size(); ++page) {
            const QString& title = c.sheets[page - 1];
            const Op* heading = g.findText(title);
            ASSERT_NE(heading, nullptr) << title.toStdString();
            EXPECT_EQ(heading->page, page);
            EXPECT_EQ(std::make_pair(heading->x, heading->y), std::make_pair(10.0, 50.0));
            // The chord version is expected as a single text, equal to the library's chord string.
            const auto song = std::find_if(printLibrary().begin(), printLibrary().end(),
                                           [&](const auto& s) { return s.title == title; });
            const Op* chords = g.findText(song->chords);
            ASSERT_NE(chords, nullptr);
            EXPECT_EQ(chords->page, page);
            EXPECT_EQ(chords->font, QStringLiteral("courier"));
        }
        // No sheet at all: a job still begins, but nothing is drawn in it.
        if (c.sheets.isEmpty()) {
            EXPECT_TRUE(g.ops().empty());
        }
        endPlanner();
    }
}

TEST_F(MeetingPrintingTest, AChordVersionTooLongForItsSizeIsSetSmallerToEndAboveTheCopyrightLine)
{
    struct Case
    {
        bool a4;
        double copyrightY;
    };
    // On US Letter the copyright line is raised to 718, its letters a point clear of the footer's rule.
    for (const Case c : {Case{true, 765}, Case{false, 718}}) {
        SCOPED_TRACE(c.a4 ? "A4" : "US Letter");
        setPaper(c.a4);
        seams.printService->jobs.clear();
        meetings::meetingwindow& w = plan({{0, 3}});
        w.chooseMenuItem(QStringLiteral("printchords"));

        const RecordingGraphics& g = onlyJob();
        // pointsize is the size rule's result for the words, before the chord version is fitted.
        EXPECT_EQ(pointsize, 22); // the size rule, from the words' one line break
        const Op* chords = g.findText(numberedLines(60));
        ASSERT_NE(chords, nullptr);
        EXPECT_LT(chords->size, 22);
        // 59 lines below the first baseline, at the recording's line height, and the last one's
        // descenders: above the copyright line's letters.
        const double lowest = chords->y + 59 * 1.2 * chords->size + 0.2 * chords->size;
        const Op* copyright = g.findText(QStringLiteral("(c) Long"));
        ASSERT_NE(copyright, nullptr);
        EXPECT_EQ(copyright->y, c.copyrightY);
        EXPECT_LE(lowest, copyright->y - 0.8 * 12);
        // One size larger would not have fitted.
        EXPECT_GT(chords->y + 59 * 1.2 * (chords->size + 1) + 0.2 * (chords->size + 1),
                  copyright->y - 0.8 * 12);
        endPlanner();
    }
}

TEST_F(MeetingPrintingTest, OhpSheetsPageEachSongByItsOwnSplit)
{
    // Song 1 is paged two lines to a page; song 0 keeps the default 40. The song window shows
    // another song meanwhile.
    current = 3;
    // Slots 0, 2 and 12 hold songs 1, 0 and 2. Slot 12 lies past the first ten, so Chant is not
    // printed.
    meetings::meetingwindow& w = plan({{0, 1}, {2, 0}, {12, 2}});
    w.chooseMenuItem(QStringLiteral("printohps"));

    const RecordingGraphics& g = onlyJob();
    // Three breaks, four pages: three for Blessed and one for Amazing Grace.
    EXPECT_EQ(g.newPages(), 3);
    std::vector<std::pair<int, QString>> words; // page, line
    QStringList labels;
    for (const Op& op : g.texts()) {
        // Words and page labels are told apart only by their sizes, 28 and 18.
        if (op.size == 28)
            words.emplace_back(op.page, op.text);
        if (op.size == 18)
            labels.append(op.text + QStringLiteral(" @%1").arg(op.page));
    }
    const std::vector<std::pair<int, QString>> expectedWords = {
        {1, "L1"},        {1, "L2"},        {2, "L3"}, {2, "L4"}, {3, "L5"}, {3, "L6"}, {4, "Amazing grace"},
        {4, "how sweet"}, {4, "the sound"},
    };
    EXPECT_EQ(words, expectedWords);
    // Each page of the song that runs over is labelled, once.
    EXPECT_EQ(labels, QStringList({"Blessed - 1 @1", "Blessed - 2 @2", "Blessed - 3 @3"}));
    EXPECT_EQ(g.findText(QStringLiteral("(c) Redman"))->page, 3);
    EXPECT_EQ(g.findText(QStringLiteral("(c) Newton"))->page, 4);
    EXPECT_EQ(g.findText(QStringLiteral("Kyrie")), nullptr); // slot 13 is not among the first ten
}

TEST_F(MeetingPrintingTest, ASlotWhoseSongIsGoneStopsTheSheetsThereButNotTheSongList)
{
    meetings::meetingwindow& w = plan({{0, 0}, {1, 3}, {2, 1}});
    // The plan was built first, so slot 1 still refers to row 3, which the two-song library no
    // longer has.
    testlib::setLibrary({printLibrary()[0], printLibrary()[1]}); // song 3 is no more

    for (const char* item : {"printchords", "printohps"}) {
        SCOPED_TRACE(item);
        seams.printService->jobs.clear();
        seams.messages->shown.clear();
        w.chooseMenuItem(QLatin1String(item));
        // One message per printout, when the missing song is reached.
        EXPECT_EQ(seams.messages->shown, QStringList({platform::kOutOfBoundsMessage}));
        const RecordingGraphics& g = onlyJob();
        EXPECT_NE(g.findText(QStringLiteral("(c) Newton")), nullptr); // slot 1's song printed
        EXPECT_EQ(g.findText(QStringLiteral("(c) Redman")), nullptr); // slot 3's not
        // Printing stops at slot 1, so only slot 0's sheet is drawn.
        EXPECT_EQ(g.newPages(), 0);
    }

    seams.printService->jobs.clear();
    seams.messages->shown.clear();
    w.chooseMenuItem(QStringLiteral("printlist"));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    // The song list prints from what the slots hold and does not read the library, so it is
    // complete.
    EXPECT_NE(onlyJob().findText(QStringLiteral("3...Long Chords")), nullptr);
}

TEST_F(MeetingPrintingTest, CancelSaysNothingAndOnlyAMissingPrinterOrRefusedJobIsTold)
{
    struct Case
    {
        const char* item;
        const char* message;
    };
    // The song list's message is worded differently from the sheets' message, and each is expected
    // exactly.
    const Case cases[] = {
        {"printlist", "Sorry can't find the printer"},
        {"printchords", "Sorry, can't find the printer."},
        {"printohps", "Sorry, can't find the printer."},
    };
    meetings::meetingwindow& w = plan({{0, 0}});
    const struct
    {
        // One failure at a time; the three flags are set anew on every pass.
        bool cancel, noPrinter, refused;
    } ways[] = {{true, false, false}, {false, true, false}, {false, false, true}};
    for (const auto& way : ways) {
        seams.printService->cancelDialog = way.cancel;
        seams.printService->noPrinter = way.noPrinter;
        seams.printService->jobsRefused = way.refused;
        for (const Case& c : cases) {
            SCOPED_TRACE(c.item);
            seams.messages->shown.clear();
            seams.messages->beeps = 0;
            w.chooseMenuItem(QLatin1String(c.item));
            if (way.cancel) {
                EXPECT_TRUE(seams.messages->shown.isEmpty());
                EXPECT_EQ(seams.messages->beeps, 0);
            } else {
                EXPECT_EQ(seams.messages->shown, QStringList(QLatin1String(c.message)));
                EXPECT_EQ(seams.messages->beeps, 1);
            }
        }
    }
    // A cancelled dialog or a missing printer begins no job, so the three jobs are the refused
    // ones.
    EXPECT_EQ(seams.printService->jobs.size(), 3u); // only the refused ones began
}

TEST_F(MeetingPrintingTest, ThePrintoutsAreNamedAfterTheMeetingsListFile)
{
    meetings::meetingwindow& w = plan({{0, 0}});
    // With no list file, the printout is named "Meeting".
    filename.clear();
    w.chooseMenuItem(QStringLiteral("printlist"));
    // The printouts take the file's name without its .lst extension.
    filename = QStringLiteral("Easter 2025.lst");
    for (const char* item : {"printlist", "printchords", "printohps"})
        w.chooseMenuItem(QLatin1String(item));
    EXPECT_EQ(seams.printService->names,
              QStringList({"Meeting", "Easter 2025", "Easter 2025", "Easter 2025"}));
}

TEST_F(MeetingPrintingTest, AnInfoLineTooWideForThePaperIsSetSmallerAndKeepsItsFirstLetters)
{
    // 125 characters: 875 points at 14 on the recording context. Centred on 295 it has 264 points
    // on either side on A4 (559 wide) and 281 on US Letter (576).
    const QString info =
        QStringLiteral("Sunday 14 September, worship at 10.30, communion, baptism of Sam and "
                       "Ruth, choir anthem, bring and share lunch. All welcome!!");
    // At size 8, the 125 characters take 500 points, or 250 on either side of 295: from 45 to 545,
    // within both papers. At size 9, 562.5 points would reach 576.25, past both.
    ASSERT_EQ(info.size(), 125);
    meetings::meetingwindow& w = plan({{0, 0}});
    w.info->setText(info);
    for (const auto& [a4, size] : {std::pair{true, 8}, std::pair{false, 8}}) {
        SCOPED_TRACE(a4);
        setPaper(a4);
        seams.printService->jobs.clear();
        w.chooseMenuItem(QStringLiteral("printlist"));
        const RecordingGraphics& g = onlyJob();
        const Op* line = g.findText(info);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->size, size);
        EXPECT_TRUE(line->underline);
        EXPECT_GE(line->x, 0);
        // The recording context gives every character half the font size in width.
        EXPECT_LE(line->x + 0.5 * line->size * 125, g.width());
        EXPECT_EQ(g.findText(QStringLiteral("Song 1"))->size, 10); // the entries keep their sizes
    }

    // On paper, both ends on the sheet.
    const QString path = appPath(QStringLiteral("info.pdf"));
    printToPdf(path);
    setPaper(true);
    w.chooseMenuItem(QStringLiteral("printlist"));
    const std::vector<PdfWord> words = pdfWords(path);
    EXPECT_GE(pdfWord(words, QStringLiteral("Sunday")).xMin, 10);
    // An A4 page is 595 points wide, and each end must keep a 10-point margin.
    EXPECT_LE(pdfWord(words, QStringLiteral("welcome!!")).xMax, 595 - 10);
}

TEST_F(MeetingPrintingTest, EveryPrintDialogStartsOnThePaperChosen)
{
    meetings::meetingwindow& w = plan({{0, 0}});
    for (const bool a4 : {true, false}) {
        setPaper(a4);
        seams.printService->papers.clear();
        for (const char* item : {"printlist", "printchords", "printohps"})
            w.chooseMenuItem(QLatin1String(item));
        // Each print dialog records the paper it opened with, so this expects three, one per
        // printout.
        EXPECT_EQ(seams.printService->papers,
                  std::vector<platform::PrintService::Paper>(3, a4 ? QPageSize::A4 : QPageSize::Letter));
    }
}

TEST_F(MeetingPrintingTest, PageSetupKeepsTheTextOnlyWhenConfirmed)
{
    meetings::meetingwindow& w = planner();
    settings = QStringLiteral("before");
    // First the page-setup dialog is refused, which must leave the settings text unchanged.
    seams.printService->confirmPageSetup = false;
    w.chooseMenuItem(QStringLiteral("FilePageSetup"));
    EXPECT_EQ(settings, QStringLiteral("before"));
    seams.printService->confirmPageSetup = true;
    w.chooseMenuItem(QStringLiteral("FilePageSetup"));
    // Both dialogs started from "before", because the refused one kept nothing.
    EXPECT_EQ(seams.printService->pageSetupStarts, QStringList({"before", "before"}));
    EXPECT_EQ(settings, seams.printService->pageSetupResult);
    // The print dialogs start without it.
    w.chooseMenuItem(QStringLiteral("printlist"));
    // Printing opens no page setup, so the count stays at 2.
    EXPECT_EQ(seams.printService->pageSetupStarts.size(), 2);
}

// ---- Real PDF files

TEST_F(MeetingPrintingTest, EachPrintoutPrintsToPdf)
{
    struct Case
    {
        const char* item;
        std::vector<std::vector<const char*>> pages; // texts each page holds
    };
    const Case cases[] = {
        {"printlist",
         {{"Song List...Example Church", "Easter Sunday", "Song 1", "0...Amazing Grace", "Opening", "Song 3",
           "1...Blessed", "Selvane - songs for worship"}}},
        {"printchords",
         {{"Chord Sheet...Example Church", "Amazing Grace", "how sweet", "(c) Newton"},
          {"Chord Sheet...Example Church", "Blessed", "(c) Redman"}}},
        {"printohps",
         {{"Amazing grace", "the sound", "(c) Newton"},
          {"L1", "L2", "Blessed - 1"},
          {"L3", "L4", "Blessed - 2"},
          {"L5", "L6", "Blessed - 3", "(c) Redman"}}},
    };
    // Slots 0 and 2 hold songs 0 and 1, which gives one chord sheet each and four OHP pages.
    meetings::meetingwindow& w = plan({{0, 0}, {2, 1}});
    w.info->setText(QStringLiteral("Easter Sunday"));
    w.coments(0)->setText(QStringLiteral("Opening"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        const QString path = appPath(QLatin1String(c.item) + QStringLiteral(".pdf"));
        // Sends the next print job to this file and not to the fake.
        printToPdf(path);
        w.chooseMenuItem(QLatin1String(c.item));
        const QStringList pages = pdfPages(path);
        // The number of PDF pages must match the table before each page's texts are looked for.
        ASSERT_EQ(pages.size(), qsizetype(c.pages.size()));
        for (size_t p = 0; p < c.pages.size(); ++p)
            for (const char* text : c.pages[p])
                EXPECT_THAT(pages[qsizetype(p)].toStdString(), HasSubstr(text)) << "page " << p + 1;
    }
}
