#pragma once

#include "platformgui/Graphics.h"
#include "platformgui/Seams.h"

#include <QPageSize>
#include <QPrinter>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

// A print service whose print dialog writes each job to a PDF file, on the paper the program asks
// for or else on the given one (or on the paper the person chose in the dialog), with the copies
// and the order the person chose there.
class PdfPrintService : public platform::PrintService
{
public:
    PdfPrintService(QString path, QPageSize::PageSizeId paper) : m_path(std::move(path)), m_paper(paper) {}
    std::unique_ptr<platform::Graphics> printDialog(const Request& request, bool* cancelled) override
    {
        if (cancelled)
            *cancelled = false;
        names.append(request.name);
        auto g =
            platform::PainterGraphics::pdf(m_path, dialogPaper.value_or(request.paper.value_or(m_paper)));
        g->printer().setCopyCount(copies);
        g->printer().setCollateCopies(collate);
        g->printer().setPageOrder(reverse ? QPrinter::LastPageFirst : QPrinter::FirstPageFirst);
        return g;
    }
    std::unique_ptr<platform::Graphics> openPrinter(const Request& request) override
    {
        return printDialog(request, nullptr);
    }
    bool pageSetup(QString&) override { return false; }

    std::optional<QPageSize::PageSizeId> dialogPaper; // chosen in the dialog's properties
    int copies = 1;
    bool collate = true;
    bool reverse = false;
    QStringList names; // the name each job was given

private:
    QString m_path;
    QPageSize::PageSizeId m_paper;
};

// Every print job from here on is a PDF file at the path; the service, for the test to set what the
// person chooses in the print dialog.
PdfPrintService& printToPdf(const QString& path, QPageSize::PageSizeId paper = QPageSize::A4);

// What one of poppler's tools (pdftotext, pdfinfo, pdffonts) writes about a PDF file, given these
// arguments; a tool that fails fails the test, and gives nothing.
QString pdfTool(const QString& tool, const QStringList& arguments);

// A field of what pdfinfo tells of a PDF file ("Pages", "Page size").
QString pdfInfo(const QString& path, const QString& field);

// The text of each page of a PDF file, by pdftotext (-layout).
QStringList pdfPages(const QString& path);

// A word of a PDF file where pdftotext (-bbox) finds it: its page (from 1) and its box in points
// from the top left of the sheet.
struct PdfWord
{
    QString text;
    int page = 0;
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::vector<PdfWord> pdfWords(const QString& path);
// The first of the words with the text; when there is none, a failure of the test and an empty word.
PdfWord pdfWord(const std::vector<PdfWord>& words, const QString& text);

// ---- What every printout keeps to, read back from its PDF file

// The room a word's letters take, from pdftotext's box. The box spans the font's whole height (its
// ascent and descent, about 1.1 × the size, more than any letter takes); so the baseline is taken
// a fifth of the box above its foot, and the letters reach from there up to the height of a
// capital (0.65 of the box) - a word of punctuation alone (a full stop of a dotted rule, a dash)
// only to that of a full stop (0.15) - and down to the box's foot only when the word holds a
// letter or sign that reaches below the line. Two words are over each other when these rooms meet
// by more than half a point each way: lines set one text size apart (a chord line over its lyric
// line) do not, words printed on or into each other do.
QRectF inkOf(const PdfWord& word);

// The faults of a printout's pages: each word that does not lie inside the printable area (in
// points from the top left of the sheet; half a point is let pass), each word set smaller than 7
// points (its box less high than a 7-point font's), and each two words over each other on a page.
// Empty when there are none.
QStringList layoutFaults(const std::vector<PdfWord>& words, const QRectF& printableArea);

// Whether a text a printout draws is on its pages: its words (what stands between blanks) one
// after another on one line of a page (the words on one baseline, left to right), or on the lines
// after it where the text was wrapped. A word is there as it is; or cut, as a beginning of it (one
// character at least) and the ellipsis, and then the words after it were cut away with it; a word
// ending in the ellipsis as a whole was cut just after it. Empty when the text is there, else the
// text.
QString missingFrom(const std::vector<PdfWord>& words, const QString& text);
