/*
 * Builds the welcome window: six launcher captions, the Quit button, the web address and the
 * profile's name and church. An event filter on each launcher colours it while the pointer is over
 * it and, on a press, leaves for the matching window through shell::navigation. Quit hands over to
 * SVmodule::quiting. The address label underlines on hover and opens its text only when that text
 * parses as an http or https address with a host. The Help key brings up the help display, and
 * greetFirstStart sends a first start to the members window's profile.
 */
#include "app/mainwindow.h"

#include "app/Quit.h"
#include "platform/AppFolder.h"
#include "platform/Errors.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "platformgui/Fonts.h"
#include "platformgui/Seams.h"
#include "shell/DMDisplayWindow.h"
#include "shell/StaticTextButton.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"

#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QMenuBar>
#include <QPushButton>
#include <QUrl>

namespace app {

// Launcher captions take this colour while the pointer is over them; leaving puts them back to
// black.
const QColor mainwindow::kLauncherHover = QColor(25, 247, 255);

namespace {
// This is the layout size the constructor sets, and onActivate sets it again on every activation.
constexpr int kWidth = 791;
constexpr int kHeight = 553;

// A fitted label draws lines that its box is too short for at the font's own line height (the
// launchers' 18-pixel captions in boxes of 20 would lose the foot of a "g").
QLabel* makeLabel(QWidget* parent, const char* name, const QString& text, const QString& font, int size,
                  bool underline, const QColor& colour, const QRect& geometry, bool fitted = false)
{
    QLabel* label = fitted ? shell::widgets::fittedLabel(parent, QLatin1String(name), text, geometry)
                           : shell::widgets::label(parent, QLatin1String(name), text, geometry);
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    shell::widgets::setFont(label, font, size, underline);
    shell::widgets::setTextColour(label, colour);
    return label;
}
} // namespace

bool isWebAddress(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https")) &&
           !url.host().isEmpty();
}

mainwindow::mainwindow() : shell::SvWindow(QStringLiteral("mainwindow"))
{
    setWindowTitle(QStringLiteral("Welcome to Selvane"));
    useMainMenu();
    auto* central = new QWidget(this);
    setCentralWidget(central);

    const QColor black(0, 0, 0);
    const QString system = QStringLiteral("System");
    const QString times = QStringLiteral("Times");
    using SVmodule::cr;

    personel = makeLabel(central, "personel", QStringLiteral("Members"), system, 18, true, black,
                         QRect(88, 307, 100, 20), true);
    rota = makeLabel(central, "rota", QStringLiteral("Rotas"), system, 18, true, black,
                     QRect(191, 307, 100, 20), true);
    songs = makeLabel(central, "songs", QStringLiteral("Songs"), system, 18, true, black,
                      QRect(294, 307, 100, 20), true);
    meeting = makeLabel(central, "meeting", QStringLiteral("Meetings"), system, 18, true, black,
                        QRect(397, 307, 100, 20), true);
    StaticText1 = makeLabel(central, "StaticText1", QStringLiteral("Selvane"), times, 48, true, black,
                            QRect(77, 17, 645, 50));
    StaticText2 = makeLabel(central, "StaticText2", QStringLiteral("Helping you lead your church in worship"),
                            times, 24, false, QColor(0, 1, 1), QRect(77, 69, 645, 29));
    StaticText3 =
        makeLabel(central, "StaticText3",
                  platform::textcodec::toWidget(
                      QStringLiteral(
                          "Welcome, friend! May Selvane lighten the practical side of your calling and leave "
                          "you more time for worship itself.") +
                      cr + cr + QStringLiteral("Grace and peace be with you as you lead.") + cr + cr +
                      QStringLiteral("The author of Selvane")),
                  times, 14, false, black, QRect(170, 104, 444, 128));
    StaticText3->setWordWrap(true);
    // These start as "?". Prefs' apply copies the members window's name and church into them after
    // a load.
    myname =
        makeLabel(central, "myname", QStringLiteral("?"), times, 24, false, black, QRect(70, 404, 645, 29));
    mychurch =
        makeLabel(central, "mychurch", QStringLiteral("?"), times, 24, false, black, QRect(70, 440, 645, 29));
    scripture = makeLabel(
        central, "scripture",
        platform::textcodec::toWidget(QStringLiteral("The hour is here when those who truly worship...") +
                                      cr + QStringLiteral("will honour the Father in spirit and in truth.")),
        times, 14, false, QColor(0, 153, 153), QRect(77, 239, 638, 29), true);

    PushButton1 = shell::widgets::button(central, QStringLiteral("PushButton1"), QStringLiteral("Quit"),
                                         QRect(361, 364, 69, 20), system, 12);
    connect(PushButton1, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { PushButton1_Action(); }); });

    calendar = makeLabel(central, "calendar", QStringLiteral("Calendar"), system, 18, true, black,
                         QRect(500, 307, 100, 20), true);

    // Shows kSelvaneWebAddress. Its own MouseEnter, MouseExit and Action signals, not the event
    // filter, give it the hover underline and the click that opens the address.
    StaticText6 = new shell::StaticTextButton(QStringLiteral("StaticText6"), central);
    StaticText6->setText(kSelvaneWebAddress);
    StaticText6->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    StaticText6->setFont(platform::fonts::widgetFont(system, 12));
    shell::widgets::setTextColour(StaticText6, black);
    StaticText6->setGeometry(544, 507, 229, 20);
    connect(StaticText6, &shell::StaticTextButton::MouseEnter, this, &mainwindow::StaticText6_MouseEnter);
    connect(StaticText6, &shell::StaticTextButton::MouseExit, this, &mainwindow::StaticText6_MouseExit);
    connect(StaticText6, &shell::StaticTextButton::Action, this, &mainwindow::StaticText6_Action);

    StaticText7 = makeLabel(central, "StaticText7", QStringLiteral("Projector"), system, 18, true, black,
                            QRect(603, 307, 100, 20), true);

    // Only these six labels get the filter, so the eventFilter below sees the enter, leave and
    // press events of the launchers alone.
    for (QLabel* launcher : {personel, rota, songs, meeting, calendar, StaticText7})
        launcher->installEventFilter(this);

    // The window cannot be resized: its content keeps the layout's size under the menu bar.
    setLayoutSize({kWidth, kHeight}, Resizing::None);

    // Open
    StaticText6->open();
    // Keeps the horizontal place and puts the top at 42. `h` then records the height at Open,
    // which onActivate restores.
    move(x(), 42);
    h = height();
}

void mainwindow::onActivate()
{
    // Every activation puts back the height at Open, `h`: that of the layout under the menu bar.
    setLayoutSize({kWidth, kHeight}, Resizing::None);
}

bool mainwindow::onKeyDown(QKeyEvent*)
{
    // The Help key is asked of the keyboard; the key typed is not looked at.
    if (platform::keyState().keyDown(platform::mackey::Help))
        shell::DMDisplayWindow::get().show();
    return false;
}

void mainwindow::launch(QLabel* launcher)
{
    // Each launcher maps to the window it opens. A label that is not in this table leads nowhere.
    const std::pair<QLabel*, shell::WindowId> targets[] = {
        {personel, shell::WindowId::Members},  {rota, shell::WindowId::Rota},
        {songs, shell::WindowId::Songs},       {meeting, shell::WindowId::Meetings},
        {calendar, shell::WindowId::Calendar}, {StaticText7, shell::WindowId::Desk},
    };
    for (const auto& [label, target] : targets)
        if (launcher == label)
            shell::navigation::leaveFor(*this, target);
}

bool mainwindow::eventFilter(QObject* watched, QEvent* event)
{
    // Anything other than a label placed directly on the central widget goes straight to the base
    // filter, untouched.
    auto* launcher = qobject_cast<QLabel*>(watched);
    if (!launcher || launcher->parentWidget() != centralWidget())
        return shell::SvWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Enter:
        shell::widgets::setTextColour(launcher, kLauncherHover);
        break;
    case QEvent::Leave:
        shell::widgets::setTextColour(launcher, Qt::black);
        break;
    // Both a press and a double-click launch the window.
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        platform::runHandler([&] { launch(launcher); });
        break;
    default:
        break;
    }
    // The event is passed on in every case, so the label still gets its own enter, leave and press
    // events after the colour change or launch.
    return shell::SvWindow::eventFilter(watched, event);
}

void mainwindow::PushButton1_Action()
{
    SVmodule::quiting();
}

void mainwindow::StaticText6_MouseEnter()
{
    // The label's current font is copied and only its underline is changed, so the family and size
    // set at construction stay.
    QFont f = StaticText6->font();
    f.setUnderline(true);
    StaticText6->setFont(f);
}

void mainwindow::StaticText6_MouseExit()
{
    QFont f = StaticText6->font();
    f.setUnderline(false);
    StaticText6->setFont(f);
}

// The greeting names the application folder in native separators. Once it is shown, the members
// window is led to the profile before the welcome window leaves for it.
void greetFirstStart()
{
    mainwindow& welcome = mainwindow::get();
    platform::messages().show(kFirstStartGreeting.arg(QDir::toNativeSeparators(platform::AppFolder::path())));
    team::personelwindow::get().leadToProfile();
    shell::navigation::leaveFor(welcome, shell::WindowId::Members);
}

void mainwindow::StaticText6_Action()
{
    const QString address = StaticText6->text();
    // Text that is not a web address is ignored. What opens is the trimmed text, so blanks around
    // the address never reach the opener.
    if (isWebAddress(address))
        platform::webOpener().open(address.trimmed());
}

} // namespace app
