#include "DesktopTest.h"

#include "Library.h"
#include "meetings/meetingwindow.h"
#include "projector/Pjwindow.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <functional>
#include <optional>

using namespace desktop;

namespace {

// What a widget showed when it was first drawn, and how many times it was drawn.
class FirstDrawing : public QObject
{
public:
    FirstDrawing(QWidget* drawn, std::function<QString()> shows, int* times = nullptr)
        : m_shows(std::move(shows)), m_times(times)
    {
        drawn->installEventFilter(this);
    }
    std::optional<QString> shown;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_times)
            ++*m_times;
        if (event->type() == QEvent::Paint && !shown)
            shown = m_shows();
        return false;
    }

private:
    std::function<QString()> m_shows;
    int* m_times; // how many times it was drawn, when asked
};

} // namespace

// Shown again, a window is drawn at once with what its activation puts on show, though the window
// manager makes it active only once it is on screen: the song window with the song's words, the
// meeting planner and the desk with the library.
TEST_F(DesktopTest, AWindowShownAgainIsDrawnAtOnceWithWhatItShows)
{
    songs::Songwindow& song = songs::Songwindow::get();
    meetings::meetingwindow& planner = meetings::meetingwindow::get();
    projector::Pjwindow& desk = projector::Pjwindow::get();
    for (QWidget* w :
         {static_cast<QWidget*>(&song), static_cast<QWidget*>(&planner), static_cast<QWidget*>(&desk)})
        w->hide();
    struct Case
    {
        const char* name;
        QWidget* window;
        QWidget* drawn;
        std::function<QString()> shows;
    };
    const Case cases[] = {
        {"song window", &song, song.LyricsField->viewport(), [&] { return song.LyricsField->toPlainText(); }},
        {"meeting planner", &planner, planner.box->viewport(),
         [&] { return planner.box->rows().join('\n'); }},
        {"desk", &desk, desk.found->viewport(), [&] { return desk.found->rows().join('\n'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A library none of them showed yet (showing one window can fill the others).
        const QString is = QString::fromLatin1(c.name);
        testlib::setLibrary(
            {testlib::Song(QStringLiteral("Shine Jesus Shine"), QStringLiteral("A"),
                           testlib::crLines({"Lord the light", "of your love"})),
             testlib::Song(QStringLiteral("Be Still for the ") + is, QStringLiteral("Eb"),
                           testlib::crLines({"Be still", "for the " + is})),
             testlib::Song(QStringLiteral("Amazing Grace"), QStringLiteral("G"), QStringLiteral("Amazing"))});
        SVmodule::current = 1;
        FirstDrawing first(c.drawn, c.shows);
        c.window->show();
        ASSERT_TRUE(waitFor([&] { return first.shown.has_value() && inFront(*c.window); }));
        EXPECT_TRUE(
            first.shown->contains(c.window == &song ? "Be still\nfor the " + is : "Be Still for the " + is))
            << first.shown->toStdString();
        EXPECT_EQ(*first.shown, c.shows()); // as it stays once in front
        c.window->hide();
    }
}

// Shown again, the song window's words are laid out before they are first drawn: their scroll bar
// shows their length from its first drawing, and is not drawn a second time once the words are.
TEST_F(DesktopTest, TheWordsScrollBarIsDrawnOnceWithTheirLength)
{
    songs::Songwindow& song = songs::Songwindow::get();
    song.hide();
    QStringList lines;
    for (int i = 1; i <= 40; ++i)
        lines << QStringLiteral("Line %1 of a verse long enough to be wrapped in the field at least once")
                     .arg(i);
    testlib::setLibrary(
        {testlib::Song(QStringLiteral("Amazing Grace"), QStringLiteral("G"), QStringLiteral("Amazing")),
         testlib::Song(QStringLiteral("A Long Song"), QStringLiteral("D"), testlib::crLines(lines))});
    SVmodule::current = 1;
    QScrollBar* bar = song.LyricsField->verticalScrollBar();
    int drawn = 0;
    FirstDrawing first(
        bar, [&] { return QString::number(bar->maximum()); }, &drawn);
    song.show();
    ASSERT_TRUE(waitFor([&] { return first.shown.has_value() && inFront(song); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(drawn, 1);
    EXPECT_EQ(*first.shown, QString::number(bar->maximum()));
    // Long enough to be wrapped: more lines than the song has.
    EXPECT_GT(bar->maximum() + bar->pageStep(), int(lines.size()));
}
