/*
 * Records each draw call and page break as an Op that carries the text state and page at that
 * moment, and answers text metrics from the text size alone. The queries then filter the recorded
 * list by kind, page and exact place.
 */
#include "RecordingGraphics.h"

#include <algorithm>

RecordingGraphics::RecordingGraphics(double width, double height) : m_width(width), m_height(height) {}

// The state is copied into each op, so a later change of font does not alter ops already recorded.
RecordingGraphics::Op RecordingGraphics::stateOp(Kind kind) const
{
    Op op;
    op.kind = kind;
    op.page = m_page;
    op.font = textFont();
    op.size = textSize();
    op.bold = bold();
    op.italic = italic();
    op.underline = underline();
    op.color = foreColor();
    return op;
}

void RecordingGraphics::drawString(const QString& text, double x, double y, double wrapWidth)
{
    Op op = stateOp(Kind::Text);
    op.text = text;
    op.x = x;
    op.y = y;
    op.wrap = wrapWidth;
    m_ops.push_back(op);
}

void RecordingGraphics::drawLine(double x1, double y1, double x2, double y2)
{
    Op op = stateOp(Kind::Line);
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    m_ops.push_back(op);
}

double RecordingGraphics::stringWidth(const QString& text)
{
    // "Hello" at size 10 is 0.5 × 10 × 5 = 25 points wide.
    return 0.5 * textSize() * double(text.size());
}

double RecordingGraphics::lineHeight()
{
    return 1.2 * textSize();
}

void RecordingGraphics::nextPage()
{
    // The NewPage op is recorded on the page it ends before the count goes up, so pageCount() is
    // newPages() + 1.
    m_ops.push_back(stateOp(Kind::NewPage));
    ++m_page;
}

std::vector<RecordingGraphics::Op> RecordingGraphics::texts() const
{
    std::vector<Op> out;
    for (const Op& op : m_ops)
        if (op.kind == Kind::Text)
            out.push_back(op);
    return out;
}

int RecordingGraphics::newPages() const
{
    return int(
        std::count_if(m_ops.begin(), m_ops.end(), [](const Op& op) { return op.kind == Kind::NewPage; }));
}

const RecordingGraphics::Op* RecordingGraphics::findText(const QString& text) const
{
    for (const Op& op : m_ops)
        if (op.kind == Kind::Text && op.text == text)
            return &op;
    return nullptr;
}

std::vector<RecordingGraphics::Op> RecordingGraphics::opsOn(int page, Kind kind) const
{
    std::vector<Op> out;
    for (const Op& op : m_ops)
        if (op.page == page && op.kind == kind)
            out.push_back(op);
    return out;
}

const RecordingGraphics::Op* RecordingGraphics::textAt(int page, double x, double y) const
{
    // Places are compared exactly as doubles, so the test must pass the same coordinates the
    // program drew at.
    for (const Op& op : m_ops)
        if (op.kind == Kind::Text && op.page == page && op.x == x && op.y == y)
            return &op;
    return nullptr;
}

QStringList RecordingGraphics::textsFrom(int page, double x) const
{
    QStringList out;
    for (const Op& op : m_ops)
        if (op.kind == Kind::Text && op.page == page && op.x == x)
            out.append(op.text);
    return out;
}
