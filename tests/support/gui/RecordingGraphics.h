#pragma once

#include "platformgui/Graphics.h"

#include <QColor>
#include <QString>
#include <QStringList>
#include <vector>

// Records every call for tests to read. Its text metrics are fixed and documented: a text is
// 0.5 × size points wide per character, a line is 1.2 × size points high, and its letters reach
// 0.8 × size above the baseline and 0.2 × size below it. Its sheet is its printable area with
// margins of 18 points all round.
class RecordingGraphics : public platform::Graphics
{
public:
    enum class Kind { Text, Line, NewPage };
    struct Op
    {
        Kind kind = Kind::Text;
        int page = 1; // 1-based
        QString text; // Text
        double x = 0, y = 0, x2 = 0, y2 = 0, wrap = 0;
        QString font;
        double size = 0;
        bool bold = false, italic = false, underline = false;
        QColor color;
    };

    explicit RecordingGraphics(double width = 595 - 36, double height = 842 - 36);

    void drawString(const QString& text, double x, double y, double wrapWidth = 0) override;
    void drawLine(double x1, double y1, double x2, double y2) override;
    double stringWidth(const QString& text) override;
    double lineHeight() override;
    double ascent() override { return 0.8 * textSize(); }
    double descent() override { return 0.2 * textSize(); }
    void nextPage() override;
    double width() const override { return m_width; }
    double height() const override { return m_height; }
    bool finish() override
    {
        m_finished = true;
        return !refuses;
    }
    bool refuses = false; // the job cannot start: finish() fails
    bool finished() const { return m_finished; }

    const std::vector<Op>& ops() const { return m_ops; }
    std::vector<Op> texts() const;                    // only the texts, in order
    std::vector<Op> opsOn(int page, Kind kind) const; // the ops of one kind on a page, in order
    // The first text op at exactly that place on the page, or nullptr.
    const Op* textAt(int page, double x, double y) const;
    QStringList textsFrom(int page, double x) const; // the texts drawn from that left end, in order
    int pageCount() const { return m_page; }
    int newPages() const; // the new pages asked for
    // The first text op whose text equals the given one, or nullptr.
    const Op* findText(const QString& text) const;

private:
    Op stateOp(Kind kind) const;
    std::vector<Op> m_ops;
    int m_page = 1;
    bool m_finished = false;
    double m_width;
    double m_height;
};
