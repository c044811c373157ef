#include "ProgramTest.h"

#include "app/App.h"
#include "app/mainwindow.h"
#include "store/PrefsFile.h"
#include "store/SVmodule.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <csignal>
#include <optional>

namespace {

// How the program is ended, and what that ending must leave.
struct Ending
{
    const char* what;
    QStringList options; // of the program (SignalChild), besides that it can start no thread
    QByteArray command;  // typed in once it is ready; empty: none
    QByteArray signalAt; // the line of the program after which SIGTERM is sent; empty: none is
    bool goodbye;        // the goodbye window shows
    bool kept;           // the rota and the meeting list, changed, are kept in the folder
    QByteArray told;     // what the error output holds of the saves' messages; empty: nothing asked
};

void PrintTo(const Ending& e, std::ostream* out)
{
    *out << e.what;
}

// Every ending ends within seconds when the program can start no thread (the memory left cannot
// hold a new thread's stack, or the user's threads are used up) from before its first window is
// drawn: the windows are drawn, what the change flags mark is saved, a changed rota and meeting list
// are kept when nobody was asked about them, and the next start tells of them. Nothing waits for a
// person at an ending no one asked for, nor on its way out; only Quit says goodbye.
class EndingWithoutThreadsTest : public ProgramTest, public ::testing::WithParamInterface<Ending>
{
protected:
    // From the signal (or the command, where no signal comes) to the end: the saves, and what the
    // end leaves to the system, App::kLeftOfEndSeconds at most.
    static constexpr int kEndsWithinMs = 20000;
    // The program's exit status where threads cannot be refused to it (SignalChild).
    static constexpr int kThreadsNotRefused = 3;

    // Reads the program's output until `line` has come; false when it ends or the time is up first.
    static bool waitForLine(QProcess& program, QByteArray& said, const QByteArray& line)
    {
        const QDeadlineTimer deadline(60000); // a start-up under the sanitizers on a busy machine
        while (!said.split('\n').contains(line)) {
            if (program.state() != QProcess::Running || deadline.hasExpired())
                return false;
            program.waitForReadyRead(200);
            said += program.readAllStandardOutput();
        }
        return true;
    }

    QString keptMessage() const
    {
        return QStringLiteral(
                   "Selvane was last ended without a chance to ask you about work you had not saved, so "
                   "it kept that work in its folder, %1:\n\n")
                   .arg(QDir::toNativeSeparators(m_dir.path())) +
               QStringLiteral("The rota is \"Unsaved rota.Rta\": \"Load a Rota\" in the rota window opens "
                              "it.\nThe meeting list is \"Unsaved meeting.lst\": \"Load List\" in the "
                              "meeting window's File menu opens it.");
    }
};

} // namespace

TEST_P(EndingWithoutThreadsTest, TheEndingEndsWithinSecondsAndKeepsTheWork)
{
    const Ending& e = GetParam();
    copyFixtureFolder(QStringLiteral("full")); // files whose reading says nothing
    // The program, on the test's own platform.
    QProcess program;
    program.start(QStringLiteral(SELVANE_SIGNAL_CHILD),
                  QStringList{m_dir.path(), QStringLiteral("Ruth Signal"), QStringLiteral("--no-threads")} +
                      e.options);
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray said;
    const bool ready = waitForLine(program, said, "ready");
    if (!ready && program.state() == QProcess::NotRunning && program.exitCode() == kThreadsNotRefused)
        GTEST_SKIP() << "this system cannot be told to refuse the program's threads";
    ASSERT_TRUE(ready) << "never ready: " << said.toStdString()
                       << program.readAllStandardError().toStdString();

    QDeadlineTimer ending(kEndsWithinMs);
    if (!e.command.isEmpty())
        program.write(e.command + '\n');
    if (!e.signalAt.isEmpty()) {
        ASSERT_TRUE(waitForLine(program, said, e.signalAt)) << said.toStdString();
        ending = QDeadlineTimer(kEndsWithinMs);
        ::kill(pid_t(program.processId()), SIGTERM);
    }
    const bool ended = program.waitForFinished(int(ending.remainingTime()));
    if (!ended)
        program.kill();
    said += program.readAllStandardOutput();
    const QByteArray errors = program.readAllStandardError();
    ASSERT_TRUE(ended) << "still running " << kEndsWithinMs << " ms on: " << said.toStdString()
                       << errors.toStdString();
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_EQ(said.split('\n').contains("shown goodbye"), e.goodbye) << said.toStdString();
    if (!e.told.isEmpty()) {
        EXPECT_TRUE(errors.contains(e.told)) << errors.toStdString();
    }

    EXPECT_EQ(QFile::exists(appPath(QStringLiteral("Unsaved rota.Rta"))), e.kept);
    EXPECT_EQ(QFile::exists(appPath(QStringLiteral("Unsaved meeting.lst"))), e.kept);
    const std::optional<store::PrefsRecord> prefs = store::readPrefsFile();
    ASSERT_TRUE(prefs.has_value());
    EXPECT_EQ(prefs->myname, QStringLiteral("Ruth Signal"));

    // The next start.
    {
        app::App next;
        app::mainwindow::get().show();
        next.Event_Open();
    }
    EXPECT_EQ(seams.messages->shown, e.kept ? QStringList{keptMessage()} : QStringList());
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fWords, 0),
              QStringLiteral("Line one\rLine two\rLine typed before the end"));
}

INSTANTIATE_TEST_SUITE_P(
    Endings, EndingWithoutThreadsTest,
    ::testing::Values(
        Ending{"a signal", {"--kept-work"}, {}, "ready", false, true, {}},
        Ending{"a signal while a message is up",
               {"--kept-work", "--message-boxes"},
               "tell",
               "shown QMessageBox",
               false,
               true,
               {}},
        Ending{"a signal whose saves meet a file they may not write",
               {"--kept-work", "--held", "--message-boxes"},
               {},
               "ready",
               false,
               true,
               "Nothing was saved to \"calendar.svd\""},
        Ending{"a signal while Quit asks about the rota",
               {"--kept-work", "--message-boxes"},
               "quit",
               "shown QMessageBox",
               false,
               true,
               {}},
        Ending{"a signal while Quit tells of a file it may not write",
               {"--held", "--message-boxes"},
               "quit",
               "shown QMessageBox",
               false,
               false,
               {}},
        Ending{"Quit", {"--message-boxes"}, "quit", {}, true, false, {}},
        Ending{"the welcome window's close box", {"--message-boxes"}, "close", {}, false, false, {}},
        Ending{"an end that waits on its way out",
               {"--kept-work", "--stuck-end"},
               {},
               "ready",
               false,
               true,
               {}}),
    [](const ::testing::TestParamInfo<Ending>& info) {
        QString name = QString::fromLatin1(info.param.what);
        name.replace(QRegularExpression(QStringLiteral("[^A-Za-z]+")), QStringLiteral("_"));
        return name.toStdString();
    });
