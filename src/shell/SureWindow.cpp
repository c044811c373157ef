/*
 * Asks a yes/no question in a small dialog with a warning icon, the question, and Cancel and Do
 * it! buttons. WindowConfirmation::ask calls prepare, which clears SVmodule::sure and sets the
 * text, then blocks in showModal. Do it! sets sure and hides the window, and Cancel only hides it;
 * either way the hide ends the modal loop. Escape presses Cancel.
 */
#include "shell/SureWindow.h"

#include "shell/Widgets.h"

#include "platform/Errors.h"
#include "platformgui/Fonts.h"
#include "shell/StaticTextButton.h"
#include "store/SVmodule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>

namespace shell {

SureWindow::SureWindow() : SvWindow(QStringLiteral("SureWindow"))
{
    setWindowTitle(QStringLiteral("Untitled"));
    setDialog(true);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    setLayoutSize({408, 132});

    Canvas1 = new QLabel(central);
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(15, 18, 40, 40);
    Canvas1->setPixmap(QApplication::style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(40, 40));
    Canvas1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Canvas1->setAccessibleName(QStringLiteral("Caution"));

    surefield = widgets::label(central, QStringLiteral("surefield"), QStringLiteral("Label:"),
                               QRect(73, 30, 316, 20), QStringLiteral("Times CE"), 16);
    surefield->setWordWrap(false); // a long question is cut at the label's edge
    surefield->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    widgets::setTextColour(surefield, Qt::black);

    cancelbutt = widgets::button(central, QStringLiteral("cancelbutt"), QStringLiteral("Cancel"),
                                 QRect(73, 92, 69, 20));
    doitbutt = widgets::button(central, QStringLiteral("doitbutt"), QStringLiteral("Do it!"),
                               QRect(228, 93, 69, 20));

    // Clicks reach the handlers through runHandler, so an error raised in them never crosses Qt
    // code.
    connect(doitbutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { doitbutt_Action(); }); });
    connect(cancelbutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { cancelbutt_Action(); }); });
}

void SureWindow::prepare(const QString& question)
{
    // Cleared first, so every way out but Do it! (Cancel, Escape or the close box) answers false.
    SVmodule::sure = false;
    surefield->setText(question);
}

void SureWindow::doitbutt_Action()
{
    // Set before the hide, because the hide ends the modal loop that ask is waiting on.
    SVmodule::sure = true;
    hide();
}

void SureWindow::cancelbutt_Action()
{
    hide();
}

bool SureWindow::onKeyDown(QKeyEvent* event)
{
    // Escape is the cancel button's; Return answers nothing.
    if (event->key() == Qt::Key_Escape) {
        // click() emits clicked, so Escape takes the same path as the Cancel button.
        cancelbutt->click();
        return true;
    }
    return false;
}

bool WindowConfirmation::ask(const QString& question)
{
    SureWindow& window = SureWindow::get();
    window.prepare(question);
    window.showModal(); // may come back with the window deleted by its close box
    // Read from the module and not from the window, which may no longer exist here.
    return SVmodule::sure;
}

} // namespace shell
