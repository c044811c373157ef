#include "transpose/twindow.h"

#include "transpose/TransposeServices.h"

#include "platform/Errors.h"
#include "platform/Fonts.h"
#include "platform/TextCodec.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"

#include <QComboBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {
QLabel* plainLabel(QWidget* parent, const char* name, const QRect& geometry)
{
    return widgets::label(parent, QLatin1String(name), QString(), geometry);
}

QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& geometry)
{
    return widgets::button(parent, QLatin1String(name), caption, geometry);
}
} // namespace

twindow::twindow() : SvWindow(QStringLiteral("twindow"))
{
    setWindowTitle(QStringLiteral("Transpose"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    resize(790, 540);

    tfield = plainLabel(central, "tfield", QRect(20, 10, 400, 22));
    kfield = plainLabel(central, "kfield", QRect(440, 10, 60, 22));
    tmenu = new QComboBox(central);
    tmenu->setObjectName(QStringLiteral("tmenu"));
    tmenu->addItem(QStringLiteral("none"));
    for (int i = 1; i <= 11; ++i)
        tmenu->addItem(QStringLiteral("up %1").arg(i));
    tmenu->setGeometry(520, 10, 100, 24);
    nkfield = plainLabel(central, "nkfield", QRect(640, 10, 60, 22));

    const QFont fixed = fonts::widgetFont(QStringLiteral("Courier"), 12);
    viewfield = new QPlainTextEdit(central);
    viewfield->setObjectName(QStringLiteral("viewfield"));
    viewfield->setFont(fixed);
    viewfield->setGeometry(20, 44, 370, 440);
    newfield = new QPlainTextEdit(central);
    newfield->setObjectName(QStringLiteral("newfield"));
    newfield->setFont(fixed);
    newfield->setGeometry(400, 44, 370, 440);

    closebutt = button(central, "closebutt", QStringLiteral("Close - Abort"), QRect(20, 500, 120, 24));
    keepbutt = button(central, "keepbutt", QStringLiteral("Keep these changes"), QRect(400, 500, 160, 24));
    printbutt = button(central, "printbutt", QStringLiteral("Print"), QRect(690, 500, 80, 24));
    keepbutt->setEnabled(false);
    printbutt->setEnabled(false);

    connect(newfield, &QPlainTextEdit::textChanged, this, [this] {
        const bool any = !newfield->toPlainText().isEmpty();
        keepbutt->setEnabled(any);
        printbutt->setEnabled(any);
    });
    connect(closebutt, &QPushButton::clicked, this, [this] { runHandler([this] { closebutt_Action(); }); });
    connect(keepbutt, &QPushButton::clicked, this, [this] { runHandler([this] { keepbutt_Action(); }); });

    // Open
    if (const SvWindow* songWindow = navigation::window(WindowId::Songs))
        move(x(), songWindow->y());
}

void twindow::onActivate()
{
    if (!viewfield->toPlainText().isEmpty())
        return;
    viewfield->setPlainText(textcodec::toWidget(SVmodule::lyrics(SVmodule::fChords, SVmodule::current)));
    nkfield->clear();
}

void twindow::closebutt_Action()
{
    viewfield->clear();
    hide();
}

void twindow::keepbutt_Action()
{
    QString chords = textcodec::fromWidget(newfield->toPlainText());
    if (chords.endsWith(SVmodule::cr) && !SVmodule::cr.isEmpty())
        chords.chop(SVmodule::cr.size());
    SVmodule::lyrics(SVmodule::fChords, SVmodule::current) = chords;
    SVmodule::lyrics(SVmodule::fKey, SVmodule::current) = nkfield->text();
    // A kept transposition is a change to the library like any other; Quit must not lose it.
    SVmodule::SongHasChanged = true;
    hide();
}

namespace transpose {

SvWindow& windowFor(const QString& title, const QString& key)
{
    twindow& t = twindow::get();
    t.tfield->setText(title);
    t.kfield->setText(key);
    t.tmenu->setCurrentIndex(0);
    t.newfield->setPlainText(QString());
    return t;
}

} // namespace transpose
