#pragma once

#include <QColor>
#include <QFont>
#include <QPageSize>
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
    // Ends the job: what was drawn goes to the printer or file. False when the job could not
    // start there. A job let go without it ends the same way, and a failure then goes unsaid.
    virtual bool finish() { return true; }

    // The lines a text is drawn as in the current font and size: one at every CR, and a line wider
    // than a wrap width above 0 broken between words where it can; a word is never broken.
    QStringList linesOf(const QString& text, double wrapWidth = 0);

private:
    QString m_font = QStringLiteral("System");
    double m_size = 12;
    bool m_bold = false;
    bool m_italic = false;
    bool m_underline = false;
    QColor m_color = Qt::black;
};

// Draws on a printer (or a PDF file) through QPainter. The pages are kept until the job is
// finished and then sent as the print dialog asked: only the pages of a chosen range, the last
// first when the person asked for reverse order, and as many copies as asked for (collated or
// not) where the printer cannot make them itself. A page with nothing drawn on it is no page, so
// a job that draws nothing prints nothing and no blank sheet follows the last.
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
    bool finish() override;
    QPrinter& printer() { return *m_printer; }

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
    bool send() const;
    void drawPage(QPainter& painter, const Page& page) const;
    Page& currentPage();
    QFont currentFont() const;
    std::unique_ptr<QPrinter> m_printer;
    std::vector<Page> m_pages; // the pages begun so far, counted from the first
    int m_page = 0;            // the page being drawn, counted from 0
    double m_scale = 1;        // device units per point
    bool m_finished = false;
    bool m_sent = false;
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

private:
    QFont currentFont() const;
    QPainter& m_painter;
};

} // namespace platform
