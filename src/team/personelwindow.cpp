#include "team/personelwindow.h"

#include "platform/Errors.h"
#include "platform/FileTypes.h"
#include "platform/Files.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "shell/TextLimits.h"
#include "shell/mainwindow.h"
#include "store/SVmodule.h"

#include <QDropEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>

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
    useMenuBar({mainEditMenu()});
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
    // Plain-text documents dropped onto the address are appended to it, past the typing limit.
    address->setAcceptDrops(true);
    address->viewport()->setAcceptDrops(true);
    address->viewport()->installEventFilter(this);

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

bool personelwindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != address->viewport())
        return SvWindow::eventFilter(watched, event);
    const QEvent::Type type = event->type();
    if (type != QEvent::DragEnter && type != QEvent::DragMove && type != QEvent::Drop)
        return false;
    bool consumed = false;
    runHandler([&] { consumed = handleAddressDrag(static_cast<QDropEvent*>(event)); });
    return consumed;
}

// Files are taken only when they are plain-text documents; any other file is refused rather than
// dropped in as its name. Drags of text itself are left to the field and its limit.
bool personelwindow::handleAddressDrag(QDropEvent* drop)
{
    QString path;
    if (!files::takeFileDrop(drop, QStringLiteral("any"), path))
        return false;
    if (!path.isEmpty()) {
        // Read first: a file that cannot be read leaves the field as it was.
        const QString added = textcodec::fromWidget(textcodec::decodeDocument(files::readAll(path)));
        const QString old = textcodec::fromWidget(address->toPlainText());
        address->setPlainText(textcodec::toWidget(old + added));
    }
    return true;
}

void personelwindow::onActivate()
{
    const int ub = SVmodule::scripture.ubound();
    if (ub < 0)
        return;
    StaticText1->setText(SVmodule::scripture(randomSource().inRange(0, ub)));
}
