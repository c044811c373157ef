#include "calendar/cwindow.h"

#include "platform/Errors.h"
#include "shell/mainwindow.h"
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

    exitbutt = new QPushButton(QStringLiteral("Exit"), central);
    exitbutt->setObjectName(QStringLiteral("exitbutt"));
    exitbutt->setAutoDefault(false);
    exitbutt->setGeometry(690, 490, 80, 24);
    connect(exitbutt, &QPushButton::clicked, this, [this] {
        runHandler([this] {
            hide();
            mainwindow::get().show();
        });
    });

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
