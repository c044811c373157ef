#include "team/personelwindow.h"

#include "platform/Errors.h"
#include "platform/FileTypes.h"
#include "platform/Files.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "printing/PrintServices.h"
#include "shell/TextLimits.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "team/TeamServices.h"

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
    QLineEdit* field = widgets::lineEdit(parent, QLatin1String(name), geometry);
    limitTyping(field, limit);
    // Typing changes the profile; text put there by the program does not.
    QObject::connect(field, &QLineEdit::textEdited, field, [] { SVmodule::prefshavechanged = true; });
    return field;
}

// The welcome window shows the profile's name and church in labels of the same names.
void showOnWelcome(const char* labelName, const QString& text)
{
    if (SvWindow* welcome = navigation::window(WindowId::Welcome))
        if (auto* label = welcome->control<QLabel>(QLatin1String(labelName)))
            label->setText(text);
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

    widgets::label(central, QStringLiteral("label_10"), QString(), QRect(20, 10, 750, 24));

    widgets::label(central, QStringLiteral("namelabel"), QStringLiteral("Your name:"),
                   QRect(20, 420, 100, 22));
    myname = profileField(central, "myname", 50, QRect(120, 420, 300, 22));
    widgets::label(central, QStringLiteral("rolelabel"), QStringLiteral("Your role:"),
                   QRect(20, 446, 100, 22));
    myrole = profileField(central, "myrole", 50, QRect(120, 446, 300, 22));
    widgets::label(central, QStringLiteral("churchlabel"), QStringLiteral("Church:"),
                   QRect(20, 472, 100, 22));
    mychurch = profileField(central, "mychurch", 38, QRect(120, 472, 300, 22));

    connect(myname, &QLineEdit::textChanged, this,
            [](const QString& text) { runHandler([&] { showOnWelcome("myname", text); }); });
    connect(mychurch, &QLineEdit::textChanged, this, [this](const QString& text) {
        runHandler([&] {
            showOnWelcome("mychurch", text);
            label(10)->setText(text);
        });
    });

    address = new LimitedPlainTextEdit(QStringLiteral("address"), 255, central);
    address->setGeometry(20, 50, 400, 120);
    // Plain-text documents dropped onto the address are appended to it, past the typing limit.
    address->setAcceptDrops(true);
    address->viewport()->setAcceptDrops(true);
    address->viewport()->installEventFilter(this);

    StaticText1 = widgets::label(central, QStringLiteral("StaticText1"), QString(), QRect(440, 420, 330, 60));
    StaticText1->setWordWrap(true);

    bakbutt = widgets::button(central, QStringLiteral("bakbutt"), QStringLiteral("Auto bakup ON"),
                              QRect(440, 490, 120, 24));
    bakbutt->setCheckable(true);

    closebutt = widgets::button(central, QStringLiteral("closebutt"), QStringLiteral("Close"),
                                QRect(690, 490, 80, 24));
    connect(closebutt, &QPushButton::clicked, this,
            [this] { runHandler([this] { navigation::goHome(*this); }); });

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

namespace team {

QString userName()
{
    const personelwindow* w = WindowAccessor<personelwindow>::ifExists();
    return w ? w->myname->text() : QString();
}

QString userRole()
{
    const personelwindow* w = WindowAccessor<personelwindow>::ifExists();
    return w ? w->myrole->text() : QString();
}

QString churchName()
{
    const personelwindow* w = WindowAccessor<personelwindow>::ifExists();
    return w ? w->mychurch->text() : QString();
}

bool autoBackupOff()
{
    const personelwindow* w = WindowAccessor<personelwindow>::ifExists();
    return w && w->bakbutt->isChecked();
}

PrintOptions printOptions()
{
    return {printing::chosenPaper(), churchName()};
}

} // namespace team
