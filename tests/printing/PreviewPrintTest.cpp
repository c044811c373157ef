#include "Pdf.h"
#include "PreviewTest.h"

#include "printing/PageRoutines.h"

#include <QCheckBox>
#include <QFile>
#include <QRadioButton>
#include <gmock/gmock.h>

using namespace previewtest;
using namespace SVmodule;
using Op = RecordingGraphics::Op;
using Kind = RecordingGraphics::Kind;
using ::testing::HasSubstr;

namespace {

class PreviewPrintTest : public PreviewTest
{
protected:
    PreviewPrintTest() { threeSongs(); }
};

// Where the lowest letters of a text end on the recording context: each line 1.2 × its size
// under the last, letters reaching 0.2 × size below the baseline.
double inkBottom(const Op& op)
{
    QStringList lines = op.text.split(CR);
    while (lines.size() > 1 && lines.last().trimmed().isEmpty())
        lines.removeLast();
    return op.y + double(lines.size() - 1) * 1.2 * op.size + 0.2 * op.size;
}

TEST_F(PreviewPrintTest, PrintOneInTextModePrintsTheEditorAtTwiceThePreviewsScale)
{
    lyrics(fTextSize, 0) = QStringLiteral("12");
    lyrics(fTextLeft, 0) = QStringLiteral("30");
    lyrics(fTextTop, 0) = QStringLiteral("25");
    lyrics(fTextFont, 0) = QStringLiteral("2");
    printing::pwindow& p = loaded(0);
    p.EditField1->setPlainText(QStringLiteral("Typed and\nnot kept"));
    click(p.print1butt);

    RecordingGraphics& g = onlyJob();
    EXPECT_EQ(seams.printService->dialogs, 1);
    EXPECT_EQ(seams.printService->papers, std::vector<platform::PrintService::Paper>{QPageSize::A4});
    expectTexts(g.texts(), {{QStringLiteral("Amazing Grace - G"), 20, 15, 16, false, true},
                            {QStringLiteral("Typed and") + CR + QStringLiteral("not kept"), 60, 50, 24, true},
                            // Raised from 768 so that their letters stay a point clear of the footer's
                            // rule at 770.
                            {QStringLiteral("(c) Trad"), 10, 766, 12},
                            {QStringLiteral("1234"), 450, 766, 12},
                            {SVmodule::kFooterText, 172, 780, 10}});
    EXPECT_EQ(g.texts()[1].font, QStringLiteral("Times"));
    EXPECT_EQ(g.texts()[0].font, QStringLiteral("System")); // the body's font is chosen after the title
    EXPECT_EQ(g.pageCount(), 1);
    EXPECT_EQ(g.ops().back().kind, Kind::Text); // no page break: the job is the one page
    EXPECT_EQ(lyrics(fWords, 0),
              QStringLiteral("Amazing grace") + CR + QStringLiteral("how sweet the sound"));
}

TEST_F(PreviewPrintTest, PrintOneInChordsModeWalksTheLinesInTheChosenColour)
{
    printing::pwindow& p = loaded(0, true);
    click(p.bluebutt);
    click(p.usabutt);
    count = 7; // left by another command: printing keeps its own chord and lyric toggle
    click(p.print1butt);

    const QColor blue(29, 15, 255);
    // Body size 20 from (20, 40): a chord line is followed by 20 points, a lyric line by 22.
    expectTexts(onlyJob().texts(), {{QStringLiteral("Amazing Grace - G"), 20, 15, 16, false, true},
                                    {QStringLiteral("G     C"), 20, 40, 20, false, false, blue},
                                    {QStringLiteral("Amazing grace"), 20, 60, 20},
                                    {QStringLiteral("D7"), 20, 82, 20, false, false, blue},
                                    {QStringLiteral("how sweet the sound"), 20, 102, 20},
                                    // Raised from 720 to clear the rule at 722.
                                    {QStringLiteral("(c) Trad"), 10, 718, 12},
                                    {QStringLiteral("1234"), 450, 718, 12},
                                    {SVmodule::kFooterText, 172, 730, 10}});
    EXPECT_EQ(onlyJob().texts()[1].font, QStringLiteral("Courier"));
    EXPECT_EQ(seams.printService->papers, std::vector<platform::PrintService::Paper>{QPageSize::Letter});
    EXPECT_EQ(count, 7);
}

TEST_F(PreviewPrintTest, PrintOneDropsTheTextAfterTheLastLineEndAndObeysTheOptions)
{
    printing::pwindow& p = loaded(0, true);
    for (QAbstractButton* off : std::initializer_list<QAbstractButton*>{
             p.titleoffbutt, p.boldoffbutt, p.copywrightoffbutt, p.cclioffbutt, p.printfootbutt})
        click(off);
    p.EditField1->setPlainText(QStringLiteral("C\nlyric\nunfinished"));
    click(p.print1butt);
    // Coloured chords off: no colour is set for chord lines, which take the colour in force.
    expectTexts(onlyJob().texts(),
                {{QStringLiteral("C"), 20, 40, 20}, {QStringLiteral("lyric"), 20, 60, 20}});
    EXPECT_TRUE(onlyJob().ops().size() == 2u); // no footer rule either
}

TEST_F(PreviewPrintTest, ALongCopyrightLineEndsShortOfTheCcliNumberBesideIt)
{
    // 90 characters: 540 points at 12, where the CCLI number stands at 450. Set at 9 they end at
    // 415, short of 444; without the CCLI number they keep their 12 points.
    const QString copyright = QStringLiteral("(c) ") + QString(86, QLatin1Char('c'));
    lyrics(fCopyright, 0) = copyright;
    printing::pwindow& p = loaded(0);
    click(p.print1butt);
    EXPECT_EQ(onlyJob().findText(copyright)->size, 9);
    EXPECT_EQ(onlyJob().findText(QStringLiteral("1234"))->size, 12);

    seams.printService->jobs.clear();
    click(p.cclioffbutt);
    click(p.print1butt);
    EXPECT_EQ(onlyJob().findText(copyright)->size, 12);
}

TEST_F(PreviewPrintTest, ACancelledPrintDialogPrintsNothingAndSaysNothing)
{
    printing::pwindow& p = loaded(0);
    seams.printService->cancelDialog = true;
    click(p.print1butt);
    EXPECT_EQ(seams.printService->dialogs, 1);
    EXPECT_TRUE(seams.printService->jobs.empty());
    EXPECT_EQ(seams.messages->beeps, 0);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    EXPECT_EQ(shownText(p.EditField1), QStringLiteral("Amazing grace\nhow sweet the sound"));
}

TEST_F(PreviewPrintTest, PrintAllAsksFirstInTheWordsOfTheMode)
{
    struct Case
    {
        bool chords;
        const char* question;
    };
    for (const Case& c : {Case{false, "Print all songs?"}, Case{true, "Print all songs with chords?"}}) {
        seams.confirmation->questions.clear();
        printing::pwindow& p = loaded(0, c.chords);
        seams.confirmation->answer = false;
        click(p.printallbutt);
        EXPECT_EQ(seams.confirmation->questions, QStringList{QLatin1String(c.question)});
        EXPECT_EQ(seams.printService->directOpens, 0);
    }
    seams.confirmation->answer = true;
    seams.printService->noPrinter = true;
    click(printing::pwindow::get().printallbutt);
    EXPECT_EQ(seams.printService->directOpens, 1);
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(PreviewPrintTest, PrintAllPrintsEverySongWithItsOwnStoredSettings)
{
    lyrics(fChordSize, 1) = QStringLiteral("12");
    lyrics(fChordLeft, 1) = QStringLiteral("30");
    lyrics(fChordTop, 1) = QStringLiteral("25");
    lyrics(fChordFont, 1) = QStringLiteral("1");
    lyrics(fChordFont, 2) = QStringLiteral("3"); // no font of the Chords list: the one in force stays
    lyrics(fChordSize, 2) = QStringLiteral("99999");
    printing::pwindow& p = loaded(0, true);
    click(p.bluebutt);
    p.EditField1->setPlainText(QStringLiteral("ignored"));
    seams.confirmation->answer = true;
    const QString chordsBefore = lyrics(fChords, 1);
    click(p.printallbutt);

    RecordingGraphics& g = onlyJob();
    EXPECT_EQ(seams.printService->dialogs, 0);
    EXPECT_EQ(seams.printService->papers, std::vector<platform::PrintService::Paper>{QPageSize::A4});
    ASSERT_EQ(g.pageCount(), 4); // a page break after every song, the last one too
    EXPECT_EQ(g.ops().back().kind, Kind::NewPage);
    const QColor red(255, 0, 0);
    std::vector<Op> second;
    for (const Op& op : g.texts())
        if (op.page == 2)
            second.push_back(op);
    // Size 24 from (60, 50): the song's own settings, twice; red whatever colour is chosen.
    expectTexts(second, {{QStringLiteral("Be Thou My Vision - Eb"), 10, 15, 16, false, true},
                         {QStringLiteral("Eb"), 60, 50, 24, false, false, red},
                         {QStringLiteral("Be thou"), 60, 74, 24},
                         {QString(), 60, 100, 24, false, false, red}, // the line end appended to the copy
                         {QStringLiteral("(c) Irish"), 10, 766, 12},
                         {QStringLiteral("5678"), 450, 766, 12},
                         {SVmodule::kFooterText, 172, 780, 10}});
    EXPECT_EQ(second[1].font, QStringLiteral("Andale Mono"));
    EXPECT_EQ(lyrics(fChords, 1), chordsBefore);

    const Op* third = g.findText(QStringLiteral("?")); // no chord version yet: "?" as a chord line
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->page, 3);
    EXPECT_EQ(third->font, QStringLiteral("Andale Mono"));
    // 99999 taken as the largest size a slider holds, 200, set smaller until its letters (0.8 × the
    // size above the baseline at 40) stay on the paper.
    EXPECT_EQ(third->size, 50);
    EXPECT_EQ(third->color, red);
    EXPECT_EQ(g.findText(QStringLiteral("ignored")), nullptr);
}

TEST_F(PreviewPrintTest, PrintAllInTextModeTakesEachSongsFontAndBold)
{
    lyrics(fTextFont, 0) = QStringLiteral("4");
    lyrics(fTextFont, 1) = QStringLiteral("2");
    lyrics(fTextSize, 2) = QStringLiteral("7");
    printing::pwindow& p = loaded(0);
    seams.confirmation->answer = true;
    click(p.printallbutt);
    const RecordingGraphics& g = onlyJob();
    const QStringList words{lyrics(fWords, 0), lyrics(fWords, 1), lyrics(fWords, 2)};
    const QStringList fonts{QStringLiteral("Helvetica"), QStringLiteral("Times"), QStringLiteral("Courier")};
    const int sizes[] = {20, 20, 14};
    for (int i = 0; i < 3; ++i) {
        const Op* body = g.findText(words[i]);
        ASSERT_NE(body, nullptr) << i;
        EXPECT_EQ(body->page, i + 1);
        EXPECT_EQ(body->font, fonts[i]);
        EXPECT_EQ(body->size, sizes[i]);
        EXPECT_TRUE(body->bold);
        EXPECT_EQ(body->x, 20);
        EXPECT_EQ(body->y, 40);
    }
}

// A body longer than the page is set smaller, so that it ends above the copyright line (and the
// footer), on either paper and in either mode.
struct FitCase
{
    const char* name;
    bool chords;
    bool a4;
    bool footer;
    double bottom; // where the body must end: the copyright's letters or the footer's rule
};

class PreviewFitTest : public PreviewPrintTest, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(PreviewFitTest, ALongBodyEndsAboveTheCopyrightLine)
{
    const FitCase& c = GetParam();
    setSongs({testlib::Song(QStringLiteral("Long"), QStringLiteral("C"), testlib::numberedLines(40),
                            QStringLiteral("(c) Long"), testlib::numberedLines(80))});
    lyrics(c.chords ? fChordSize : fTextSize, 0) = QStringLiteral("20");
    printing::pwindow& p = loaded(0, c.chords);
    if (!c.a4)
        click(p.usabutt);
    if (!c.footer)
        click(p.printfootbutt);
    for (const char* command : {"print1butt", "printallbutt"}) {
        SCOPED_TRACE(command);
        seams.printService->jobs.clear();
        seams.confirmation->answer = true;
        click(p.control<QPushButton>(QLatin1String(command)));
        ASSERT_EQ(seams.printService->jobs.size(), 1u);
        const RecordingGraphics& g = *seams.printService->jobs[0];
        double bodyBottom = 0;
        double size = 0;
        for (const Op& op : g.texts())
            if (op.x == 20 && op.y >= 40) {
                bodyBottom = std::max(bodyBottom, inkBottom(op));
                size = op.size;
            }
        const QString last = c.chords ? QStringLiteral("L80") : testlib::numberedLines(40);
        ASSERT_NE(g.findText(last), nullptr);
        EXPECT_LE(bodyBottom, c.bottom);
        // One size more would not have fitted.
        const double depth = c.chords ? 79 * (size + 1) + 78 : 39 * 1.2 * (size + 1);
        EXPECT_GT(40 + depth + 0.2 * (size + 1), c.bottom) << size;
        EXPECT_LT(size, 40);
    }
}

INSTANTIATE_TEST_SUITE_P(Papers, PreviewFitTest,
                         // With the footer, the copyright line stands at 766 (A4) or 718 (US Letter).
                         ::testing::Values(FitCase{"WordsA4", false, true, true, 766 - 9.6},
                                           FitCase{"WordsLetter", false, false, true, 718 - 9.6},
                                           FitCase{"ChordsA4", true, true, true, 766 - 9.6},
                                           FitCase{"ChordsLetterNoFooter", true, false, false, 720 - 9.6}),
                         [](const auto& info) { return info.param.name; });

TEST_F(PreviewPrintTest, PrintOneAndPrintAllPrintToPdf)
{
    const QString path = appPath(QStringLiteral("preview.pdf"));
    printToPdf(path);
    printing::pwindow& p = loaded(0, true);
    click(p.usabutt);
    click(p.print1butt);
    QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"Amazing Grace - G", "G     C", "Amazing grace", "D7", "how sweet the sound",
                             "(c) Trad", "1234", "example.org/selvane"})
        EXPECT_THAT(pages[0].toStdString(), HasSubstr(text));
    // On the paper chosen: the footer of a US Letter layout on a US Letter sheet, 792 points high.
    std::vector<PdfWord> words = pdfWords(path);
    const auto find = [&](const char* w) {
        return *std::find_if(words.begin(), words.end(),
                             [&](const PdfWord& x) { return x.text == QLatin1String(w); });
    };
    EXPECT_LT(find("(c)").yMin, find("example.org/selvane").yMin);
    EXPECT_GT(find("example.org/selvane").yMax, 700);
    EXPECT_LT(find("example.org/selvane").yMax, 792);

    QFile::remove(path);
    click(p.ukbutt);
    click(p.chordbutt); // Text mode
    seams.confirmation->answer = true;
    click(p.printallbutt);
    pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 3); // no blank sheet after the last song
    EXPECT_THAT(pages[1].toStdString(), HasSubstr("Be thou my vision"));
    EXPECT_THAT(pages[2].toStdString(), HasSubstr("Come thou fount"));
}

} // namespace
