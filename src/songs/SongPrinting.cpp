#include "songs/SongPrinting.h"

#include "platform/Graphics.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "printing/PageRoutines.h"
#include "printing/PrintServices.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QPushButton>

namespace SVmodule {

bool chordsShown()
{
    const Songwindow* w = WindowAccessor<Songwindow>::ifExists();
    return w && w->chordButt->isChecked();
}

namespace {

// The print dialog, on the paper the sheets are laid out for; without a page context the Print
// menu's commands beep and say so.
std::unique_ptr<Graphics> openPrintJob(const PrintOptions& options)
{
    auto g = printService().printDialog(pageSizeOf(options.paper));
    if (!g) {
        messages().beep();
        messages().show(QStringLiteral("Sorry, can't find the printer."));
    }
    return g;
}

bool isLast(int song)
{
    return float(song) == songs;
}

} // namespace

void print1_Action()
{
    // An empty library, or no song on show, has nothing to print: no dialog opens.
    if (!isSongIndex(current)) {
        messages().beep();
        return;
    }
    const PrintOptions options = printing::printOptions();
    const auto g = openPrintJob(options);
    if (!g)
        return;
    if (chordsShown()) {
        fontsize(current, true);
        PrintChordSheet(current, g.get(), options);
    } else {
        fontsize(current, false);
        PrintSong(current, g.get(), options);
    }
}

void printall_Action()
{
    const PrintOptions options = printing::printOptions();
    const auto g = openPrintJob(options);
    if (!g)
        return;
    if (chordsShown()) {
        for (int i = 0; i <= songs; ++i) {
            // Songs without a chord version yet are left out.
            if (lyrics(fChords, i) == QLatin1String("?"))
                continue;
            fontsize(i, true);
            PrintChordSheet(i, g.get(), options);
            if (!isLast(i))
                g->nextPage();
        }
    } else {
        for (int i = 0; i <= songs; ++i) {
            fontsize(i, false);
            PrintSong(i, g.get(), options);
            if (!isLast(i))
                g->nextPage();
        }
    }
}

void printohp_Action()
{
    if (!isSongIndex(current)) {
        messages().beep();
        return;
    }
    const PrintOptions options = printing::printOptions();
    const auto g = openPrintJob(options);
    if (!g)
        return;
    sectionohp(current);
    PrintOhp(current, g.get(), options.paper);
}

void printccli_Action()
{
    const PrintOptions options = printing::printOptions();
    if (const auto g = printService().printDialog(pageSizeOf(options.paper)))
        PrintCcliReport(*g, options);
}

void PrintCcliReport(Graphics& g, const PrintOptions& options)
{
    const QString heading = QStringLiteral("CCLi Songs Sung - ") + options.church;
    const bool a4 = options.paper == Paper::A4;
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
        if (numbers::leadingInt(lyrics(fSung, i)) > 0) {
            g.drawString(lyrics(fTitle, i), 20, y);
            g.drawString(lyrics(fCcli, i), 450, y);
            g.drawString(lyrics(fSung, i), 550, y);
            y += 16;
            ++rows;
        }
    }
    g.drawString(QStringLiteral("page - ") + QString::number(finishedPages + 1), 250, labelY);
    PrintFooter(g, options.paper);
}

void PrintSong(int song, Graphics* g, const PrintOptions& options)
{
    const QString heading = QStringLiteral("Song Sheet...") + options.church;
    if (!g) {
        messages().beep();
        messages().show(QStringLiteral("Sorry can't find the printer!"));
        return;
    }
    PrintHeading(*g, heading);
    g->setBold(true);
    g->drawString(lyrics(fTitle, song), 10, 50);
    g->drawString(lyrics(fKey, song), 530, 50);
    g->setBold(false);
    // Song sheets keep their copyright line at 765 on either paper.
    const int copyrightY = 765;
    const QString words = lyrics(fWords, song);
    g->setTextSize(
        fittedSize(*g, pointsize, 80, bodyBottom(*g, options.paper, true, copyrightY), textDepth(words)));
    g->drawString(words, 10, 80);
    g->setTextSize(12);
    g->drawString(lyrics(fCopyright, song), 10, copyrightY);
    PrintFooter(*g, options.paper);
}

} // namespace SVmodule
