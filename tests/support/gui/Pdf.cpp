/*
 * Prints test jobs to PDF files and reads them back through poppler's pdftotext and pdfinfo, each
 * run as a child process. printToPdf installs a PdfPrintService, so every later job becomes a
 * file. pdfWords parses the -bbox output into words with their page and box, and pdfWord,
 * layoutFaults and missingFrom then judge that list. inkOf narrows each box to the room its
 * letters take, so that layoutFaults can tell words printed over each other from lines that are
 * only set close.
 */
#include "Pdf.h"

#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <gtest/gtest.h>
#include <memory>

PdfPrintService& printToPdf(const QString& path, QPageSize::PageSizeId paper)
{
    // The reference returned points into the object handed over to platform::install; the test
    // sets the dialog's choices through it.
    auto service = std::make_unique<PdfPrintService>(path, paper);
    PdfPrintService& installed = *service;
    platform::install(std::move(service));
    return installed;
}

QString pdfTool(const QString& tool, const QStringList& arguments)
{
    QProcess p;
    p.start(tool, arguments);
    // Running past 30 seconds, a crash and a nonzero exit each fail the test, which goes on with
    // an empty string.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << tool.toStdString() << " failed on " << arguments.join(QLatin1Char(' ')).toStdString()
                      << ": " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfo(const QString& path, const QString& field)
{
    // The field is escaped, so "Page size" matches literally; with MultilineOption ^ and $ hold at
    // each line, so "Pages:          3" gives "3". A missing field gives an empty string.
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(field) +
                                      QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(pdfTool(QStringLiteral("pdfinfo"), {path})).captured(1).trimmed();
}

QStringList pdfPages(const QString& path)
{
    // Character 12 is the form feed that pdftotext puts after each page.
    QStringList pages =
        pdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")})
            .split(QChar(12));
    if (!pages.isEmpty() && pages.last().isEmpty())
        pages.removeLast(); // every page ends with a form feed, the last one too
    return pages;
}

std::vector<PdfWord> pdfWords(const QString& path)
{
    const QString html =
        pdfTool(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
    // A match is either the start of a page or a whole word tag; the page count goes up at each
    // "<page ", so the first page's words get 1.
    static const QRegularExpression tag(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    int page = 0;
    for (auto it = tag.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        if (m.captured(0) == QLatin1String("<page ")) {
            ++page;
            continue;
        }
        QString text = m.captured(5);
        // &amp; is replaced last, so "&amp;lt;" becomes "&lt;" and not "<". The ligature loop
        // below walks from the end, so a sign replaced by two letters does not shift the signs
        // still to be looked at.
        text.replace(QStringLiteral("&lt;"), QStringLiteral("<"))
            .replace(QStringLiteral("&gt;"), QStringLiteral(">"))
            .replace(QStringLiteral("&quot;"), QStringLiteral("\""))
            .replace(QStringLiteral("&apos;"), QStringLiteral("'"))
            .replace(QStringLiteral("&amp;"), QStringLiteral("&"));
        // A ligature ("fi" set as one sign) is read as its letters.
        for (qsizetype i = text.size() - 1; i >= 0; --i)
            if (text[i].unicode() >= 0xFB00 && text[i].unicode() <= 0xFB06)
                text.replace(i, 1, QString(text[i]).normalized(QString::NormalizationForm_KC));
        words.push_back({text, page, m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).toDouble(), m.captured(4).toDouble()});
    }
    return words;
}

PdfWord pdfWord(const std::vector<PdfWord>& words, const QString& text)
{
    const auto it =
        std::find_if(words.begin(), words.end(), [&](const PdfWord& w) { return w.text == text; });
    // A missing word records a failure without ending the test, and gives a word with empty text
    // on page 0.
    EXPECT_NE(it, words.end()) << text.toStdString();
    return it == words.end() ? PdfWord{} : *it;
}

namespace {

bool reachesBelowTheLine(const QString& text)
{
    // The letters and signs that reach below the baseline; any one of them lets the ink reach the
    // foot of the box.
    static const QString below = QStringLiteral("gjpqyQ,;()[]{}|@/\\$\u00E7\u00C7");
    return std::any_of(text.begin(), text.end(), [](QChar c) { return below.contains(c); });
}

bool isPunctuationOnly(const QString& text)
{
    // An empty text also counts as punctuation only.
    return std::none_of(text.begin(), text.end(), [](QChar c) { return c.isLetterOrNumber(); });
}

QString where(const PdfWord& w)
{
    return QStringLiteral("\"%1\" on page %2 at %3,%4-%5,%6")
        .arg(w.text)
        .arg(w.page)
        .arg(w.xMin, 0, 'f', 1)
        .arg(w.yMin, 0, 'f', 1)
        .arg(w.xMax, 0, 'f', 1)
        .arg(w.yMax, 0, 'f', 1);
}

} // namespace

QRectF inkOf(const PdfWord& word)
{
    const double h = word.yMax - word.yMin;
    // For a box from 100 to 110: the baseline is at 108, letters reach up to 101.5 (punctuation
    // only to 106.5), and down to 110 only with a descender, else to 108.
    const double baseline = word.yMax - 0.2 * h;
    const double top = baseline - (isPunctuationOnly(word.text) ? 0.15 : 0.65) * h;
    const double bottom = reachesBelowTheLine(word.text) ? word.yMax : baseline;
    return QRectF(QPointF(word.xMin, top), QPointF(word.xMax, bottom));
}

QStringList layoutFaults(const std::vector<PdfWord>& words, const QRectF& printableArea)
{
    constexpr double kLeeway = 0.5;
    // A 7-point font's box is 7.75 points high and more (1.107 × 7 in Times, 1.133 × 7 in Courier).
    constexpr double kSmallestReadableBox = 7.6;
    QStringList faults;
    // The area is grown by half a point on each side, so a box that touches its edge is let pass.
    const QRectF area = printableArea.adjusted(-kLeeway, -kLeeway, kLeeway, kLeeway);
    for (const PdfWord& w : words) {
        if (!area.contains(QRectF(QPointF(w.xMin, w.yMin), QPointF(w.xMax, w.yMax))))
            faults.append(QStringLiteral("off the printable area: ") + where(w));
        if (w.yMax - w.yMin < kSmallestReadableBox)
            faults.append(QStringLiteral("too small to read: ") + where(w));
    }

    std::vector<std::pair<QRectF, const PdfWord*>> inks;
    for (const PdfWord& w : words)
        inks.emplace_back(inkOf(w), &w);
    // Sorted by page and then by the ink's top, so the inner loop can stop at the first word on
    // another page or starting below a's foot; every word after it is lower still.
    std::sort(inks.begin(), inks.end(), [](const auto& a, const auto& b) {
        return a.second->page != b.second->page ? a.second->page < b.second->page
                                                : a.first.top() < b.first.top();
    });
    for (size_t i = 0; i < inks.size(); ++i) {
        for (size_t j = i + 1; j < inks.size(); ++j) {
            const auto& [a, wa] = inks[i];
            const auto& [b, wb] = inks[j];
            if (wb->page != wa->page || b.top() >= a.bottom() - kLeeway)
                break;
            // Inks that only touch, or meet by half a point or less in either direction, are not a
            // fault.
            const QRectF meet = a.intersected(b);
            if (meet.width() > kLeeway && meet.height() > kLeeway)
                faults.append(QStringLiteral("over each other: ") + where(*wa) + QStringLiteral(" and ") +
                              where(*wb));
        }
    }
    return faults;
}

QString missingFrom(const std::vector<PdfWord>& words, const QString& text)
{
    static const QString ellipsis = QStringLiteral("\u2026");
    // A text that is empty or only blanks counts as there.
    const QStringList tokens = text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return {};
    // The lines of the pages: the words on one baseline (the foot of their boxes), left to right,
    // the lines from the top of the first page down.
    std::vector<const PdfWord*> sorted;
    for (const PdfWord& w : words)
        sorted.push_back(&w);
    // Feet less than 0.01 points apart count as one baseline, and words on it go left to right.
    std::sort(sorted.begin(), sorted.end(), [](const PdfWord* a, const PdfWord* b) {
        if (a->page != b->page)
            return a->page < b->page;
        if (std::abs(a->yMax - b->yMax) > 0.01)
            return a->yMax < b->yMax;
        return a->xMin < b->xMin;
    });
    std::vector<std::vector<const PdfWord*>> lines;
    for (const PdfWord* w : sorted) {
        // A word starts a new line when its page differs, or its foot lies more than 0.01 from
        // that of the line's first word.
        if (lines.empty() || lines.back().front()->page != w->page ||
            std::abs(lines.back().front()->yMax - w->yMax) > 0.01)
            lines.emplace_back();
        lines.back().push_back(w);
    }
    // The text's words one after another from a place, going on at the next line's start when a
    // line ends (a text wrapped); a word cut with the ellipsis ends the text there.
    auto matchesFrom = [&](size_t line, size_t at) {
        // t counts the tokens matched so far; at moves along the line and goes on at the start of
        // the next line, so a text wrapped over lines still matches.
        for (qsizetype t = 0;; ++at) {
            if (at >= lines[line].size()) {
                if (++line >= lines.size())
                    return false;
                at = 0;
            }
            const QString& w = lines[line][at]->text;
            if (w == tokens[t]) {
                if (++t == tokens.size())
                    return true;
                continue;
            }
            // Token "Amazing" against the word "Ama…" matches, and the tokens after it are not
            // looked at; a lone "…" matches nothing.
            return w.endsWith(ellipsis) && w.size() > ellipsis.size() &&
                   tokens[t].startsWith(w.chopped(ellipsis.size()));
        }
    };
    // Every word of every line is tried as the place the text starts.
    for (size_t line = 0; line < lines.size(); ++line)
        for (size_t at = 0; at < lines[line].size(); ++at)
            if (matchesFrom(line, at))
                return {};
    return QStringLiteral("\"%1\"").arg(text);
}
