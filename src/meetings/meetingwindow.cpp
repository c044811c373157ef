#include "meetings/meetingwindow.h"

#include "platform/Errors.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"

#include <QPushButton>

meetingwindow::meetingwindow() : SvWindow(QStringLiteral("meetingwindow"))
{
    setWindowTitle(QStringLiteral("Meeting Planner"));
    useMenuBar({mainEditMenu()});
    menuWidget()->setObjectName(QStringLiteral("meetingmenu"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(790, 540);

    ExitButt =
        widgets::button(central, QStringLiteral("ExitButt"), QStringLiteral("Exit"), QRect(690, 490, 80, 24));
    connect(ExitButt, &QPushButton::clicked, this,
            [this] { runHandler([this] { navigation::goHome(*this); }); });
}
