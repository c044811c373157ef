#include "ProgramTest.h"
#include "RecordingGraphics.h"

#include "app/App.h"
#include "app/Prefs.h"
#include "app/mainwindow.h"
#include "shell/Controls.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "team/RotaGrid.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <functional>
#include <optional>

namespace {

class FirstLibraryTest : public ProgramTest
{
protected:
    // The program started on the application folder as a new process starts it.
    void startProgram()
    {
        destroyAllWindows();
        SVmodule::initialise();
        app::prefs::forgetLoaded();
        seams.messages->shown.clear();
        m_app.emplace();
        app::mainwindow::get().show();
        m_app->Event_Open();
    }

    // The window's button back to the welcome window, then "Quit" there.
    static void quitThrough(QPushButton* close)
    {
        click(close);
        click(shown(app::mainwindow::get()).PushButton1);
    }

    static songs::Songwindow& songWindow()
    {
        QTest::mousePress(app::mainwindow::get().songs, Qt::LeftButton);
        return shown(songs::Songwindow::get());
    }

    static team::personelwindow& membersWindow()
    {
        if (!team::personelwindow::get().isVisible())
            QTest::mousePress(app::mainwindow::get().personel, Qt::LeftButton);
        return shown(team::personelwindow::get());
    }

    // New Song, its title and words typed, then Safe Mode.
    static void addSong(songs::Songwindow& w, const QString& title)
    {
        w.chooseMenuItem(QStringLiteral("songnewsong"));
        QTest::keyClicks(w.titlefield, title);
        w.LyricsField->setFocus();
        QTest::keyClicks(w.LyricsField, QStringLiteral("How sweet the sound"));
        click(w.confirmbutt);
    }

    // Add New Member, a name and a role typed, then Edit Safe.
    static void addMember(team::personelwindow& m, const QString& name, const QString& role)
    {
        m.chooseMenuItem(QStringLiteral("membersaddnew"));
        QTest::keyClicks(m.name, name);
        QTest::mouseClick(m.role, Qt::LeftButton);
        QTest::keyClicks(m.role, role);
        click(m.confirmbutt);
    }

    // The names of the rota's rows after a Shift-click on Reset.
    static QStringList rotaAfterReset(team::personelwindow& m)
    {
        click(m.rotabutt);
        team::RotaWindow& rota = shown(team::RotaWindow::get());
        shiftClick(rota.resetButt1);
        QStringList names;
        for (int row = 0; row < rota.Box->rowCount(); ++row)
            names.append(rota.Box->cell(row, 0));
        click(rota.personelbutt);
        return names;
    }

private:
    std::optional<app::App> m_app;
};

} // namespace

// A new worship leader's first start: the library and the card file hold the songs and the cards
// the person adds, and nothing before them: no empty song or card in the lists, on paper or after
// the next start.
TEST_F(FirstLibraryTest, AFirstStartsLibraryAndCardsHoldOnlyWhatThePersonAdds)
{
    startProgram();
    team::personelwindow& m = membersWindow(); // where the greeting leads
    addMember(m, QStringLiteral("Bob Sample"), QStringLiteral("Drums"));
    addMember(m, QStringLiteral("Ann Example"), QStringLiteral("Guitar"));
    EXPECT_EQ(m.member->rows(), QStringList({"0 Ann Example...Guitar", "1 Bob Sample...Drums"}));
    EXPECT_EQ(rotaAfterReset(m), QStringList({"Ann Example", "Bob Sample"}));

    click(m.Cancel);
    songs::Songwindow& w = songWindow();
    // Trying Edit Mode and Safe Mode on the empty window first changes nothing of this.
    click(w.editbutt);
    click(w.confirmbutt);
    addSong(w, QStringLiteral("Amazing Grace"));
    EXPECT_EQ(w.Titles->rows(), QStringList{"0 Amazing Grace"});
    seams.printService->jobs.clear();
    w.chooseMenuItem(QStringLiteral("printall"));
    ASSERT_EQ(seams.printService->jobs.size(), 1u);
    EXPECT_EQ(seams.printService->jobs.back()->pageCount(), 1);

    quitThrough(w.cancel);
    startProgram();
    EXPECT_EQ(seams.messages->shown, QStringList());
    songs::Songwindow& again = songWindow();
    EXPECT_EQ(again.titlefield->text(), QStringLiteral("Amazing Grace"));
    EXPECT_EQ(again.Titles->rows(), QStringList{"0 Amazing Grace"});
    click(again.personelbutt);
    EXPECT_EQ(membersWindow().member->rows(),
              QStringList({"0 Ann Example...Guitar", "1 Bob Sample...Drums"}));
}

// The files a first run that added nothing leaves hold no song and no card, so the next start has no
// empty song or card either. An empty song or card that a file holds is the person's own, and stays.
TEST_F(FirstLibraryTest, TheFirstSongAndCardTakeThePlaceOfNoneButNotOfAnEmptyOneOfAFile)
{
    struct Case
    {
        const char* what;
        std::function<void()> folder;
        QStringList songRows;
        QStringList memberRows;
    };
    const Case cases[] = {
        {"after a first run that added nothing",
         [this] {
             startProgram();
             quitThrough(membersWindow().Cancel); // where the greeting led
         },
         {"0 Amazing Grace"},
         {"0 Ann Example...Guitar"}},
        {"files of one empty song and one empty card",
         [this] {
             writeFile(QStringLiteral("lyrics6.svd"), QByteArray("0\n") + QByteArray(18, '\n'));
             writeFile(QStringLiteral("members4.svd"), QByteArray(4 + 5, '\0')); // last index 0, 5 texts
         },
         {"0 ", "1 Amazing Grace"},
         {"0 ...", "1 Ann Example...Guitar"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        destroyAllWindows();
        for (const QString& name : QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden))
            QFile::remove(appPath(name));
        c.folder();
        startProgram();
        EXPECT_EQ(seams.messages->shown, QStringList());
        songs::Songwindow& w = songWindow();
        addSong(w, QStringLiteral("Amazing Grace"));
        EXPECT_EQ(w.Titles->rows(), c.songRows);
        click(w.personelbutt);
        team::personelwindow& m = membersWindow();
        addMember(m, QStringLiteral("Ann Example"), QStringLiteral("Guitar"));
        EXPECT_EQ(m.member->rows(), c.memberRows);
        QStringList names;
        for (const QString& row : c.memberRows)
            names.append(row.section(QLatin1Char(' '), 1).section(QStringLiteral("..."), 0, 0));
        EXPECT_EQ(rotaAfterReset(m), names);
    }
}
