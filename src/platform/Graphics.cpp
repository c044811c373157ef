#include "platform/Graphics.h"

#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/TextCodec.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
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

QPainter& PainterGraphics::painterForDrawing()
{
    if (!m_painter) {
        // A printer or PDF file that refuses the job is a missing object, not a silent blank job.
        auto painter = std::make_unique<QPainter>();
        if (!painter->begin(m_printer.get()))
            throw NilObjectError(QStringLiteral("cannot start the print job"));
        m_painter = std::move(painter);
        m_pageBreakPending = false;
    } else if (m_pageBreakPending) {
        m_printer->newPage();
        m_pageBreakPending = false;
    }
    applyState();
    return *m_painter;
}

QFont PainterGraphics::currentFont() const
{
    QFont font(fonts::family(textFont()));
    font.setPointSizeF(textSize() > 0 ? textSize() : 1);
    font.setBold(bold());
    font.setItalic(italic());
    font.setUnderline(underline());
    return font;
}

void PainterGraphics::applyState()
{
    m_painter->setFont(currentFont());
    m_painter->setPen(QPen(foreColor(), m_scale * 0.5));
}

void PainterGraphics::drawString(const QString& text, double x, double y, double wrapWidth)
{
    QPainter& p = painterForDrawing();
    const QFontMetricsF metrics(p.font(), m_printer.get());
    const double step = metrics.lineSpacing();
    auto widthOf = [&](const QString& s) { return metrics.horizontalAdvance(s) / m_scale; };
    double baseline = y * m_scale;
    for (const QString& line : text.split(textcodec::kCr)) {
        for (const QString& piece : wrapLine(line, wrapWidth, widthOf)) {
            p.drawText(QPointF(x * m_scale, baseline), piece);
            baseline += step;
        }
    }
}

void PainterGraphics::drawLine(double x1, double y1, double x2, double y2)
{
    QPainter& p = painterForDrawing();
    p.drawLine(QPointF(x1 * m_scale, y1 * m_scale), QPointF(x2 * m_scale, y2 * m_scale));
}

double PainterGraphics::stringWidth(const QString& text)
{
    return QFontMetricsF(currentFont(), m_printer.get()).horizontalAdvance(text) / m_scale;
}

double PainterGraphics::lineHeight()
{
    return QFontMetricsF(currentFont(), m_printer.get()).lineSpacing() / m_scale;
}

void PainterGraphics::nextPage()
{
    // The next page is begun by whatever is drawn on it; pages with nothing on them never print.
    if (m_painter)
        m_pageBreakPending = true;
}

double PainterGraphics::width() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Point).width();
}

double PainterGraphics::height() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Point).height();
}
