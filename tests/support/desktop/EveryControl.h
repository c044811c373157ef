#pragma once

#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QComboBox;
class QMenu;
class QWidget;

// Every control of a window, set as a person sets it (clicks, keys, real drags, through the X
// server) and read back: for the tests of what a window keeps. The walk goes over the window's
// children and knows each kind of control; a control of a kind it does not know, or one it could
// not set and that no list names, fails the test, so a new control is never passed over quietly.
namespace desktop {

// A test fills a window twice, in two runs. A two-state control (a check box, a toggle) is set on
// in the first run and off in the second, each time from the other state, so that whichever state
// a fault forces, one run sees it. Every other control is given a value that is neither what it
// showed at first nor its cleared state, and another in each run where it offers one.
enum class Run { On, Off };

// Why the walk leaves a control as it is. Each reason is checked, so the list stays true.
enum class LeftAlone {
    Disabled,    // out of a person's reach (disabled, or out of sight) once the window is filled
    ReadOnly,    // it shows what another control or the data holds, and takes no typing
    SetByWindow, // the window puts its own value in whenever it is shown: it is not compared either
    NoValue,     // a widget of the program's own kind that acts or draws, and holds nothing
};

struct Unset
{
    QString name;
    LeftAlone why;
};

// A control whose setting its kind does not tell (a slot filled by a drop, a button whose caption
// is its state, a field or button with a menu behind it): how a person sets it in a run. It runs
// ahead of the controls the walk sets by kind, once the control can be reached.
struct OwnWay
{
    QString name;
    std::function<void(QWidget* control, Run run)> set;
};

// What a window tells the walk about itself.
struct FillPlan
{
    std::vector<Unset> unset;
    std::vector<OwnWay> ownWays;
    // Controls a person sets that every showing of the window sets anew (the card a members window
    // shows first): left out of what is compared, and looked at again the way a person goes back.
    QStringList notCompared;
    // Radio buttons the window makes one group of itself (across two group boxes, say).
    std::vector<QStringList> radioGroups;
    // The two texts (first run, second run) for a field whose content has a form of its own (a key
    // name, a number); every other field gets a word and a number of its own in each run.
    QMap<QString, QStringList> texts;
    // What a person does between passes of the walk (Edit, which opens the fields); each pass sets
    // what can be reached then.
    std::vector<std::function<void()>> between;
};

// Sets every control of the window that a person can set, as the plan and the run say, and checks
// that each ends holding what it was given. Failures are the running test's; false when the fill
// could not go on.
bool fillEveryControl(QWidget& window, const FillPlan& plan, Run run);

// What every control, label, group box and contextual menu of the window holds, by name; those the
// window sets itself are left out.
QMap<QString, QString> holdings(const QWidget& window, const FillPlan& plan);

// The option a run gives a control of `count` options that showed `shown` at first (-1: none),
// whose cleared state is `cleared` (-1: none): neither of those, and another in each run where
// there are two; where only one other is offered, the second run goes back to `shown` from it.
// -1 when there is nothing else to choose.
int optionFor(int count, int shown, int cleared, Run run);

// A click opens the pop-up list and another on its row chooses it (the arrow keys and Return, where
// the row is out of sight). True once the list shows that row and has closed.
bool chooseInPopup(QComboBox* popup, int row);

// A press on `opener` pops up `menu` (a contextual menu, a pop-up behind a button); its row `row` is
// then clicked. True once the menu has gone with the row chosen.
bool chooseFromMenu(QWidget* opener, QMenu* menu, int row);

// The middle of a list's or table's cell on the screen.
QPoint cellOnScreen(const QWidget* itemView, int row, int column = 0);

} // namespace desktop
