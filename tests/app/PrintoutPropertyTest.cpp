/*
 * Runs each printout command of the program into a real PDF on A4 and on US Letter, then checks
 * the words read back from that file. Each Family pairs a print callable, which sets up extreme
 * data and invokes the command, with a texts callable listing each string the printout must
 * contain. cases() crosses every family with both paper sizes, and INSTANTIATE_TEST_SUITE_P names
 * each run, for example SongSheet_A4. A second test prints the same cases to a file that cannot be
 * written and expects one beep, one message naming the file, and an earlier file left untouched.
 */
#include "FaultyDisk.h"
#include "Library.h"
#include "Pdf.h"
#include "ProgramTest.h"

#include "calendar/cwindow.h"
#include "meetings/MeetingList.h"
#include "meetings/MeetingPrinting.h"
#include "platform/Errors.h"
#include "platformgui/Graphics.h"
#include "platformgui/Seams.h"
#include "printing/PageRoutines.h"
#include "printing/pwindow.h"
#include "shell/DMDisplayWindow.h"
#include "songs/SongPrinting.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/UserProfile.h"
#include "team/MemberCards.h"
#include "team/MemberPrinting.h"
#include "team/RotaPrinting.h"
#include "team/TeamPrinting.h"
#include "transpose/twindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPageLayout>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTextDocument>
#include <QTextEdit>
#include <cerrno>
#include <functional>

// Every printout of the program, on A4 and on US Letter, with the data a church really has at its
// extremes, printed to a real PDF file and read back: every word lies inside the printable area,
// no two words are printed over each other, and every word of what the printout draws is there,
// whole or cut where its box ends (Pdf.h says how each is judged).
using namespace SVmodule;
using testlib::crLines;
using testlib::Song;

namespace {

// ---- The extremes

const QString kTitle = QStringLiteral(
    "Ô Seigneur, à toi la gloire éternelle, Père très saint, Dieu de grâce, de bonté et de lumière"); // 93
// The key shown beside titles and in the meeting rows.
const QString kKey = QStringLiteral("C#m");
const QString kLine =
    QStringLiteral("Amazing grace, how sweet the sound that saved a wretch like me; I once w"); // 72
const QString kWord = QStringLiteral("Hallelujahhosannagloriainexcelsisdeoamen");               // 40
const QString kChordLine =
    QStringLiteral("C#m7    F#sus4  B/D#    E       A       G#7     C#m     B       A    E7"); // 72
const QString kCopyright = QStringLiteral(
    "© 1779 John Newton, words in the public domain; music arranged 2024 by the Example Music Group of "
    "Nottingham."); // 109
// Expected in the CCLI report and on the preview printouts.
const QString kCcli = QStringLiteral("CCLI 7654321");
const QString kName = QStringLiteral("Bartholomew Ashworth"); // 20
const QString kNote = QStringLiteral(
    "Away for the first two Sundays, back for the harvest service, can lead the music then"); // 85
const QString kInfo = QStringLiteral(
    "Harvest thanksgiving and baptisms on Sunday 12 October 2025 at 10.30 in the main hall, with our youth "
    "band and choir together"); // 125
// Set as the profile's church in the first test and appended after "..." to most printout
// headings, for example "Song Sheet..." followed by this name.
const QString kChurch = QStringLiteral("St Bartholomew's Parish Church, Nottingham");

// 40 lines of words, 72 characters each but for the one holding the 40-character word.
QStringList wordLines()
{
    QStringList lines;
    for (int i = 0; i < 40; ++i)
        lines.append(i == 7 ? kWord + QStringLiteral(" sung by all the people of God") : kLine);
    return lines;
}

// A chord line over every line of the words.
QStringList chordLines()
{
    QStringList lines;
    for (const QString& line : wordLines())
        lines << kChordLine << line;
    return lines;
}

Song extremeSong()
{
    // Words and chords are passed as CR-separated text built by crLines.
    return Song(kTitle, kKey, crLines(wordLines()), kCopyright, crLines(chordLines()), kCcli,
                QStringLiteral("123"), QStringLiteral("99"));
}

QString footer()
{
    // The text expected at the foot of framed printouts.
    return kFooterText;
}

// ---- The printouts

struct Family
{
    const char* name;
    std::function<void()> print;        // the command, as the window runs it
    std::function<QStringList()> texts; // what it draws, every text of it
};

// The heading goes first and the footer last, added to the texts a framed printout must show.
QStringList withFrame(const QString& heading, QStringList texts)
{
    texts.prepend(heading);
    texts.append(footer());
    return texts;
}

// The 93-character title, its last letter a number that tells the songs apart.
QString songTitle(int i)
{
    // Keeps 92 characters and replaces the last with i mod 10, so songTitle(13) ends in "3";
    // titles stay 93 characters long and repeat every ten songs.
    return kTitle.left(92) + QString::number(i % 10);
}

// Loads the given number of identical extreme songs, then gives each its own title and sets
// fChordFont and fTextFont to "0", fChordTop and fTextTop to "20", and the other fields in that
// range to "10"; the loop treats fChordSize to fTextFont as consecutive field indices.
void setSongs(int extremes)
{
    std::vector<Song> library;
    for (int i = 0; i < extremes; ++i)
        library.push_back(extremeSong());
    testlib::setLibrary(library);
    for (int i = 0; i < extremes; ++i) {
        lyrics(fTitle, i) = songTitle(i);
        for (int f = fChordSize; f <= fTextFont; ++f)
            lyrics(f, i) = QString::fromLatin1(f == fChordFont || f == fTextFont ? "0"
                                               : f == fChordTop || f == fTextTop ? "20"
                                                                                 : "10");
    }
}

void showChords(bool chords)
{
    // Decides whether print1_Action prints words or chords.
    songs::Songwindow::get().chordButt->setChecked(chords);
}

// The first filled slots alternate songs 0 and 1 with a "0..." or "1..." prefix, so slot 3 gets
// "1..." plus songTitle(1); the remaining slots get placeholder text, and each slot's count is
// "123".
meetings::meetinglist::Plan meetingPlan(int filled)
{
    meetings::meetinglist::Plan plan;
    plan.info = kInfo;
    for (int i = 0; i < meetings::meetinglogic::kSlots; ++i) {
        auto& slot = plan.rows[size_t(i)];
        slot.title = i < filled ? QStringLiteral("%1...").arg(i % 2) + songTitle(i % 2)
                                : QStringLiteral("Drop Title Here");
        slot.key = i < filled ? kKey : QStringLiteral("?");
        slot.comment = i < filled ? kNote : QStringLiteral("?");
        slot.count = QStringLiteral("123");
    }
    return plan;
}

void setCards(int n)
{
    std::vector<QStringList> cards;
    for (int i = 0; i < n; ++i) {
        QStringList& card = cards.emplace_back(kMemberFields);
        // The first 18 letters of the name plus i mod 100 in two digits, so card 5 ends in "05".
        card[team::membercards::fName] = kName.left(18) + QString::number(i % 100).rightJustified(2, '0');
        // i is zero-padded to three digits, so card 7 ends in "007".
        card[team::membercards::fPhone] = QStringLiteral("+44 115 496 0%1").arg(i, 3, 10, QLatin1Char('0'));
        card[team::membercards::fRole] = QStringLiteral("Keyboards and vocals");
        card[team::membercards::fEmail] =
            QStringLiteral("bartholomew.ashworth.%1@stbartholomews-nottingham.org.uk").arg(i);
        card[team::membercards::fAddress] =
            crLines({QStringLiteral("The Old Vicarage, 12 Long Furlong Lane"),
                     QStringLiteral("Upper Broughton"), QStringLiteral("Nottingham NG7 2RD")});
    }
    testlib::setCards(cards);
}

// Reads the cards back through personel(), with the address expected flattened by oneLineAddress
// into one line.
QStringList cardTexts(int n)
{
    QStringList texts;
    for (int i = 0; i < n; ++i)
        texts << personel(team::membercards::fName, i) << personel(team::membercards::fPhone, i)
              << personel(team::membercards::fRole, i) << personel(team::membercards::fEmail, i)
              << team::membercards::oneLineAddress(i);
    return withFrame(QStringLiteral("All Members...") + kChurch, texts);
}

// Five headings over 40 rows of seven cells each, names numbered 00 to 39.
team::rotafile::Rota rota()
{
    team::rotafile::Rota r;
    r.headings = {QStringLiteral("Instrument"), QStringLiteral("Sunday 5 October"),
                  QStringLiteral("Sunday 12 October"), QStringLiteral("Sunday 19 October"),
                  QStringLiteral("Sunday 26 October")};
    r.info = kInfo;
    r.date = QStringLiteral("12 October 2025");
    for (int i = 0; i < 40; ++i)
        r.rows.push_back({kName.left(18) + QString::number(i).rightJustified(2, '0'),
                          QStringLiteral("Keyboards and vocals"), QStringLiteral("x"), QStringLiteral("lead"),
                          QString(), QStringLiteral("Communion"), kNote});
    return r;
}

// Built without withFrame: the heading, info, date and footer come first, then every heading and
// every cell.
QStringList rotaTexts()
{
    const team::rotafile::Rota r = rota();
    QStringList texts{QStringLiteral("Rota...") + kChurch, r.info, r.date, footer()};
    for (const QString& heading : r.headings)
        texts << heading;
    for (const QStringList& row : r.rows)
        texts << row;
    return texts;
}

QString calendarNote(int day, int month)
{
    // The first 80 characters of the note plus the day and month counted from 1, so
    // calendarNote(0, 1) ends in " 1/2".
    return kNote.left(80) + QStringLiteral(" %1/%2").arg(day + 1).arg(month + 1);
}

QTextDocument* helpTopic(QObject* owner)
{
    // Parented to owner, so the document is freed along with it.
    auto* doc = new QTextDocument(owner);
    doc->setHtml(QStringLiteral("<h2>Printing</h2><p>") + kLine + QStringLiteral(" ") + kWord +
                 QStringLiteral(" ") + kNote + QStringLiteral("</p><ul><li>") + kInfo +
                 QStringLiteral("</li><li>") + kTitle + QStringLiteral("</li></ul><p><b>") + kCopyright +
                 QStringLiteral("</b> <i>") + kName + QStringLiteral("</i></p>"));
    return doc;
}

// The preview on show with song 0 loaded in the mode.
printing::pwindow& preview(bool chords)
{
    // Selects song 0 as the one the preview shows.
    current = 0;
    printing::pwindow& p = printing::pwindow::get();
    p.chordbutt->setChecked(chords);
    p.EditField1->clear();
    return shown(p);
}

const std::vector<Family>& families()
{
    // Built once and never moved, so the Family pointers held in Case stay valid for the whole
    // test run.
    static const std::vector<Family> list = {
        {"SongSheet",
         [] {
             setSongs(1);
             showChords(false);
             current = 0;
             print1_Action();
         },
         [] {
             return withFrame(QStringLiteral("Song Sheet...") + kChurch,
                              QStringList{songTitle(0), kKey, kCopyright} + wordLines());
         }},
        {"ChordSheet",
         [] {
             setSongs(1);
             showChords(true);
             current = 0;
             print1_Action();
         },
         [] {
             return withFrame(QStringLiteral("Chord Sheet...") + kChurch,
                              QStringList{songTitle(0), kKey, kCopyright} + chordLines());
         }},
        {"EverySongSheet",
         [] {
             setSongs(2);
             showChords(false);
             // Two songs, so the printout must carry both titles.
             printall_Action();
         },
         [] {
             return withFrame(QStringLiteral("Song Sheet...") + kChurch,
                              QStringList{songTitle(0), songTitle(1), kKey, kCopyright} + wordLines());
         }},
        {"OhpSheets",
         [] {
             setSongs(1);
             current = 0;
             printohp_Action();
         },
         [] {
             // Each sheet's title is suffixed with its sheet number.
             return QStringList{songTitle(0) + QStringLiteral(" - 1"), songTitle(0) + QStringLiteral(" - 2"),
                                kCopyright, footer()} +
                    wordLines();
         }},
        {"TransposedChordSheet",
         [] {
             setSongs(1);
             current = 0;
             transpose::twindow& t = transpose::twindow::get();
             // The edit field takes plain text, so the CR separators from crLines become LF.
             t.newfield->setPlainText(crLines(chordLines()).replace(QChar(13), QChar(10)));
             // The new key, which the printout shows in place of kKey.
             t.nkfield->setText(QStringLiteral("Ebm"));
             t.printbutt_Action();
         },
         [] {
             return withFrame(QStringLiteral("Chord Sheet...") + kChurch,
                              QStringList{songTitle(0), QStringLiteral("Ebm"), kCopyright} + chordLines());
         }},
        {"CcliReport",
         [] {
             // Fifty songs, enough for the report to run onto a second page.
             setSongs(50);
             printccli_Action();
         },
         [] {
             QStringList texts{QStringLiteral("CCLi Songs Sung - ") + kChurch,
                               QStringLiteral("page - 1"),
                               QStringLiteral("page - 2"),
                               footer(),
                               kCcli,
                               QStringLiteral("123")};
             // songTitle repeats every ten, so these 50 entries ask for ten distinct titles.
             for (int i = 0; i < 50; ++i)
                 texts << songTitle(i);
             return texts;
         }},
        {"SongList",
         [] {
             setSongs(2);
             // Twenty filled slots, numbered "Song 1" to "Song 20" in the expected texts.
             meetings::meetingprint::printSongList(meetingPlan(20));
         },
         [] {
             QStringList texts{QStringLiteral("Song List...") + kChurch, kInfo, footer(), kKey, kNote};
             for (int i = 0; i < 20; ++i)
                 texts << QStringLiteral("Song %1").arg(i + 1)
                       << QStringLiteral("%1...").arg(i % 2) + songTitle(i % 2);
             return texts;
         }},
        {"MeetingChordSheets",
         [] {
             setSongs(2);
             // Three filled slots, but they use only songs 0 and 1.
             meetings::meetingprint::printChordSheets(meetingPlan(3));
         },
         [] {
             return withFrame(QStringLiteral("Chord Sheet...") + kChurch,
                              QStringList{songTitle(0), songTitle(1), kKey, kCopyright} + chordLines());
         }},
        {"MeetingOhpSheets",
         [] {
             setSongs(2);
             meetings::meetingprint::printOhpSheets(meetingPlan(2));
         },
         [] {
             return QStringList{songTitle(0) + QStringLiteral(" - 1"), songTitle(1) + QStringLiteral(" - 2"),
                                kCopyright, footer()} +
                    wordLines();
         }},
        {"MemberCard",
         [] {
             // A longer phone, role and address than the card list uses, to test the single-card
             // layout.
             const team::memberprint::ShownCard card{
                 kName, QStringLiteral("+44 115 496 0000 (evenings only)"),
                 QStringLiteral("Keyboards, vocals and the sound desk"),
                 crLines({QStringLiteral("The Old Vicarage, 12 Long Furlong Lane, Upper Broughton, near "
                                         "Melton Mowbray, Leicestershire"),
                          QStringLiteral("Nottingham NG7 2RD")})};
             team::print(QStringLiteral("Members"),
                         [&](platform::Graphics& g, const printing::PrintOptions& options) {
                             team::memberprint::printMember(g, card, options);
                         });
         },
         [] {
             return withFrame(QStringLiteral("Member...") + kChurch,
                              {kName, QStringLiteral("+44 115 496 0000 (evenings only)"),
                               QStringLiteral("Keyboards, vocals and the sound desk"),
                               QStringLiteral("The Old Vicarage, 12 Long Furlong Lane, Upper Broughton, near "
                                              "Melton Mowbray, Leicestershire"),
                               QStringLiteral("Nottingham NG7 2RD")});
         }},
        {"MemberList16",
         [] {
             setCards(16);
             // The same command with 16 cards and, below, with 31 cards.
             team::print(QStringLiteral("Members"), team::memberprint::printAllMembers);
         },
         [] { return cardTexts(16); }},
        {"MemberList31",
         [] {
             setCards(31);
             team::print(QStringLiteral("Members"), team::memberprint::printAllMembers);
         },
         [] { return cardTexts(31); }},
        {"Rota",
         [] {
             team::print(QStringLiteral("Rota"),
                         [](platform::Graphics& g, const printing::PrintOptions& options) {
                             team::rotaprint::printRota(g, rota(), options);
                         });
         },
         rotaTexts},
        {"CalendarMonth",
         [] {
             for (int m = 0; m < 12; ++m)
                 for (int d = 0; d < 31; ++d)
                     SVmodule::calendar(d, m) = calendarNote(d, m);
             calendar::cwindow::get().month->setCurrentIndex(1); // February: 31 lines as every month
             // Prints the month chosen in the month selector.
             calendar::cwindow::get().printbutt_Action(0);
         },
         [] {
             QStringList texts{QStringLiteral("February"), footer()};
             for (int d = 0; d < 31; ++d)
                 texts << QString::number(d + 1) << calendarNote(d, 1);
             return texts;
         }},
        {"HelpTopic",
         [] {
             shell::DMDisplayWindow& help = shell::DMDisplayWindow::get();
             // Replaces the help window's text with the test topic before printing.
             help.EditField1()->setDocument(helpTopic(help.EditField1()));
             help.PushButton2_Action();
         },
         [] {
             return QStringList{
                 QStringLiteral("Printing"), kLine, kWord, kNote, kInfo, kTitle, kCopyright, kName};
         }},
        {"PreviewPrintOneWords",
         [] {
             setSongs(1);
             preview(false).print1butt->click();
         },
         [] {
             return QStringList{songTitle(0) + QStringLiteral(" - ") + kKey, kCopyright, kCcli, footer()} +
                    wordLines();
         }},
        {"PreviewPrintOneChords",
         [] {
             setSongs(1);
             preview(true).print1butt->click();
         },
         [] {
             return QStringList{songTitle(0) + QStringLiteral(" - ") + kKey, kCopyright, kCcli, footer()} +
                    chordLines();
         }},
        {"PreviewPrintAll",
         [] {
             setSongs(2);
             preview(true).printallbutt->click(); // the question answered yes
         },
         [] {
             return QStringList{songTitle(0) + QStringLiteral(" - ") + kKey,
                                songTitle(1) + QStringLiteral(" - ") + kKey, kCopyright, kCcli, footer()} +
                    chordLines();
         }},
    };
    return list;
}

// One parameter of the property tests: a family from the static list and the paper size.
struct Case
{
    const Family* family;
    bool a4;
};

std::vector<Case> cases()
{
    std::vector<Case> out;
    for (const Family& f : families())
        for (const bool a4 : {true, false})
            out.push_back({&f, a4});
    return out;
}

class PrintoutPropertyTest : public ProgramTest, public ::testing::WithParamInterface<Case>
{
};

TEST_P(PrintoutPropertyTest, EveryWordOnThePaperInItsOwnPlaceAndNoneLost)
{
    const Case& c = GetParam();
    // Puts kChurch into the profile so that the printout headings carry it.
    store::userprofile::setProfile({kName, QStringLiteral("Worship leader"), kChurch});
    (c.a4 ? printing::pwindow::get().ukbutt : printing::pwindow::get().usabutt)->setChecked(true);
    const QPageSize::PageSizeId paper = c.a4 ? QPageSize::A4 : QPageSize::Letter;
    const QString path = appPath(QStringLiteral("printout.pdf"));
    // Sends the printouts to this PDF on the chosen paper.
    printToPdf(path, paper);
    // Answers yes to any question a command asks, such as the print-all prompt.
    seams.confirmation->answer = true;

    platform::runHandler(c.family->print);
    EXPECT_TRUE(seams.messages->shown.isEmpty())
        << seams.messages->shown.join(QLatin1Char('\n')).toStdString();

    const std::vector<PdfWord> words = pdfWords(path);
    ASSERT_FALSE(words.empty());

    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setPageSize(QPageSize(paper));
    // The printable area in points, which every word read from the PDF must lie within.
    const QRectF area = printer.pageLayout().paintRect(QPageLayout::Point);
    for (const QString& fault : layoutFaults(words, area))
        ADD_FAILURE() << fault.toStdString();
    for (const QString& text : c.family->texts()) {
        // missingFrom returns an empty string when the text is found among the words.
        const QString missing = missingFrom(words, text);
        EXPECT_TRUE(missing.isEmpty()) << "missing: " << missing.toStdString();
    }
}

// Every printout to a PDF file that cannot be written says so after a beep, naming the file and the
// reason: a full device, and a full disk under a regular file, which is left as it was.
TEST_P(PrintoutPropertyTest, AFileThatCannotBeWrittenIsToldByNameWithTheReason)
{
    const Case& c = GetParam();
    (c.a4 ? printing::pwindow::get().ukbutt : printing::pwindow::get().usabutt)->setChecked(true);
    seams.confirmation->answer = true;
    const QString path = appPath(QStringLiteral("printout.pdf"));
    // An earlier file that the failed writes must leave unchanged.
    writeFile(QStringLiteral("printout.pdf"), "an earlier printout");
    for (const bool device : {true, false}) {
        SCOPED_TRACE(device ? "a full device" : "a full disk");
        seams.messages->shown.clear();
        seams.messages->beeps = 0;
        // /dev/full fails every write with ENOSPC; the regular file gets the same error from the
        // faulty disk instead.
        const QString file = device ? QStringLiteral("/dev/full") : path;
        printToPdf(file, c.a4 ? QPageSize::A4 : QPageSize::Letter);
        {
            // The faulty disk applies only inside this block, so the checks below run on a normal
            // disk.
            ScopedFaultyDisk disk;
            if (!device) {
                disk->writeLimit = 0;
                disk->writeError = ENOSPC;
            }
            platform::runHandler(c.family->print);
        }
        // The same message is expected for both the device and the regular file, differing only in
        // the file name.
        EXPECT_EQ(seams.messages->shown,
                  QStringList{QStringLiteral("The printout could not be written to the file \"%1\": the "
                                             "disk is full.")
                                  .arg(file)});
        EXPECT_EQ(seams.messages->beeps, 1);
    }
    EXPECT_EQ(readFile(QStringLiteral("printout.pdf")), QByteArray("an earlier printout"));
}

// Names each instance after its family and paper, for example Rota_Letter.
INSTANTIATE_TEST_SUITE_P(Printouts, PrintoutPropertyTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& info) {
                             return std::string(info.param.family->name) +
                                    (info.param.a4 ? "_A4" : "_Letter");
                         });

} // namespace
