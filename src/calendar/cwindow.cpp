#include "calendar/cwindow.h"

#include "platform/Errors.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/CalendarFile.h"

#include <QAction>
#include <QPushButton>

cwindow::cwindow() : SvWindow(QStringLiteral("cwindow"))
{
    setWindowTitle(QStringLiteral("Calendar"));
    setHideOnClose(true);
    useMainMenu();
    addMenuHandler(QStringLiteral("FileSave"), [this] { _FileSave_Action(); });
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(790, 540);

    exitbutt =
        widgets::button(central, QStringLiteral("exitbutt"), QStringLiteral("Exit"), QRect(690, 490, 80, 24));
    connect(exitbutt, &QPushButton::clicked, this,
            [this] { runHandler([this] { navigation::goHome(*this); }); });

    // Open
    move(x(), 46);
}

void cwindow::enableMenuItems()
{
    if (QAction* item = menuItem(QStringLiteral("FileSave")))
        item->setEnabled(true);
}

void cwindow::_FileSave_Action()
{
    SVmodule::savecalendar();
}
