#include "calendar/cwindow.h"

#include "calendar/CalendarPrinting.h"
#include "platform/Errors.h"
#include "platformgui/Graphics.h"
#include "platformgui/Seams.h"
#include "printing/PageRoutines.h"
#include "printing/PrintJob.h"
#include "shell/DMDisplayWindow.h"
#include "shell/TextLimits.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/CalendarFile.h"
#include "store/SVmodule.h"

#include <QAction>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <algorithm>

namespace calendar {

using namespace SVmodule;

namespace {

constexpr int kWidth = 792;
constexpr int kHeight = 543;
constexpr int kLeftColumnDays = 16;
constexpr int kJanuary = 0;
constexpr int kDecember = 11;

const QString kSystem = QStringLiteral("System");

template <class W, std::size_t N> W* element(const std::array<W*, N>& controls, int i)
{
    if (i < 0 || std::size_t(i) >= N)
        throw platform::OutOfBoundsError(QStringLiteral("no control %1").arg(i));
    return controls[std::size_t(i)];
}

template <class W, std::size_t N> int indexOf(const std::array<W*, N>& controls, const QObject* o)
{
    const auto it = std::find(controls.begin(), controls.end(), o);
    return it == controls.end() ? -1 : int(it - controls.begin());
}

// A mouse down as the diary reads it: a press of the main button, each press of a double click
// included.
bool isMouseDown(const QEvent* event)
{
    const QEvent::Type type = event->type();
    return (type == QEvent::MouseButtonPress || type == QEvent::MouseButtonDblClick) &&
           static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton;
}

// A key typed gives a character or is one of the keys the program knows (arrows, page keys,
// Delete...); Shift, Control or Option pressed alone is none.
bool isKeyTyped(const QKeyEvent* event)
{
    return !event->text().isEmpty() || platform::macKeyCodeFor(event->key()) >= 0;
}

} // namespace

cwindow::cwindow() : shell::SvWindow(QStringLiteral("cwindow"))
{
    setWindowTitle(QStringLiteral("Selvane - Calendar"));
    setHideOnClose(true); // it holds the diary while it is being typed
    useMainMenu();
    addMenuHandler(QStringLiteral("FileSave"), [this] { _FileSave_Action(); });
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    buildControls();

    // The layout's size under the menu bar; nothing follows the edges when it is resized.
    setLayoutSize({kWidth, kHeight});

    // Open
    move(x(), 46);
}

void cwindow::buildControls()
{
    QWidget* c = centralWidget();

    month = new QComboBox(c);
    month->setObjectName(QStringLiteral("month"));
    month->setAccessibleName(QStringLiteral("Month")); // no caption stands beside it
    month->addItems({QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                     QStringLiteral("April"), QStringLiteral("May"), QStringLiteral("June"),
                     QStringLiteral("July"), QStringLiteral("August"), QStringLiteral("September"),
                     QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")});
    shell::widgets::setFont(month, kSystem, 12);
    month->setGeometry(34, 14, 156, 20);
    month->installEventFilter(this);
    connect(month, &QComboBox::currentIndexChanged, this,
            [this] { platform::runHandler([this] { month_Change(); }); });

    for (int d = 0; d < kDays; ++d) {
        const bool left = d < kLeftColumnDays;
        const int top = 46 + 26 * (left ? d : d - kLeftColumnDays);
        QLineEdit* field = shell::widgets::lineEdit(c, QStringLiteral("textfield_%1").arg(d),
                                                    QRect(left ? 36 : 431, top, 350, 22), kSystem, 12);
        QPalette p = field->palette();
        p.setColor(QPalette::Base, Qt::white);
        p.setColor(QPalette::Text, Qt::black);
        field->setPalette(p);
        shell::limitTyping(field, shell::storedText());
        field->installEventFilter(this);
        connect(field, &QLineEdit::textChanged, this,
                [this, d] { platform::runHandler([&] { textfield_TextChange(d); }); });
        m_textfields[std::size_t(d)] = field;

        m_labels[std::size_t(d)] =
            shell::widgets::label(c, QStringLiteral("label_%1").arg(d), QString::number(d + 1),
                                  QRect(left ? 6 : 402, top + 1, 20, 20), kSystem, 12);
    }

    const auto button = [&](const char* name, const QString& caption, const QRect& at,
                            const QString& font = {}, int size = 0) {
        return shell::widgets::button(c, QLatin1String(name), caption, at, font, size);
    };
    m_printbutts = {button("printbutt_0", QStringLiteral("Print Month"), {520, 14, 90, 20}),
                    button("printbutt_1", QStringLiteral("Print Year"), {660, 14, 90, 20})};
    loadbakbutt = button("loadbakbutt", QStringLiteral("Load bakup"), {431, 457, 104, 20});
    savebutt = button("savebutt", QStringLiteral("Save"), {571, 457, 69, 20});
    exitbutt = button("exitbutt", QStringLiteral("Exit"), {712, 457, 69, 20});
    exitbutt->setDefault(true); // and the cancel button: Return and Escape press it (onKeyDown)
    m_delbutts = {button("delbutt_0", QStringLiteral("Deletet Month"), {36, 503, 109, 20}),
                  button("delbutt_1", QStringLiteral("Deletet Year"), {163, 503, 100, 20})};
    const QString times = QStringLiteral("times");
    personelbutt = button("personelbutt", QStringLiteral("&P"), {520, 502, 45, 22}, times, 12);
    songbutt = button("songbutt", QStringLiteral("&S"), {581, 502, 45, 22}, times, 12);
    rotabutt = button("rotabutt", QStringLiteral("&R"), {643, 502, 45, 22}, times, 12);
    meetingbutt = button("meetingbutt", QStringLiteral("&M"), {705, 502, 45, 22}, times, 12);

    const auto onClick = [this](QPushButton* b, std::function<void()> action) {
        connect(b, &QPushButton::clicked, this, [action] { platform::runHandler(action); });
    };
    for (int i = 0; i < 2; ++i) {
        onClick(printbutt(i), [this, i] { printbutt_Action(i); });
        onClick(delbutt(i), [this, i] { delbutt_Action(i); });
        delbutt(i)->installEventFilter(this);
    }
    onClick(loadbakbutt, [this] { loadbakbutt_Action(); });
    savebutt->installEventFilter(this);
    onClick(savebutt, [this] { savebutt_Action(); });
    onClick(exitbutt, [this] { shell::navigation::goHome(*this); });
    const std::pair<QPushButton*, shell::WindowId> leads[] = {
        {personelbutt, shell::WindowId::Members},
        {songbutt, shell::WindowId::Songs},
        {rotabutt, shell::WindowId::Rota},
        {meetingbutt, shell::WindowId::Meetings},
    };
    for (const auto& [b, target] : leads)
        onClick(b, [this, target] { shell::navigation::leaveFor(*this, target); });
}

QLineEdit* cwindow::textfield(int i) const
{
    return element(m_textfields, i);
}

QLabel* cwindow::label(int i) const
{
    return element(m_labels, i);
}

QPushButton* cwindow::printbutt(int i) const
{
    return element(m_printbutts, i);
}

QPushButton* cwindow::delbutt(int i) const
{
    return element(m_delbutts, i);
}

void cwindow::display()
{
    const int m = month->currentIndex();
    for (int d = 0; d < kDays; ++d)
        textfield(d)->setText(SVmodule::calendar(d, m));
}

// The popup then shows m and the fields its days, also when m was shown already.
void cwindow::selectMonth(int m)
{
    if (m == month->currentIndex())
        display();
    else
        month->setCurrentIndex(m); // month_Change shows it
}

bool cwindow::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseButtonDblClick && type != QEvent::KeyPress)
        return shell::SvWindow::eventFilter(watched, event);
    bool consumed = false;
    platform::runHandler([&] {
        if (const int d = indexOf(m_textfields, watched); d >= 0) {
            if (isMouseDown(event))
                consumed = textfield_MouseDown(d);
            else if (type == QEvent::KeyPress && isKeyTyped(static_cast<QKeyEvent*>(event)))
                textfield_KeyDown();
        } else if (const int i = indexOf(m_delbutts, watched); i >= 0) {
            if (isMouseDown(event))
                consumed = delbutt_MouseDown(i);
        } else if (watched == savebutt) {
            if (isMouseDown(event))
                savebutt_MouseDown();
        } else if (watched == month && type == QEvent::KeyPress) {
            // The month keys step through the months from the popup as well, in the window's
            // direction rather than the popup's own.
            switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                event->ignore(); // on to the window
                consumed = true;
                break;
            default:
                break;
            }
        }
    });
    return consumed || shell::SvWindow::eventFilter(watched, event);
}

// The press goes on as usual afterwards and leaves the caret in the field.
bool cwindow::textfield_MouseDown(int index)
{
    if (platform::keyState().shiftDown())
        textfield(index)->setText(QString());
    return false;
}

// Every change of a field is a change of the diary, however it came (typing, the Edit menu, a
// Shift-click, a drop); the entry written back by `display` is none.
void cwindow::textfield_TextChange(int index)
{
    QString& entry = SVmodule::calendar(index, month->currentIndex());
    const QString text = textfield(index)->text();
    if (entry == text)
        return;
    entry = text;
    calhaschanged = true;
}

// Any key typed in a day field marks the diary changed, also one that changes nothing.
void cwindow::textfield_KeyDown()
{
    calhaschanged = true;
}

void cwindow::month_Change()
{
    display();
}

// With Option held the backup is written at the press; the click, when it completes, writes the
// calendar file. The backup leaves the table marked changed, so a press that ends off the button
// still has the calendar file written later.
void cwindow::savebutt_MouseDown()
{
    if (platform::keyState().optionDown())
        savecalbak();
}

void cwindow::savebutt_Action()
{
    savecalendar();
}

void cwindow::_FileSave_Action()
{
    savecalendar();
}

void cwindow::enableMenuItems()
{
    if (QAction* item = menuItem(QStringLiteral("FileSave")))
        item->setEnabled(true);
}

// An Option-click deletes at once, without a question, and the click ends there.
bool cwindow::delbutt_MouseDown(int index)
{
    if (!platform::keyState().optionDown())
        return false;
    const int shown = month->currentIndex();
    for (int m = 0; m < kMonths; ++m)
        if (index == 1 || m == shown)
            for (int d = 0; d < kDays; ++d)
                SVmodule::calendar(d, m).clear();
    display();
    calhaschanged = true;
    return true;
}

void cwindow::delbutt_Action(int)
{
    platform::messages().beep();
    platform::messages().show(QStringLiteral("Please Alt click for this function"));
}

void cwindow::loadbakbutt_Action()
{
    loadcalendarbak();
    display();
}

void cwindow::printbutt_Action(int index)
{
    printing::print({.name = QStringLiteral("Calendar")},
                    [&](platform::Graphics& g, const printing::PrintOptions&) {
                        if (index == 0) {
                            PrintHeading(g, month->currentText());
                            printcal(g);
                            return;
                        }
                        for (int m = kJanuary; m <= kDecember; ++m) {
                            month->setCurrentIndex(m);
                            PrintHeading(g, month->currentText());
                            printcal(g);
                            if (m < kDecember)
                                g.nextPage();
                        }
                    });
}

// The page is laid out for the paper the job prints on.
void cwindow::printcal(platform::Graphics& g)
{
    calendarprint::printDays(g, month->currentIndex(), printing::paperOf(g));
}

// Every activation shows the current month, whatever was shown before; coming back from one of
// the program's own dialogs (a print dialog, a message) is no activation, and the month printed
// or shown stays.
void cwindow::onActivate()
{
    if (backFromDialog())
        return;
    selectMonth(platform::systemClock().today().month() - 1);
}

void cwindow::onDeactivate()
{
    if (calhaschanged)
        savecalendar();
}

bool cwindow::onClose()
{
    if (calhaschanged)
        savecalendar();
    return true;
}

// The month keys are asked of the keyboard, not read from the key typed; several held at once act
// in this order.
bool cwindow::onKeyDown(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        exitbutt->click();
        return true;
    default:
        break;
    }
    platform::KeyState& keys = platform::keyState();
    if (keys.keyDown(platform::mackey::PageUp))
        selectMonth(std::min(month->currentIndex() + 1, kDecember));
    if (keys.keyDown(platform::mackey::PageDown))
        selectMonth(std::max(month->currentIndex() - 1, kJanuary));
    if (keys.keyDown(platform::mackey::Home))
        selectMonth(kJanuary);
    if (keys.keyDown(platform::mackey::End))
        selectMonth(kDecember);
    if (keys.keyDown(platform::mackey::Help))
        shell::DMDisplayWindow::get().show();
    return false;
}

} // namespace calendar
