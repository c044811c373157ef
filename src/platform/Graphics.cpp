/*
 * Implements the two drawing targets behind Graphics: one records text lines and rules in points,
 * page by page, and replays them onto a QPrinter at the end, and the other draws straight onto a
 * widget's painter in pixels. Both break text into lines through linesOf, which measures with the
 * subclass's own stringWidth in the current font. PainterGraphics files each mark under the page
 * index m_page, and nextPage only moves that index on. finish, called by the destructor at the
 * latest, picks the sheets by range, order and copies and paints them once.
 */
#include "platform/Graphics.h"

#include "platform/Fonts.h"
#include "platform/TextCodec.h"

#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>

namespace platform {

Graphics::~Graphics() = default;

QStringList Graphics::linesOf(const QString& text, double wrapWidth)
{
    QStringList out;
    // Only CR splits lines, and an empty piece still counts as a line: "a\r\rb" gives three lines,
    // the middle one empty, so the baseline still moves past it.
    for (const QString& line : text.split(textcodec::kCr)) {
        if (wrapWidth <= 0 || stringWidth(line) <= wrapWidth) {
            out.append(line);
            continue;
        }
        QString current;
        // Splitting at single spaces keeps runs of spaces as empty words, so they survive the
        // rejoin with one space each.
        const QStringList words = line.split(QLatin1Char(' '));
        for (const QString& word : words) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            // The non-empty test keeps a word alone on its line even when it is wider than the
            // wrap width. With a wrap width of 100, "aa bb" whose joined width is 125 gives "aa"
            // and then "bb".
            if (!current.isEmpty() && stringWidth(candidate) > wrapWidth) {
                out.append(current);
                current = word;
            } else {
                current = candidate;
            }
        }
        out.append(current);
    }
    return out;
}

namespace {
QFont fontOf(const Graphics& g)
{
    // The size is left to each subclass, since the printer measures it in points and the screen in
    // pixels.
    QFont font(fonts::family(g.textFont()));
    font.setBold(g.bold());
    font.setItalic(g.italic());
    font.setUnderline(g.underline());
    return font;
}
} // namespace

// ---- PainterGraphics

PainterGraphics::PainterGraphics(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer))
{
    // Device dots per inch over 72 points per inch: at 1200 dpi a point is about 16.67 device
    // units.
    m_scale = m_printer->resolution() / 72.0;
}

PainterGraphics::~PainterGraphics()
{
    finish();
}

std::unique_ptr<PainterGraphics> PainterGraphics::pdf(const QString& path, QPageSize::PageSizeId paper)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(paper));
    return std::make_unique<PainterGraphics>(std::move(printer));
}

PainterGraphics::Page& PainterGraphics::currentPage()
{
    // Drawing on page 3 after nothing on pages 1 and 2 creates those pages empty; sheets() skips
    // them.
    if (m_pages.size() <= size_t(m_page))
        m_pages.resize(size_t(m_page) + 1);
    return m_pages[size_t(m_page)];
}

QFont PainterGraphics::currentFont() const
{
    QFont font = fontOf(*this);
    // A size of 0 or less is drawn at 1 point.
    font.setPointSizeF(textSize() > 0 ? textSize() : 1);
    return font;
}

void PainterGraphics::drawString(const QString& text, double x, double y, double wrapWidth)
{
    const QFont font = currentFont();
    const double step = lineHeight();
    double baseline = y;
    for (const QString& line : linesOf(text, wrapWidth)) {
        // An empty line leaves no mark but still moves the baseline below.
        if (!line.isEmpty())
            currentPage().push_back({line, font, foreColor(), x, baseline, 0, 0});
        baseline += step;
    }
}

void PainterGraphics::drawLine(double x1, double y1, double x2, double y2)
{
    // The empty text is what drawPage reads as a rule.
    currentPage().push_back({QString(), QFont(), foreColor(), x1, y1, x2, y2});
}

double PainterGraphics::stringWidth(const QString& text)
{
    // Measured against the printer device and divided back to points, so callers lay out in the
    // same units they draw in.
    return QFontMetricsF(currentFont(), m_printer.get()).horizontalAdvance(text) / m_scale;
}

double PainterGraphics::lineHeight()
{
    return QFontMetricsF(currentFont(), m_printer.get()).lineSpacing() / m_scale;
}

double PainterGraphics::ascent()
{
    return QFontMetricsF(currentFont(), m_printer.get()).ascent() / m_scale;
}

double PainterGraphics::descent()
{
    return QFontMetricsF(currentFont(), m_printer.get()).descent() / m_scale;
}

void PainterGraphics::nextPage()
{
    // The next page is begun by whatever is drawn on it; pages with nothing on them never print.
    ++m_page;
}

double PainterGraphics::width() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Point).width();
}

double PainterGraphics::height() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Point).height();
}

std::vector<const PainterGraphics::Page*> PainterGraphics::sheets() const
{
    // Qt leaves the range, the order and, where the printer cannot make them, the copies to the
    // program. Pages are counted as they print: a page with nothing on it is none.
    std::vector<const Page*> pages;
    const bool range = m_printer->printRange() == QPrinter::PageRange;
    const QPageRanges chosen = m_printer->pageRanges();
    int number = 0;
    for (const Page& page : m_pages) {
        if (page.empty())
            continue;
        // Only pages with marks are numbered, so pages [A, empty, B] are 1 and 2, and a range of
        // "2" picks B.
        ++number;
        if (!range || chosen.isEmpty() || chosen.contains(number))
            pages.push_back(&page);
    }
    if (m_printer->pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    // When the printer makes the copies itself, each page goes out once.
    const int copies = m_printer->supportsMultipleCopies() ? 1 : std::max(1, m_printer->copyCount());
    std::vector<const Page*> out;
    // Two copies of pages 1 and 2 give 1, 2, 1, 2 when collated and 1, 1, 2, 2 when not.
    if (m_printer->collateCopies()) {
        for (int c = 0; c < copies; ++c)
            out.insert(out.end(), pages.begin(), pages.end());
    } else {
        for (const Page* page : pages)
            out.insert(out.end(), size_t(copies), page);
    }
    return out;
}

void PainterGraphics::drawPage(QPainter& painter, const Page& page) const
{
    for (const Mark& mark : page) {
        // The pen is half a point wide in device units.
        painter.setPen(QPen(mark.color, m_scale * 0.5));
        if (mark.text.isEmpty()) {
            painter.drawLine(QPointF(mark.x1 * m_scale, mark.y1 * m_scale),
                             QPointF(mark.x2 * m_scale, mark.y2 * m_scale));
        } else {
            painter.setFont(mark.font);
            painter.drawText(QPointF(mark.x1 * m_scale, mark.y1 * m_scale), mark.text);
        }
    }
}

bool PainterGraphics::finish()
{
    // A second call returns the first result and sends nothing again.
    if (m_finished)
        return m_sent;
    m_finished = true;
    m_sent = send();
    m_pages.clear();
    return m_sent;
}

bool PainterGraphics::send() const
{
    const std::vector<const Page*> pages = sheets();
    // With nothing to print, no painter is begun, so no file or blank sheet is made, and that
    // counts as success.
    if (pages.empty())
        return true;
    QPainter painter;
    if (!painter.begin(m_printer.get()))
        return false; // a printer or file that refuses the job
    for (size_t k = 0; k < pages.size(); ++k) {
        // begin() already opened the first page, so a new one is asked for only before each later
        // page.
        if (k > 0 && !m_printer->newPage())
            return false;
        drawPage(painter, *pages[k]);
    }
    return painter.end();
}

// ---- ScreenGraphics

ScreenGraphics::ScreenGraphics(QPainter& painter) : m_painter(painter) {}

QFont ScreenGraphics::currentFont() const
{
    QFont font = fontOf(*this);
    // The size is taken as pixels, rounded, and never below 1.
    font.setPixelSize(std::max(1, int(std::lround(textSize()))));
    return font;
}

void ScreenGraphics::drawString(const QString& text, double x, double y, double wrapWidth)
{
    m_painter.setFont(currentFont());
    m_painter.setPen(QPen(foreColor(), 1));
    const double step = lineHeight();
    double baseline = y;
    for (const QString& line : linesOf(text, wrapWidth)) {
        // Unlike the printer, empty lines are passed to the painter as well.
        m_painter.drawText(QPointF(x, baseline), line);
        baseline += step;
    }
}

void ScreenGraphics::drawLine(double x1, double y1, double x2, double y2)
{
    m_painter.setPen(QPen(foreColor(), 1));
    m_painter.drawLine(QPointF(x1, y1), QPointF(x2, y2));
}

double ScreenGraphics::stringWidth(const QString& text)
{
    return QFontMetricsF(currentFont(), m_painter.device()).horizontalAdvance(text);
}

double ScreenGraphics::lineHeight()
{
    return QFontMetricsF(currentFont(), m_painter.device()).lineSpacing();
}

double ScreenGraphics::ascent()
{
    return QFontMetricsF(currentFont(), m_painter.device()).ascent();
}

double ScreenGraphics::descent()
{
    return QFontMetricsF(currentFont(), m_painter.device()).descent();
}

double ScreenGraphics::width() const
{
    // Pixels of the painted device, taken one to one as points.
    return m_painter.device()->width();
}

double ScreenGraphics::height() const
{
    return m_painter.device()->height();
}

} // namespace platform
