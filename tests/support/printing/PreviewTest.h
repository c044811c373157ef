#pragma once

// The print preview as its tests drive it: a small library whose songs carry the print settings a
// new song starts with, and the window shown with a song loaded.

#include "Library.h"
#include "WindowTest.h"

#include "printing/pwindow.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QColor>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <optional>
#include <vector>

namespace previewtest {

inline const QString CR(QChar(13));
inline const QColor kBlack(0, 0, 0);

// A text as a page draws it: where, at what size, in what style and colour.
struct ExpectedText
{
    QString text;
    double x, y, size;
    bool bold = false;
    bool underline = false;
    QColor colour = kBlack;
};

// The texts the page drew are those expected, in order, none wrapped; each failure is told under its
// text. `font`, when given, is every text's font.
inline void expectTexts(const std::vector<RecordingGraphics::Op>& ops,
                        const std::vector<ExpectedText>& expected, const std::optional<QString>& font = {})
{
    ASSERT_EQ(ops.size(), expected.size());
    for (size_t i = 0; i < ops.size(); ++i) {
        SCOPED_TRACE(expected[i].text.toStdString());
        EXPECT_EQ(ops[i].text, expected[i].text);
        EXPECT_EQ(ops[i].x, expected[i].x);
        EXPECT_EQ(ops[i].y, expected[i].y);
        EXPECT_EQ(ops[i].size, expected[i].size);
        EXPECT_EQ(ops[i].bold, expected[i].bold);
        EXPECT_EQ(ops[i].underline, expected[i].underline);
        EXPECT_EQ(ops[i].color, expected[i].colour);
        EXPECT_EQ(ops[i].wrap, 0);
        if (font) {
            EXPECT_EQ(ops[i].font, *font);
        }
    }
}

// The settings of a new song, fields 10 to 17.
inline void giveNewSongSettings(int song)
{
    using namespace SVmodule;
    for (int k = 0; k < 3; ++k) {
        lyrics(fChordSize + k, song) = QLatin1String(kNewSongChordPrint[size_t(k)]);
        lyrics(fTextSize + k, song) = QLatin1String(kNewSongWordsPrint[size_t(k)]);
    }
    lyrics(fChordFont, song) = QLatin1String(kNewSongPrintFont);
    lyrics(fTextFont, song) = QLatin1String(kNewSongPrintFont);
}

// The songs, each with the settings of a new song.
inline void setSongs(const std::vector<testlib::Song>& list)
{
    testlib::setLibrary(list);
    for (int i = 0; i < int(list.size()); ++i)
        giveNewSongSettings(i);
}

// Three songs: a chord version over every lyric line, words of two lines, a copyright and a
// CCLI number of their own.
inline void threeSongs()
{
    using testlib::Song;
    setSongs(
        {Song(QStringLiteral("Amazing Grace"), QStringLiteral("G"),
              QStringLiteral("Amazing grace") + CR + QStringLiteral("how sweet the sound"),
              QStringLiteral("(c) Trad"),
              QStringLiteral("G     C") + CR + QStringLiteral("Amazing grace") + CR + QStringLiteral("D7") +
                  CR + QStringLiteral("how sweet the sound"),
              QStringLiteral("1234")),
         Song(QStringLiteral("Be Thou My Vision"), QStringLiteral("Eb"),
              QStringLiteral("Be thou my vision") + CR, QStringLiteral("(c) Irish"),
              QStringLiteral("Eb") + CR + QStringLiteral("Be thou") + CR, QStringLiteral("5678")),
         Song(QStringLiteral("Come Thou Fount"), QStringLiteral("D"), QStringLiteral("Come thou fount"))});
}

class PreviewTest : public WindowTest
{
protected:
    PreviewTest() { top.real[shell::WindowId::Preview] = realWindow<printing::pwindow>(); }

    // The window on show with the song loaded in the mode.
    static printing::pwindow& loaded(int song, bool chords = false)
    {
        SVmodule::current = song;
        printing::pwindow& p = printing::pwindow::get();
        p.chordbutt->setChecked(chords);
        p.EditField1->clear();
        return shown(p);
    }
};

} // namespace previewtest
