#include "meetings/meetingwindow.h"

#include "platform/Errors.h"
#include "shell/mainwindow.h"

#include <QPushButton>

meetingwindow::meetingwindow() : SvWindow(QStringLiteral("meetingwindow"))
{
    setWindowTitle(QStringLiteral("Meeting Planner"));
    useMenuBar(
        {{QStringLiteral("UntitledMenu0"),
          QStringLiteral("Edit"),
          {{QStringLiteral("EditUndo"), QStringLiteral("Undo"), QStringLiteral("Ctrl+Z")},
           {QStringLiteral("EditCut"), QStringLiteral("Cut"), QStringLiteral("Ctrl+X")},
           {QStringLiteral("EditCopy"), QStringLiteral("Copy"), QStringLiteral("Ctrl+C")},
           {QStringLiteral("EditPaste"), QStringLiteral("Paste"), QStringLiteral("Ctrl+V")},
           {QStringLiteral("EditSelectAll"), QStringLiteral("Select All"), QStringLiteral("Ctrl+A")}}}});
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
