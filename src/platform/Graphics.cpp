#include "platform/Graphics.h"

#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/TextCodec.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <algorithm>
#include <cmath>
#include <functional>

Graphics::~Graphics() = default;

namespace {
// Breaks one line of text into pieces no wider than wrapWidth, between words where it can.
QStringList wrapLine(const QString& line, double wrapWidth,
                     const std::function<double(const QString&)>& width)
{
    if (wrapWidth <= 0 || width(line) <= wrapWidth)
        return {line};
    QStringList out;
    QString current;
    const QStringList words = line.split(QLatin1Char(' '));
    for (const QString& word : words) {
        const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
        if (!current.isEmpty() && width(candidate) > wrapWidth) {
            out.append(current);
            current = word;
        } else {
            current = candidate;
        }
    }
    out.append(current);
    return out;
}
// Sets the painter to the context's text state and draws a text from its left end at its baseline,
// a new line at every CR, each piece of a wrapped line on a line of its own. Positions are in
// points, `scale` device units a point.
void drawLines(QPainter& p, const Graphics& g, const QFont& font, const QPaintDevice* device, double scale,
               const QString& text, double x, double y, double wrapWidth)
{
    p.setFont(font);
    p.setPen(QPen(g.foreColor(), scale * 0.5));
    const QFontMetricsF metrics(font, device);
    auto widthOf = [&](const QString& s) { return metrics.horizontalAdvance(s) / scale; };
    double baseline = y * scale;
    for (const QString& line : text.split(textcodec::kCr)) {
        for (const QString& piece : wrapLine(line, wrapWidth, widthOf)) {
            p.drawText(QPointF(x * scale, baseline), piece);
            baseline += metrics.lineSpacing();
        }
    }
}

QFont fontOf(const Graphics& g)
{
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
    m_scale = m_printer->resolution() / 72.0;
}

PainterGraphics::~PainterGraphics()
{
    if (m_painter)
        m_painter->end();
}

std::unique_ptr<PainterGraphics> PainterGraphics::pdf(const QString& path, QPageSize::PageSizeId paper)
{
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(path);
    printer->setPageSize(QPageSize(paper));
    return std::make_unique<PainterGraphics>(std::move(printer));
}

bool PainterGraphics::pageChosen() const
{
    // Qt leaves the range to the program: a page the person did not ask for is never drawn.
    if (m_printer->printRange() != QPrinter::PageRange)
        return true;
    const int from = m_printer->fromPage();
    const int to = m_printer->toPage();
    return (from <= 0 || m_page >= from) && (to <= 0 || m_page <= to);
}

QPainter* PainterGraphics::painterForDrawing()
{
    if (!pageChosen())
        return nullptr;
    if (!m_painter) {
        // A printer or PDF file that refuses the job is a missing object, not a silent blank job.
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(m_printer.get()))
            throw NilObjectError(QStringLiteral("cannot start the print job"));
        m_painter = std::move(painter);
    } else if (m_begunPage != m_page) {
        m_printer->newPage();
    }
    m_begunPage = m_page;
    return m_painter.get();
}

QFont PainterGraphics::currentFont() const
{
    QFont font = fontOf(*this);
    font.setPointSizeF(textSize() > 0 ? textSize() : 1);
    return font;
}

void PainterGraphics::drawString(const QString& text, double x, double y, double wrapWidth)
{
    if (QPainter* p = painterForDrawing())
        drawLines(*p, *this, currentFont(), m_printer.get(), m_scale, text, x, y, wrapWidth);
}

void PainterGraphics::drawLine(double x1, double y1, double x2, double y2)
{
    QPainter* p = painterForDrawing();
    if (!p)
        return;
    p->setPen(QPen(foreColor(), m_scale * 0.5));
    p->drawLine(QPointF(x1 * m_scale, y1 * m_scale), QPointF(x2 * m_scale, y2 * m_scale));
}

double PainterGraphics::stringWidth(const QString& text)
{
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

// ---- ScreenGraphics

ScreenGraphics::ScreenGraphics(QPainter& painter) : m_painter(painter) {}

QFont ScreenGraphics::currentFont() const
{
    QFont font = fontOf(*this);
    font.setPixelSize(std::max(1, int(std::lround(textSize()))));
    return font;
}

void ScreenGraphics::drawString(const QString& text, double x, double y, double wrapWidth)
{
    drawLines(m_painter, *this, currentFont(), m_painter.device(), 1, text, x, y, wrapWidth);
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
    return m_painter.device()->width();
}

double ScreenGraphics::height() const
{
    return m_painter.device()->height();
}
