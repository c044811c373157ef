#include "printing/pwindow.h"

#include "platform/Errors.h"
#include "store/SVmodule.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

pwindow::pwindow() : SvWindow(QStringLiteral("pwindow"))
{
    setWindowTitle(QStringLiteral("Print Preview - Selvane"));
    setHideOnClose(true);
    useMainMenu();
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(790, 560);

    EditField1 = new QPlainTextEdit(central);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setGeometry(20, 20, 300, 420);

    ukbutt = new QRadioButton(QStringLiteral("UK A4"), central);
    ukbutt->setObjectName(QStringLiteral("ukbutt"));
    ukbutt->setGeometry(20, 460, 120, 20);
    ukbutt->setChecked(true);
    usabutt = new QRadioButton(QStringLiteral("USA letter"), central);
    usabutt->setObjectName(QStringLiteral("usabutt"));
    usabutt->setGeometry(150, 460, 120, 20);
    // The paper choice is a preference; only the person's choice marks it changed.
    for (QRadioButton* b : {ukbutt, usabutt})
        connect(b, &QRadioButton::clicked, this, [] { SVmodule::prefshavechanged = true; });

    closeButt = new QPushButton(QStringLiteral("Close"), central);
    closeButt->setObjectName(QStringLiteral("closeButt"));
    closeButt->setAutoDefault(false);
    closeButt->setGeometry(690, 520, 80, 24);
    connect(closeButt, &QPushButton::clicked, this, [this] {
        runHandler([this] {
            EditField1->clear();
            hide();
        });
    });

    // Open
    move(x(), 100);
}
