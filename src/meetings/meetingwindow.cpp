#include "meetings/meetingwindow.h"

#include "platform/Errors.h"
#include "shell/mainwindow.h"

#include <QPushButton>

meetingwindow::meetingwindow() : SvWindow(QStringLiteral("meetingwindow"))
{
    setWindowTitle(QStringLiteral("Meeting Planner"));
    useMenuBar({mainEditMenu()});
    menuWidget()->setObjectName(QStringLiteral("meetingmenu"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(790, 540);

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
