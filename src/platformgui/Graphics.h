#pragma once

#include <QColor>
#include <QFont>
#include <QPageSize>
#include <QSizeF>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QPrinter;
class QPainter;

namespace platform {

// The drawing context of one print job, in points from the top left of the printable area.
// Its text state stays as last set until changed, also across a new page. A text is drawn from
// its left end at its baseline; a text of several lines starts a new line at every CR, one line
// height further down. A wrap width above 0 also breaks lines between words at that width.
class Graphics
{
public:
    virtual ~Graphics();

    void setTextFont(const QString& name) { m_font = name; }
    void setTextSize(double size) { m_size = size; }
    void setBold(bool on) { m_bold = on; }
    void setItalic(bool on) { m_italic = on; }
    void setUnderline(bool on) { m_underline = on; }
    void setForeColor(const QColor& color) { m_color = color; }
    const QString& textFont() const { return m_font; }
    double textSize() const { return m_size; }
    bool bold() const { return m_bold; }
    bool italic() const { return m_italic; }
    bool underline() const { return m_underline; }
    const QColor& foreColor() const { return m_color; }

    virtual void drawString(const QString& text, double x, double y, double wrapWidth = 0) = 0;
    virtual void drawLine(double x1, double y1, double x2, double y2) = 0;
    virtual double stringWidth(const QString& text) = 0;
    virtual double lineHeight() = 0; // from one baseline to the next
    virtual double ascent() = 0;     // how far the tallest letters reach above the baseline
    virtual double descent() = 0;    // how far the lowest reach below it
    virtual void nextPage() = 0;
    virtual double width() const = 0; // the printable area, in points
    virtual double height() const = 0;
    // The whole sheet the job prints on, in points, as it lies (portrait or landscape). A context
    // that does not know its sheet takes its printable area with the margin printers commonly keep,
    // 18 points all round.
    virtual QSizeF sheetSize() const { return {width() + 36, height() + 36}; }
    // Ends the job: what was drawn goes to the printer or file. False when the job could not
    // start there, or the file could not be written whole; failure() then says why. A job let go
    // without it ends the same way, and a failure then goes unsaid.
    virtual bool finish() { return true; }
    // Why the job could not be sent, in the person's words: the file that could not be written and
    // the reason (a full disk, no permission), or the printer that refused it. Empty when the job
    // was sent, or cannot tell.
    virtual QString failure() const { return {}; }

    // The lines a text is drawn as in the current font and size: one at every CR, and a line wider
    // than a wrap width above 0 broken between words where it can; a word is never broken.
    QStringList linesOf(const QString& text, double wrapWidth = 0);

    // Every printed text keeps to its box: from its x to the next column of its line, or to the
    // printable edge. A text too wide for its box is set smaller, in whole points, down to this
    // size (or the size it was given, when that is smaller); only then is it cut, at a character
    // boundary, and ended with an ellipsis. Smaller than this, print is hard to read.
    static constexpr double kSmallestSize = 7;
    static inline const QString kEllipsis = QStringLiteral("\u2026");
    struct FittedText
    {
        QString text; // the text, or its cut form; empty when not even the ellipsis fits
        double size;
    };
    // How a one-line text fits a box `width` points wide, from the current size down. The
    // current size is left as it was.
    FittedText fitText(const QString& text, double width);
    // Draws a one-line text fitted to its box, from x to `right`, at baseline y. The current
    // size is left as it was. A line end in the text prints as a blank: the box is one line.
    void drawInBox(const QString& text, double x, double y, double right);

    // The paper a job's layout is made for: the sheet's own when it is A4 or US Letter (either
    // way up), else whichever of the two is nearer its proportions. On any other sheet the layout
    // is drawn smaller where it must be, so that the page laid out for that paper stays inside
    // this sheet's printable area.
    QPageSize::PageSizeId layoutPaper() const;

private:
    QString m_font = QStringLiteral("System");
    double m_size = 12;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    QColor m_color = Qt::black;
};

// Tells the person why a job that was not sent could not be (its failure()), after a beep: true
// when it was told, false when the job cannot tell.
bool tellPrintFailure(const Graphics& g);

// Draws on a printer (or a PDF file) through QPainter. The pages are kept until the job is
// finished and then sent as the print dialog asked: only the pages of a chosen range, the last
// first when the person asked for reverse order, and as many copies as asked for (collated or
// not) where the printer cannot make them itself. A page with nothing drawn on it is no page, so
// a job that draws nothing prints nothing and no blank sheet follows the last.
// A PDF file is made whole in memory first and only then put in place: a regular file (or a new
// one) through a temporary file beside it that is renamed over it, anything else (a device, a pipe)
// by writing to it, never replacing it. A file that could not be written whole fails the job's
// end, and failure() names it with the reason.
class PainterGraphics : public Graphics
{
public:
    explicit PainterGraphics(std::unique_ptr<QPrinter> printer);
    ~PainterGraphics() override;

    // A job that writes a PDF file on the given paper, for printing to a file and for tests.
    static std::unique_ptr<PainterGraphics> pdf(const QString& path, QPageSize::PageSizeId paper);

    void drawString(const QString& text, double x, double y, double wrapWidth = 0) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    double stringWidth(const QString& text) override;
    double lineHeight() override;
    double ascent() override;
    double descent() override;
    void nextPage() override;
    double width() const override;
    double height() const override;
    QSizeF sheetSize() const override;
    bool finish() override;
    QString failure() const override { return m_failure; }
    QPrinter& printer() { return *m_printer; }
    // How much smaller than its points the layout is drawn: 1 on A4 and US Letter, less on a
    // sheet whose printable area is smaller than the layout's paper would have.
    double layoutScale() const;

private:
    // One line of text or one rule, as drawn, in points.
    struct Mark
    {
        QString text; // empty for a rule
        QFont font;
        QColor color;
        double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    };
    using Page = std::vector<Mark>;
    std::vector<const Page*> sheets() const; // the pages to send, in order, each copy included
    bool send();
    bool sendToFile(const std::vector<const Page*>& pages, const QString& file);
    bool failWith(const QString& failure);
    bool paint(const std::vector<const Page*>& pages);
    void drawPage(QPainter& painter, const Page& page) const;
    Page& currentPage();
    QFont currentFont() const;
    std::unique_ptr<QPrinter> m_printer;
    std::vector<Page> m_pages; // the pages begun so far, counted from the first
    int m_page = 0;            // the page being drawn, counted from 0
    double m_scale = 1;        // device units per point
    bool m_finished = false;
    bool m_sent = false;
    QString m_failure;
};

// Draws on a widget with the painter of its paint event, one point a pixel: a page shown on the
// screen. It has one page, as large as the widget.
class ScreenGraphics : public Graphics
{
public:
    explicit ScreenGraphics(QPainter& painter);

    void drawString(const QString& text, double x, double y, double wrapWidth = 0) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    double stringWidth(const QString& text) override;
    double lineHeight() override;
    double ascent() override;
    double descent() override;
    void nextPage() override {}
    double width() const override;
    double height() const override;
    QSizeF sheetSize() const override { return {width(), height()}; }

private:
    QFont currentFont() const;
    QPainter& m_painter;
};

} // namespace platform
