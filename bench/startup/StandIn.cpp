// A stand-in for the program, for the start-up bench's own tests: a welcome window with the "Songs"
// launcher and a song window with the list and the words field where the program has them, filled
// from the song file in its folder as the program fills them. STAND_IN_FAULT makes it one of the
// builds a bench must not be flattered by:
//   late-words  the words field filled 1.5 s after the song window shows;
//   half-list   the list given half the library's rows;
//   late-fill   with no songs, the song window's controls shown 1.2 s after the window, which
//               shows its bare background until then.

#include "BenchLibrary.h"
#include "Windows.h"
#include "platform/AppFolder.h"
#include "platform/TextCodec.h"
#include "platformgui/Fonts.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QApplication>
#include <QHeaderView>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

using namespace bench::program;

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
    QObject::connect(songs, &QPushButton::clicked, &welcome, [&] {
        if (!window)
            window = songWindow(fault);
        window->show();
    });
    welcome.show();
    return app.exec();
}
