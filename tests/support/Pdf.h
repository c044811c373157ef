#pragma once

#include "platform/Graphics.h"
#include "platform/Seams.h"

#include <QPageSize>
#include <QPrinter>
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
