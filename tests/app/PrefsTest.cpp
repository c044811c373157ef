/*
 * Drives the preferences load, apply, collect and save paths against the program's real windows,
 * checking the controls a stored record fills and what reaches the preferences file. The fixture's
 * sample record gives a known value for each field. app::prefs::apply pushes a record into the
 * controls and app::prefs::collect reads one back, while SVmodule::loadprefs and
 * SVmodule::saveprefs go through the file named by store::kPrefsFileName.
 * SVmodule::prefshavechanged is shared state that many tests set by hand before a call, so they
 * can see whether the call cleared it. Several tests destroy window singletons between steps to
 * show that values live outside the windows.
 */
#include "FaultyDisk.h"
#include "PrefsRecords.h"
#include "ProgramTest.h"

#include "app/App.h"
#include "app/Prefs.h"
#include "app/goodbye.h"
#include "app/mainwindow.h"
#include "platform/BinaryStream.h"
#include "platform/Errors.h"
#include "printing/pwindow.h"
#include "projector/Words.h"
#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "team/Headingswindow.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <algorithm>
#include <array>
#include <limits>

namespace {
// The song types and list names that a load with no file puts in each list control;
// LoadingTwiceLeavesEveryListWithItsRowsOnce compares against them again after reloads.
const QStringList kDefaultTypes = {"Any", "Praise", "Worship", "Hymns", "Ministry", "Solos"};
const QStringList kDefaultLists = {"Every song", "A list", "B list", "C list"};

class PrefsTest : public ProgramTest
{
protected:
    // A record whose fields differ from the no-file defaults checked below, so a field that apply
    // or collect skips shows up as a mismatch; TheFileIsReadIntoTheControls expects the prefs2.svd
    // fixture to load as exactly this record.
    static store::PrefsRecord sample()
    {
        store::PrefsRecord r;
        r.myname = QStringLiteral("John Smith");
        r.myrole = QStringLiteral("Worship leader");
        r.mychurch = QStringLiteral("Example Chapel");
        // Five headings, which land in rota columns 2 to 6 after the fixed "Name" and "inst"
        // columns.
        r.headings = {QStringLiteral("Mon"), QStringLiteral("Tue"), QStringLiteral("Wed"),
                      QStringLiteral("Thu"), QStringLiteral("Notes")};
        r.lyricsFont = QStringLiteral("Times");
        r.lyricsSize = 18;
        r.songTypes = {QStringLiteral("Any"), QStringLiteral("Praise"), QStringLiteral("Quiet")};
        r.listNames = {QStringLiteral("Every song"), QStringLiteral("Easter")};
        // False selects usabutt rather than ukbutt when applied.
        r.paperA4 = false;
        // The output window takes these as QRect(left, top, width, height), so they give
        // QRect(200, 120, 500, 300).
        r.top = 120;
        r.left = 200;
        r.width = 500;
        r.height = 300;
        return r;
    }
    // Each list is held in three places, the filter model and two models of the song window, and
    // all six must match, so a load that fills one copy only, or appends rows twice, fails here.
    static void expectLists(const QStringList& types, const QStringList& lists)
    {
        songs::Songwindow& s = songs::Songwindow::get();
        EXPECT_EQ(songs::Filters::get().songtypes->rows(), types);
        EXPECT_EQ(s.typeCM->rows(), types);
        EXPECT_EQ(s.typefieldCM->rows(), types);
        EXPECT_EQ(songs::Filters::get().Listnames->rows(), lists);
        EXPECT_EQ(s.listCM->rows(), lists);
        EXPECT_EQ(s.listfieldCM->rows(), lists);
    }
    // Reads all seven rota column headings, 0 to 6; the first two stay "Name" and "inst" in every
    // test, and only 2 to 6 come from a record.
    static QStringList headings()
    {
        QStringList h;
        for (int i = 0; i < 7; ++i)
            h.append(team::RotaWindow::get().Box->heading(i));
        return h;
    }
    // Windows a load is expected to leave hidden; the output window, projector::Words, is expected
    // to be visible instead.
    static std::vector<QWidget*> hiddenByLoad()
    {
        return {&songs::Songwindow::get(), &songs::Filters::get(), &team::RotaWindow::get(),
                &team::personelwindow::get(), &printing::pwindow::get()};
    }
};
} // namespace

TEST_F(PrefsTest, WithoutAFileTheDefaultsAreSet)
{
    // Set before the load to show that a missing file leaves the name field as it was, while the
    // church field gets a prompt.
    team::personelwindow::get().myname->setText(QStringLiteral("Kept"));
    // Shown first so that the hiding done by the load can be observed.
    for (QWidget* w : hiddenByLoad())
        w->show();
    // Set true so that the check afterwards shows the load itself clears it.
    SVmodule::prefshavechanged = true;

    SVmodule::loadprefs();

    team::personelwindow& m = team::personelwindow::get();
    EXPECT_EQ(m.mychurch->text(), QStringLiteral("New prefs file, re enter personal info."));
    EXPECT_EQ(m.myname->text(), QStringLiteral("Kept"));
    EXPECT_TRUE(m.myrole->text().isEmpty());
    EXPECT_EQ(headings(), QStringList({"Name", "inst", "date 1", "date 2", "date 3", "date 4", "note"}));
    EXPECT_EQ(songs::Songwindow::get().lyricsFont(), QStringLiteral("Courier"));
    EXPECT_EQ(songs::Songwindow::get().lyricsSize(), 14);
    expectLists(kDefaultTypes, kDefaultLists);
    EXPECT_TRUE(printing::pwindow::get().ukbutt->isChecked());
    EXPECT_FALSE(SVmodule::prefshavechanged);
    for (QWidget* w : hiddenByLoad())
        EXPECT_FALSE(w->isVisible()) << w->objectName().toStdString();
    EXPECT_TRUE(projector::Words::get().isVisible());
    EXPECT_EQ(app::mainwindow::get().myname->text(), QStringLiteral("Kept")); // copied as the field changed
    // A missing file is not treated as an error, so no message is shown.
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(PrefsTest, WithoutAFileOnlyALowTopOfTheOutputWindowIsCorrected)
{
    // Pairs of (top before, top after): a top below 20 is raised to 30 and a top of 20 or more is
    // kept, so 19 becomes 30 while 20 stays 20.
    const std::pair<int, int> cases[] = {{0, 30}, {19, 30}, {20, 20}, {250, 250}};
    for (const auto& [before, after] : cases) {
        projector::Words& w = projector::Words::get();
        w.setGeometry(70, before, 533, 322);
        QFile::remove(appPath(store::kPrefsFileName)); // moving the window wrote one
        SVmodule::loadprefs();
        EXPECT_EQ(w.Top(), after);
        // Only the top may change; y is zeroed in the comparison so that left, width and height
        // are checked as unchanged.
        EXPECT_EQ(QRect(w.Left(), 0, w.Width(), w.Height()), QRect(70, 0, 533, 322));
        // The move the load makes writes nothing while the load runs.
        EXPECT_FALSE(QFile::exists(appPath(store::kPrefsFileName)));
        // Destroyed so each case starts from a fresh output window rather than the bounds the
        // previous case left.
        shell::WindowAccessor<projector::Words>::destroy();
    }
}

TEST_F(PrefsTest, ARecordFillsEveryControlAndIsReadBackWhole)
{
    const store::PrefsRecord r = sample();
    app::prefs::apply(r);
    team::personelwindow& m = team::personelwindow::get();
    EXPECT_EQ(m.myname->text(), r.myname);
    EXPECT_EQ(m.myrole->text(), r.myrole);
    EXPECT_EQ(m.mychurch->text(), r.mychurch);
    EXPECT_EQ(headings(), QStringList({"Name", "inst", "Mon", "Tue", "Wed", "Thu", "Notes"}));
    EXPECT_EQ(songs::Songwindow::get().lyricsFont(), QStringLiteral("Times"));
    EXPECT_EQ(songs::Songwindow::get().lyricsSize(), 18);
    expectLists(r.songTypes, r.listNames);
    EXPECT_TRUE(printing::pwindow::get().usabutt->isChecked());
    EXPECT_FALSE(printing::pwindow::get().ukbutt->isChecked());
    EXPECT_EQ(projector::Words::get().geometry(), QRect(200, 120, 500, 300));
    // The main window mirrors the applied name and church.
    EXPECT_EQ(app::mainwindow::get().myname->text(), QStringLiteral("John Smith"));
    EXPECT_EQ(app::mainwindow::get().mychurch->text(), QStringLiteral("Example Chapel"));
    // collect must rebuild the same record from the controls, so no field is lost between apply
    // and collect.
    EXPECT_EQ(app::prefs::collect(), r);
}

TEST_F(PrefsTest, LoadingTwiceLeavesEveryListWithItsRowsOnce)
{
    store::PrefsRecord r = sample();
    // Applied twice: each list must still hold its rows once, not twice.
    app::prefs::apply(r);
    app::prefs::apply(r);
    expectLists(r.songTypes, r.listNames);
    // Two loads with no file must likewise give the default rows once each.
    SVmodule::loadprefs();
    SVmodule::loadprefs();
    expectLists(kDefaultTypes, kDefaultLists);
    r.songTypes.clear(); // a stored last index of -1
    r.listNames.clear();
    // Empty lists must empty the controls rather than leave the earlier rows in place.
    app::prefs::apply(r);
    expectLists({}, {});
}

TEST_F(PrefsTest, SavingNeverMakesAWindow)
{
    SVmodule::prefshavechanged = true;
    // No window exists here, so saveprefs must write from stored values without making one;
    // collect then gives the defaults.
    SVmodule::saveprefs();
    EXPECT_FALSE(team::personelwindow::exists() || team::RotaWindow::exists() ||
                 songs::Songwindow::exists() || songs::Filters::exists() || printing::pwindow::exists() ||
                 projector::Words::exists() || app::mainwindow::exists());
    EXPECT_FALSE(SVmodule::prefshavechanged);
    EXPECT_EQ(app::prefs::collect(), app::prefs::defaults());
}

TEST_F(PrefsTest, AClosedWindowGivesTheValuesLastLoaded)
{
    const store::PrefsRecord r = sample();
    app::prefs::apply(r);
    SVmodule::saveprefs(); // remembered as the last values written
    team::personelwindow::get().myname->setText(QStringLiteral("Changed"));
    // With both windows gone, collect must take the headings from the values last written and the
    // name from the profile, which keeps the change typed before the close.
    shell::WindowAccessor<team::personelwindow>::destroy();
    shell::WindowAccessor<team::RotaWindow>::destroy();
    store::PrefsRecord expected = r;
    expected.myname = QStringLiteral("Changed"); // the profile outlives the members window
    EXPECT_EQ(app::prefs::collect(), expected);
}

TEST_F(PrefsTest, TheProfileTypedSurvivesTheMembersWindowsCloseBoxAndIsWrittenAtQuit)
{
    app::App app;
    // The fixture that TheFileIsReadIntoTheControls shows loads as sample().
    copyFixture(QStringLiteral("shell/full/prefs2.svd"), store::kPrefsFileName);
    SVmodule::loadprefs();
    team::personelwindow& m = team::personelwindow::get();
    m.show();
    const std::pair<QLineEdit*, QString> typed[] = {{m.myname, QStringLiteral("Jo Bloggs")},
                                                    {m.myrole, QStringLiteral("Keys")},
                                                    {m.mychurch, QStringLiteral("St Ann")}};
    for (const auto& [field, text] : typed) {
        // Selecting all first makes the typed text replace the loaded value instead of being
        // inserted into it.
        field->selectAll();
        // Real key clicks go through the user's typing path, which, unlike setText, marks the
        // preferences changed.
        QTest::keyClicks(field, text);
    }
    m.close(); // the close box
    QCoreApplication::processEvents();
    shell::WindowAccessor<team::personelwindow>::destroy(); // and should the window ever be made anew
    // A window made anew must show the typed name, so the value is held outside the window.
    EXPECT_EQ(team::personelwindow::get().myname->text(), QStringLiteral("Jo Bloggs"));
    shell::WindowAccessor<team::personelwindow>::destroy();

    click(app::mainwindow::get().PushButton1); // Quit
    // Read straight from the file, so the check sees what Quit wrote rather than what the controls
    // hold.
    const std::optional<store::PrefsRecord> written = store::readPrefsFile();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->myname, QStringLiteral("Jo Bloggs"));
    EXPECT_EQ(written->myrole, QStringLiteral("Keys"));
    EXPECT_EQ(written->mychurch, QStringLiteral("St Ann"));
    EXPECT_EQ(app::mainwindow::get().myname->text(), QStringLiteral("Jo Bloggs"));
    EXPECT_EQ(app::mainwindow::get().mychurch->text(), QStringLiteral("St Ann"));
    app::goodbye& bye = app::goodbye::get();
    ASSERT_TRUE(bye.isVisible());
    // Expects "Goodbye " followed by the first word of the typed name and a trailing space.
    EXPECT_EQ(bye.StaticText3->text(), QStringLiteral("Goodbye Jo "));
    EXPECT_FALSE(team::personelwindow::exists()); // nothing had to be made to write it
}

TEST_F(PrefsTest, AChurchNamePastedFromTheEditMenuIsWrittenAtQuit)
{
    app::App app;
    copyFixture(QStringLiteral("shell/full/prefs2.svd"), store::kPrefsFileName);
    SVmodule::loadprefs();
    team::personelwindow& m = shown(team::personelwindow::get());
    QApplication::clipboard()->setText(QStringLiteral("Hope Hall"));
    m.mychurch->setFocus();
    m.mychurch->selectAll();
    // The paste goes through the window's menu item rather than key clicks, and that path too must
    // reach the file at quit.
    m.chooseMenuItem(QStringLiteral("EditPaste"));
    ASSERT_EQ(m.mychurch->text(), QStringLiteral("Hope Hall"));

    click(app::mainwindow::get().PushButton1); // Quit
    const std::optional<store::PrefsRecord> written = store::readPrefsFile();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->mychurch, QStringLiteral("Hope Hall"));
}

TEST_F(PrefsTest, MovingOrResizingTheOutputWindowWritesThePreferences)
{
    projector::Words& w = projector::Words::get();
    // Handles events left from making the window before the flag is set, so they are not counted
    // as a change.
    QCoreApplication::processEvents();
    SVmodule::prefshavechanged = true;
    w.setGeometry(w.geometry()); // nothing changes: nothing written
    QCoreApplication::processEvents();
    EXPECT_TRUE(SVmodule::prefshavechanged);
    w.move(w.x() + 15, w.y() + 15);
    // The write is waited for, up to 1000 ms, rather than checked at once; saveprefs clearing the
    // flag shows that it ran.
    EXPECT_TRUE(QTest::qWaitFor([] { return !SVmodule::prefshavechanged; }, 1000));
    SVmodule::prefshavechanged = true;
    // A size change alone, with no move, must also trigger a write.
    w.resize(w.width() + 20, w.height());
    EXPECT_TRUE(QTest::qWaitFor([] { return !SVmodule::prefshavechanged; }, 1000));
}

TEST_F(PrefsTest, TheOutputWindowHidesOnItsCloseBox)
{
    projector::Words& w = projector::Words::get();
    w.close();
    // Running pending DeferredDelete events shows that the close box did not schedule the window
    // for deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(projector::Words::exists());
    EXPECT_FALSE(w.isVisible());
}

TEST_F(PrefsTest, TypingAProfileFieldOrChoosingPaperMarksThePreferencesChanged)
{
    SVmodule::prefshavechanged = false;
    // A change made by the program does not mark the preferences changed; only user input does.
    team::personelwindow::get().myname->setText(QStringLiteral("Set by the program"));
    EXPECT_FALSE(SVmodule::prefshavechanged);
    QTest::keyClicks(team::personelwindow::get().myrole, QStringLiteral("Bass"));
    EXPECT_TRUE(SVmodule::prefshavechanged);
    // The paper, however the person changes it: a screen reader's Toggle, a click.
    SVmodule::prefshavechanged = false;
    printing::pwindow::get().usabutt->toggle();
    EXPECT_TRUE(SVmodule::prefshavechanged);
    SVmodule::prefshavechanged = false;
    // A mouse click on the other paper button must mark the change as well.
    click(printing::pwindow::get().ukbutt);
    EXPECT_TRUE(SVmodule::prefshavechanged);
}

TEST_F(PrefsTest, TheRotaResetWantsAShiftClick)
{
    team::RotaWindow& rota = team::RotaWindow::get();
    rota.Box->setHeading(2, QStringLiteral("Sunday"));
    // A plain click beeps once, shows the message and leaves every heading as it was.
    click(rota.resetButt1);
    EXPECT_EQ(seams.messages->beeps, 1);
    EXPECT_EQ(seams.messages->shown, QStringList({QStringLiteral("You must Shift click.")}));
    EXPECT_EQ(rota.Box->heading(2), QStringLiteral("Sunday"));

    shiftClick(rota.resetButt1);
    // With Shift held, the headings return to their defaults, so column 2 is "date 1" again.
    EXPECT_EQ(rota.Box->heading(2), QStringLiteral("date 1"));
    EXPECT_TRUE(rota.isVisible());
    // The reset leaves the members window hidden.
    EXPECT_FALSE(team::personelwindow::get().isVisible());
}

// Starting the rota afresh reads the preferences back; what the person changed and did not yet
// save (the church typed on the members window, new headings, the paper) is saved first and so
// survives, and the printouts are headed with the church typed.
TEST_F(PrefsTest, ARotaResetKeepsPreferencesChangedAndNotYetSaved)
{
    app::App app;
    copyFixture(QStringLiteral("shell/full/prefs2.svd"), store::kPrefsFileName);
    SVmodule::loadprefs();
    team::personelwindow& m = shown(team::personelwindow::get());
    m.mychurch->selectAll();
    QTest::keyClicks(m.mychurch, QStringLiteral("St Ann"));
    // The headings dialog's first field sets rota column 2, replacing "Mon" with "Sun 6".
    team::Headingswindow& dialog = shown(team::Headingswindow::get());
    dialog.heading1field->setText(QStringLiteral("Sun 6"));
    click(dialog.yesbutt);
    // Switches the paper to US so the paper setting is among the unsaved changes.
    click(printing::pwindow::get().usabutt);
    ASSERT_TRUE(SVmodule::prefshavechanged);

    team::RotaWindow& rota = team::RotaWindow::get();
    rota.show();
    shiftClick(rota.resetButt1);

    EXPECT_EQ(team::personelwindow::get().mychurch->text(), QStringLiteral("St Ann"));
    EXPECT_EQ(app::mainwindow::get().mychurch->text(), QStringLiteral("St Ann"));
    EXPECT_EQ(headings(), QStringList({"Name", "inst", "Sun 6", "Tue", "Wed", "Thu", "Notes"}));
    EXPECT_TRUE(printing::pwindow::get().usabutt->isChecked());
    // The reset saved before reading back, so the flag is clear and the file holds the typed
    // church.
    EXPECT_FALSE(SVmodule::prefshavechanged);
    const std::optional<store::PrefsRecord> written = store::readPrefsFile();
    ASSERT_TRUE(written.has_value());
    EXPECT_EQ(written->mychurch, QStringLiteral("St Ann"));
    EXPECT_TRUE(seams.messages->shown.isEmpty());

    // Earlier jobs are cleared so that onlyJob sees the rota printout alone.
    seams.printService->jobs.clear();
    click(rota.PrintButt);
    const auto texts = onlyJob().texts();
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const RecordingGraphics::Op& op) {
        // The printout heading is expected at y 20 and to end with the typed church.
        return op.y == 20 && op.text.endsWith(QStringLiteral("St Ann"));
    }));

    // With nothing changed, the stored headings come back over those a rota file brought.
    rota.Box->setHeading(3, QStringLiteral("From a rota file"));
    shiftClick(rota.resetButt1);
    // Column 3 comes back as "Tue", the stored value, replacing the text set above.
    EXPECT_EQ(headings().at(3), QStringLiteral("Tue"));
}

TEST_F(PrefsTest, ARotaWindowMadeAnewKeepsTheUsersHeadingsAndTheNextWriteStoresThem)
{
    copyFixture(QStringLiteral("shell/full/prefs2.svd"), store::kPrefsFileName);
    SVmodule::loadprefs();
    EXPECT_EQ(headings(), QStringList({"Name", "inst", "Mon", "Tue", "Wed", "Thu", "Notes"}));

    // A rota window made anew must take the loaded headings, not its own defaults.
    shell::WindowAccessor<team::RotaWindow>::destroy();
    EXPECT_EQ(headings(), QStringList({"Name", "inst", "Mon", "Tue", "Wed", "Thu", "Notes"}));

    team::Headingswindow& dialog = shown(team::Headingswindow::get());
    dialog.heading1field->setText(QStringLiteral("Sun 6"));
    click(dialog.yesbutt);
    EXPECT_TRUE(SVmodule::prefshavechanged);
    // Destroyed before the save, so the edited heading must be kept outside the window to reach
    // the file.
    shell::WindowAccessor<team::RotaWindow>::destroy();
    SVmodule::saveprefs();
    const std::optional<store::PrefsRecord> written = store::readPrefsFile();
    ASSERT_TRUE(written.has_value());
    // The file stores only the five editable headings, columns 2 to 6.
    EXPECT_EQ(QStringList(written->headings.begin(), written->headings.end()),
              QStringList({"Sun 6", "Tue", "Wed", "Thu", "Notes"}));
    EXPECT_FALSE(team::RotaWindow::exists()); // nothing had to be made to write them
}

// With the data-file routines in place: the file itself.

TEST_F(PrefsTest, TheFileIsReadIntoTheControls)
{
    copyFixture(QStringLiteral("shell/full/prefs2.svd"), store::kPrefsFileName);
    SVmodule::prefshavechanged = true;
    SVmodule::loadprefs();
    EXPECT_EQ(app::prefs::collect(), sample());
    EXPECT_EQ(app::mainwindow::get().myname->text(), QStringLiteral("John Smith"));
    EXPECT_FALSE(SVmodule::prefshavechanged);
    // Lets any write posted by the window move run before the file bytes are compared.
    QCoreApplication::processEvents();
    // Setting the output window's bounds while reading never rewrote the file from half-filled controls.
    EXPECT_EQ(readFile(store::kPrefsFileName), fixtureBytes(QStringLiteral("shell/full/prefs2.svd")));
}

TEST_F(PrefsTest, StoredEmptyListsAndA4)
{
    copyFixture(QStringLiteral("shell/prefs-empty-lists.svd"), store::kPrefsFileName);
    SVmodule::loadprefs();
    expectLists({}, {});
    // The fixture stores A4, which checks ukbutt.
    EXPECT_TRUE(printing::pwindow::get().ukbutt->isChecked());
    EXPECT_EQ(projector::Words::get().Top(), 5); // stored bounds are applied as they are
}

TEST_F(PrefsTest, StoredBoundsThatAreNoUsableNumberLeaveTheOutputWindowsOwn)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The window's own starting bounds, used for each stored value that is refused.
    const QRect own = projector::Words::firstPlace();
    struct Case
    {
        std::array<float, 4> stored; // top, left, width, height
        QRect bounds;
    };
    // Usable fields are kept and refused ones replaced from own: NaN, either infinity, a height of
    // 32001, a top of -1e9 and a width of 1e20 are refused, while 32000 is kept; for example,
    // {nan, 200, 700, 400} gives QRect(200, own.y(), 700, 400).
    const Case cases[] = {
        {{120, 200, 700, 400}, {200, 120, 700, 400}},
        {{nan, 200, 700, 400}, {200, own.y(), 700, 400}},
        {{120, inf, 700, 400}, {own.x(), 120, 700, 400}},
        {{120, 200, -inf, 400}, {200, 120, own.width(), 400}},
        {{120, 200, 700, 32001}, {200, 120, 700, own.height()}},
        {{-1e9f, 200, 1e20f, nan}, {200, own.y(), own.width(), own.height()}},
        {{120, 32000, 700, 400}, {32000, 120, 700, 400}}, // off every screen, but a place: it stays there
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bounds.x());
        QByteArray bytes = store::encodePrefs(sample());
        // The encoding ends with the four bounds as 4-byte singles, so dropping 16 bytes and
        // appending four new singles replaces exactly top, left, width and height.
        bytes.chop(16);
        platform::BinaryWriter bounds;
        for (const float value : c.stored)
            bounds.writeSingle(value);
        writeFile(store::kPrefsFileName, bytes + bounds.bytes());
        // Destroyed so the window starts from firstPlace before the load applies the bounds.
        shell::WindowAccessor<projector::Words>::destroy();
        SVmodule::loadprefs();
        EXPECT_EQ(projector::Words::get().geometry(), c.bounds);
        // Refused bounds are dropped without telling the person.
        EXPECT_TRUE(seams.messages->shown.isEmpty());
    }
}

TEST_F(PrefsTest, WrittenThenReadGivesEverythingBack)
{
    store::PrefsRecord r = sample();
    // A 255-character name and a non-ASCII type name test the limits of the text encoding.
    r.myname = QString(255, QLatin1Char('n'));
    r.songTypes.append(QStringLiteral("Ünïcode"));
    app::prefs::apply(r);
    // The file is absent here, so the save below must create it.
    EXPECT_FALSE(QFile::exists(appPath(store::kPrefsFileName)));
    SVmodule::saveprefs(); // makes the file when it is missing
    ASSERT_TRUE(QFile::exists(appPath(store::kPrefsFileName)));
    // Windows are destroyed and the loaded values forgotten, so collect can only get the record
    // from the file.
    destroyAllWindows();
    app::prefs::forgetLoaded();
    SVmodule::loadprefs();
    EXPECT_EQ(app::prefs::collect(), r);
}

// Whatever stops the write half-way, the file keeps the preferences it held and nothing is left
// beside it; the person is told, the controls keep theirs and the next quit writes them.
TEST_F(PrefsTest, AFailedWriteKeepsTheFileTheControlsAndTheFlag)
{
    app::prefs::apply(sample());
    SVmodule::saveprefs();
    // The bytes of the good file, which every failed write below must leave in place.
    const QByteArray oldFile = readFile(store::kPrefsFileName);
    store::PrefsRecord changed = sample();
    changed.myname = QStringLiteral("Changed Name");
    changed.songTypes.append(QStringLiteral("Quiet"));
    app::prefs::apply(changed);
    // The encoded size of the changed record is handed to saveUnderEachFault together with the
    // directory and the message recorder.
    const qint64 size = store::encodePrefs(changed).size();
    saveUnderEachFault(
        size, m_dir.path(), *seams.messages,
        [&] {
            SVmodule::prefshavechanged = true;
            // runHandler returns false because the save failed under the injected fault.
            EXPECT_FALSE(platform::runHandler(SVmodule::saveprefs));
        },
        [&] {
            EXPECT_EQ(readFile(store::kPrefsFileName), oldFile);
            EXPECT_TRUE(SVmodule::prefshavechanged);
            // The controls still hold the changed values, ready for the next save.
            EXPECT_EQ(app::prefs::collect(), changed);
        });
}

TEST_F(PrefsTest, AnUnreadableFileStopsTheLoadWithItsMessage)
{
    writeFile(store::kPrefsFileName, QByteArray("\x05"
                                                "ab",
                                                3)); // shorter than its first text says
    // Shown so the test can check that a failed load hides nothing.
    team::RotaWindow::get().show();
    SVmodule::prefshavechanged = true;
    SVmodule::loadprefs();
    // The load stops with this single message and leaves the flag set.
    EXPECT_EQ(seams.messages->shown, QStringList({QStringLiteral("nil in prefs load")}));
    EXPECT_TRUE(SVmodule::prefshavechanged);
    EXPECT_TRUE(team::RotaWindow::get().isVisible());
}
