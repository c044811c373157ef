#include "shell/FittedLabel.h"

#include "shell/ControlNames.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <algorithm>

namespace shell {

namespace {

constexpr int kSmallestSize = 6; // pixels: below this no text is worth reading
constexpr int kGap = 1;          // clear pixels between the letters of neighbouring lines

// The baselines' origins, or nothing when the lines do not fit at this font. A line's letters
// cover the rows from `up` above its baseline to `down` below it, as the glyphs themselves are drawn.
std::optional<QList<QPoint>> placeLines(const QFontMetrics& fm, const QStringList& lines, const QSize& size,
                                        Qt::Alignment alignment)
{
    const int n = int(lines.size());
    QList<int> up, down, advance;
    for (const QString& line : lines) {
        const QRect ink = fm.tightBoundingRect(line);
        up.append(ink.isEmpty() ? 0 : -ink.top());
        down.append(ink.isEmpty() ? 0 : ink.top() + ink.height());
        advance.append(fm.horizontalAdvance(line));
        if (advance.last() > size.width())
            return std::nullopt;
    }
    if (n == 0)
        return QList<QPoint>{};

    // The font's own line height, brought down as far as the box asks and the letters allow.
    int pitch = fm.lineSpacing();
    if (n > 1) {
        int closest = 0;
        for (int i = 0; i + 1 < n; ++i)
            closest = std::max(closest, down[i] + up[i + 1] + kGap);
        pitch = std::min(pitch, (size.height() - up.first() - down.last()) / (n - 1));
        if (pitch < closest)
            return std::nullopt;
    }
    // The last line sits where the font's descenders would still fit, when the box allows it, so
    // that neighbouring labels with and without descenders share one baseline.
    const int descender = fm.tightBoundingRect(QStringLiteral("gjpqy")).bottom() + 1;
    const int highest = up.first();
    int lowest = size.height() - std::max(down.last(), descender) - (n - 1) * pitch;
    if (highest > lowest)
        lowest = size.height() - down.last() - (n - 1) * pitch;
    if (highest > lowest)
        return std::nullopt;
    const int first = std::clamp(fm.ascent(), highest, lowest); // where the font itself would start

    QList<QPoint> origins;
    for (int i = 0; i < n; ++i) {
        const int spare = size.width() - advance[i];
        const int x = alignment.testFlag(Qt::AlignHCenter) ? spare / 2
                      : alignment.testFlag(Qt::AlignRight) ? spare
                                                           : 0;
        origins.append(QPoint(x, first + i * pitch));
    }
    return origins;
}

} // namespace

std::optional<LinesLayout> fitLines(const QFont& font, const QStringList& lines, const QSize& size,
                                    Qt::Alignment alignment)
{
    const int designed = font.pixelSize() > 0 ? font.pixelSize() : QFontInfo(font).pixelSize();
    for (int px = designed; px >= std::min(designed, kSmallestSize); --px) {
        QFont f = font;
        f.setPixelSize(px);
        if (std::optional<QList<QPoint>> origins = placeLines(QFontMetrics(f), lines, size, alignment))
            return LinesLayout{f, *origins};
    }
    return std::nullopt;
}

FittedLabel::FittedLabel(QWidget* parent) : QLabel(parent)
{
    setTextFormat(Qt::PlainText);
}

std::optional<LinesLayout> FittedLabel::linesLayout() const
{
    return fitLines(font(), text().split(QLatin1Char('\n')), contentsRect().size(), alignment());
}

void FittedLabel::paintEvent(QPaintEvent* event)
{
    const std::optional<LinesLayout> layout = linesLayout();
    if (!layout) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter painter(this);
    painter.setFont(layout->font);
    painter.setPen(palette().color(foregroundRole()));
    const QStringList lines = text().split(QLatin1Char('\n'));
    const QPoint corner = contentsRect().topLeft();
    for (qsizetype i = 0; i < lines.size(); ++i)
        painter.drawText(corner + layout->origins[i], lines[i]);
}

QFont FittedButton::captionFont() const
{
    QStyleOptionButton option;
    initStyleOption(&option);
    QRect room = style()->subElementRect(QStyle::SE_PushButtonContents, &option, this);
    const int side = style()->pixelMetric(QStyle::PM_ButtonMargin, &option, this) / 2;
    room.adjust(side, 0, -side, 0);
    const std::optional<LinesLayout> layout =
        fitLines(font(), {controlnames::plainCaption(text())}, room.size(), Qt::AlignHCenter);
    return layout ? layout->font : font();
}

void FittedButton::paintEvent(QPaintEvent* event)
{
    const QFont caption = captionFont();
    if (caption.pixelSize() <= 0 || caption.pixelSize() >= QFontInfo(font()).pixelSize()) {
        QPushButton::paintEvent(event);
        return;
    }
    // Drawn as the button draws itself, with the smaller font in the painter.
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    option.fontMetrics = QFontMetrics(caption);
    painter.setFont(caption);
    painter.drawControl(QStyle::CE_PushButton, option);
}

} // namespace shell
