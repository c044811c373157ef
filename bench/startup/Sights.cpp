#include "Sights.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <limits>

namespace bench {

namespace {

// How close a line drawn here must come to the window's pixels to count as shown there: 0 is the
// same pixels, 1 as far from them as a blank box. The program draws with the same fonts through the
// same library, so a line it shows lies near 0; a line not yet drawn near 1. The whole line is
// looked for with the first, and then each of its letters must come as close as the second, so that
// a line that differs by one letter is not taken for it.
constexpr double kShownWithin = 0.35;
constexpr double kLetterWithin = 0.25;
// A text pixel is darker than the background beside it, found this far to its left or right.
constexpr int kBackgroundReach = 8;
// How far right of a box's left edge its first line may begin (a frame, a margin, an indent).
constexpr int kLeftSlack = 16;
// A grey level counts as white, an empty field's, this close to it.
constexpr int kWhiteWithin = 8;

QImage drawn(const QString& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    QImage image(std::max(1, metrics.horizontalAdvance(text)), metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(0, metrics.ascent(), text);
    painter.end();
    return image.convertToFormat(QImage::Format_Grayscale8);
}

std::string quoted(const QString& text)
{
    std::string q(1, '"');
    q += text.toStdString();
    q += '"';
    return q;
}

} // namespace

Sight::Sight(std::string what, const QRect& box, const QFont& font, const QStringList& lines)
    : m_what(std::move(what)), m_box(box)
{
    const int letter = std::max(1, QFontMetrics(font).averageCharWidth());
    for (const QString& text : lines) {
        Line line{text, drawn(text, font), 0, 0, 0, letter, {}};
        line.letters.resize(size_t((line.ink.width() + letter - 1) / letter));
        line.top = line.ink.height();
        for (int y = 0; y < line.ink.height(); ++y) {
            const uchar* row = line.ink.constScanLine(y);
            for (int x = 0; x < line.ink.width(); ++x) {
                line.letters[size_t(x / letter)] += 255 - row[x];
                if (row[x] < 255) {
                    line.top = std::min(line.top, y);
                    line.bottom = y;
                }
            }
        }
        for (const double weight : line.letters)
            line.weight += weight;
        if (line.weight > 0)
            m_lines.push_back(std::move(line));
    }
}

Sight::Sight(std::string what, const QRect& box) : m_what(std::move(what)), m_box(box) {}

std::string Sight::missing(const QImage& area) const
{
    const QImage grey = area.convertToFormat(QImage::Format_Grayscale8);
    if (!grey.rect().contains(m_box))
        return m_what + " lies outside the window";
    return m_lines.empty() ? missingBlank(grey) : missingLines(ink(grey.copy(m_box)));
}

std::string Sight::missingBlank(const QImage& area) const
{
    for (int y = m_box.top(); y <= m_box.bottom(); ++y) {
        const uchar* row = area.constScanLine(y);
        for (int x = m_box.left(); x <= m_box.right(); ++x)
            if (row[x] < 255 - kWhiteWithin)
                return m_what + " was not empty";
    }
    return {};
}

// Each pixel as the lines drawn here have it, black text on white: as dark against white as it is
// against the lightest pixel beside it, the background it is drawn on (a field's white, a list's
// current row, a heading's shade).
QImage Sight::ink(const QImage& box)
{
    QImage ink(box.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < box.height(); ++y) {
        const uchar* shown = box.constScanLine(y);
        uchar* row = ink.scanLine(y);
        for (int x = 0; x < box.width(); ++x) {
            int background = 1;
            for (int b = std::max(0, x - kBackgroundReach);
                 b <= std::min(box.width() - 1, x + kBackgroundReach); ++b)
                background = std::max(background, int(shown[b]));
            row[x] = uchar(std::min(255, shown[x] * 255 / background));
        }
    }
    return ink;
}

// Each line is looked for below the one before, at its left edge, as many as fit in the box: a
// line that would reach below the box is not asked for, since the box may cut it off. `box` is the
// box's ink.
std::string Sight::missingLines(const QImage& box) const
{
    int left = 0;
    int lastTop = -1;
    int pitch = 0; // from one line's top to the next, once two are found
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        const int height = line.ink.height();
        QRect tops; // where the line's top left may lie: its letters may reach above the box's top
        if (i == 0) {
            tops = QRect(0, -line.top, kLeftSlack + 1, 2 * height);
        } else {
            const int next = lastTop + (pitch ? pitch : 2 * height);
            if (next + line.bottom >= box.height())
                break;
            tops = pitch ? QRect(left - 1, next - 2, 3, 5) : QRect(left - 1, lastTop + 1, 3, 2 * height);
        }
        tops &=
            QRect(0, -line.top, box.width() - line.ink.width() + 1, box.height() - line.bottom + line.top);
        double best = std::numeric_limits<double>::max();
        QPoint at;
        for (int y = tops.top(); y <= tops.bottom(); ++y)
            for (int x = tops.left(); x <= tops.right(); ++x) {
                const double d = difference(box, line, x, y, std::min(best, kShownWithin));
                if (d < best) {
                    best = d;
                    at = {x, y};
                }
            }
        if (best > kShownWithin || !lettersShown(box, line, at))
            return m_what + " did not show " + quoted(line.text) +
                   (i ? " below " + quoted(m_lines[i - 1].text) : "");
        if (i == 0)
            left = at.x();
        else
            pitch = at.y() - lastTop;
        lastTop = at.y();
    }
    return {};
}

// The grey levels of `line` against those of `box` with the line's top left at x, y, as a share of
// the line's weight; once it is sure to be above `atMost`, anything above it.
double Sight::difference(const QImage& box, const Line& line, int x, int y, double atMost)
{
    const double stop = atMost * line.weight;
    double sum = 0;
    for (int row = line.top; row <= line.bottom; ++row) {
        const uchar* ink = line.ink.constScanLine(row);
        const uchar* shown = box.constScanLine(y + row) + x;
        for (int col = 0; col < line.ink.width(); ++col)
            sum += std::abs(int(ink[col]) - int(shown[col]));
        if (sum > stop)
            return std::numeric_limits<double>::max();
    }
    return sum / line.weight;
}

// Whether every letter of `line` at `at` comes close to what `box` shows there, each against its
// own weight; a blank between words against a letter's usual weight, so that a letter shown in its
// place is not taken for it.
bool Sight::lettersShown(const QImage& box, const Line& line, const QPoint& at)
{
    std::vector<double> apart(line.letters.size());
    for (int row = line.top; row <= line.bottom; ++row) {
        const uchar* ink = line.ink.constScanLine(row);
        const uchar* shown = box.constScanLine(at.y() + row) + at.x();
        for (int col = 0; col < line.ink.width(); ++col)
            apart[size_t(col / line.letterWidth)] += std::abs(int(ink[col]) - int(shown[col]));
    }
    const double usual = line.weight / double(std::count_if(line.letters.begin(), line.letters.end(),
                                                            [](double w) { return w > 0; }));
    for (size_t l = 0; l < apart.size(); ++l)
        if (apart[l] > kLetterWithin * std::max(line.letters[l], usual / 2))
            return false;
    return true;
}

QString surelyShown(const QString& text, const QFont& font, int width)
{
    const QFontMetrics metrics(font);
    const int room = width * 3 / 4;
    QString shown;
    for (qsizetype end = 0; end < text.size();) {
        qsizetype space = text.indexOf(QLatin1Char(' '), end + 1);
        if (space < 0)
            space = text.size();
        if (metrics.horizontalAdvance(text.left(space)) > room)
            break;
        shown = text.left(space);
        end = space;
    }
    // A first word longer than the room is broken anywhere: its letters that fit.
    for (qsizetype n = 1; shown.isEmpty() && n <= text.size(); ++n)
        if (metrics.horizontalAdvance(text.left(n + 1)) > room || n == text.size())
            shown = text.left(n);
    return shown;
}

} // namespace bench
