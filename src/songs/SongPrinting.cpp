#include "songs/SongPrinting.h"

#include "platform/Graphics.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "printing/PageRoutines.h"
#include "printing/PrintJob.h"
#include "printing/PrintServices.h"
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
printing::PrintJob menuJob(const printing::PrintOptions& options, const QString& name)
{
    return {
        .paper = options.paper, .name = name, .noPrinter = QStringLiteral("Sorry, can't find the printer.")};
}

bool isLast(int song)
{
    return float(song) == songs;
}

// The song's chord sheet while the chord version is on show, else its song sheet.
void printOne(platform::Graphics& g, int song, const printing::PrintOptions& options)
{
    if (chordsShown()) {
        fontsize(song, true);
        PrintChordSheet(song, &g, options);
    } else {
        fontsize(song, false);
        PrintSong(song, &g, options);
    }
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
    const printing::PrintOptions options = printing::printOptions();
    const int song = current;
    printing::print(menuJob(options, lyrics(fTitle, song)),
                    [&](platform::Graphics& g) { printOne(g, song, options); });
}

void printall_Action()
{
    const printing::PrintOptions options = printing::printOptions();
    printing::print(menuJob(options, QStringLiteral("Songs")),
                    [&](platform::Graphics& g) { printEvery(g, options); });
}

void printohp_Action()
{
    if (!isSongIndex(current)) {
        platform::messages().beep();
        return;
    }
    const printing::PrintOptions options = printing::printOptions();
    const int song = current;
    printing::print(menuJob(options, lyrics(fTitle, song)), [&](platform::Graphics& g) {
        sectionohp(song);
        PrintOhp(song, &g, options.paper);
    });
}

void printccli_Action()
{
    // The report says nothing when it cannot print.
    const printing::PrintOptions options = printing::printOptions();
    printing::print({.paper = options.paper, .name = QStringLiteral("CCLi Songs Sung")},
                    [&](platform::Graphics& g) { PrintCcliReport(g, options); });
}

void PrintCcliReport(platform::Graphics& g, const printing::PrintOptions& options)
{
    const QString heading = QStringLiteral("CCLi Songs Sung - ") + options.church;
    const bool a4 = options.paper == printing::Paper::A4;
    const int capacity = a4 ? 45 : 42;
    const int labelY = a4 ? 758 : 718;

    PrintHeading(g, heading);
    int y = 50;
    g.setTextSize(14);
    int rows = 0;
    int finishedPages = 0;
    for (int i = 0; i <= songs; ++i) {
        if (rows >= capacity) {
            ++finishedPages;
            g.drawString(QStringLiteral("page - ") + QString::number(finishedPages), 250, labelY);
            PrintFooter(g, options.paper);
            g.nextPage();
            PrintHeading(g, heading);
            y = 50;
            g.setTextSize(14);
            rows = 0;
        }
        if (platform::numbers::leadingInt(lyrics(fSung, i)) > 0) {
            // Each text set smaller only where it would run past the paper's edge.
            drawFitted(g, lyrics(fTitle, i), 20, y, 14);
            drawFitted(g, lyrics(fCcli, i), 450, y, 14);
            drawFitted(g, lyrics(fSung, i), 550, y, 14);
            g.setTextSize(14);
            y += 16;
            ++rows;
        }
    }
    g.drawString(QStringLiteral("page - ") + QString::number(finishedPages + 1), 250, labelY);
    PrintFooter(g, options.paper);
}

void PrintSong(int song, platform::Graphics* g, const printing::PrintOptions& options)
{
    const QString heading = QStringLiteral("Song Sheet...") + options.church;
    if (!g) {
        platform::messages().beep();
        platform::messages().show(QStringLiteral("Sorry can't find the printer!"));
        return;
    }
    PrintHeading(*g, heading);
    g->setBold(true);
    g->drawString(lyrics(fTitle, song), 10, 50);
    g->drawString(lyrics(fKey, song), 530, 50);
    g->setBold(false);
    // The copyright line stands above the footer on either paper: at 765 on A4, and on US Letter
    // where a chord sheet has it, not below the footer and off a printer's printable area.
    const int copyrightY = aboveFooter(*g, options.paper, options.paper == printing::Paper::A4 ? 765 : 720);
    const QString words = lyrics(fWords, song);
    const Room room = roomFrom(*g, 10, 80, bodyBottom(*g, options.paper, true, copyrightY));
    g->setTextSize(fittedSize(*g, pointsize, room, textBlock(words)));
    g->drawString(words, 10, 80);
    drawFitted(*g, lyrics(fCopyright, song), 10, copyrightY, 12);
    PrintFooter(*g, options.paper);
}

} // namespace SVmodule
