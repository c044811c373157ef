#include "songs/SongPrinting.h"

#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "platformgui/Graphics.h"
#include "printing/PageRoutines.h"
#include "printing/PrintJob.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QPushButton>

namespace SVmodule {

bool chordsShown()
{
    const songs::Songwindow* w = shell::WindowAccessor<songs::Songwindow>::ifExists();
    return w && w->chordButt->isChecked();
}

namespace {

// A job of the Print menu, which says so when no printer can be had.
printing::PrintJob menuJob(const QString& name)
{
    return {.name = name, .noPrinter = QStringLiteral("Sorry, can't find the printer.")};
}

bool isLast(int song)
{
    return float(song) == songs;
}

// The song's chord sheet while the chord version is on show, else its song sheet.
void printOne(platform::Graphics& g, int song, const printing::PrintOptions& options)
{
    if (chordsShown())
        PrintChordSheet(g, chordSheet(song), options);
    else
        PrintSong(g, song, fontsize(song, false), options);
}

void printEvery(platform::Graphics& g, const printing::PrintOptions& options)
{
    const bool chords = chordsShown();
    for (int i = 0; i <= songs; ++i) {
        // Songs without a chord version yet are left out of the chord sheets.
        if (chords && lyrics(fChords, i) == QLatin1String("?"))
            continue;
        printOne(g, i, options);
        if (!isLast(i))
            g.nextPage();
    }
}

} // namespace

void print1_Action()
{
    // An empty library, or no song on show, has nothing to print: no dialog opens.
    if (!isSongIndex(current)) {
        platform::messages().beep();
        return;
    }
    const int song = current;
    printing::print(
        menuJob(lyrics(fTitle, song)),
        [&](platform::Graphics& g, const printing::PrintOptions& options) { printOne(g, song, options); });
}

void printall_Action()
{
    printing::print(menuJob(QStringLiteral("Songs")), printEvery);
}

void printohp_Action()
{
    if (!isSongIndex(current)) {
        platform::messages().beep();
        return;
    }
    const int song = current;
    printing::print(menuJob(lyrics(fTitle, song)),
                    [&](platform::Graphics& g, const printing::PrintOptions& options) {
                        PrintOhp(g, ohpSheet(song), options.paper);
                    });
}

void printccli_Action()
{
    // The report says nothing when it cannot print.
    printing::print({.name = QStringLiteral("CCLi Songs Sung")}, PrintCcliReport);
}

void PrintCcliReport(platform::Graphics& g, const printing::PrintOptions& options)
{
    const QString heading = QStringLiteral("CCLi Songs Sung - ") + options.church;
    const bool a4 = options.paper == printing::Paper::A4;
    const int labelY = a4 ? 758 : 718;
    constexpr int kFirstRow = 50;
    constexpr int kRowStep = 16;

    PrintHeading(g, heading);
    g.setTextSize(14);
    // A page holds the rows whose letters end above the page label's.
    const double labelTop = labelY - g.ascent();
    const int capacity = std::max(1, int((labelTop - g.descent() - kFirstRow) / kRowStep) + 1);
    int y = kFirstRow;
    int rows = 0;
    int finishedPages = 0;
    for (int i = 0; i <= songs; ++i) {
        if (rows >= capacity) {
            ++finishedPages;
            drawFitted(g, QStringLiteral("page - ") + QString::number(finishedPages), 250, labelY, 14);
            PrintFooter(g, options.paper);
            g.nextPage();
            PrintHeading(g, heading);
            y = kFirstRow;
            g.setTextSize(14);
            rows = 0;
        }
        if (platform::numbers::leadingInt(lyrics(fSung, i)) > 0) {
            // The title ends short of the CCLI number, the number short of the count.
            drawRow(g, y, {{lyrics(fTitle, i), 20}, {lyrics(fCcli, i), 450}, {lyrics(fSung, i), 550}});
            y += kRowStep;
            ++rows;
        }
    }
    drawFitted(g, QStringLiteral("page - ") + QString::number(finishedPages + 1), 250, labelY, 14);
    PrintFooter(g, options.paper);
}

void PrintSong(platform::Graphics& g, int song, int size, const printing::PrintOptions& options)
{
    const QString heading = QStringLiteral("Song Sheet...") + options.church;
    auto top = [&] {
        PrintHeading(g, heading);
        // The title ends short of the key beside it, both in the heading's Times 18, bold.
        g.setBold(true);
        drawRow(g, 50, {{lyrics(fTitle, song), 10}, {lyrics(fKey, song), 530}});
        g.setBold(false);
    };
    printSongSheets(g, top, lyrics(fWords, song).split(platform::textcodec::kCr), size, 1,
                    lyrics(fCopyright, song), options.paper);
}

} // namespace SVmodule
