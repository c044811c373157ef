/*
 * Test helpers that send every print job to a PDF file and read a PDF back through the pdftotext
 * tool, either as the text of each page or as words with their page and box parsed from its -bbox
 * output. When the tool fails, or runs longer than 30 seconds, the test fails and the result is
 * empty.
 */
#include "Pdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

PdfPrintService& printToPdf(const QString& path, QPageSize::PageSizeId paper)
{
    auto service = std::make_unique<PdfPrintService>(path, paper);
    // The reference is taken before the pointer is moved into platform::install, which leaves the
    // pointer empty.
    PdfPrintService& installed = *service;
    platform::install(std::move(service));
    return installed;
}

QStringList pdfPages(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext failed on " << path.toStdString();
        return {};
    }
    // QChar(12) is a form feed. Since one ends every page, a three-page file splits into four
    // parts, the last of them empty.
    QStringList pages = QString::fromUtf8(p.readAllStandardOutput()).split(QChar(12));
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast(); // every page ends with a form feed, the last one too
    return pages;
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0) {
        ADD_FAILURE() << "pdftotext -bbox failed on " << path.toStdString();
        return {};
    }
    const QString html = QString::fromUtf8(p.readAllStandardOutput());
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    // Each "<page " match adds one, so the words of the first page get 1; a word matched before
    // any page tag would keep 0.
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        words.push_back({m.captured(5), page, m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

PdfWord pdfWord(const std::vector<PdfWord>& words, const QString& text)
{
    const auto it =
        std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    EXPECT_NE(it, words.end()) << text.toStdString();
    // Returns a default word (empty text, page 0, zero box) after recording the failure, so the
    // caller can go on without checking.
    return it == words.end() ? PdfWord{} : *it;
}
