#pragma once

#include "platform/Graphics.h"
#include "platform/Seams.h"

#include <QPageSize>
#include <QString>
#include <QStringList>

// A print service whose print dialog writes each job to a PDF file on the given paper.
class PdfPrintService : public PrintService
{
public:
    PdfPrintService(QString path, QPageSize::PageSizeId paper) : m_path(std::move(path)), m_paper(paper) {}
    std::unique_ptr<Graphics> printDialog() override { return PainterGraphics::pdf(m_path, m_paper); }
    std::unique_ptr<Graphics> openPrinter() override { return printDialog(); }
    bool pageSetup(QString&) override { return false; }

private:
    QString m_path;
    QPageSize::PageSizeId m_paper;
};

// The text of each page of a PDF file, by pdftotext (-layout).
QStringList pdfPages(const QString& path);
