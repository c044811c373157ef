/*
 * Lays text and lines out in points and draws them on a printer, into a PDF file or straight onto
 * a screen painter. Graphics holds the shared layout rules: wrapping at CR and blanks, shrinking
 * and cutting a text to a width, and choosing the A4 or Letter layout a sheet is drawn in.
 * PainterGraphics records each string and line as a mark on its current page and paints nothing
 * until finish, which its destructor also calls. ScreenGraphics draws each call at once, in device
 * pixels.
 */
#include "platformgui/Graphics.h"

#include "platform/Files.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "platformgui/Fonts.h"

#include <QFile>
#include <QFontMetricsF>
#include <QPageRanges>
#include <QPainter>
#include <QPrinter>
#include <QScopeGuard>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sys/mman.h>
#include <unistd.h>

namespace platform {

Graphics::~Graphics() = default;

// Each CR-separated line wider than wrapWidth is filled word by word at single blanks; zero or
// less wraps nothing. With room for "ab cd" but not "ab cd ef", the line gives "ab cd" and "ef".
QStringList Graphics::linesOf(const QString& text, double wrapWidth)
{
    QStringList out;
    for (const QString& line : text.split(textcodec::kCr)) {
        if (wrapWidth <= 0 || stringWidth(line) <= wrapWidth) {
            out.append(line);
            continue;
        }
        QString current;
        const QStringList words = line.split(QLatin1Char(' '));
        for (const QString& word : words) {
            const QString candidate = current.isEmpty() ? word : current + QLatin1Char(' ') + word;
            // The first word of a line always stays, so a word wider than the width stands alone
            // and uncut.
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
// The places a text may be cut: between characters as a reader sees them, so that neither an
// accent nor a character outside the basic plane is ever split from its letter.
std::vector<qsizetype> characterBoundaries(const QString& text)
{
    std::vector<qsizetype> out;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    // Each boundary after the start, the text's end included; -1 past the end stops the loop, and
    // an empty text gives no entry.
    for (qsizetype at = finder.toNextBoundary(); at > 0; at = finder.toNextBoundary())
        out.push_back(at);
    return out;
}
} // namespace

// Tries each whole size below the given one, down to just above the smallest (given 12: 11, 10,
// …). It keeps the first size at which the text fits, or else takes the smallest and cuts the text
// with an ellipsis. The given size is restored on return, so the caller draws at out.size itself.
Graphics::FittedText Graphics::fitText(const QString& text, double width)
{
    const double given = m_size;
    const double smallest = std::min(given, kSmallestSize);
    FittedText out{text, given};
    if (stringWidth(text) > width) {
        out.size = smallest;
        for (double s = std::ceil(given) - 1; s > smallest; --s) {
            setTextSize(s);
            if (stringWidth(text) <= width) {
                out.size = s;
                break;
            }
        }
        setTextSize(out.size);
        if (stringWidth(text) > width) {
            // The longest beginning that fits with the ellipsis; blanks before it are dropped.
            const std::vector<qsizetype> ends = characterBoundaries(text);
            auto cut = [&](size_t k) {
                const qsizetype end = k == 0 ? 0 : ends[k - 1];
                QString head = text.left(end);
                while (!head.isEmpty() && head.back().isSpace())
                    head.chop(1);
                return head + kEllipsis;
            };
            size_t low = 0;
            // The search is for how many characters to keep; the whole text need not be tried,
            // since it was just measured too wide.
            size_t high = ends.empty() ? 0 : ends.size() - 1; // the whole text does not fit
            while (low < high) {
                // Rounding up makes mid at least low + 1, so low = mid always moves: low 0 and
                // high 5 give mid 3.
                const size_t mid = (low + high + 1) / 2;
                if (stringWidth(cut(mid)) <= width)
                    low = mid;
                else
                    high = mid - 1;
            }
            // When even the ellipsis alone is too wide, the text is empty and drawInBox draws
            // nothing.
            out.text = stringWidth(cut(low)) <= width ? cut(low) : QString();
        }
    }
    setTextSize(given);
    return out;
}

// Draws one line between x and right, CRs turned to blanks, at the size fitText chose; the size
// before the call is restored afterwards.
void Graphics::drawInBox(const QString& text, double x, double y, double right)
{
    QString line = text;
    line.replace(textcodec::kCr, QLatin1Char(' '));
    const FittedText fitted = fitText(line, right - x);
    if (fitted.text.isEmpty())
        return;
    const double given = m_size;
    setTextSize(fitted.size);
    drawString(fitted.text, x, y);
    setTextSize(given);
}

// A sheet within 2 points of A4 or Letter, either way round, takes that layout.
QPageSize::PageSizeId Graphics::layoutPaper() const
{
    const QSizeF sheet = sheetSize();
    const double shorter = std::min(sheet.width(), sheet.height());
    const double longer = std::max(sheet.width(), sheet.height());
    const QSizeF a4 = QPageSize(QPageSize::A4).size(QPageSize::Point);
    const QSizeF letter = QPageSize(QPageSize::Letter).size(QPageSize::Point);
    auto is = [&](const QSizeF& paper) {
        return std::abs(paper.width() - shorter) < 2 && std::abs(paper.height() - longer) < 2;
    };
    if (is(a4))
        return QPageSize::A4;
    if (is(letter))
        return QPageSize::Letter;
    // Another sheet takes the layout whose proportions are nearer its own: drawn smaller to fit
    // it, that layout leaves the least of the sheet empty.
    const double ratio = shorter > 0 ? longer / shorter : 0;
    const double fromA4 = std::abs(ratio - a4.height() / a4.width());
    const double fromLetter = std::abs(ratio - letter.height() / letter.width());
    return fromLetter < fromA4 ? QPageSize::Letter : QPageSize::A4;
}

namespace {
// Family and style for both kinds of output; each caller sets the size in its own units.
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
    // Printer device pixels per point, the layout drawing in points: a 1200 dpi printer gives
    // about 16.7.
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

// A page comes into being when something is drawn on it; pages nextPage passed over stay empty,
// and sheets drops them.
PainterGraphics::Page& PainterGraphics::currentPage()
{
    if (m_pages.size() <= size_t(m_page))
        m_pages.resize(size_t(m_page) + 1);
    return m_pages[size_t(m_page)];
}

QFont PainterGraphics::currentFont() const
{
    QFont font = fontOf(*this);
    font.setPointSizeF(textSize() > 0 ? textSize() : 1);
    return font;
}

// Each mark keeps this call's font and colour, which may change before painting. Empty lines
// record nothing but still move the baseline down.
void PainterGraphics::drawString(const QString& text, double x, double y, double wrapWidth)
{
    const QFont font = currentFont();
    const double step = lineHeight();
    double baseline = y;
    for (const QString& line : linesOf(text, wrapWidth)) {
        // An empty text is how drawPage recognises a line mark.
        if (!line.isEmpty())
            currentPage().push_back({line, font, foreColor(), x, baseline, 0, 0});
        baseline += step;
    }
}

void PainterGraphics::drawLine(double x1, double y1, double x2, double y2)
{
    currentPage().push_back({QString(), QFont(), foreColor(), x1, y1, x2, y2});
}

double PainterGraphics::stringWidth(const QString& text)
{
    // Measured at the printer's resolution and turned back into points, so widths match the
    // printed text.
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

// When layoutScale shrinks the drawing, the layout sees a larger page: at 0.9, a 500-point area is
// about 556 wide.
double PainterGraphics::width() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Point).width() / layoutScale();
}

double PainterGraphics::height() const
{
    return m_printer->pageLayout().paintRect(QPageLayout::Point).height() / layoutScale();
}

QSizeF PainterGraphics::sheetSize() const
{
    return m_printer->pageLayout().fullRect(QPageLayout::Point).size();
}

double PainterGraphics::layoutScale() const
{
    // The layout's paper upright, with this sheet's margins, against this sheet's printable area.
    const QPageLayout layout = m_printer->pageLayout();
    const QRectF area = layout.paintRect(QPageLayout::Point);
    const QSizeF sheet = layout.fullRect(QPageLayout::Point).size();
    const QSizeF paper = QPageSize(layoutPaper()).size(QPageSize::Point);
    // An A5 sheet (420 by 595) with 36 points of margins is laid out as A4. It needs 559 by 806
    // but has 384 by 559, so the scale is about 0.687; it never exceeds 1.
    const double needWidth = paper.width() - (sheet.width() - area.width());
    const double needHeight = paper.height() - (sheet.height() - area.height());
    if (needWidth <= 0 || needHeight <= 0)
        return 1;
    return std::min({1.0, area.width() / needWidth, area.height() / needHeight});
}

std::vector<const PainterGraphics::Page*> PainterGraphics::sheets() const
{
    // Qt leaves the range, the order and, where the printer cannot make them, the copies to the
    // program. Pages are counted as they print: a page with nothing on it is none.
    std::vector<const Page*> pages;
    const bool range = m_printer->printRange() == QPrinter::PageRange;
    const QPageRanges chosen = m_printer->pageRanges();
    // Numbers count printed pages only, so page 2 is the second page with marks; an empty range
    // list prints them all.
    int number = 0;
    for (const Page& page : m_pages) {
        if (page.empty())
            continue;
        ++number;
        if (!range || chosen.isEmpty() || chosen.contains(number))
            pages.push_back(&page);
    }
    if (m_printer->pageOrder() == QPrinter::LastPageFirst)
        std::reverse(pages.begin(), pages.end());
    // A printer that makes copies itself gets each sheet once. Three pages, two copies: collated 1
    // 2 3 1 2 3, uncollated 1 1 2 2 3 3.
    const int copies = m_printer->supportsMultipleCopies() ? 1 : std::max(1, m_printer->copyCount());
    std::vector<const Page*> out;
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
    // Save and restore keep the scale from building up across pages on one painter; the pen is
    // half a point wide.
    painter.save();
    const double scale = layoutScale();
    painter.scale(scale, scale);
    for (const Mark& mark : page) {
        painter.setPen(QPen(mark.color, m_scale * 0.5));
        if (mark.text.isEmpty()) {
            painter.drawLine(QPointF(mark.x1 * m_scale, mark.y1 * m_scale),
                             QPointF(mark.x2 * m_scale, mark.y2 * m_scale));
        } else {
            painter.setFont(mark.font);
            painter.drawText(QPointF(mark.x1 * m_scale, mark.y1 * m_scale), mark.text);
        }
    }
    painter.restore();
}

// Sends at most once, later calls returning the first result; the recorded pages are freed
// afterwards.
bool PainterGraphics::finish()
{
    if (m_finished)
        return m_sent;
    m_finished = true;
    m_sent = send();
    m_pages.clear();
    return m_sent;
}

namespace {

// A PDF file as the PDF engine ends one; a file cut short lacks its end.
bool isWholePdf(const QByteArray& bytes)
{
    return bytes.startsWith("%PDF-") && bytes.trimmed().endsWith("%%EOF");
}

// What a print to a file is, in its messages.
const QString kPrintout = QStringLiteral("The printout");

QString fileFailure(const QString& file, int error)
{
    return files::writeFailure(kPrintout, file, error);
}

} // namespace

bool tellPrintFailure(const Graphics& g)
{
    const QString failure = g.failure();
    if (failure.isEmpty())
        return false;
    messages().beep();
    messages().show(failure);
    return true;
}

bool PainterGraphics::failWith(const QString& failure)
{
    m_failure = failure;
    return false;
}

// Nothing to print counts as sent; PDF output with a file name goes through sendToFile, anything
// else to the printer.
bool PainterGraphics::send()
{
    const std::vector<const Page*> pages = sheets();
    if (pages.empty())
        return true;
    const QString file =
        m_printer->outputFormat() == QPrinter::PdfFormat ? m_printer->outputFileName() : QString();
    if (!file.isEmpty())
        return sendToFile(pages, file);
    if (!paint(pages))
        return failWith(QStringLiteral("The printout could not be sent to the printer \"%1\".")
                            .arg(m_printer->printerName()));
    return true;
}

bool PainterGraphics::sendToFile(const std::vector<const Page*>& pages, const QString& file)
{
    // The PDF engine writes where it is told and says nothing when a disk is full: the file is made
    // in memory, looked at, and only a whole one is put where the person asked, by a write that
    // tells what stood in its way.
    const int made = ::memfd_create("selvane-print", MFD_CLOEXEC);
    if (made < 0)
        return failWith(fileFailure(file, errno));
    const auto closing = qScopeGuard([made] { ::close(made); });
    // memfd_create made an anonymous file in memory, and the PDF engine is handed its
    // /proc/self/fd path as the output name.
    m_printer->setOutputFileName(QStringLiteral("/proc/self/fd/%1").arg(made));
    const bool painted = paint(pages);
    // The person's file name is put back before the checks, so the printer names it again.
    m_printer->setOutputFileName(file);
    QFile result;
    // DontCloseHandle, because the scope guard already closes the descriptor on every return.
    const QByteArray bytes = result.open(made, QIODevice::ReadOnly, QFileDevice::DontCloseHandle)
                                 ? result.readAll()
                                 : QByteArray();
    if (!painted || !isWholePdf(bytes))
        return failWith(fileFailure(file, ENOMEM));
    if (const int error = files::writeFileOrDevice(file, bytes, kPrintout))
        return failWith(fileFailure(file, error));
    return true;
}

bool PainterGraphics::paint(const std::vector<const Page*>& pages)
{
    QPainter painter;
    if (!painter.begin(m_printer.get()))
        return false; // a printer or file that refuses the job
    for (size_t k = 0; k < pages.size(); ++k) {
        // Every sheet after the first needs a new page, and a refusal ends the job.
        if (k > 0 && !m_printer->newPage())
            return false;
        drawPage(painter, *pages[k]);
    }
    return painter.end();
}

// ---- ScreenGraphics

ScreenGraphics::ScreenGraphics(QPainter& painter) : m_painter(painter) {}

// One layout point is one screen pixel, rounded and at least 1: 11.6 gives 12, 0.3 gives 1.
QFont ScreenGraphics::currentFont() const
{
    QFont font = fontOf(*this);
    font.setPixelSize(std::max(1, int(std::lround(textSize()))));
    return font;
}

void ScreenGraphics::drawString(const QString& text, double x, double y, double wrapWidth)
{
    // Font and pen are set on each call, the painter being the owner's; lines are drawn at once,
    // empty ones included.
    m_painter.setFont(currentFont());
    m_painter.setPen(QPen(foreColor(), 1));
    const double step = lineHeight();
    double baseline = y;
    for (const QString& line : linesOf(text, wrapWidth)) {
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
    // The whole device in pixels, with no margins or layout scale.
    return m_painter.device()->width();
}

double ScreenGraphics::height() const
{
    return m_painter.device()->height();
}

} // namespace platform
