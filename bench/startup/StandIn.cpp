// A stand-in for the program, for the start-up bench's own tests: a welcome window with the "Songs"
// launcher and a song window with the list and the words field where the program has them, filled
// from the song file in its folder as the program fills them. STAND_IN_FAULT makes it one of the
// builds a bench must not be flattered by:
//   late-words  the words field filled 1.5 s after the song window shows;
//   half-list   the list given half the library's rows;
//   late-fill   with no songs, the song window's controls shown 1.2 s after the window, which
//               shows its bare background until then;
//   stopped-bench  the bench that started it stopped (SIGSTOP) from just before the song window
//               shows until 2 s later, so that it reads the window's paints that late: the times
//               the X server stamped them with are the figures, not the bench's reading.

#include "BenchLibrary.h"
#include "Windows.h"
#include "platform/AppFolder.h"
#include "platform/TextCodec.h"
#include "platformgui/Fonts.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QApplication>
#include <QFile>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <unistd.h>

namespace {

using namespace bench::program;

constexpr int kStopMs = 2000;
pid_t stoppedBench = 0;

void continueBench()
{
    if (stoppedBench)
        kill(stoppedBench, SIGCONT);
    stoppedBench = 0;
}

// The state letter of a process, as /proc tells it ('T' once stopped).
char stateOf(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(stat, line);
    const size_t name = line.rfind(')');
    return name == std::string::npos || name + 2 >= line.size() ? '?' : line[name + 2];
}

// Stops the start-up bench that started this program, returning once it is stopped, and lets it go
// on after kStopMs or as this program ends, whichever comes first. False, with nothing stopped, when
// the program was not started by the bench.
bool stopBench()
{
    const pid_t bench = getppid();
    if (!QFile::symLinkTarget(QStringLiteral("/proc/%1/exe").arg(bench))
             .endsWith(QStringLiteral("/selvane-startup-bench")))
        return false;
    stoppedBench = bench;
    std::atexit(continueBench);
    kill(bench, SIGSTOP);
    for (int wait = 0; wait < 1000 && stateOf(bench) != 'T'; ++wait)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    QTimer::singleShot(kStopMs, qApp, continueBench);
    return true;
}

QWidget* songWindow(const QByteArray& fault)
{
    auto* window = new QWidget;
    window->setWindowTitle(QString::fromLatin1(kSongWindowTitle));
    window->setFixedSize(kSongAreaWidth, kSongAreaHeight);
    auto* controls = new QWidget(window);
    controls->setGeometry(0, 0, kSongAreaWidth, kSongAreaHeight);

    auto* words = new QPlainTextEdit(controls);
    words->setGeometry(kWordsField);
    words->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    words->setFont(platform::fonts::widgetFont(kWordsFont, kWordsSize));
    words->setReadOnly(true);
    const QString text = SVmodule::isSongIndex(0)
                             ? platform::textcodec::toWidget(SVmodule::lyrics(SVmodule::fWords, 0))
                             : QString();
    if (fault == "late-words")
        QTimer::singleShot(1500, words, [words, text] { words->setPlainText(text); });
    else
        words->setPlainText(text);

    auto* list = new QTreeWidget(controls);
    list->setGeometry(kList);
    list->setFont(platform::fonts::widgetFont(kListFont, kListSize));
    list->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    list->setHeaderLabels({kListHeading});
    list->setRootIsDecorated(false);
    QStringList rows = SVmodule::songRows();
    if (fault == "half-list")
        rows = rows.mid(0, rows.size() / 2);
    for (const QString& row : rows)
        list->addTopLevelItem(new QTreeWidgetItem(QStringList{row}));

    if (fault == "late-fill" && rows.isEmpty()) {
        controls->hide();
        QTimer::singleShot(1200, controls, &QWidget::show);
    }
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    platform::install(std::make_unique<bench::SilentMessages>());
    platform::AppFolder::setPath(QCoreApplication::applicationDirPath());
    SVmodule::initialise();
    SVmodule::loadsongs();
    const QByteArray fault = qgetenv("STAND_IN_FAULT");

    QWidget welcome;
    welcome.setWindowTitle(QString::fromLatin1(kWelcomeTitle));
    welcome.setFixedSize(kSongsLauncher.right() + 100, kWelcomeAreaHeight);
    auto* songs = new QPushButton(QStringLiteral("Songs"), &welcome);
    songs->setGeometry(kSongsLauncher);
    QWidget* window = nullptr;
    if (fault == "stopped-bench") {
        // Made before the welcome window, so the bench watches it before it clicks "Songs" and
        // learns of every paint however late it reads them.
        window = songWindow(fault);
        window->winId();
    }
    QObject::connect(songs, &QPushButton::clicked, &welcome, [&] {
        if (!window)
            window = songWindow(fault);
        if (fault == "stopped-bench" && !stopBench()) {
            std::fprintf(stderr, "selvane-stand-in: stopped-bench needs the start-up bench to start it\n");
            std::exit(1);
        }
        window->show();
    });
    welcome.show();
    return app.exec();
}
