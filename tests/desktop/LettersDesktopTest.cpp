#include "DesktopTest.h"
#include "EveryControl.h"
#include "Library.h"

#include "platformgui/Seams.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QApplication>
#include <QFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>
#include <map>
#include <memory>

using namespace desktop;

namespace {

Display* display()
{
    static Display* d = XOpenDisplay(nullptr);
    return d;
}

// Keys the X server's keyboard does not have, each put on a key code the keyboard leaves empty for as
// long as the test runs, as a person's keyboard of another language has them: a dead key, a letter
// with its accent, a Greek letter.
class ForeignKeys
{
public:
    explicit ForeignKeys(const std::vector<KeySym>& symbols)
    {
        int first = 0, last = 0;
        XDisplayKeycodes(display(), &first, &last);
        int perCode = 0;
        KeySym* map = XGetKeyboardMapping(display(), KeyCode(first), last - first + 1, &perCode);
        auto symbol = symbols.begin();
        for (int code = last; code >= first && symbol != symbols.end(); --code) {
            bool empty = true;
            for (int j = 0; j < perCode; ++j)
                empty = empty && map[(code - first) * perCode + j] == NoSymbol;
            if (!empty)
                continue;
            KeySym both[2] = {*symbol, *symbol}; // the same with Shift, so no level stands in the way
            XChangeKeyboardMapping(display(), code, 2, both, 1);
            m_codes[*symbol++] = KeyCode(code);
        }
        XFree(map);
        XSync(display(), False);
        if (symbol != symbols.end())
            ADD_FAILURE() << "the X keyboard has no empty key codes left";
    }
    ~ForeignKeys()
    {
        for (const auto& [symbol, code] : m_codes) {
            KeySym none[2] = {NoSymbol, NoSymbol};
            XChangeKeyboardMapping(display(), code, 2, none, 1);
        }
        XSync(display(), False);
    }
    // A tap of the key, as the keyboard sends it.
    void tap(KeySym symbol) const
    {
        const auto found = m_codes.find(symbol);
        ASSERT_NE(found, m_codes.end());
        XTestFakeKeyEvent(display(), found->second, True, CurrentTime);
        XTestFakeKeyEvent(display(), found->second, False, CurrentTime);
        XSync(display(), False); // in the server's input before any key sent after it
    }

private:
    std::map<KeySym, KeyCode> m_codes;
};

} // namespace

// On a desktop a letter made with a dead key (´ then e) comes to the program through the desktop's
// compose support, which hands it only to a control that says it takes composed text: the song
// window's list narrows by "é" with the window holding the keyboard and with its list clicked into,
// as it does by "ñ" and "σ" typed on keys of their own.
TEST_F(DesktopTest, LettersOfOtherLanguagesNarrowTheSongList)
{
    testlib::setLibrary({{"\u00c9lan", "E"},                         // 0 Élan
                         {"Elephant", "Eb"},                         // 1
                         {"\u00d1and\u00fa", "D"},                   // 2 Ñandú
                         {"\u03a3\u03c9\u03c4\u03ae\u03c1", "Am"}}); // 3 Σωτήρ
    const ForeignKeys keys({XK_dead_acute, XK_ntilde, XK_Greek_sigma});
    ASSERT_FALSE(HasFailure());
    // The program's keyboard map follows the change before a key is typed.
    QApplication::processEvents();
    songs::Songwindow& w = songs::Songwindow::get();
    ASSERT_TRUE(inFront(w));
    const auto listed = [&](const QString& heading, const QStringList& rows) {
        return waitFor([&] { return w.Titles->heading(0) == heading && w.Titles->rows() == rows; });
    };
    // The space bar lists the whole library again, and starts the letters afresh. The keys of
    // this test go in through a connection of their own, so each waits for what the one before did.
    const auto wholeLibrary = [&] {
        pressKey(Qt::Key_Space);
        return listed(QStringLiteral("Library"), SVmodule::songRows());
    };

    for (const char* place : {"the window", "the title list"}) {
        SCOPED_TRACE(place);
        ASSERT_TRUE(wholeLibrary());
        if (QLatin1String(place) == QLatin1String("the title list")) {
            // A row chosen (the song shown takes the keyboard from the list), then a click below
            // the rows: the list has the keyboard, and a current row.
            clickAt(cellOnScreen(w.Titles, 1));
            ASSERT_TRUE(waitFor([&] { return SVmodule::current == 1; }));
            QWidget* rows = w.Titles->viewport();
            clickAt(rows->mapToGlobal(QPoint(10, rows->height() - 5)));
            ASSERT_TRUE(waitFor([&] { return w.Titles->hasFocus(); }));
            ASSERT_TRUE(w.Titles->currentIndex().isValid());
        }
        keys.tap(XK_dead_acute);
        typeText(QStringLiteral("el"));
        EXPECT_TRUE(listed(QStringLiteral("Songs beginning with \u00e9l"), {QStringLiteral("0 \u00c9lan")}))
            << w.Titles->heading(0).toStdString();
        ASSERT_TRUE(wholeLibrary());
        keys.tap(XK_ntilde);
        EXPECT_TRUE(
            listed(QStringLiteral("Songs beginning with \u00f1"), {QStringLiteral("2 \u00d1and\u00fa")}))
            << w.Titles->heading(0).toStdString();
        ASSERT_TRUE(wholeLibrary());
        keys.tap(XK_Greek_sigma);
        EXPECT_TRUE(listed(QStringLiteral("Songs beginning with \u03c3"),
                           {QStringLiteral("3 \u03a3\u03c9\u03c4\u03ae\u03c1")}))
            << w.Titles->heading(0).toStdString();
    }
    // A plain "e" stays a plain "e".
    ASSERT_TRUE(wholeLibrary());
    typeText(QStringLiteral("e"));
    EXPECT_TRUE(listed(QStringLiteral("Songs beginning with e"), {QStringLiteral("1 Elephant")}));
}

// Safe Mode after a verse was added to the words of a song with a chord version tells, in a message
// over the song window, that the chord version still holds the words as they were; the message
// answered, the song window has the keyboard again and the library was written as the message took
// the front.
TEST_F(DesktopTest, SafeModeTellsThatTheChordVersionHoldsTheWordsAsTheyWere)
{
    platform::install(std::unique_ptr<platform::Messages>()); // real message boxes
    testlib::Song chorded(QStringLiteral("Amazing Grace"), QStringLiteral("G"),
                          QStringLiteral("Amazing grace\rhow sweet"));
    chorded.chords = QStringLiteral("G\rAmazing grace\rC\rhow sweet");
    testlib::setLibrary({chorded, {"Be Still", "Eb"}});
    songs::Songwindow& w = songs::Songwindow::get();
    ASSERT_TRUE(inFront(w));
    pressKey(Qt::Key_Space);
    ASSERT_TRUE(waitFor([&] { return w.Titles->rowCount() == 2; }));
    clickAt(cellOnScreen(w.Titles, 0));
    ASSERT_TRUE(waitFor([&] { return SVmodule::current == 0 && w.titlefield->text() == chorded.title; }));

    clickOn(w.editbutt);
    ASSERT_TRUE(waitFor([&] { return w.confirmbutt->isEnabled(); }));
    clickOn(w.LyricsField->viewport());
    ASSERT_TRUE(waitFor([&] { return w.LyricsField->hasFocus(); }));
    pressKey(Qt::Key_End, Qt::ControlModifier);
    typeText(QStringLiteral("\nVerse two"));
    ASSERT_TRUE(waitFor(
        [&] { return SVmodule::lyrics(SVmodule::fWords, 0).endsWith(QStringLiteral("\rVerse two")); }));
    QFile::remove(appPath(QStringLiteral("lyrics6.svd")));

    QString told;
    answerNextModal(Qt::Key_Return, [&](const QString& text) { told = text; });
    clickOn(w.confirmbutt);
    ASSERT_TRUE(waitFor([&] { return !told.isEmpty() && !QApplication::activeModalWidget(); }));
    EXPECT_TRUE(told.contains(QStringLiteral("chord version still holds the words as they were")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("click Show Chords, then Edit Mode"))) << told.toStdString();
    EXPECT_TRUE(waitFor([&] { return windowWithKeyboard() == &w && w.isActiveWindow(); }));
    EXPECT_FALSE(w.confirmbutt->isEnabled());
    EXPECT_EQ(SVmodule::lyrics(SVmodule::fChords, 0), chorded.chords);
    EXPECT_TRUE(QFile::exists(appPath(QStringLiteral("lyrics6.svd"))));
    EXPECT_FALSE(SVmodule::SongHasChanged);
}
