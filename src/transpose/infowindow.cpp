/*
 * A small help window: a text field filled with transposition tips and a Close button, laid out at
 * a fixed size and opened over the window that asked for it. The constructor builds both controls
 * and connects the button; Escape clicks the same button, and its handler only hides the window,
 * so the one instance and its text stay ready to be shown again.
 */
#include "transpose/infowindow.h"

#include "platform/Errors.h"
#include "platform/TextCodec.h"
#include "shell/Placement.h"
#include "shell/Widgets.h"

#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStringList>

namespace transpose {

infowindow::infowindow() : shell::SvWindow(QStringLiteral("infowindow"))
{
    setWindowTitle(QStringLiteral("Info Window"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    setLayoutSize({336, 248});

    // Escape presses it (onKeyDown); Return stays with the text.
    closebutt = shell::widgets::button(central, QStringLiteral("closebutt"), QStringLiteral("Close"),
                                       QRect(134, 207, 69, 20));

    EditField1 = new QPlainTextEdit(central);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setAccessibleName(windowTitle()); // no caption stands beside it
    EditField1->setGeometry(20, 14, 296, 174);
    shell::widgets::setFont(EditField1, QStringLiteral("Times CE"), 0);
    EditField1->setFrameShape(QFrame::NoFrame);
    EditField1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Tab moves the focus on rather than typing a tab, so the keyboard can reach Close.
    EditField1->setTabChangesFocus(true);
    QPalette colours = EditField1->palette();
    colours.setColor(QPalette::Base, Qt::white);
    colours.setColor(QPalette::Text, Qt::black);
    EditField1->setPalette(colours);
    // tips() separates its paragraphs with CRs, so the text goes through toWidget before the field
    // shows it.
    EditField1->setPlainText(platform::textcodec::toWidget(tips()));

    // The click's handler runs inside platform::runHandler, not directly from the signal.
    connect(closebutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { closebutt_Action(); }); });
    shell::placement::openOverAsker(this); // over the transpose window that shows it
}

QString infowindow::tips()
{
    const QStringList paragraphs = {
        QStringLiteral("Praise the Lord!"),
        QStringLiteral(
            "If you see a segment of the song that is not transposed, try adding a carriage return "
            "above that section in the left window to move it down one line."),
        QStringLiteral("None transposition is usually due to line spacing."),
        QStringLiteral(
            "Remember, you can change the spacing in the right hand window after all is transposed. "
            "You can also add in any directives like: chorus, verse 1, etc."),
        QStringLiteral("If you wish, you can print the transposed result without having to \"Keep these "
                       "Changes\""),
        QStringLiteral(
            "Be aware, that the transposed chords may be out of alignment. If G becomes Ab all the "
            "chords to the right will be shunted one character along. You should check for this in "
            "the right hand window and correct anything before hitting keep changes, or printing."),
        QStringLiteral("If you discover anything odd, do let me know."),
        QStringLiteral("selvane@example.org"),
    };
    // Two CRs between paragraphs leave one empty line between them; no CR follows the last one.
    return paragraphs.join(QString(2, platform::textcodec::kCr));
}

bool infowindow::onKeyDown(QKeyEvent* event)
{
    // Escape clicks the button, so it takes the same path as a mouse click; any other key goes to
    // SvWindow.
    if (event->key() == Qt::Key_Escape) {
        closebutt->click();
        return true;
    }
    return shell::SvWindow::onKeyDown(event);
}

void infowindow::closebutt_Action()
{
    // Hiding, not closing, keeps the window and its text for the next showing.
    hide();
}

} // namespace transpose
