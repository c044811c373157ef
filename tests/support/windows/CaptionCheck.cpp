#include "CaptionCheck.h"

#include "Readability.h"

#include "shell/Widgets.h"

#include <QImage>
#include <QPushButton>
#include <QStyleOptionButton>

::testing::AssertionResult captionWhole(QPushButton* button)
{
    const std::optional<QRect> box = textBox(button);
    const auto colours = box ? coloursDrawn(button, *box) : std::nullopt;
    if (!colours)
        return ::testing::AssertionFailure() << "no caption on show";
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    const QRect face = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    // The caption's ink: pixels nearer its colour than the face's, anywhere across the face on the
    // caption's rows (the face's frame drawn round it is no ink).
    const QImage shot = button->grab().toImage();
    int left = shot.width(), right = -1;
    const QRect rows = *box & face.adjusted(0, 2, 0, -2); // clear of the face's rounded rim
    for (int y = rows.top(); y <= rows.bottom(); ++y)
        for (int x = face.left(); x <= face.right(); ++x)
            if (shell::widgets::contrast(shot.pixelColor(x, y), colours->text) <
                shell::widgets::contrast(shot.pixelColor(x, y), colours->back)) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    const std::string name = button->objectName().toStdString() + " \"" + button->text().toStdString() + "\"";
    if (right < 0)
        return ::testing::AssertionFailure() << name << " shows no caption";
    if (left <= face.left() || right >= face.right())
        return ::testing::AssertionFailure()
               << name << " draws its caption from x " << left << " to " << right << " on a face from "
               << face.left() << " to " << face.right();
    return ::testing::AssertionSuccess();
}
