#include "FaultyDisk.h"
#include "RotaTest.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "shell/Controls.h"
#include "shell/DMDisplayWindow.h"
#include "team/RotaWindow.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <deque>
#include <sys/stat.h>

using namespace SVmodule;

TEST_F(WindowTest, TheRotaGridAsBuilt)
{
    shell::ListBox* box = team::RotaWindow::get().Box;
    EXPECT_EQ(box->columnCount(), 7);
    QStringList h;
    for (int i = 0; i < 7; ++i)
        h.append(box->heading(i));
    EXPECT_EQ(h, QStringList({"Name", "inst", "date 1", "date 2", "date 3", "date 4", "note"}));
    EXPECT_EQ(team::RotaWindow::get().menuItem(QStringLiteral("FilePrintsetup")) != nullptr, true);
}

TEST_F(WindowTest, TheRotaExitGoesBackToTheWelcomeWindow)
{
    team::RotaWindow& rota = team::RotaWindow::get();
    rota.show();
    click(rota.ExitButt);
    EXPECT_FALSE(rota.isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));
}

TEST_F(WindowTest, TheRotaResetReloadsThePreferencesOnlyOnAShiftClick)
{
    team::RotaWindow& rota = team::RotaWindow::get();
    click(rota.resetButt1);
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(seams.messages->shown, QStringList({QStringLiteral("You must Shift click.")}));
    EXPECT_EQ(top.prefsLoads, 0);

    shiftClick(rota.resetButt1);
    EXPECT_EQ(top.prefsLoads, 1);
    EXPECT_TRUE(rota.isVisible());
}

// --- The window whole ------------------------------------------------------------------------------

namespace {

const MembersTest::Cards kThree = {
    {"Ann Long-Surname-Of-Many-Letters", "1 Road", "555 1", "Alto", "ann@example.org"},
    {"Bob", "2 Road", "555 2", "Bass guitar", "bob@example.org"},
    {"Cy", "3 Road", "555 3", "Keys", "cy@example.org"},
};

class RotaWindowTest : public RotaTest
{
protected:
    RotaWindowTest() { testlib::setCards(kThree); }
};

} // namespace

TEST_F(RotaWindowTest, TheWindowAsLaidOut)
{
    team::RotaWindow& r = rota();
    EXPECT_EQ(r.windowTitle(), QStringLiteral("Selvane - Rota Window"));
    EXPECT_EQ(r.centralWidget()->size(), QSize(792, 543));
    EXPECT_EQ(r.minimumSize(), QSize(64, 64));
    EXPECT_EQ(r.y(), 46);

    const Qt::Alignment right = Qt::AlignRight;
    const std::vector<ExpectedControl> controls = {
        {"infofield", {132, 13, 431, 22}, {}, {}, 12},
        {"datefield", {616, 13, 64, 22}, {}, {}, 12},
        {"Box", {29, 51, 740, 427}, {}, {}, 12},
        {"ExitButt", {700, 13, 69, 22}, "Exit", "System"},
        {"PrintButt", {432, 502, 75, 22}, "P&rint", "System"},
        {"SaveButt", {121, 502, 100, 22}, "&Save Rota", "System"},
        {"LoadButt", {230, 502, 100, 22}, "&Load a Rota", "System"},
        {"personelbutt", {520, 502, 45, 22}, "&P", "times", 12},
        {"songbutt", {581, 502, 45, 22}, "&S", "times", 12},
        {"meetingbutt", {643, 502, 45, 22}, "&M", "times", 12},
        {"label_0", {27, 14, 100, 21}, "General info:", "times", 12, {}, right},
        {"resetButt1", {29, 502, 84, 22}, "&Reset", "System"},
        {"Separator1", {29, 488, 740, 4}},
        {"label_1", {568, 14, 43, 21}, "Date:", "times", 12, {}, right},
        {"headingsbutt", {340, 502, 82, 22}, "&Headings", "System"},
        {"calbutt", {704, 502, 45, 22}, "&C", "times", 12},
    };
    expectControls(r, controls, [](const QWidget& w) {
        if (const auto* b = qobject_cast<const QPushButton*>(&w)) {
            EXPECT_FALSE(b->isDefault() || b->autoDefault());
        }
    });
    EXPECT_EQ(r.label(0)->objectName(), QStringLiteral("label_0"));
    EXPECT_THROW(r.label(2), platform::OutOfBoundsError);
    EXPECT_EQ(r.Separator1->frameShape(), QFrame::HLine);

    // Typing limits: 55 characters of info, 8 of date.
    for (const auto& [field, limit] : {std::pair{r.infofield, 55}, std::pair{r.datefield, 8}}) {
        field->clear();
        QTest::keyClicks(field, QString(limit + 5, QLatin1Char('9')));
        EXPECT_EQ(field->text().size(), limit) << field->objectName().toStdString();
    }

    // The grid: seven fixed columns, one row selected at a time, no horizontal scroll bar.
    const int widths[] = {120, 30, 120, 120, 120, 120, 120};
    for (int col = 0; col < 7; ++col)
        EXPECT_EQ(r.Box->columnWidth(col), widths[col]) << col;
    EXPECT_EQ(r.Box->header()->sectionResizeMode(0), QHeaderView::Fixed);
    EXPECT_FALSE(r.Box->isSortingEnabled());
    EXPECT_EQ(r.Box->selectionMode(), QAbstractItemView::SingleSelection);
    EXPECT_EQ(r.Box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_FALSE(r.Box->dragEnabled());
}

TEST_F(RotaWindowTest, TheGridIsBuiltFromTheCardsAndFollowsThemOnlyOnAShiftReset)
{
    team::RotaWindow& r = rota();
    EXPECT_EQ(gridRows(r), (std::vector<QStringList>{
                               {"Ann Long-Surname-Of-Many-Letters", "Alto", "", "", "", "", ""},
                               {"Bob", "Bass guitar", "", "", "", "", ""},
                               {"Cy", "Keys", "", "", "", "", ""},
                           }));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(r.Box->cellEditable(row, col), col >= 2) << row << " " << col;
    EXPECT_TRUE(r.infofield->text().isEmpty());
    EXPECT_EQ(r.datefield->text(), QStringLiteral("00/00/00"));
    EXPECT_EQ(r.focusWidget(), r.infofield);

    // A date typed in place; the name and role cells cannot be edited.
    typeIntoCell(r.Box, 1, 3, QStringLiteral("x"), true);
    EXPECT_EQ(r.Box->cell(1, 3), QStringLiteral("x"));
    for (int col : {0, 1}) {
        EXPECT_EQ(editCell(r.Box, 0, col), nullptr) << col;
        QTest::keyClicks(r.Box, QStringLiteral("q"));
        EXPECT_EQ(r.Box->cell(0, col), kThree[0][col == 0 ? 0 : 3]);
    }

    // New cards show no row until a Shift-press on Reset.
    testlib::setCards({kThree[0], kThree[1], kThree[2], {"Dee", "", "", "Drums", ""}});
    shell::navigation::show(shell::WindowId::Welcome);
    r.hide();
    rota();
    EXPECT_EQ(r.Box->rowCount(), 3);
    EXPECT_EQ(r.Box->cell(1, 3), QStringLiteral("x"));
}

TEST_F(RotaWindowTest, AShiftPressOnResetStartsTheRotaAfresh)
{
    team::RotaWindow& r = rota();
    copyFixture(QStringLiteral("team/june.Rta"), QStringLiteral("june.Rta"));
    seams.fileDialogs->names = {appPath(QStringLiteral("june.Rta"))};
    click(r.LoadButt); // rows of its own, the roles editable
    ASSERT_TRUE(r.Box->cellEditable(0, 1));
    r.datefield->setText(QStringLiteral("02/02/25"));
    testlib::setCards({{"Dee", "", "", "Drums", ""}, {"Eve", "", "", "Flute", ""}});

    click(r.resetButt1); // a plain press
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(seams.messages->shown, QStringList({QStringLiteral("You must Shift click.")}));
    EXPECT_EQ(gridRows(r), juneRows());
    EXPECT_EQ(r.datefield->text(), QStringLiteral("02/02/25"));

    seams.keyState->shift = true;
    QTest::mousePress(r.resetButt1, Qt::LeftButton, Qt::ShiftModifier); // the press alone does it
    seams.keyState->shift = false;
    EXPECT_EQ(gridRows(r), (std::vector<QStringList>{{"Dee", "Drums", "", "", "", "", ""},
                                                     {"Eve", "Flute", "", "", "", "", ""}}));
    EXPECT_FALSE(r.Box->cellEditable(0, 1));
    EXPECT_TRUE(r.Box->cellEditable(1, 6));
    EXPECT_TRUE(r.infofield->text().isEmpty());
    EXPECT_TRUE(r.datefield->text().isEmpty()); // empty, not "00/00/00"
    EXPECT_EQ(top.prefsLoads, 1);               // the stored headings come back with the preferences
    EXPECT_TRUE(r.isVisible());
    EXPECT_FALSE(r.resetButt1->isDown());
    QTest::mouseRelease(r.resetButt1, Qt::LeftButton);
    EXPECT_EQ(top.prefsLoads, 1);
    EXPECT_EQ(seams.messages->beeps, 1);
}

TEST_F(RotaWindowTest, AShiftPressEmptiesTheInfoOrDateFieldAndAPlainOneKeepsIt)
{
    team::RotaWindow& r = rota();
    for (QLineEdit* field : {r.infofield, r.datefield}) {
        SCOPED_TRACE(field->objectName().toStdString());
        field->setText(QStringLiteral("1/2/25"));
        click(field);
        EXPECT_EQ(field->text(), QStringLiteral("1/2/25"));
        shiftClick(field);
        EXPECT_TRUE(field->text().isEmpty());
        EXPECT_EQ(r.focusWidget(), field); // the caret lands in the emptied field
    }
}

// The date field begins with "00/00/00", as long as a date may be: a date typed after a click or Tab
// into it replaces it.
TEST_F(RotaWindowTest, ADateTypedIntoTheEmptyDateReplacesIt)
{
    team::RotaWindow& r = shown(rota());
    ASSERT_EQ(r.datefield->text(), QStringLiteral("00/00/00"));
    click(r.datefield);
    QTest::keyClicks(r.datefield, QStringLiteral("12/05/25"));
    EXPECT_EQ(r.datefield->text(), QStringLiteral("12/05/25"));
}

TEST_F(RotaWindowTest, TheButtonsLeadToTheOtherWindowsAndEscapePressesExit)
{
    const std::pair<const char*, shell::WindowId> cases[] = {
        {"ExitButt", shell::WindowId::Welcome}, {"personelbutt", shell::WindowId::Members},
        {"songbutt", shell::WindowId::Songs},   {"meetingbutt", shell::WindowId::Meetings},
        {"calbutt", shell::WindowId::Calendar},
    };
    for (const auto& [button, target] : cases) {
        SCOPED_TRACE(button);
        team::RotaWindow& r = rota();
        click(r.control<QPushButton>(QLatin1String(button)));
        EXPECT_FALSE(r.isVisible());
        EXPECT_TRUE(onShow(target));
        shell::navigation::window(target)->hide();
    }
    team::RotaWindow& r = rota();
    QTest::keyClick(&r, Qt::Key_Escape);
    EXPECT_FALSE(r.isVisible());
    EXPECT_TRUE(onShow(shell::WindowId::Welcome));
}

TEST_F(RotaWindowTest, TheHelpKeyShowsTheHelpViewerAndHeadingsTheDialogBesideTheRota)
{
    team::RotaWindow& r = rota();
    QTest::keyClick(&r, Qt::Key_A);
    EXPECT_FALSE(shell::DMDisplayWindow::exists());
    seams.keyState->down.insert(platform::mackey::Help);
    QTest::keyClick(&r, Qt::Key_F1);
    ASSERT_TRUE(shell::DMDisplayWindow::exists());
    EXPECT_TRUE(shell::DMDisplayWindow::get().isVisible());
    EXPECT_FALSE(shell::DMDisplayWindow::get().isShownModally());
    EXPECT_TRUE(r.isVisible());

    click(r.headingsbutt);
    ASSERT_TRUE(team::Headingswindow::exists());
    EXPECT_TRUE(team::Headingswindow::get().isVisible());
    EXPECT_FALSE(team::Headingswindow::get().isShownModally());
    EXPECT_TRUE(r.isVisible());
}

// --- Rota files --------------------------------------------------------------------------------------

TEST_F(RotaWindowTest, LoadingTheHandMadeFileShowsItsRotaAndNameWithTheNoteHeadingKept)
{
    team::setRotaHeadings({"a", "b", "c", "d", "Notes"});
    team::RotaWindow& r = rota();
    copyFixture(QStringLiteral("team/june.Rta"), QStringLiteral("june.Rta"));
    seams.fileDialogs->names = {appPath(QStringLiteral("june.Rta"))};
    click(r.LoadButt);

    EXPECT_EQ(seams.fileDialogs->requests, QStringList({"open:selvaneBin:"}));
    EXPECT_EQ(filename, QStringLiteral("june.Rta"));
    EXPECT_EQ(shownRota(r), (Shown{{"Name", "inst", "Jun 1", "Jun 8", "Jun 15", "Jun 22", "Notes"},
                                   "Morning worship",
                                   "01/06/25",
                                   juneRows()}));
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 7; ++col)
            EXPECT_EQ(r.Box->cellEditable(row, col), col >= 1) << row << " " << col;
    EXPECT_EQ(count, 2);
    // The file's date headings are now the ones the preferences keep.
    EXPECT_EQ(team::rotaHeadings(), (team::RotaHeadings{"Jun 1", "Jun 8", "Jun 15", "Jun 22", "Notes"}));
    EXPECT_TRUE(seams.messages->shown.isEmpty());

    typeIntoCell(r.Box, 2, 1, QStringLiteral("Organ"), true); // a loaded role can be edited
    EXPECT_EQ(r.Box->cell(2, 1), QStringLiteral("Organ"));
}

TEST_F(RotaWindowTest, AFileThatIsNoRotaIsRefusedWithEverythingOnShowKept)
{
    const QByteArray june = fixtureBytes(QStringLiteral("team/june.Rta"));
    QByteArray threeColumns = june;
    threeColumns[0x3C] = char(0x40); // the column count 3.0 in place of 7.0
    threeColumns[0x3D] = char(0x40);
    QByteArray lastRowHuge = june;
    lastRowHuge.replace(0x38, 4, QByteArray::fromHex("4E6E6B28")); // 1e9
    const std::pair<const char*, QByteArray> files[] = {
        {"cut.Rta", june.left(june.size() - 3)},
        {"three.Rta", threeColumns},
        {"huge.Rta", lastRowHuge},
        {"sunday.lst", fixtureBytes(QStringLiteral("team/sunday.lst"))},
    };
    team::RotaWindow& r = rota();
    typeIntoCell(r.Box, 0, 2, QStringLiteral("x"), true);
    r.infofield->setText(QStringLiteral("Evening"));
    const Shown before = shownRota(r);
    seams.confirmation->saveAnswer = platform::SaveAnswer::DontSave; // the rota on show may be let go
    for (const auto& [name, bytes] : files) {
        SCOPED_TRACE(name);
        seams.messages->shown.clear();
        writeFile(QLatin1String(name), bytes);
        seams.fileDialogs->names = {appPath(QLatin1String(name))};
        click(r.LoadButt);
        EXPECT_EQ(seams.messages->shown, QStringList({QStringLiteral("Sorry, that is not a rota file.")}));
        EXPECT_EQ(shownRota(r), before);
        EXPECT_EQ(team::rotaHeadings(), team::defaultRotaHeadings());
        EXPECT_EQ(filename, QLatin1String(name)); // chosen before it was read
    }

    // A file that cannot be read at all is the nil-object error: one that is gone, a pipe (which
    // would wait for a writer for ever), a link to an endless device or a file far too large.
    ASSERT_EQ(::mkfifo(QFile::encodeName(appPath(QStringLiteral("pipe.Rta"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), appPath(QStringLiteral("zero.Rta"))));
    {
        QFile large(appPath(QStringLiteral("large.Rta")));
        ASSERT_TRUE(large.open(QIODevice::WriteOnly));
        ASSERT_TRUE(large.resize(platform::files::kMaxOpenedBytes + 1));
    }
    for (const char* name : {"gone.Rta", "pipe.Rta", "zero.Rta", "large.Rta"}) {
        SCOPED_TRACE(name);
        seams.messages->shown.clear();
        seams.fileDialogs->names = {appPath(QLatin1String(name))};
        click(r.LoadButt);
        EXPECT_EQ(seams.messages->shown, QStringList({platform::kNilObjectMessage}));
        EXPECT_EQ(shownRota(r), before);
    }
    // A cancelled dialog is nothing.
    filename = QStringLiteral("kept");
    click(r.LoadButt);
    EXPECT_EQ(filename, QStringLiteral("kept"));
    EXPECT_EQ(shownRota(r), before);

    // A rota saved over a file that was refused keeps that file beside it first.
    seams.fileDialogs->names = {appPath(QStringLiteral("cut.Rta"))};
    click(r.SaveButt);
    EXPECT_EQ(readFile(QStringLiteral("cut.Rta.unreadable")), june.left(june.size() - 3));
    EXPECT_EQ(team::rotafile::decode(readFile(QStringLiteral("cut.Rta")))->info, QStringLiteral("Evening"));
}

// A rota from the old Mac whose note grows past what a cell of the file holds as UTF-8: a save
// over it keeps it as it was first, and says which text was shortened.
TEST_F(RotaWindowTest, AnOldRotaIsKeptAsideBeforeASaveOverItShortensItsTexts)
{
    team::RotaWindow& r = rota();
    copyFixture(QStringLiteral("team/oldmac.Rta"), QStringLiteral("oldmac.Rta"));
    seams.fileDialogs->names = {appPath(QStringLiteral("oldmac.Rta")), appPath(QStringLiteral("oldmac.Rta")),
                                appPath(QStringLiteral("oldmac.Rta"))};
    click(r.LoadButt);
    EXPECT_EQ(r.Box->cell(0, 6), QString(200, QChar(0xe9)));
    click(r.SaveButt);
    click(r.SaveButt);
    EXPECT_EQ(
        seams.messages->shown,
        QStringList{"Some texts were longer than the file oldmac.Rta can hold, and were shortened "
                    "when it was saved:\nthe cell in row 1, column 7\nThe file as it was is kept beside "
                    "it as \"oldmac.Rta.unshortened\"."});
    EXPECT_EQ(readFile(QStringLiteral("oldmac.Rta.unshortened")),
              fixtureBytes(QStringLiteral("team/oldmac.Rta")));
    EXPECT_EQ(team::rotafile::decode(readFile(QStringLiteral("oldmac.Rta")))->rows.at(0).at(6),
              QString(127, QChar(0xe9)));
}

TEST_F(RotaWindowTest, ASavedRotaLoadsBackWhole)
{
    team::RotaWindow& r = rota();
    typeIntoCell(r.Box, 0, 2, QStringLiteral("x"), true);
    typeIntoCell(r.Box, 2, 5, QStringLiteral("Ü"), true);
    typeIntoCell(r.Box, 1, 6, QStringLiteral("away"), true);
    r.infofield->setText(QStringLiteral("Morning"));
    r.datefield->setText(QStringLiteral("01/07/25"));
    team::setRotaHeadings({"Jul 6", "Jul 13", "", "Jul 27", "Notes"});
    const Shown saved = shownRota(r);

    seams.fileDialogs->names = {appPath(QStringLiteral("July rota"))};
    click(r.SaveButt);
    EXPECT_EQ(seams.fileDialogs->requests, QStringList({"save::selvaneBin::.Rta"})); // nothing loaded yet
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("July rota"))));
    ASSERT_TRUE(QFile::exists(appPath(QStringLiteral("July rota.Rta"))));
    EXPECT_TRUE(filename.isEmpty()); // saving never sets it
    EXPECT_TRUE(seams.confirmation->questions.isEmpty());

    shiftClick(r.resetButt1); // everything afresh
    team::setRotaHeadings(team::defaultRotaHeadings());
    ASSERT_NE(shownRota(r), saved);

    seams.fileDialogs->names = {appPath(QStringLiteral("July rota.Rta"))};
    click(r.LoadButt);
    Shown expected = saved;
    expected.headings[6] = QStringLiteral("note"); // not in the file: as it stood
    EXPECT_EQ(shownRota(r), expected);

    // The name loaded is the one offered, also after saving under another.
    seams.fileDialogs->names = {appPath(QStringLiteral("August.rta")), {}};
    click(r.SaveButt);
    click(r.SaveButt);
    EXPECT_EQ(seams.fileDialogs->requests.mid(2),
              QStringList({"save:July rota.Rta:selvaneBin::.Rta", "save:July rota.Rta:selvaneBin::.Rta"}));
    EXPECT_TRUE(QFile::exists(appPath(QStringLiteral("August.rta"))));
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("August.rta.Rta"))));
}

TEST_F(RotaWindowTest, AFileOfTheFinalNameIsNotReplacedWithoutAsking)
{
    team::RotaWindow& r = rota();
    r.infofield->setText(QStringLiteral("New"));
    writeFile(QStringLiteral("June.Rta"), QByteArray("old rota"));
    // The dialog is told the extension, so it settles on the final name and asks about that name
    // before anything is replaced (the dialog's own rule, tested with the file dialogs); the file it
    // returns is the one written, and no other.
    for (const char* chosen : {"June", "June.Rta", "june.rta"}) {
        SCOPED_TRACE(chosen);
        seams.fileDialogs->requests.clear();
        seams.fileDialogs->names = {appPath(QLatin1String(chosen))};
        click(r.SaveButt);
        EXPECT_EQ(seams.fileDialogs->requests, QStringList({"save::selvaneBin::.Rta"}));
        EXPECT_TRUE(seams.confirmation->questions.isEmpty());
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("June"))));
    }
    EXPECT_EQ(team::rotafile::decode(readFile(QStringLiteral("June.Rta")))->info, QStringLiteral("New"));
    EXPECT_EQ(team::rotafile::decode(readFile(QStringLiteral("june.rta")))->info, QStringLiteral("New"));
    // A cancelled dialog writes nothing.
    seams.fileDialogs->names.clear();
    click(r.SaveButt);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files), QStringList({"june.rta", "June.Rta"}));
}

// Whatever stops the write half-way, a rota saved before stays whole and nothing is left beside it;
// the person is told and the window keeps what it shows.
TEST_F(RotaWindowTest, AFailedSaveKeepsTheOldFileAndTheWindow)
{
    team::RotaWindow& r = rota();
    seams.fileDialogs->names = {appPath(QStringLiteral("July.Rta"))};
    click(r.SaveButt);
    const QByteArray oldFile = readFile(QStringLiteral("July.Rta"));
    typeIntoCell(r.Box, 1, 3, QStringLiteral("changed"), true);
    r.infofield->setText(QStringLiteral("Evening"));
    seams.fileDialogs->names = {appPath(QStringLiteral("new.Rta"))};
    click(r.SaveButt);
    const QByteArray newFile = readFile(QStringLiteral("new.Rta"));
    QFile::remove(appPath(QStringLiteral("new.Rta")));
    const Shown shown = shownRota(r);
    saveUnderEachFault(
        newFile.size(), m_dir.path(), *seams.messages,
        [&] {
            seams.fileDialogs->names = {appPath(QStringLiteral("July.Rta"))};
            click(r.SaveButt);
        },
        [&] {
            EXPECT_EQ(readFile(QStringLiteral("July.Rta")), oldFile);
            EXPECT_EQ(shownRota(r), shown);
        },
        appPath(QStringLiteral("July.Rta")));
}

// The rota counts as changed from the first entry typed until it is saved, another is loaded or it
// is started afresh; new headings alone change no rota (the preferences keep them).
TEST_F(RotaWindowTest, TheRotaIsChangedUntilSavedLoadedOrStartedAfresh)
{
    team::RotaWindow& r = rota();
    copyFixture(QStringLiteral("team/june.Rta"), QStringLiteral("june.Rta"));
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"new", [] {}},
        {"info typed", [&] { QTest::keyClicks(r.infofield, QStringLiteral("Morning")); }},
        {"saved",
         [&] {
             seams.fileDialogs->names = {appPath(QStringLiteral("July.Rta"))};
             click(r.SaveButt);
         }},
        {"cell typed", [&] { typeIntoCell(r.Box, 1, 3, QStringLiteral("x"), true); }},
        {"save cancelled", [&] { click(r.SaveButt); }},
        {"loaded",
         [&] {
             seams.confirmation->saveAnswers = {platform::SaveAnswer::DontSave};
             seams.fileDialogs->names = {appPath(QStringLiteral("june.Rta"))};
             click(r.LoadButt);
         }},
        {"new headings",
         [] {
             team::setRotaHeadings({"a", "b", "c", "d", "e"});
         }},
        {"role typed", [&] { typeIntoCell(r.Box, 0, 1, QStringLiteral("Tenor"), true); }},
        {"started afresh", [&] { shiftClick(r.resetButt1); }},
        {"date typed", [&] { QTest::keyClicks(r.datefield, QStringLiteral("1/8")); }},
        {"typed back", [&] { r.datefield->clear(); }},
    };
    const bool changed[] = {false, true, false, true, true, false, false, true, false, true, false};
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].second();
        EXPECT_EQ(r.rotaChanged(), changed[i]) << steps[i].first;
    }
    // Let go, it counts as unchanged.
    typeIntoCell(r.Box, 2, 6, QStringLiteral("away"), true);
    r.settleRota();
    EXPECT_FALSE(r.rotaChanged());
}

// "Load a Rota" over a rota changed since it was last saved, loaded or started afresh first offers
// it for saving: Save (its save dialog), Don't Save, or Cancel, which changes nothing and loads
// nothing. A cancelled save dialog loads nothing either. What is typed in a cell still being
// edited is a change, and is what is saved.
TEST_F(RotaWindowTest, LoadingOverAChangedRotaOffersItForSavingFirst)
{
    using platform::SaveAnswer;
    enum Typed { Nothing, Info, OpenCell };
    struct Case
    {
        const char* what;
        Typed typed;
        SaveAnswer answer;
        QString savedAs; // chosen in the save dialog; empty: cancelled
        QStringList dialogs;
        bool loads;
    };
    const QString open = QStringLiteral("open:selvaneBin:");
    const QString save = QStringLiteral("save::selvaneBin::.Rta");
    const Case cases[] = {
        {"unchanged", Nothing, SaveAnswer::Cancel, {}, {open}, true},
        {"cancelled", Info, SaveAnswer::Cancel, {}, {}, false},
        {"let go", Info, SaveAnswer::DontSave, {}, {open}, true},
        {"saved first", Info, SaveAnswer::Save, QStringLiteral("Evening.Rta"), {save, open}, true},
        {"save dialog cancelled", Info, SaveAnswer::Save, {}, {save}, false},
        {"a cell still being typed, cancelled", OpenCell, SaveAnswer::Cancel, {}, {}, false},
        {"a cell still being typed, saved first",
         OpenCell,
         SaveAnswer::Save,
         QStringLiteral("Evening.Rta"),
         {save, open},
         true},
    };
    copyFixture(QStringLiteral("team/june.Rta"), QStringLiteral("june.Rta"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        shell::WindowAccessor<team::RotaWindow>::destroy();
        QFile::remove(appPath(QStringLiteral("Evening.Rta")));
        filename.clear(); // no rota loaded yet
        team::RotaWindow& r = rota();
        if (c.typed == Info)
            QTest::keyClicks(r.infofield, QStringLiteral("Evening"));
        else if (c.typed == OpenCell)
            typeIntoCell(r.Box, 1, 3, QStringLiteral("away"), false);
        seams.confirmation->saveQuestions.clear();
        seams.confirmation->saveAnswer = c.answer;
        seams.fileDialogs->requests.clear();
        seams.fileDialogs->names.clear();
        if (c.dialogs.contains(save))
            seams.fileDialogs->names.push_back(c.savedAs.isEmpty() ? QString() : appPath(c.savedAs));
        seams.fileDialogs->names.push_back(appPath(QStringLiteral("june.Rta")));

        r.LoadButt_Action(); // as a click would, but leaving the keyboard focus in an open cell

        EXPECT_EQ(
            seams.confirmation->saveQuestions,
            c.typed == Nothing
                ? QStringList()
                : QStringList({QStringLiteral("Save the changes to the rota before loading another?")}));
        EXPECT_EQ(seams.fileDialogs->requests, c.dialogs);
        if (c.loads) {
            EXPECT_EQ(gridRows(r), juneRows());
            EXPECT_FALSE(r.rotaChanged());
        } else {
            EXPECT_EQ(r.infofield->text(), c.typed == Info ? QStringLiteral("Evening") : QString());
            EXPECT_EQ(r.Box->cell(1, 3), c.typed == OpenCell ? QStringLiteral("away") : QString());
            EXPECT_EQ(r.Box->cell(0, 0), kThree[0][0]);
            EXPECT_TRUE(r.rotaChanged());
        }
        if (!c.savedAs.isEmpty()) {
            const std::optional<team::rotafile::Rota> kept = team::rotafile::decode(readFile(c.savedAs));
            ASSERT_TRUE(kept.has_value());
            EXPECT_EQ(kept->info, c.typed == Info ? QStringLiteral("Evening") : QString());
            EXPECT_EQ(kept->rows.at(1).at(3), c.typed == OpenCell ? QStringLiteral("away") : QString());
        }
    }
}

// What is typed into a cell and not yet ended by Return is part of the rota: saved and printed,
// whether or not the keyboard focus left the cell on the way (the commands are run here with the
// focus still in it).
TEST_F(RotaWindowTest, ACellStillBeingTypedIsSavedAndPrinted)
{
    team::RotaWindow& r = rota();
    typeIntoCell(r.Box, 2, 4, QStringLiteral("Easter"), false);
    seams.fileDialogs->names = {appPath(QStringLiteral("Easter.Rta"))};
    r.SaveButt_Action();
    EXPECT_EQ(team::rotafile::decode(readFile(QStringLiteral("Easter.Rta")))->rows.at(2).at(4),
              QStringLiteral("Easter"));
    EXPECT_FALSE(r.rotaChanged());

    typeIntoCell(r.Box, 0, 5, QStringLiteral("Whitsun"), false);
    const RecordingGraphics& g = printed([&] { r.PrintButt_Action(); });
    EXPECT_NE(g.findText(QStringLiteral("Whitsun")), nullptr);
    EXPECT_NE(g.findText(QStringLiteral("Easter")), nullptr);
}
