/*
 * Tests the member window's two print commands against a recording graphics device, a PDF file and
 * a fake print service. printed() runs one menu item through MembersTest::printed and returns the
 * recorded drawing operations. cards(n) builds n cards with two-line addresses so page breaks can
 * be counted. The fixture's profile gives the organisation name that the tests expect after
 * "Member..." or "All Members..." in each page heading. An expected x of -1 means the x is not
 * checked.
 */
#include "MembersTest.h"
#include "Pdf.h"

#include "printing/PageRoutines.h"

#include <gmock/gmock.h>

using namespace SVmodule;
using Op = RecordingGraphics::Op;
using Kind = RecordingGraphics::Kind;
using ::testing::HasSubstr;

namespace {

// Fixture over MembersTest, with a profile naming an organisation.
class MemberPrintingTest : public MembersTest
{
protected:
    // The third profile entry is the name printed in the page headings; the first two are left
    // empty.
    MemberPrintingTest() { store::userprofile::setProfile({{}, {}, QStringLiteral("Example Chapel")}); }

    // n cards: name Mi, address of two lines, phone, role and e-mail.
    static Cards cards(int n)
    {
        Cards out;
        // Names are padded to two digits, for example M03 or M14. Addresses join their two lines
        // with "\r", as cards store them.
        for (int i = 0; i < n; ++i)
            out.push_back({QStringLiteral("M%1").arg(i, 2, 10, QLatin1Char('0')),
                           QStringLiteral("%1 Road\rTown").arg(i), QStringLiteral("555 %1").arg(i),
                           QStringLiteral("Role %1").arg(i), QStringLiteral("m%1@example.org").arg(i)});
        return out;
    }
    RecordingGraphics& printed(const char* item)
    {
        // The item is chosen on whichever window instance exists at the time of the call.
        return MembersTest::printed([&] { team::personelwindow::get().chooseMenuItem(QLatin1String(item)); });
    }
};

} // namespace

TEST_F(MemberPrintingTest, PrintVisibleMemberPrintsTheFieldsAsTheyStand)
{
    testlib::setCards({{"Ann", "1 High St\rTown\rAA1 1AA", "555 1", "Alto", "ann@example.org"}});
    team::personelwindow& m = members();
    click(m.editbutt);
    m.phone->setText(QStringLiteral("555 9")); // typed, the card not yet kept
    // Print Visible Member prints the fields' contents, including the unkept phone.
    RecordingGraphics& g = printed("print1");

    EXPECT_EQ(g.pageCount(), 1);
    const std::vector<Op> texts = g.texts();
    ASSERT_EQ(texts.size(), 6u); // the e-mail is not printed
    const struct
    {
        QString text;
        double x, y, size;
        bool bold;
    } expected[] = {
        {"Member...Example Chapel", -1, 20, 18, false}, // centred by the heading routine
        {"Ann", 20, 70, 12, true},
        {"555 9", 250, 70, 12, true},
        {"Alto", 400, 70, 12, true},
        {"1 High St\rTown\rAA1 1AA", 50, 90, 12, false}, // its lines one under the other
        {kFooterText, -1, 780, 10, false},
    };
    for (size_t i = 0; i < texts.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(texts[i].text, expected[i].text);
        // The heading and footer are centred, so their x is not checked.
        if (expected[i].x >= 0) {
            EXPECT_EQ(texts[i].x, expected[i].x);
        }
        EXPECT_EQ(texts[i].y, expected[i].y);
        EXPECT_EQ(texts[i].bold, expected[i].bold);
        EXPECT_EQ(texts[i].size, expected[i].size);
        EXPECT_EQ(texts[i].font, QStringLiteral("Times"));
    }
}

TEST_F(MemberPrintingTest, PrintAllMembersPutsFifteenOnAnA4PageAndFourteenOnUsLetterAllAboveTheFooter)
{
    // A sixteenth card on A4 would put its address line at 772, across the footer's rule at 770.
    const struct
    {
        printing::Paper paper;
        int perPage;
        double footerRule;
        double footerY;
    } papers[] = {{printing::Paper::A4, 15, 770, 780}, {printing::Paper::Letter, 14, 722, 730}};
    for (const auto& p : papers) {
        SCOPED_TRACE(p.perPage);
        choosePaper(p.paper);

        testlib::setCards(cards(p.perPage));
        // Exactly perPage cards fill one page with no blank page after it.
        EXPECT_EQ(printed("PrintAll").pageCount(), 1); // a full page and no empty one after it

        testlib::setCards(cards(p.perPage + 1));
        RecordingGraphics& g = printed("PrintAll");
        ASSERT_EQ(g.pageCount(), 2);
        // Texts at x 10 are the name column, one per card.
        EXPECT_EQ(g.textsFrom(1, 10).size(), p.perPage);
        EXPECT_EQ(g.textsFrom(2, 10), QStringList({QStringLiteral("M%1").arg(p.perPage)}));
        const int k = p.perPage - 1; // the last card of the first page

        const std::pair<double, QString> lastCard[] = {
            {10, QStringLiteral("M%1").arg(k)},
            {140, QStringLiteral("555 %1").arg(k)},
            {240, QStringLiteral("Role %1").arg(k)},
            {340, QStringLiteral("m%1@example.org").arg(k)},
        };
        for (const auto& [x, text] : lastCard) {
            // Cards sit 47 points apart from y 50: on A4, card 14's line is at 708 and its address
            // at 67 + 47 × 14 = 725.
            const Op* op = g.textAt(1, x, 50 + 47 * k);
            ASSERT_NE(op, nullptr) << x;
            EXPECT_EQ(op->text, text);
            EXPECT_EQ(op->bold, x == 10);
            EXPECT_EQ(op->size, 12);
        }
        ASSERT_NE(g.textAt(1, 140, 67 + 47 * k), nullptr);
        EXPECT_EQ(g.textAt(1, 140, 67 + 47 * k)->text,
                  QStringLiteral("%1 Road Town").arg(k)); // on one line
        EXPECT_EQ(g.textAt(2, 10, 50)->text, QStringLiteral("M%1").arg(p.perPage));
        for (const Op& op : g.opsOn(1, Kind::Text)) // letters reach 0.2 × 12 below the baseline
            if (op.text != kFooterText) {
                // On A4 the lowest address gives 725 + 2.4 = 727.4, below the 770 limit.
                EXPECT_LE(op.y + 0.2 * 12, p.footerRule) << op.text.toStdString();
            }
        // Both pages repeat the heading first and the footer last.
        for (int page : {1, 2}) {
            const std::vector<Op> texts = g.opsOn(page, Kind::Text);
            EXPECT_EQ(texts.front().text, QStringLiteral("All Members...Example Chapel"));
            EXPECT_EQ(texts.front().size, 18);
            EXPECT_EQ(texts.back().text, kFooterText);
            EXPECT_EQ(texts.back().y, p.footerY);
        }
    }
}

TEST_F(MemberPrintingTest, ASingleCardPrintsOneEntryAndEmptyFieldsPrintNothing)
{
    // An empty profile leaves the heading as "All Members..." with nothing after it.
    store::userprofile::setProfile({});
    testlib::setCards({{"Ann", "", "", "", ""}});
    RecordingGraphics& g = printed("PrintAll");
    const std::vector<Op> texts = g.texts();
    // Empty fields draw nothing, so only the heading, the name and the footer remain.
    ASSERT_EQ(texts.size(), 3u);
    EXPECT_EQ(texts[0].text, QStringLiteral("All Members..."));
    EXPECT_EQ(texts[1].text, QStringLiteral("Ann"));
    EXPECT_EQ(texts[1].y, 50);
    EXPECT_EQ(texts[2].text, kFooterText);
}

TEST_F(MemberPrintingTest, CancelSaysNothingAndOnlyAMissingPrinterOrRefusedJobIsTold)
{
    testlib::setCards(cards(2));
    members();
    for (const PrintFailure& c :
         printFailures(QStringLiteral("Sorry, can't find the printer"))) { // no full stop
        // Each failure is tried with both print items. Beeps must equal messages shown, so a
        // cancel neither speaks nor beeps.
        for (const char* item : {"print1", "PrintAll"}) {
            SCOPED_TRACE(item);
            seams.messages->shown.clear();
            seams.messages->beeps = 0;
            seams.printService->failAs(c);
            team::personelwindow::get().chooseMenuItem(QLatin1String(item));
            EXPECT_EQ(seams.messages->shown, c.shown);
            EXPECT_EQ(seams.messages->beeps, c.shown.size());
        }
    }
    EXPECT_EQ(seams.printService->names, QStringList(6, QStringLiteral("Members")));
}

TEST_F(MemberPrintingTest, TheMemberListPrintsToPdfAboveTheFooter)
{
    const QString path = appPath(QStringLiteral("members.pdf"));
    // Sends printing to a PDF file at this path.
    printToPdf(path);
    // Sixteen cards push one onto a second page.
    testlib::setCards(cards(16));
    team::personelwindow::get().chooseMenuItem(QStringLiteral("PrintAll"));

    const QStringList pages = pdfPages(path);
    ASSERT_EQ(pages.size(), 2);
    for (const QString& page : pages) {
        EXPECT_THAT(page.toStdString(), HasSubstr("All Members...Example Chapel"));
        EXPECT_THAT(page.toStdString(), HasSubstr(kFooterText.toStdString()));
    }
    // Card 14 closes page 1 and M15 opens page 2.
    EXPECT_THAT(pages[0].toStdString(), HasSubstr("m14@example.org"));
    EXPECT_THAT(pages[0].toStdString(), HasSubstr("14 Road Town"));
    EXPECT_THAT(pages[1].toStdString(), HasSubstr("M15"));
    // The fifteenth card's address line ends above the footer line's own letters, the rule 10
    // points above them.
    const std::vector<PdfWord> words = pdfWords(path);
    // The lowest "Town" on page 1 is the fifteenth card's address. It must be near the bottom,
    // above 700, and more than 8 clear of the footer's text.
    double lowestAddress = 0;
    for (const PdfWord& w : words)
        if (w.page == 1 && w.text == QLatin1String("Town"))
            lowestAddress = std::max(lowestAddress, w.yMax);
    EXPECT_GT(lowestAddress, 700);
    EXPECT_LT(lowestAddress, pdfWord(words, QStringLiteral("example.org/selvane")).yMin - 8);
}
