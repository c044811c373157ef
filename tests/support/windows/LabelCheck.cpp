/*
 * Checks that laid-out lines fit a box. Each line's tight ink rectangle, moved to its origin, must
 * lie inside the box and wholly below the ink of the inked line before it. The label overload
 * takes the layout from a FittedLabel only, and splits its text at newlines.
 */
#include "LabelCheck.h"

#include <QFontMetrics>

::testing::AssertionResult lettersInside(const shell::LinesLayout& layout, const QStringList& lines,
                                         const QSize& size)
{
    // One origin per line is required; any mismatch fails before anything is measured.
    if (layout.origins.size() != lines.size())
        return ::testing::AssertionFailure()
               << layout.origins.size() << " places for " << lines.size() << " lines";
    const QFontMetrics fm(layout.font);
    const QRect box(QPoint(0, 0), size);
    QRect above;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QRect ink = fm.tightBoundingRect(lines[i]).translated(layout.origins[i]);
        // A line with no ink, such as an empty one, is skipped and does not become `above`, so the
        // next line is compared with the last inked one.
        if (ink.isEmpty())
            continue;
        if (!box.contains(ink))
            return ::testing::AssertionFailure()
                   << "line " << i << " \"" << lines[i].toStdString() << "\" reaches out of the box";
        // Sharing even one pixel row with the line above counts as meeting.
        if (!above.isNull() && above.bottom() >= ink.top())
            return ::testing::AssertionFailure() << "line " << i << " meets the line above";
        above = ink;
    }
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult lettersInside(const QLabel* label)
{
    const auto* fitted = qobject_cast<const shell::FittedLabel*>(label);
    if (!fitted)
        return ::testing::AssertionFailure()
               << label->objectName().toStdString() << " draws its lines at the font's own line height";
    const std::optional<shell::LinesLayout> layout = fitted->linesLayout();
    if (!layout)
        return ::testing::AssertionFailure()
               << label->objectName().toStdString() << " finds no size that fits";
    return lettersInside(*layout, label->text().split(QLatin1Char('\n')), label->contentsRect().size());
}
