#include "FaultyDisk.h"
#include "MeetingTestSupport.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/Controls.h"
#include "store/SVmodule.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <sys/stat.h>

using namespace SVmodule;

namespace {

const QString kEmptyTitle = QStringLiteral("Drop Title Here");
const QString kQ = QStringLiteral("?");
const QStringList kEmptySlot = {kEmptyTitle, kQ, kQ, kQ};

class MeetingListTest : public MeetingTest
{
protected:
    // Lists are loaded here over plans changed on purpose: the question about the changed plan is
    // answered "Don't Save" (the question itself is MeetingPlanWorkTest's).
    MeetingListTest() { seams.confirmation->saveAnswer = platform::SaveAnswer::DontSave; }

    static std::vector<QStringList> libraryRecords()
    {
        std::vector<QStringList> all;
        for (int i = 0; i <= int(songs); ++i)
            all.push_back(testlib::record(i));
        return all;
    }

    static QStringList files(const QString& folder)
    {
        return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }

    // What the window shows and what stays enabled, for comparing before and after a command.
    static QStringList everyText(const meetings::meetingwindow& w)
    {
        QStringList all = {w.info->text()};
        for (int i = 0; i < 20; ++i)
            all += slotTexts(w, i);
        return all;
    }
    static std::vector<bool> enabledStates(const meetings::meetingwindow& w)
    {
        std::vector<bool> states;
        for (int i = 0; i < 20; ++i) {
            states.push_back(w.coments(i)->isEnabled());
            states.push_back(w.sung(i)->isEnabled());
        }
        return states;
    }
};

// One text of a list file: its length byte, then its bytes.
QByteArray text(const QByteArray& utf8)
{
    return char(uchar(utf8.size())) + utf8;
}

} // namespace

TEST_F(MeetingListTest, AHandMadeListLoadsAsItStandsAndSavesBackByteForByte)
{
    meetings::meetingwindow& w = planner();
    const auto records = libraryRecords();
    const QStringList rows = w.box->rows();
    SongHasChanged = false;
    copyFixture(QStringLiteral("meetings/easter.lst"), QStringLiteral("easter.lst"));

    load(w, QStringLiteral("easter.lst"));
    EXPECT_EQ(seams.fileDialogs->requests, QStringList({"open:SelvaneBin:"}));
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    EXPECT_EQ(filename, QStringLiteral("easter.lst"));
    EXPECT_EQ(w.info->text(), QStringLiteral("Easter Sunday 10am"));
    EXPECT_EQ(slotTexts(w, 0), QStringList({"0...Amazing Grace", "G", "Opening", "4"}));
    // The count as it was saved, though the library has song 2 sung 12 times.
    EXPECT_EQ(slotTexts(w, 1), QStringList({"2...Blessed Be Your Name", "D", "?", "11"}));
    EXPECT_EQ(slotTexts(w, 10), QStringList({"5...How Great Thou Art", "Bb", "Solo: Café choir", "7"}));
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        const bool filled = i == 0 || i == 1 || i == 10;
        if (!filled) {
            EXPECT_EQ(slotTexts(w, i), kEmptySlot);
        }
        EXPECT_EQ(w.coments(i)->isEnabled(), filled);
        EXPECT_FALSE(w.sung(i)->isEnabled()); // the counts keep the state they had
    }

    // Nothing but the window's controls changed.
    EXPECT_EQ(libraryRecords(), records);
    EXPECT_FALSE(SongHasChanged);
    EXPECT_EQ(w.box->rows(), rows);
    EXPECT_EQ(w.box->heading(0), QStringLiteral("Library"));
    EXPECT_EQ(w.clicked, 0);

    // The loaded plan's commands read its titles as they stand.
    click(w.probutt);
    EXPECT_EQ(projector::Pjwindow::get().ListBox1->rows(),
              QStringList({"0...Amazing Grace", "2...Blessed Be Your Name", "5...How Great Thou Art"}));

    saveAs(w, QStringLiteral("again"));
    EXPECT_EQ(readFile(QStringLiteral("again.lst")), fixtureBytes(QStringLiteral("meetings/easter.lst")));

    // Whatever follows the 81 texts is not read.
    planner();
    const QStringList shown = everyText(w);
    writeFile(QStringLiteral("longer.lst"),
              fixtureBytes(QStringLiteral("meetings/easter.lst")) + QByteArray(3000, 'x'));
    seams.confirmation->answer = true;
    QTest::mousePress(w.resetButt, Qt::LeftButton);
    load(w, QStringLiteral("longer.lst"));
    EXPECT_EQ(everyText(w), shown);
}

TEST_F(MeetingListTest, ANewWindowSavesItsEightyOneTextsAndTheNameGainsTheExtension)
{
    QByteArray untouched = text("Type meeting info here, date, time etc.");
    for (int i = 0; i < 20; ++i)
        untouched += text("Drop Title Here") + text("?") + text("?") + text("?");
    ASSERT_EQ(untouched.size(), 480);

    struct Case
    {
        const char* typed;
        const char* saved;
    };
    const Case cases[] = {
        {"Easter", "Easter.lst"},
        {"Easter.lst", "Easter.lst"}, // replaced whole, as the dialog's
                                      // question allowed
        {"Harvest.LST", "Harvest.LST"},
        {"Advent.txt", "Advent.txt.lst"},
        {"Lent.ls", "Lent.ls.lst"},
    };
    meetings::meetingwindow& w = planner();
    QString offered; // empty at start
    QStringList written;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        seams.fileDialogs->requests.clear();
        saveAs(w, QLatin1String(c.typed));
        // The dialog offers the last name and adds the extension itself, asking about the final name.
        EXPECT_EQ(seams.fileDialogs->requests,
                  QStringList(QStringLiteral("save:%1:selvaneBin::.lst").arg(offered)));
        EXPECT_EQ(readFile(QLatin1String(c.saved)), untouched);
        EXPECT_EQ(filename, QLatin1String(c.saved));
        offered = filename;
        if (!written.contains(QLatin1String(c.saved)))
            written.append(QLatin1String(c.saved));
        written.sort();
        EXPECT_EQ(files(m_dir.path()), written); // nothing else written, nothing left behind
    }
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(MeetingListTest, AFileOfTheNameAsTypedIsNeverReplaced)
{
    // Files a person has, of the names they type for a list.
    const QStringList theirs = {QStringLiteral("Easter"), QStringLiteral("Easter.txt"),
                                QStringLiteral("Hymns")};
    for (const QString& name : theirs)
        writeFile(name, "their own file");
    meetings::meetingwindow& w = planner();
    for (const QString& name : theirs)
        saveAs(w, name);

    for (const QString& name : theirs)
        EXPECT_EQ(readFile(name), QByteArray("their own file")) << name.toStdString();
    EXPECT_EQ(files(m_dir.path()),
              QStringList({"Easter", "Easter.lst", "Easter.txt", "Easter.txt.lst", "Hymns", "Hymns.lst"}));
    EXPECT_EQ(filename, QStringLiteral("Hymns.lst"));
}

TEST_F(MeetingListTest, LongTextsAreCutAtACharacterBoundaryAndEverythingElseComesBackExactly)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 7, 0); // a title with markup in it
    dragRow(w, 3, 19);
    w.info->setText(QString(200, QChar(0xe9)));         // 400 bytes of é
    w.coments(0)->setText(QString(100, QChar(0x20ac))); // 300 bytes of €, as typing allows
    w.coments(19)->setText(QString(85, QChar(0x20ac))); // exactly 255 bytes stays whole
    const QStringList shown = everyText(w);

    saveAs(w, QStringLiteral("long"));
    const QByteArray bytes = readFile(QStringLiteral("long.lst"));
    EXPECT_EQ(uchar(bytes[0]), 254); // 127 é, the 128th would not fit
    // The person is told which texts were shortened; there was no file to keep.
    EXPECT_EQ(seams.messages->shown,
              QStringList{"Some texts were longer than the file long.lst can hold, and were shortened when "
                          "it was saved:\nthe meeting info\nthe comment of song 1"});

    // Brought back into a new window.
    endPlanner();
    meetings::meetingwindow& again = planner();
    load(again, QStringLiteral("long.lst"));
    QStringList expected = shown;
    expected[0] = QString(127, QChar(0xe9));
    expected[1 + 2] = QString(85, QChar(0x20ac)); // slot 0's comment: 255 bytes of whole characters
    EXPECT_EQ(everyText(again), expected);
    EXPECT_EQ(slotTexts(again, 0)[0], QStringLiteral("7...<b>Bold</b> & Bright"));

    saveAs(again, QStringLiteral("long.lst"));
    EXPECT_EQ(readFile(QStringLiteral("long.lst")), bytes);
}

// Texts the file does not hold read as an empty slot's own, so a missing slot stays empty; a
// missing info line is empty.
TEST_F(MeetingListTest, AShortOrDamagedFileLoadsWhatItHoldsAndLeavesTheMissingSlotsEmpty)
{
    struct Case
    {
        const char* name;
        QByteArray bytes;
        QStringList held; // the first texts; every text after them is missing
        QStringList told = {};
    };
    const Case cases[] = {
        {"an empty file", {}, {}},
        {"the info line alone", text("Harvest"), {"Harvest"}},
        {"a length byte alone at the end", text("Harvest") + "\x05", {"Harvest"}},
        {"a comment cut short by the end",
         fixtureBytes(QStringLiteral("meetings/cut-short.lst")),
         {"Good Friday", "2...Blessed Be Your Name", "D", "opener"}},
        // The title it holds names no song.
        {"a title cut short by the end",
         fixtureBytes(QStringLiteral("meetings/sixty-bytes.lst")),
         {"Harvest", "2...Blessed Be Your Name", "D", "opener", "12"},
         {"Sorry, the library no longer holds these songs of the list chosen.lst, so their slots are left "
          "empty:\nHow Great "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        meetings::meetingwindow& w = planner();
        dragRow(w, 4, 3);
        const auto records = libraryRecords();
        const QStringList rows = w.box->rows();
        SongHasChanged = false;
        writeFile(QStringLiteral("chosen.lst"), c.bytes);

        seams.messages->shown.clear();
        load(w, QStringLiteral("chosen.lst"));
        EXPECT_EQ(seams.messages->shown, c.told);
        QStringList expected = c.held;
        if (expected.isEmpty())
            expected.append(QString());
        while (expected.size() < 81)
            expected.append(expected.size() % 4 == 1 ? kEmptyTitle : kQ);
        EXPECT_EQ(everyText(w), expected);
        // The slot filled before keeps its comment and count usable.
        EXPECT_TRUE(w.coments(3)->isEnabled());
        EXPECT_TRUE(w.sung(3)->isEnabled());
        EXPECT_EQ(libraryRecords(), records);
        EXPECT_FALSE(SongHasChanged);
        EXPECT_EQ(w.box->rows(), rows);
        endPlanner();
    }
}

// A list cut off in its second slot prints its first song, and no empty slot as song 0.
TEST_F(MeetingListTest, TheSlotsAShortFileLacksPrintNothing)
{
    meetings::meetingwindow& w = planner();
    copyFixture(QStringLiteral("meetings/sixty-bytes.lst"), QStringLiteral("cut.lst"));
    load(w, QStringLiteral("cut.lst"));

    w.chooseMenuItem(QStringLiteral("printchords"));
    w.chooseMenuItem(QStringLiteral("printlist"));
    ASSERT_EQ(seams.printService->jobs.size(), 2u);
    QStringList sheets;
    for (const auto& op : seams.printService->jobs[0]->texts())
        if (op.x == 10 && op.y == 50)
            sheets.append(op.text);
    EXPECT_EQ(sheets, QStringList({"Blessed Be Your Name"}));
    QStringList listed;
    for (const auto& op : seams.printService->jobs[1]->texts())
        if (!op.text.startsWith(QLatin1String("Song List")) &&
            (op.text.startsWith(QLatin1String("Song ")) || op.text.contains(QLatin1String("..."))))
            listed.append(op.text);
    EXPECT_EQ(listed, QStringList({"Song 1", "2...Blessed Be Your Name"}));
}

// A list from the old Mac: each text in its own encoding. Its info line grows past what a text of
// the file holds as UTF-8, so a save over it keeps it as it was first, and says which text.
TEST_F(MeetingListTest, AnOldListIsKeptAsideBeforeASaveOverItShortensItsTexts)
{
    meetings::meetingwindow& w = planner();
    copyFixture(QStringLiteral("meetings/oldmac.lst"), QStringLiteral("oldmac.lst"));
    load(w, QStringLiteral("oldmac.lst"));
    EXPECT_EQ(w.info->text(), QString(200, QChar(0xe9)));
    EXPECT_EQ(slotTexts(w, 0), QStringList({"0...Amazing Grace", "G", "Café", "4"}));

    saveAs(w, QStringLiteral("oldmac.lst"));
    saveAs(w, QStringLiteral("oldmac.lst"));
    EXPECT_EQ(seams.messages->shown,
              QStringList{"Some texts were longer than the file oldmac.lst can hold, and were shortened "
                          "when it was saved:\nthe meeting info\nThe file as it was is kept beside it as "
                          "\"oldmac.lst.unshortened\"."});
    EXPECT_EQ(readFile(QStringLiteral("oldmac.lst.unshortened")),
              fixtureBytes(QStringLiteral("meetings/oldmac.lst")));
    load(w, QStringLiteral("oldmac.lst"));
    EXPECT_EQ(w.info->text(), QString(127, QChar(0xe9)));
}

TEST_F(MeetingListTest, ADataFileChosenByMistakeFillsTheWindowWithTextsThatSaveAsAList)
{
    for (const char* fixture : {"members4-two.svd", "lyrics6-two.svd", "platform/record.bin"}) {
        SCOPED_TRACE(fixture);
        meetings::meetingwindow& w = planner();
        const auto records = libraryRecords();
        SongHasChanged = false;
        copyFixture(QLatin1String(fixture), QStringLiteral("chosen"));
        load(w, QStringLiteral("chosen"));
        EXPECT_TRUE(seams.messages->shown.isEmpty());
        EXPECT_EQ(filename, QStringLiteral("chosen"));
        EXPECT_EQ(libraryRecords(), records);
        EXPECT_FALSE(SongHasChanged);

        // What it shows is a plan like any other: saved and loaded again, it comes back the same.
        const QStringList shown = everyText(w);
        saveAs(w, QStringLiteral("mistake"));
        load(w, QStringLiteral("mistake.lst"));
        EXPECT_EQ(everyText(w), shown);
        endPlanner();
    }
}

TEST_F(MeetingListTest, CancelledDialogsAndFilesThatCannotBeUsedChangeNothingInTheWindow)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 2, 5);
    filename = QStringLiteral("before.lst");
    const QStringList shown = everyText(w);
    const std::vector<bool> enabled = enabledStates(w);

    // Cancelled: nothing written, nothing read, the name kept.
    w.chooseMenuItem(QStringLiteral("filesavelist"));
    w.chooseMenuItem(QStringLiteral("FileLoadList"));
    EXPECT_EQ(seams.fileDialogs->requests,
              QStringList({"save:before.lst:selvaneBin::.lst", "open:SelvaneBin:"}));
    EXPECT_EQ(files(m_dir.path()), QStringList());
    EXPECT_EQ(filename, QStringLiteral("before.lst"));

    // A list that cannot be written: the name is kept, and the person is told which file and why.
    saveAs(w, QStringLiteral("no folder/list"));
    EXPECT_EQ(seams.messages->shown,
              QStringList({QStringLiteral("The meeting list could not be written to the file \"%1\": its "
                                          "folder is not there.")
                               .arg(appPath(QStringLiteral("no folder/list.lst")))}));
    EXPECT_EQ(filename, QStringLiteral("before.lst"));

    // A list that cannot be read: the name is the chosen one, the window as it was. A pipe would
    // wait for a writer for ever, and a link to an endless device, or a huge file, fill memory.
    seams.messages->shown.clear();
    QDir(m_dir.path()).mkdir(QStringLiteral("folder.lst"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(appPath(QStringLiteral("pipe.lst"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), appPath(QStringLiteral("zero.lst"))));
    {
        QFile huge(appPath(QStringLiteral("huge.lst")));
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        ASSERT_TRUE(huge.resize(platform::files::kMaxOpenedBytes + 1));
    }
    const QStringList unusable = {"gone.lst", "folder.lst", "pipe.lst", "zero.lst", "huge.lst"};
    for (const QString& chosen : unusable) {
        load(w, chosen);
        EXPECT_EQ(filename, chosen);
    }
    EXPECT_EQ(seams.messages->shown, QStringList(unusable.size(), platform::kNilObjectMessage));
    EXPECT_EQ(everyText(w), shown);
    EXPECT_EQ(enabledStates(w), enabled);
}

// Whatever stops the write half-way, a list saved before stays whole and nothing is left beside it;
// the person is told, and the window and the name offered next are as they were.
TEST_F(MeetingListTest, AFailedSaveKeepsTheOldListTheWindowAndTheName)
{
    meetings::meetingwindow& w = planner();
    saveAs(w, QStringLiteral("easter.lst"));
    const QByteArray oldFile = readFile(QStringLiteral("easter.lst"));
    dragRow(w, 2, 5);
    w.info->setText(QStringLiteral("Evening"));
    saveAs(w, QStringLiteral("new.lst"));
    const QByteArray newFile = readFile(QStringLiteral("new.lst"));
    QFile::remove(appPath(QStringLiteral("new.lst")));
    filename = QStringLiteral("before.lst");
    const QStringList shown = everyText(w);
    saveUnderEachFault(
        newFile.size(), m_dir.path(), *seams.messages, [&] { saveAs(w, QStringLiteral("easter.lst")); },
        [&] {
            EXPECT_EQ(readFile(QStringLiteral("easter.lst")), oldFile);
            EXPECT_EQ(everyText(w), shown);
            EXPECT_EQ(filename, QStringLiteral("before.lst"));
        },
        appPath(QStringLiteral("easter.lst")));
}
