#pragma once

#include <QFont>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QPushButton>
#include <QStringList>
#include <optional>

namespace shell {

// How the lines of a label are drawn in its box: the font and where each line's baseline starts.
struct LinesLayout
{
    QFont font;
    QList<QPoint> origins; // one a line, in the box's coordinates
};

// Lines drawn so that every letter lies whole inside a box of `size`: at the font's own line height
// where they fit so; else closer together, never so close that the letters of neighbouring lines
// meet; and where even that does not fit, in the largest smaller size that does. Lines are placed
// across the box as `alignment` says. Nothing when no size fits.
std::optional<LinesLayout> fitLines(const QFont& font, const QStringList& lines, const QSize& size,
                                    Qt::Alignment alignment);

// A label of fixed lines whose box, as a layout gives it, is too short for them at the font's own
// line height: it draws them as fitLines places them, so no letter is cut off. The text stays plain.
class FittedLabel : public QLabel
{
    Q_OBJECT
public:
    explicit FittedLabel(QWidget* parent = nullptr);
    // How the lines are drawn in the label's present box and font.
    std::optional<LinesLayout> linesLayout() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

// A push button whose caption is drawn whole in its box, with a little room on each side: where
// the caption does not fit at the button's font (a desktop's system font larger than the one the
// layout was made for), it is drawn in the largest smaller size that fits, as fitLines gives it.
class FittedButton : public QPushButton
{
    Q_OBJECT
public:
    using QPushButton::QPushButton;
    // The font the caption is drawn in, in the button's present box and font.
    QFont captionFont() const;

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace shell
