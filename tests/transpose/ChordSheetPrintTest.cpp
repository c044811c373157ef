#include "Library.h"
#include "Pdf.h"
#include "WindowTest.h"

#include "platform/TextCodec.h"
#include "printing/pwindow.h"
#include "store/SVmodule.h"
#include "store/UserProfile.h"
#include "transpose/TransposeServices.h"
#include "transpose/twindow.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <cmath>
#include <gmock/gmock.h>

using namespace SVmodule;
using testlib::crLines;
using testlib::numberedLines;
using testlib::Song;
using Op = RecordingGraphics::Op;
using Kind = RecordingGraphics::Kind;

namespace {

const QString kCr(QChar(13));

// "Print" in the transpose window, with the profile's church and the print preview's paper as the
// person set them.
class ChordSheetPrintTest : public WindowTest
{
protected:
    ChordSheetPrintTest()
    {
        testlib::setLibrary({
            Song("Shine", "F", {}, "(c) 1988 Example Music",
                 crLines({"F   Bb  C", "Jesus, Name above all names"})),
            Song("No key", "H", {}, QString(), crLines({"A", "la"})),
        });
        store::userprofile::setProfile({QString(), QString(), QStringLiteral("Example Church")});
    }
    ~ChordSheetPrintTest() override { store::userprofile::setProfile({}); }

    static void setLetterPaper(bool letter)
    {
        (letter ? printing::pwindow::get().usabutt : printing::pwindow::get().ukbutt)->setChecked(true);
    }

    // The song window's Transpose command on the song, an amount chosen from the menu.
    static transpose::twindow& openAndMove(int song, int amount)
    {
        current = song;
        auto& t =
            static_cast<transpose::twindow&>(transpose::windowFor(lyrics(fTitle, song), lyrics(fKey, song)));
        shown(t);
        while (t.tmenu->currentIndex() < amount)
            QTest::keyClick(t.tmenu, Qt::Key_Down);
        return t;
    }

    // The new text replaced by one the person pasted in.
    static void pasteNewText(transpose::twindow& t, const QString& text)
    {
        t.newfield->selectAll();
        t.newfield->insertPlainText(platform::textcodec::toWidget(text));
    }

    const std::vector<RecordingGraphics*>& jobs() const { return seams.printService->jobs; }
};

// A drawn text or line, as one line to compare.
QString drawn(const Op& op)
{
    if (op.kind == Kind::Line)
        return QStringLiteral("line %1,%2 %3,%4").arg(op.x).arg(op.y).arg(op.x2).arg(op.y2);
    if (op.kind == Kind::NewPage)
        return QStringLiteral("new page");
    return QStringLiteral("\"%1\" at %2,%3 %4 %5%6%7")
        .arg(QString(op.text).replace(kCr, QStringLiteral("\\r")))
        .arg(op.x)
        .arg(op.y)
        .arg(op.font)
        .arg(op.size)
        .arg(op.bold ? QStringLiteral(" bold") : QString())
        .arg(op.wrap > 0 ? QStringLiteral(" wrapped") : QString());
}

QStringList drawnOn(const RecordingGraphics& g)
{
    QStringList out;
    for (const Op& op : g.ops())
        out.append(drawn(op));
    return out;
}

} // namespace

// The page as printed from the window: the title and copyright line of the song, the window's new
// key name and the new text with the person's edits, on the paper chosen.
TEST_F(ChordSheetPrintTest, PrintsTheNewTextUnderTheTitleAndNewKeyOnOnePage)
{
    struct Case
    {
        bool letter;
        QString church;
        int song;
        QStringList page;
    };
    const Case cases[] = {
        {false,
         QStringLiteral("Example Church"),
         0,
         {
             "\"Chord Sheet...Example Church\" at 169,20 Times 18",
             "line 20,30 559,30", // rules end at 585, or at the printable edge when nearer
             "\"Shine\" at 10,50 courier 14 bold",
             "\"G\" at 530,50 courier 14 bold", // the new key, not the song's F
             "\"G   C   D\\rJesus, Name above all names\\rBridge\" at 10,80 courier 22",
             "\"(c) 1988 Example Music\" at 10,765 courier 12",
             "line 10,770 559,770",
             "\"Selvane - songs for worship - example.org/selvane\" at 172,780 courier 10",
         }},
        // No church, a key the window could not name and no copyright line: their places stay blank.
        {true,
         QString(),
         1,
         {
             "\"Chord Sheet...\" at 232,20 Times 18",
             "line 20,30 576,30",
             "\"No key\" at 10,50 courier 14 bold",
             "\"B\\rla\\rBridge\" at 10,80 courier 22",
             "line 10,722 576,722",
             "\"Selvane - songs for worship - example.org/selvane\" at 172,730 courier 10",
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.song);
        setLetterPaper(c.letter);
        store::userprofile::setProfile({QString(), QString(), c.church});
        transpose::twindow& t = openAndMove(c.song, 2);
        QTest::keyClick(t.newfield, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(t.newfield, QStringLiteral("Bridge"));
        const QStringList before = testlib::record(c.song);
        const QString newText = t.newfield->toPlainText();
        SongHasChanged = false;
        seams.printService->jobs.clear();
        seams.printService->papers.clear();

        click(t.printbutt);
        click(t.printbutt);

        ASSERT_EQ(jobs().size(), 2u);
        EXPECT_EQ(drawnOn(*jobs()[0]), c.page);
        EXPECT_EQ(drawnOn(*jobs()[1]), c.page); // printing again prints the same sheet
        EXPECT_EQ(jobs()[0]->pageCount(), 1);
        const std::vector<platform::PrintService::Paper> papers(2,
                                                                c.letter ? QPageSize::Letter : QPageSize::A4);
        EXPECT_EQ(seams.printService->papers, papers);
        // Printing keeps nothing and leaves the window as it was.
        EXPECT_TRUE(t.isVisible());
        EXPECT_EQ(t.newfield->toPlainText(), newText);
        EXPECT_EQ(t.tmenu->currentIndex(), 2);
        EXPECT_EQ(testlib::record(c.song), before);
        EXPECT_FALSE(SongHasChanged);
        click(t.closebutt);
    }
}

struct SizeCase
{
    bool letter;
    int lineEnds; // the new text's lines "L1" .. each ended by a CR; 0 is one line without one
    int ruleSize; // what the size rule leaves in `pointsize`
    int printed;  // lowered until the last line ends above the copyright line, never below 7
    int sheets;   // what does not fit even at 7 goes on over further sheets
};

class ChordSheetSizeTest : public ChordSheetPrintTest, public ::testing::WithParamInterface<SizeCase>
{
};

TEST_P(ChordSheetSizeTest, FollowsTheLineEndsOfTheNewTextAndStaysAboveTheCopyrightLine)
{
    const SizeCase& c = GetParam();
    setLetterPaper(c.letter);
    transpose::twindow& t = openAndMove(0, 2);
    const QString text = c.lineEnds == 0 ? QStringLiteral("L1") : numberedLines(c.lineEnds) + kCr;
    pasteNewText(t, text);
    click(t.printbutt);

    EXPECT_EQ(pointsize, c.ruleSize);
    ASSERT_EQ(jobs().size(), 1u);
    const RecordingGraphics& g = *jobs()[0];
    ASSERT_EQ(g.pageCount(), c.sheets);
    QStringList parts;
    for (int p = 1; p <= c.sheets; ++p) {
        SCOPED_TRACE(p);
        const Op* chords = g.textAt(p, 10, 80);
        ASSERT_NE(chords, nullptr);
        EXPECT_EQ(chords->size, c.printed);
        parts.append(chords->text);
        // On the recording context a line is 1.2 × its size high and reaches 0.2 × below its
        // baseline; the size-12 copyright line's letters reach 0.8 × 12 above its own.
        const int lines = int(chords->text.trimmed().count(kCr)) + 1;
        const double foot = 80 + (lines - 1) * 1.2 * c.printed + 0.2 * c.printed;
        EXPECT_LE(foot, (c.letter ? 718 : 765) - 0.8 * 12);
    }
    EXPECT_EQ(parts.join(kCr), text); // every line, once, in order
}

INSTANTIATE_TEST_SUITE_P(
    LineEnds, ChordSheetSizeTest,
    ::testing::Values(SizeCase{false, 0, 22, 22, 1}, // one line: the largest size, not a division by zero
                      SizeCase{false, 1, 22, 22, 1}, SizeCase{false, 13, 22, 22, 1},
                      SizeCase{false, 14, 21, 21, 1}, SizeCase{false, 16, 18, 18, 1},
                      SizeCase{false, 21, 14, 14, 1}, SizeCase{false, 29, 10, 10, 1},
                      SizeCase{false, 30, 16, 16, 1}, SizeCase{false, 31, 22, 18, 1},
                      SizeCase{false, 40, 17, 14, 1},
                      // 81 lines at 7 end above the copyright line on A4: 80 + 80 × 8.4 + 1.4
                      SizeCase{false, 100, 6, 7, 2}, SizeCase{false, 685, 1, 7, 9},
                      SizeCase{false, 686, 0, 7, 9}, // far too many lines: still printed, every one
                      SizeCase{true, 13, 22, 22, 1}, SizeCase{true, 30, 16, 16, 1},
                      SizeCase{true, 31, 22, 17, 1}, SizeCase{true, 68, 10, 7, 1}),
    [](const auto& info) {
        return std::string(info.param.letter ? "Letter" : "A4") + std::to_string(info.param.lineEnds);
    });

TEST_F(ChordSheetPrintTest, CountsOnlyLineEnds)
{
    struct Case
    {
        QString text;
        int ruleSize;
    };
    const Case cases[] = {
        {QStringLiteral("A") + kCr + QStringLiteral("B"), 22}, // the last line has no line end
        {kCr + numberedLines(14), 21},                         // a leading line end counts once
        {numberedLines(14) + kCr + kCr, 20},                   // blank lines at the end count
    };
    transpose::twindow& t = openAndMove(0, 2);
    for (const Case& c : cases) {
        pasteNewText(t, c.text);
        click(t.printbutt);
        EXPECT_EQ(pointsize, c.ruleSize) << c.text.count(kCr);
    }
}

TEST_F(ChordSheetPrintTest, CancelSaysNothingAndOnlyAMissingPrinterOrRefusedJobIsTold)
{
    transpose::twindow& t = openAndMove(0, 2);
    pasteNewText(t, numberedLines(14) + kCr);
    const QString newText = t.newfield->toPlainText();
    for (const PrintFailure& c : printFailures(QStringLiteral("Sorry can't find the printer!"))) {
        seams.messages->shown.clear();
        seams.messages->beeps = 0;
        pointsize = 0;
        seams.printService->failAs(c);
        click(t.printbutt);
        EXPECT_EQ(seams.messages->shown, c.shown);
        EXPECT_EQ(seams.messages->beeps, c.shown.size());
        EXPECT_EQ(pointsize, 21); // set before the dialog opened
        EXPECT_TRUE(t.isVisible());
        EXPECT_EQ(t.newfield->toPlainText(), newText);
    }
    EXPECT_EQ(seams.printService->dialogs, 3);
    EXPECT_EQ(jobs().size(), 1u); // only the refused one began
    EXPECT_EQ(seams.printService->names, QStringList(3, QStringLiteral("Shine")));
}

// On paper the fonts' own line spacing counts: a long sheet still ends above its copyright line.
TEST_F(ChordSheetPrintTest, PrintsToPaperAsOnePageAboveTheCopyrightLine)
{
    QStringList old;
    for (int i = 1; i <= 20; ++i)
        old << QStringLiteral("F   Bb  C") << QStringLiteral("line%1").arg(i);
    lyrics(fChords, 0) = crLines(old);
    setLetterPaper(true);
    const QString path = appPath(QStringLiteral("chords.pdf"));
    printToPdf(path);

    transpose::twindow& t = openAndMove(0, 2);
    click(t.printbutt); // 40 line ends: size 17, too large for paper

    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 1);
    for (const char* text : {"Chord Sheet...Example Church", "Shine", "line1", "line20",
                             "(c) 1988 Example Music", "Selvane - songs for worship - example.org/selvane"})
        EXPECT_THAT(pages[0].toStdString(), ::testing::HasSubstr(text));
    EXPECT_THAT(pages[0].toStdString(), ::testing::Not(::testing::HasSubstr("Bb"))); // moved to C

    const std::vector<PdfWord> words = pdfWords(path);
    auto word = [&](const QString& text) { return pdfWord(words, text); };
    const PdfWord title = word(QStringLiteral("Shine"));
    EXPECT_TRUE(std::any_of(words.begin(), words.end(), [&](const PdfWord& w) {
        return w.text == QLatin1String("G") && std::abs(w.yMin - title.yMin) < 1 && w.xMin > 500;
    })); // the new key, beside the title
    const PdfWord last = word(QStringLiteral("line20"));
    EXPECT_LT(last.yMax, word(QStringLiteral("(c)")).yMin);
    EXPECT_LT(word(QStringLiteral("line19")).yMax, last.yMax);
    EXPECT_LT(word(QStringLiteral("Selvane")).yMax, 792); // on the Letter sheet
}
