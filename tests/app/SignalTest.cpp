#include "TestSupport.h"

#include "store/PrefsFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QProcess>
#include <csignal>

namespace {

// The program ends through its quit sequence on the signals a logout, a closed terminal and Ctrl+C
// send: what was changed reaches its file, a song still being edited included.
class SignalTest : public AppTest, public ::testing::WithParamInterface<int>
{
};

TEST_P(SignalTest, TheSignalEndsTheProgramWithItsSaves)
{
    copyFixture(QStringLiteral("lyrics6-two.svd"), QStringLiteral("lyrics6.svd"));
    QProcess child; // on the test's own platform
    child.start(QStringLiteral(SELVANE_SIGNAL_CHILD), {m_dir.path(), QStringLiteral("Ruth Signal")});
    ASSERT_TRUE(child.waitForStarted(10000));
    QByteArray said; // the windows it shows, then "ready"
    while (!said.split('\n').contains("ready") && child.waitForReadyRead(30000))
        said += child.readAllStandardOutput();
    ASSERT_TRUE(said.split('\n').contains("ready")) << said.toStdString();

    ::kill(pid_t(child.processId()), GetParam());
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << child.readAllStandardError().toStdString();

    const std::optional<store::PrefsRecord> prefs = store::readPrefsFile();
    ASSERT_TRUE(prefs.has_value());
    EXPECT_EQ(prefs->myname, QStringLiteral("Ruth Signal"));

    SVmodule::loadsongs();
    ASSERT_EQ(SVmodule::songs, 1.0f);
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fWords, 0),
              QStringLiteral("Line one\rLine two\rLine typed before the end"));
}

INSTANTIATE_TEST_SUITE_P(Signals, SignalTest, ::testing::Values(SIGTERM, SIGHUP, SIGINT));

} // namespace
