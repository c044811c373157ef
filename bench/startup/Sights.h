#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QStringList>
#include <string>
#include <vector>

// What a window must show before the person sees what they came for, checked against the window's
// own pixels as the X server holds them: the texts are drawn here in the window's fonts and looked
// for there, so a half-drawn list, an empty field or a window that has only its background never
// passes for the window shown.
namespace bench {

// A part of a window that shows lines of text one below another from its top (as many of the lines
// as fit in it: a list's heading and rows, the first line of a field), or, with no lines, nothing
// but its own colour, which is white (an empty field or list).
class Sight
{
public:
    // `box`: where, in the window's area below its menu bar.
    Sight(std::string what, const QRect& box, const QFont& font, const QStringList& lines);
    Sight(std::string what, const QRect& box);

    // Empty when `area` (the window's area below its menu bar) shows this; otherwise what it shows
    // instead, to tell.
    std::string missing(const QImage& area) const;

private:
    struct Line
    {
        QString text;
        QImage ink;        // the line drawn black on white, as tall as a line of the font
        double weight = 0; // how far the ink lies from white, all its pixels together
        int top = 0;       // its first and last rows that hold ink
        int bottom = 0;
        int letterWidth = 1;
        std::vector<double> letters; // the weight of each letter's width of the line
    };
    std::string missingLines(const QImage& box) const;
    std::string missingBlank(const QImage& area) const;
    static QImage ink(const QImage& box);
    static double difference(const QImage& box, const Line& line, int x, int y, double atMost);
    static bool lettersShown(const QImage& box, const Line& line, const QPoint& at);

    std::string m_what;
    QRect m_box;
    std::vector<Line> m_lines;
};

// The start of `text` that shows whatever the field or list does with a line too long for it (wrap
// it at a word, or cut it short with "…"): its whole words up to three quarters of `width`, and at
// least its first word's letters that fit.
QString surelyShown(const QString& text, const QFont& font, int width);

} // namespace bench
