/*
 * Shows the program's farewell: a frameless, application-modal window with a verse, a line of
 * praise and a greeting made from the first word of the profile name. Showing the window runs
 * onActivate, which sets that greeting and starts a single-shot 1.5-second timer. When the timer
 * fires, the farewell and the welcome window are hidden and app::endProgram leaves the event loop.
 * Quit's saybye is what shows it.
 */
#include "app/goodbye.h"

#include "app/Quit.h"
#include "app/mainwindow.h"
#include "platform/Errors.h"
#include "platform/TextCodec.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "store/UserProfile.h"

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace app {

namespace {
// Every label here is centred at the top of its box in Times, in the given size and colour, and
// underlined only where asked.
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, int size, const QColor& colour,
                  const QRect& geometry, bool underline = false)
{
    QLabel* label = shell::widgets::label(parent, QLatin1String(name), text, geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    shell::widgets::setFont(label, QStringLiteral("Times"), size, underline);
    shell::widgets::setTextColour(label, colour);
    return label;
}
} // namespace

QString goodbyeGreeting(const QString& name)
{
    // For "John Smith" the blank is at 4 and left(5) gives "John ", so the result is "Goodbye John
    // ". A name with no blank, or an empty one, gives just "Goodbye ".
    const qsizetype blank = name.indexOf(QLatin1Char(' '));
    return QStringLiteral("Goodbye ") + (blank < 0 ? QString() : name.left(blank + 1));
}

goodbye::goodbye() : shell::SvWindow(QStringLiteral("goodbye"))
{
    setWindowTitle(QStringLiteral("Untitled"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);
    // Nothing can be done in the program while it says goodbye, and nothing cancels it.
    setWindowModality(Qt::ApplicationModal);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    setLayoutSize({300, 192}, Resizing::None);
    shell::widgets::setBackColour(this, QColor(0xFF, 0x0E, 0x1B));

    using SVmodule::cr;
    StaticText1 = makeLabel(central, "StaticText1",
                            platform::textcodec::toWidget(QStringLiteral("To God be the glory") + cr +
                                                          QStringLiteral("Great things He has done") + cr +
                                                          QStringLiteral("So loved He the world") + cr +
                                                          QStringLiteral("That He gave us His Son...")),
                            16, QColor(0x19, 0xF7, 0xFF), QRect(6, 54, 288, 96));
    StaticText2 = makeLabel(central, "StaticText2", QStringLiteral("Praise the Lord!"), 24,
                            QColor(0x19, 0xF7, 0xFF), QRect(20, 150, 260, 37));

    // The timer fires once, so the farewell ends the program only once. onActivate starts it only
    // while it is not already running.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1500);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, [this] { platform::runHandler([this] { Timer1_Action(); }); });

    StaticText3 = makeLabel(central, "StaticText3", QStringLiteral("Goodbye"), 24, QColor(0xDB, 0xFC, 0xFF),
                            QRect(6, 6, 288, 37), true);
}

void goodbye::onActivate()
{
    // The name is read from the profile on each activation, so a name changed after the window was
    // built still shows.
    StaticText3->setText(goodbyeGreeting(store::userprofile::userName()));
    // Shown and then activated, the farewell still lasts 1.5 seconds from when it appeared.
    if (!Timer1->isActive())
        Timer1->start();
}

void goodbye::showEvent(QShowEvent* event)
{
    shell::SvWindow::showEvent(event);
    // A window manager may not make a new window active; the farewell must end the program anyway.
    platform::runHandler([this] { onActivate(); });
}

void goodbye::Timer1_Action()
{
    hide();
    // Asking exists() first leaves the welcome window alone where it was never made.
    if (mainwindow::exists())
        mainwindow::get().hide();
    app::endProgram();
}

} // namespace app
