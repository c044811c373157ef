#include "team/RotaWindow.h"

#include "platform/Errors.h"
#include "platform/Seams.h"
#include "shell/Controls.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"

#include <QPushButton>

RotaWindow::RotaWindow() : SvWindow(QStringLiteral("RotaWindow"))
{
    setWindowTitle(QStringLiteral("Rota"));
    setHideOnClose(true);
    useMainMenu();
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(790, 540);

    Box = new ListBox(QStringLiteral("Box"), 7, central);
    Box->setHeadings({QStringLiteral("Name"), QStringLiteral("inst"), QStringLiteral("date 1"),
                      QStringLiteral("date 2"), QStringLiteral("date 3"), QStringLiteral("date 4"),
                      QStringLiteral("note")});
    Box->setGeometry(20, 20, 750, 450);

    resetButt1 = widgets::button(central, QStringLiteral("resetButt1"), QStringLiteral("Reset"),
                                 QRect(20, 490, 80, 24));
    // A Shift-click is Shift held at the press.
    connect(resetButt1, &QPushButton::pressed, this, [this] { m_shiftAtPress = keyState().shiftDown(); });
    connect(resetButt1, &QPushButton::clicked, this, [this] { runHandler([this] { resetButt1_Action(); }); });

    ExitButt =
        widgets::button(central, QStringLiteral("ExitButt"), QStringLiteral("Exit"), QRect(690, 490, 80, 24));
    connect(ExitButt, &QPushButton::clicked, this,
            [this] { runHandler([this] { navigation::goHome(*this); }); });
}

void RotaWindow::resetButt1_Action()
{
    if (!m_shiftAtPress) {
        messages().beep();
        messages().show(QStringLiteral("You must Shift click."));
        return;
    }
    topHooks().loadprefs();
    show();
}
