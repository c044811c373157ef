#include "team/personelwindow.h"

#include "platform/Errors.h"
#include "platform/Seams.h"
#include "shell/TextLimits.h"
#include "shell/mainwindow.h"
#include "store/SVmodule.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLineEdit* profileField(QWidget* parent, const char* name, int limit, const QRect& geometry)
{
    auto* field = new QLineEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(geometry);
    limitTyping(field, limit);
    // Typing changes the profile; text put there by the program does not.
    QObject::connect(field, &QLineEdit::textEdited, field, [] { SVmodule::prefshavechanged = true; });
    return field;
}

QLabel* plainLabel(QWidget* parent, const QString& name, const QString& text, const QRect& geometry)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setGeometry(geometry);
    return label;
}
} // namespace

personelwindow::personelwindow() : SvWindow(QStringLiteral("personelwindow"))
{
    setWindowTitle(QStringLiteral("Members"));
    setHideOnClose(true);
    useMenuBar(
        {{QStringLiteral("UntitledMenu0"),
          QStringLiteral("Edit"),
          {{QStringLiteral("EditUndo"), QStringLiteral("Undo"), QStringLiteral("Ctrl+Z")},
           {QStringLiteral("EditCut"), QStringLiteral("Cut"), QStringLiteral("Ctrl+X")},
           {QStringLiteral("EditCopy"), QStringLiteral("Copy"), QStringLiteral("Ctrl+C")},
           {QStringLiteral("EditPaste"), QStringLiteral("Paste"), QStringLiteral("Ctrl+V")},
           {QStringLiteral("EditSelectAll"), QStringLiteral("Select All"), QStringLiteral("Ctrl+A")}}}});
    menuWidget()->setObjectName(QStringLiteral("MembersMenu"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(790, 540);
    setAcceptDrops(true);

    plainLabel(central, QStringLiteral("label_10"), QString(), QRect(20, 10, 750, 24));

    plainLabel(central, QStringLiteral("namelabel"), QStringLiteral("Your name:"), QRect(20, 420, 100, 22));
    myname = profileField(central, "myname", 50, QRect(120, 420, 300, 22));
    plainLabel(central, QStringLiteral("rolelabel"), QStringLiteral("Your role:"), QRect(20, 446, 100, 22));
    myrole = profileField(central, "myrole", 50, QRect(120, 446, 300, 22));
    plainLabel(central, QStringLiteral("churchlabel"), QStringLiteral("Church:"), QRect(20, 472, 100, 22));
    mychurch = profileField(central, "mychurch", 38, QRect(120, 472, 300, 22));

    connect(myname, &QLineEdit::textChanged, this,
            [](const QString& text) { runHandler([&] { mainwindow::get().myname->setText(text); }); });
    connect(mychurch, &QLineEdit::textChanged, this, [this](const QString& text) {
        runHandler([&] {
            mainwindow::get().mychurch->setText(text);
            label(10)->setText(text);
        });
    });

    address = new LimitedPlainTextEdit(QStringLiteral("address"), 255, central);
    address->setGeometry(20, 50, 400, 120);

    StaticText1 = plainLabel(central, QStringLiteral("StaticText1"), QString(), QRect(440, 420, 330, 60));
    StaticText1->setWordWrap(true);

    bakbutt = new QPushButton(QStringLiteral("Auto bakup ON"), central);
    bakbutt->setObjectName(QStringLiteral("bakbutt"));
    bakbutt->setCheckable(true);
    bakbutt->setAutoDefault(false);
    bakbutt->setGeometry(440, 490, 120, 24);

    closebutt = new QPushButton(QStringLiteral("Close"), central);
    closebutt->setObjectName(QStringLiteral("closebutt"));
    closebutt->setAutoDefault(false);
    closebutt->setGeometry(690, 490, 80, 24);
    connect(closebutt, &QPushButton::clicked, this, [this] {
        runHandler([this] {
            hide();
            mainwindow::get().show();
        });
    });

    // Open
    move(x(), 46);
}

QLabel* personelwindow::label(int i) const
{
    return control<QLabel>(QStringLiteral("label_%1").arg(i));
}

void personelwindow::onActivate()
{
    const int ub = SVmodule::scripture.ubound();
    if (ub < 0)
        return;
    StaticText1->setText(SVmodule::scripture(randomSource().inRange(0, ub)));
}
