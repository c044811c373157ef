#include "team/RotaWindow.h"

#include "platform/Errors.h"
#include "platform/Seams.h"
#include "shell/Controls.h"
#include "shell/Prefs.h"
#include "shell/mainwindow.h"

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

    resetButt1 = new QPushButton(QStringLiteral("Reset"), central);
    resetButt1->setObjectName(QStringLiteral("resetButt1"));
    resetButt1->setAutoDefault(false);
    resetButt1->setGeometry(20, 490, 80, 24);
    // A Shift-click is Shift held at the press.
    connect(resetButt1, &QPushButton::pressed, this, [this] { m_shiftAtPress = keyState().shiftDown(); });
    connect(resetButt1, &QPushButton::clicked, this, [this] { runHandler([this] { resetButt1_Action(); }); });

    ExitButt = new QPushButton(QStringLiteral("Exit"), central);
    ExitButt->setObjectName(QStringLiteral("ExitButt"));
    ExitButt->setAutoDefault(false);
    ExitButt->setGeometry(690, 490, 80, 24);
    connect(ExitButt, &QPushButton::clicked, this, [this] {
        runHandler([this] {
            hide();
            mainwindow::get().show();
        });
    });
}

void RotaWindow::resetButt1_Action()
{
    if (!m_shiftAtPress) {
        messages().beep();
        messages().show(QStringLiteral("You must Shift click."));
        return;
    }
    SVmodule::loadprefs();
    show();
}
