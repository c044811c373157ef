/*
 * Fills every control of a window as a person would, through real clicks, drags and typing on the
 * desktop, then checks that each value stuck. A walk over the widget tree sorts each child into a
 * Kind and gives it a unique name. Fill records what each control showed first, sets the reachable
 * ones kind by kind until nothing more opens, runs the plan's between steps, and at the end
 * compares what each holds with what it was given and with the plan's list of controls left alone.
 * holdings snapshots the text of every control so that windows can be compared.
 */
#include "EveryControl.h"

#include "Desktop.h"
#include "WindowTest.h"

#include "shell/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTextEdit>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <set>

namespace desktop {

namespace {

// The kinds of control, in the order a pass sets them: a control's own way first (a slot filled by
// a drop opens the comment beside it), the presets before the pop-up lists they set, the choice in
// a list before the fields of the card it shows.
enum class Kind {
    // The order of these values is used twice: setReachable sets kinds in this order, and
    // holdsAValue treats every value before Command as one a person sets, so a new kind must go on
    // the right side of Command.
    OwnWay,
    Radio,
    CheckBox,
    Toggle,
    PopUp,
    Slider,
    List,
    Table,
    TextArea,
    LineEdit,
    SpinBox,
    // Holding nothing a person sets:
    Command,
    Label,
    Container,
    Unknown,
};

const char* kindName(Kind kind)
{
    switch (kind) {
    case Kind::OwnWay:
        return "control with its own way";
    case Kind::Radio:
        return "radio button";
    case Kind::CheckBox:
        return "check box";
    case Kind::Toggle:
        return "toggle";
    case Kind::PopUp:
        return "pop-up list";
    case Kind::Slider:
        return "slider";
    case Kind::List:
        return "list";
    case Kind::Table:
        return "table";
    case Kind::TextArea:
        return "text area";
    case Kind::LineEdit:
        return "line edit";
    case Kind::SpinBox:
        return "spin box";
    case Kind::Command:
        return "command button";
    case Kind::Label:
        return "label";
    case Kind::Container:
        return "container";
    case Kind::Unknown:
        break;
    }
    return "widget of a kind the walk does not know";
}

// Relies on the enum's order: OwnWay through SpinBox hold a value; Command, Label, Container and
// Unknown do not.
bool holdsAValue(Kind kind)
{
    return kind < Kind::Command;
}

// A view counts as a table only when it can start an edit and at least one cell of its model is
// flagged editable; the scan visits cells until it finds one, so a model without one is scanned in
// full.
bool anyEditableCell(const QAbstractItemView* view)
{
    if (view->editTriggers() == QAbstractItemView::NoEditTriggers || !view->model())
        return false;
    const QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row)
        for (int column = 0; column < model->columnCount(); ++column)
            if (model->flags(model->index(row, column)) & Qt::ItemIsEditable)
                return true;
    return false;
}

// The tests run from the most derived class down: QRadioButton and QCheckBox come before
// QAbstractButton, which they derive from, so a radio button never lands in Toggle or Command. A
// checkable QGroupBox is Unknown, so it is reported unless the plan lists it as unset or gives it
// its own way.
Kind kindOf(const QWidget* w)
{
    if (qobject_cast<const QRadioButton*>(w))
        return Kind::Radio;
    if (qobject_cast<const QCheckBox*>(w))
        return Kind::CheckBox;
    if (const auto* button = qobject_cast<const QAbstractButton*>(w))
        return button->isCheckable() ? Kind::Toggle : Kind::Command;
    if (qobject_cast<const QComboBox*>(w))
        return Kind::PopUp;
    if (qobject_cast<const QSlider*>(w) || qobject_cast<const QScrollBar*>(w))
        return Kind::Slider;
    if (qobject_cast<const QAbstractSpinBox*>(w))
        return Kind::SpinBox;
    if (const auto* view = qobject_cast<const QAbstractItemView*>(w))
        return anyEditableCell(view) ? Kind::Table : Kind::List;
    if (qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w))
        return Kind::TextArea;
    if (qobject_cast<const QLineEdit*>(w))
        return Kind::LineEdit;
    if (qobject_cast<const QLabel*>(w))
        return Kind::Label;
    if (const auto* box = qobject_cast<const QGroupBox*>(w))
        return box->isCheckable() ? Kind::Unknown : Kind::Container;
    // Qt's own plain widgets and frames hold others; a class of the program's own is unknown.
    const QLatin1String className(w->metaObject()->className());
    if (className == QLatin1String("QWidget") || className == QLatin1String("QFrame"))
        return Kind::Container;
    return Kind::Unknown;
}

// One widget met by the walk, with the kind kindOf gave it and the name the plan refers to it by.
struct Found
{
    QWidget* widget;
    Kind kind;
    QString name; // unique within the window
};

// Depth first, in child order. An unnamed widget gets a name such as "(a QLabel in the window)".
// The counts in seen span the whole window, so the first widget with a name keeps it bare and
// later ones become "name #2", "name #3". Only containers and unknown widgets are entered, so the
// parts inside a spin box are never listed on their own.
void walk(QWidget* parent, std::vector<Found>& found, std::map<QString, int>& seen)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // A window of its own (a menu, a dialog) is no part of this one; the menu bar holds commands.
        if (!w || w->isWindow() || qobject_cast<QMenuBar*>(w))
            continue;
        const Kind kind = kindOf(w);
        QString name = w->objectName();
        if (name.isEmpty())
            name = QStringLiteral("(a %1 in %2)")
                       .arg(QLatin1String(w->metaObject()->className()), parent->objectName().isEmpty()
                                                                             ? QStringLiteral("the window")
                                                                             : parent->objectName());
        if (const int n = ++seen[name]; n > 1)
            name += QStringLiteral(" #%1").arg(n);
        found.push_back({w, kind, name});
        // A drawing of the program's own may hold labels and controls too.
        if (kind == Kind::Container || kind == Kind::Unknown)
            walk(w, found, seen);
    }
}

std::vector<Found> controlsOf(const QWidget& window)
{
    std::vector<Found> found;
    std::map<QString, int> seen;
    // The const_cast is there only because walk collects non-const pointers.
    walk(const_cast<QWidget*>(&window), found, seen);
    return found;
}

// The first entry is the horizontal headings joined with '|', then one entry per row. A two-column
// model with headings Name and Size and one row gives "Name|Size" and "a|1". A model with no rows
// still yields its heading line.
QStringList cellsOf(const QAbstractItemView* view)
{
    QStringList rows;
    const QAbstractItemModel* model = view->model();
    if (!model)
        return rows;
    QStringList headings;
    for (int column = 0; column < model->columnCount(); ++column)
        headings.append(model->headerData(column, Qt::Horizontal).toString());
    rows.append(headings.join(QLatin1Char('|')));
    for (int row = 0; row < model->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model->columnCount(); ++column)
            cells.append(model->index(row, column).data().toString());
        rows.append(cells.join(QLatin1Char('|')));
    }
    return rows;
}

// selectedIndexes has one index per selected cell, so a whole row of three columns arrives three
// times; duplicates are dropped and the rows sorted, so {2,0,2} gives {0,2}.
QList<int> selectedRows(const QAbstractItemView* view)
{
    QList<int> rows;
    if (!view->selectionModel())
        return rows;
    for (const QModelIndex& index : view->selectionModel()->selectedIndexes())
        if (!rows.contains(index.row()))
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

// The rows chosen in a list, as its holding tells them.
QString chosenIn(const QAbstractItemView* view)
{
    // With nothing selected the text is just "chosen: "; rows 0 and 2 give "chosen: 0,2".
    QStringList chosen;
    for (int row : selectedRows(view))
        chosen.append(QString::number(row));
    return QStringLiteral("chosen: ") + chosen.join(QLatin1Char(','));
}

// setRadio reads the "on " prefix back from the first holdings to find a group's first choice.
QString onOff(const QAbstractButton* b)
{
    return b->isCheckable() ? (b->isChecked() ? QStringLiteral("on ") : QStringLiteral("off ")) : QString();
}

// What a control shows, as one text; nothing for one that shows nothing.
QString held(const QWidget* w, Kind kind)
{
    // Each cast below holds only because kindOf chose the kind from the same widget's class.
    switch (kind) {
    case Kind::Radio:
    case Kind::CheckBox:
    case Kind::Toggle:
    case Kind::Command: {
        const auto* b = static_cast<const QAbstractButton*>(w);
        return onOff(b) + b->text();
    }
    case Kind::PopUp: {
        const auto* c = static_cast<const QComboBox*>(w);
        return QStringLiteral("%1 (%2) of %3")
            .arg(c->currentIndex())
            .arg(c->currentText(), menuRows(c).join(QLatin1Char('|')));
    }
    case Kind::Slider:
        return QString::number(static_cast<const QAbstractSlider*>(w)->value());
    case Kind::List: {
        const auto* v = static_cast<const QAbstractItemView*>(w);
        return cellsOf(v).join(QLatin1Char('\n')) + QLatin1Char('\n') + chosenIn(v);
    }
    case Kind::Table: // its cells; the row chosen on the way to one is no one's setting
        return cellsOf(static_cast<const QAbstractItemView*>(w)).join(QLatin1Char('\n'));
    case Kind::TextArea:
        if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
            return plain->toPlainText();
        return static_cast<const QTextEdit*>(w)->toPlainText();
    case Kind::LineEdit:
        return static_cast<const QLineEdit*>(w)->text();
    case Kind::SpinBox:
        return static_cast<const QAbstractSpinBox*>(w)->text();
    case Kind::Label:
        return static_cast<const QLabel*>(w)->text();
    case Kind::Container:
        if (const auto* box = qobject_cast<const QGroupBox*>(w))
            return box->title();
        return {};
    case Kind::OwnWay:
    case Kind::Unknown:
        break;
    }
    return {};
}

// What a person gave the control: in a list, the row chosen (the program may rename its rows).
QString given(const QWidget* w, Kind kind)
{
    return kind == Kind::List ? chosenIn(static_cast<const QAbstractItemView*>(w)) : held(w, kind);
}

// Only text fields and spin boxes have a read-only state here; every other widget counts as
// writable.
bool isReadOnly(const QWidget* w)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(w))
        return line->isReadOnly();
    if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w))
        return plain->isReadOnly();
    if (const auto* text = qobject_cast<const QTextEdit*>(w))
        return text->isReadOnly();
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(w))
        return spin->isReadOnly();
    return false;
}

// isVisible is false when any ancestor is hidden, so a control on a card that is not shown is left
// for a later round.
bool reachable(const QWidget* w)
{
    return w->isEnabled() && w->isVisible();
}

const char* reasonName(LeftAlone why)
{
    switch (why) {
    case LeftAlone::Disabled:
        return "disabled";
    case LeftAlone::ReadOnly:
        return "read-only";
    case LeftAlone::SetByWindow:
        return "set by the window";
    case LeftAlone::NoValue:
        break;
    }
    return "holding no value";
}

// --- Setting each kind, as a person does -----------------------------------------------------------

bool clickUntil(QAbstractButton* b, bool checked)
{
    clickOn(b);
    if (waitFor([&] { return b->isChecked() == checked; }))
        return true;
    ADD_FAILURE() << "a click did not turn " << b->objectName().toStdString() << (checked ? " on" : " off");
    return false;
}

// Always ends with a click into the run's state. A box already there is first clicked out of it,
// so On on a checked box clicks it off and then on again, and the program sees a person's change
// either way.
bool setTwoState(QAbstractButton* b, Run run)
{
    const bool on = run == Run::On;
    if (b->isChecked() == on && !clickUntil(b, !on))
        return false;
    return clickUntil(b, on);
}

// The radio buttons that act as one with `button`.
QList<QRadioButton*> radioGroupOf(QRadioButton* button, const QWidget& window, const FillPlan& plan)
{
    // Three sources are tried in turn: a group the plan names that contains the button, then its
    // QButtonGroup, then the auto-exclusive radio siblings under the same parent. The first that
    // applies decides, and its order is the order that setRadio's target indexes into.
    QList<QRadioButton*> group;
    for (const QStringList& names : plan.radioGroups)
        if (names.contains(button->objectName())) {
            for (const QString& name : names)
                if (auto* r = window.findChild<QRadioButton*>(name))
                    group.append(r);
            return group;
        }
    if (QButtonGroup* g = button->group()) {
        for (QAbstractButton* b : g->buttons())
            if (auto* r = qobject_cast<QRadioButton*>(b))
                group.append(r);
        return group;
    }
    for (QObject* sibling : button->parent()->children())
        if (auto* r = qobject_cast<QRadioButton*>(sibling); r && r->autoExclusive())
            group.append(r);
    return group;
}

bool clickRadio(QRadioButton* r)
{
    clickOn(r);
    if (waitFor([&] { return r->isChecked(); }))
        return true;
    ADD_FAILURE() << "a click did not choose " << r->objectName().toStdString();
    return false;
}

bool openPopup(QComboBox* c)
{
    clickOn(c);
    if (waitFor([&] { return c->view()->isVisible(); }))
        return true;
    ADD_FAILURE() << "a click did not open " << c->objectName().toStdString();
    return false;
}

// Builds the style option the slider would draw with, so that subControlRect returns the handle
// and the groove where they stand on screen.
QStyleOptionSlider sliderOption(const QAbstractSlider* s)
{
    QStyleOptionSlider o;
    o.initFrom(s);
    o.orientation = s->orientation();
    o.minimum = s->minimum();
    o.maximum = s->maximum();
    o.sliderPosition = s->sliderPosition();
    o.sliderValue = s->value();
    o.singleStep = s->singleStep();
    o.pageStep = s->pageStep();
    // A vertical slider that is not inverted counts as upside down, with its least value at the
    // bottom; a horizontal one flips when it is inverted or laid out right to left, but not when
    // both are true.
    o.upsideDown = s->orientation() == Qt::Horizontal
                       ? s->invertedAppearance() != (o.direction == Qt::RightToLeft)
                       : !s->invertedAppearance();
    if (s->orientation() == Qt::Horizontal)
        o.state |= QStyle::State_Horizontal;
    if (const auto* slider = qobject_cast<const QSlider*>(s)) {
        o.tickPosition = slider->tickPosition();
        o.tickInterval = slider->tickInterval();
    }
    return o;
}

// The handle is dragged from where it is to where the value stands on the groove.
bool dragSlider(QAbstractSlider* s, int value)
{
    const QStyleOptionSlider o = sliderOption(s);
    const bool bar = qobject_cast<QScrollBar*>(s) != nullptr;
    const QStyle::ComplexControl control = bar ? QStyle::CC_ScrollBar : QStyle::CC_Slider;
    const QRect handle = s->style()->subControlRect(
        control, &o, bar ? QStyle::SC_ScrollBarSlider : QStyle::SC_SliderHandle, s);
    const QRect groove = s->style()->subControlRect(
        control, &o, bar ? QStyle::SC_ScrollBarGroove : QStyle::SC_SliderGroove, s);
    const bool horizontal = s->orientation() == Qt::Horizontal;
    // span is how far the handle's leading edge can travel. With a groove 200 pixels wide, a
    // handle 20 wide, a range of 0 to 90 and a value of 30, along is 60 and the drop point is
    // groove.x + 60 + 10, the handle's middle at that value.
    const int span = horizontal ? groove.width() - handle.width() : groove.height() - handle.height();
    const int along = QStyle::sliderPositionFromValue(s->minimum(), s->maximum(), value, span, o.upsideDown);
    const QPoint to = horizontal ? QPoint(groove.x() + along + handle.width() / 2, handle.center().y())
                                 : QPoint(handle.center().x(), groove.y() + along + handle.height() / 2);
    const int before = s->value();
    // The value is the one the pointer left it at once the slider has had the release.
    ReleaseSeen release(s);
    // The drag counts as dropped once the value has moved at all; the wait for the release that
    // follows makes sure the value read later is the one the slider kept.
    if (dragWithMouse(s->mapToGlobal(handle.center()), s->mapToGlobal(to),
                      [&] { return s->value() != before; }) &&
        waitFor([&] { return release.seen; }))
        return true;
    ADD_FAILURE() << "a drag did not move " << s->objectName().toStdString() << " from " << before;
    return false;
}

// The editor is whichever line edit has the focus inside the view; the view gives no other sign
// that an edit began.
QLineEdit* openCellEditor(QAbstractItemView* view)
{
    QWidget* focus = QApplication::focusWidget();
    auto* editor = qobject_cast<QLineEdit*>(focus);
    return editor && view->isAncestorOf(editor) ? editor : nullptr;
}

// A double-click on the cell opens its editor (F2 where it does not); the text is typed over what
// it holds and Return keeps it.
bool editCell(QAbstractItemView* view, int row, int column, const QString& text)
{
    // Two clicks at one point in quick succession make a double-click; a view whose editing starts
    // on another trigger gets F2 after three seconds.
    const QPoint at = cellOnScreen(view, row, column);
    clickAt(at);
    clickAt(at);
    if (!waitFor([&] { return openCellEditor(view) != nullptr; }, 3000)) {
        pressKey(Qt::Key_F2);
        if (!waitFor([&] { return openCellEditor(view) != nullptr; })) {
            ADD_FAILURE() << "no editor opened on row " << row << " of " << view->objectName().toStdString();
            return false;
        }
    }
    // typeInto clicks the editor and selects its text first, so what the cell held is replaced;
    // after Return the model is read back, not the editor.
    if (!typeInto(openCellEditor(view), text))
        return false;
    pressKey(Qt::Key_Return);
    const QModelIndex index = view->model()->index(row, column);
    if (waitFor([&] { return index.data().toString() == text; }))
        return true;
    ADD_FAILURE() << "row " << row << " of " << view->objectName().toStdString() << " holds "
                  << index.data().toString().toStdString() << ", not " << text.toStdString();
    return false;
}

// What a line holds is taken away as a person does it whatever Select All does in that window: a
// click behind its text, and Backspace to its start; then the text is typed.
bool typeOver(QLineEdit* line, const QString& text)
{
    // The click four pixels inside the right edge lands behind the last character, and one
    // Backspace per character empties the line. With the line empty, typeInto finds nothing to
    // select, so no Select All is sent.
    if (!line->text().isEmpty()) {
        clickAt(line->mapToGlobal(QPoint(line->width() - 4, line->height() / 2)));
        if (!waitFor([&] { return line->hasFocus() && line->cursorPosition() == line->text().size(); })) {
            ADD_FAILURE() << "a click behind the text of " << line->objectName().toStdString()
                          << " did not put the cursor there";
            return false;
        }
        // The length is read once, before any key, so it counts the characters that were there at
        // the start.
        for (qsizetype n = line->text().size(); n > 0; --n)
            pressKey(Qt::Key_Backspace);
        if (!waitFor([&] { return line->text().isEmpty(); })) {
            ADD_FAILURE() << "Backspace left " << line->text().toStdString() << " in "
                          << line->objectName().toStdString();
            return false;
        }
    }
    return typeInto(line, text);
}

// Only a selection of exactly that row counts; a click that adds the row to others fails.
bool chooseRow(QAbstractItemView* view, int row)
{
    clickAt(cellOnScreen(view, row));
    if (waitFor([&] { return selectedRows(view) == QList<int>{row}; }))
        return true;
    ADD_FAILURE() << "a click did not choose row " << row << " of " << view->objectName().toStdString();
    return false;
}

// --- The fill ------------------------------------------------------------------------------------

class Fill
{
public:
    // The window and the plan are held by reference and must outlive run().
    Fill(QWidget& window, const FillPlan& plan, Run run) : m_window(window), m_plan(plan), m_run(run) {}

    // m_first is taken before anything is touched, so a control changed by a preset or an earlier
    // setting is still compared with its state when the fill began.
    bool run()
    {
        for (const Found& f : controlsOf(m_window)) {
            m_first[f.widget] = given(f.widget, f.kind);
            if (const auto* c = qobject_cast<const QComboBox*>(f.widget))
                m_firstIndex[c] = c->currentIndex();
        }
        // A plan with n between-steps gets n+1 passes. Each pass sets controls until a round sets
        // nothing new, then runs the next step; the last pass ends without one.
        for (size_t pass = 0;; ++pass) {
            // Within a pass, what one control opens (a comment beside a filled slot) is set next.
            bool progress = true;
            while (progress) {
                progress = false;
                // A round that set anything asks for another, since that setting may have enabled
                // or shown other controls.
                if (!setReachable(progress))
                    return false;
            }
            if (pass == m_plan.between.size())
                break;
            m_plan.between[pass]();
            if (::testing::Test::HasFatalFailure())
                return false;
        }
        return checkEnd();
    }

private:
    const OwnWay* ownWay(const QString& name) const
    {
        for (const OwnWay& way : m_plan.ownWays)
            if (way.name == name)
                return &way;
        return nullptr;
    }

    const Unset* unset(const QString& name) const
    {
        for (const Unset& u : m_plan.unset)
            if (u.name == name)
                return &u;
        return nullptr;
    }

    // A control the plan gives its own way is set that way, whatever its widget class.
    Kind kindFor(const Found& f) const { return ownWay(f.name) ? Kind::OwnWay : f.kind; }

    // Sets each control that can be reached now and was not set yet, kind by kind.
    bool setReachable(bool& progress)
    {
        // The walk is taken afresh each round, since a setting may create widgets. Within a round,
        // reachable is checked just before each control, so one enabled by an earlier setting in
        // the same round is still set.
        const std::vector<Found> found = controlsOf(m_window);
        for (int k = int(Kind::OwnWay); k < int(Kind::Command); ++k) {
            for (const Found& f : found) {
                const Kind kind = kindFor(f);
                // A field set from a menu takes no typing: its own way knows how it is set.
                if (int(kind) != k || m_done.count(f.widget) || unset(f.name) || !reachable(f.widget) ||
                    (kind != Kind::OwnWay && isReadOnly(f.widget)))
                    continue;
                SCOPED_TRACE(
                    QStringLiteral("%1 (%2)").arg(f.name, QLatin1String(kindName(kind))).toStdString());
                // Marked done before the attempt, and setRadio marks its whole group, so no
                // control is set twice.
                m_done.insert(f.widget);
                // set may redirect m_givenTo: a radio group records the button it chose, not the
                // one the walk met.
                m_givenTo = f.widget;
                if (!set(f, kind))
                    return false;
                progress = true;
                // The holding is recorded with the widget's real kind, so an own-way control is
                // later compared by what it shows; m_mayShowFirst goes with it and is then cleared
                // for the next control.
                m_given.push_back({m_givenTo, m_givenTo->objectName(), kind,
                                   given(m_givenTo, kindOf(m_givenTo)), m_mayShowFirst});
                m_mayShowFirst = false;
            }
        }
        return true;
    }

    bool set(const Found& f, Kind kind)
    {
        QWidget* w = f.widget;
        switch (kind) {
        case Kind::OwnWay:
            ownWay(f.name)->set(w, m_run);
            // A way may end in what the control showed at first: the walk cannot know its options.
            m_mayShowFirst = true;
            return !::testing::Test::HasFatalFailure();
        case Kind::Radio:
            return setRadio(static_cast<QRadioButton*>(w));
        case Kind::CheckBox:
        case Kind::Toggle:
            m_mayShowFirst = true; // checked below against the run's state
            return setTwoState(static_cast<QAbstractButton*>(w), m_run);
        case Kind::PopUp:
            return setPopUp(static_cast<QComboBox*>(w));
        case Kind::Slider:
            return setSlider(static_cast<QAbstractSlider*>(w));
        case Kind::List:
            return setList(static_cast<QAbstractItemView*>(w));
        case Kind::Table:
            return setTable(static_cast<QAbstractItemView*>(w));
        case Kind::TextArea:
            return typeInto(w, textFor(f.name));
        case Kind::LineEdit:
            return typeOver(static_cast<QLineEdit*>(w), textFor(f.name));
        case Kind::SpinBox:
            return setSpinBox(static_cast<QAbstractSpinBox*>(w));
        case Kind::Command:
        case Kind::Label:
        case Kind::Container:
        case Kind::Unknown:
            break;
        }
        return true;
    }

    // A pair in the plan gives the text for the On run first and the Off run second; a list of any
    // other length is ignored. Generated texts count across the whole fill, so the first two
    // generated fields of an On run get "Ivy1" and "Ivy2".
    QString textFor(const QString& name)
    {
        const QStringList given = m_plan.texts.value(name);
        if (given.size() == 2)
            return given.at(m_run == Run::On ? 0 : 1);
        // A word and a number of the field's own, short enough for the narrowest limit.
        return (m_run == Run::On ? QStringLiteral("Ivy") : QStringLiteral("Oak")) +
               QString::number(++m_typed);
    }

    // shown is the last button that was on at first; it is both excluded and the fallback. With
    // three buttons and the middle one on at first, the On run chooses the first and the Off run
    // the third. With two buttons and the first on, the Off run clicks the second and then ends
    // back on the first.
    bool setRadio(QRadioButton* r)
    {
        const QList<QRadioButton*> group = radioGroupOf(r, m_window, m_plan);
        int shown = -1;
        for (int i = 0; i < group.size(); ++i)
            if (m_first.value(group[i]).startsWith(QLatin1String("on ")))
                shown = i;
        // The whole group is set once, through the first of its buttons the walk meets.
        for (QRadioButton* member : group)
            m_done.insert(member);
        // A reset gives the group its first choice back.
        const int target = optionFor(int(group.size()), shown, shown, m_run);
        if (target < 0) {
            ADD_FAILURE() << "the radio group of " << r->objectName().toStdString()
                          << " offers nothing to choose";
            return false;
        }
        m_mayShowFirst = target == shown;
        m_givenTo = group[target]; // the group holds its choice there
        if (group[target]->isChecked() && !clickRadio(group[target == 0 ? 1 : 0]))
            return false;
        return clickRadio(group[target]);
    }

    bool setPopUp(QComboBox* c)
    {
        // The index recorded before the fill stands for what the list showed, even if an earlier
        // setting has changed it since; row 0 is passed as cleared, so it is chosen only as the
        // fallback.
        const int shown = m_firstIndex.contains(c) ? m_firstIndex[c] : c->currentIndex();
        const int target = optionFor(c->count(), shown, 0, m_run);
        if (target < 0) {
            ADD_FAILURE() << c->objectName().toStdString() << " offers nothing to choose";
            return false;
        }
        m_mayShowFirst = target == shown;
        // When the list already shows the target, another row is chosen first (1 for target 0,
        // else 0) so that the target is picked by a person.
        if (c->currentIndex() == target && !chooseInPopup(c, target == 0 ? 1 : 0))
            return false;
        return chooseInPopup(c, target);
    }

    bool setSlider(QAbstractSlider* s)
    {
        const int first = s->value();
        const int span = s->maximum() - s->minimum();
        // For a range of 0 to 90 the On run aims at 30 and the Off run at 60; when the first value
        // already is the aim, span/6 (15) is added. The value after the drop must differ from both
        // the first value and the minimum.
        int target = s->minimum() + span * (m_run == Run::On ? 1 : 2) / 3;
        if (target == first)
            target += span / 6;
        if (!dragSlider(s, target))
            return false;
        if (s->value() != first && s->value() != s->minimum())
            return true;
        ADD_FAILURE() << s->objectName().toStdString() << " was dragged to " << s->value()
                      << ", its first value or its least";
        return false;
    }

    bool setList(QAbstractItemView* v)
    {
        // A list counts as showing a row only when exactly one row is chosen; none or several give
        // -1, so any row may be the target.
        const QList<int> chosen = selectedRows(v);
        const int shown = chosen.size() == 1 ? chosen.first() : -1;
        const int target = optionFor(v->model() ? v->model()->rowCount() : 0, shown, -1, m_run);
        if (target < 0) {
            ADD_FAILURE() << v->objectName().toStdString() << " offers no other row to choose";
            return false;
        }
        m_mayShowFirst = target == shown;
        if (shown == target && !chooseRow(v, target == 0 ? 1 : 0))
            return false;
        return chooseRow(v, target);
    }

    bool setTable(QAbstractItemView* v)
    {
        // The last cell that can be edited.
        const QAbstractItemModel* model = v->model();
        // Scans backwards from the last row and column, so the bottom-right editable cell is
        // edited; its text is keyed by the view's object name, not by the walk's name.
        for (int row = model->rowCount() - 1; row >= 0; --row)
            for (int column = model->columnCount() - 1; column >= 0; --column)
                if (model->flags(model->index(row, column)) & Qt::ItemIsEditable)
                    return editCell(v, row, column, textFor(v->objectName()));
        ADD_FAILURE() << v->objectName().toStdString() << " has no cell to edit";
        return false;
    }

    bool setSpinBox(QAbstractSpinBox* s)
    {
        // Types into the spin box's own line edit, 7 in an On run and 9 in an Off run, and Return
        // commits it. The change is judged by the spin box's text differing from before, so one
        // that already showed that number times out.
        auto* field = s->findChild<QLineEdit*>();
        if (!field) {
            ADD_FAILURE() << s->objectName().toStdString() << " has no field to type into";
            return false;
        }
        const QString before = s->text();
        if (!typeInto(field, QString::number(m_run == Run::On ? 7 : 9)))
            return false;
        pressKey(Qt::Key_Return);
        return waitFor([&] { return s->text() != before; });
    }

    // Every control a person can set was set, still holds it, and holds something else than at
    // first; every other one is listed, for a reason that holds.
    bool checkEnd()
    {
        // Each failure is reported and the checks go on, so one run lists every problem.
        bool whole = true;
        for (const Given& g : m_given) {
            const QString now = given(g.widget, kindOf(g.widget));
            if (now != g.held) {
                ADD_FAILURE() << g.name.toStdString()
                              << " no longer holds what it was given: " << now.toStdString() << " instead of "
                              << g.held.toStdString();
                whole = false;
            } else if (!g.mayShowFirst && now == m_first.value(g.widget)) {
                ADD_FAILURE() << g.name.toStdString()
                              << " holds what it showed at first: " << now.toStdString();
                whole = false;
            }
            // g.kind is the kind the control was set by, so an own-way control is not checked
            // against the run's state here.
            if (g.kind == Kind::CheckBox || g.kind == Kind::Toggle) {
                const bool on = static_cast<QAbstractButton*>(g.widget)->isChecked();
                if (on != (m_run == Run::On)) {
                    ADD_FAILURE() << g.name.toStdString() << " is " << (on ? "on" : "off")
                                  << " after the fill";
                    whole = false;
                }
            }
        }
        const std::vector<Found> found = controlsOf(m_window);
        for (const Unset& u : m_plan.unset) {
            const auto f =
                std::find_if(found.begin(), found.end(), [&](const Found& c) { return c.name == u.name; });
            if (f == found.end()) {
                ADD_FAILURE() << "no control " << u.name.toStdString() << " is left to be "
                              << reasonName(u.why);
                whole = false;
                continue;
            }
            // A SetByWindow entry only needs to exist; each other reason must be true of the
            // control now.
            const bool holds = u.why == LeftAlone::Disabled   ? !reachable(f->widget)
                               : u.why == LeftAlone::ReadOnly ? isReadOnly(f->widget)
                               : u.why == LeftAlone::NoValue  ? !holdsAValue(f->kind)
                                                              : true;
            if (!holds) {
                ADD_FAILURE() << u.name.toStdString() << " is listed as " << reasonName(u.why)
                              << ", but it is a " << kindName(f->kind) << " a person can set";
                whole = false;
            }
        }
        for (const OwnWay& way : m_plan.ownWays)
            if (std::none_of(found.begin(), found.end(),
                             [&](const Found& c) { return c.name == way.name; })) {
                ADD_FAILURE() << "no control " << way.name.toStdString() << " is there to be set its own way";
                whole = false;
            }
        // A control that was neither set nor listed and holds a value means that a person could
        // not reach it in any pass.
        for (const Found& f : found) {
            if (m_done.count(f.widget) || unset(f.name))
                continue;
            if (f.kind == Kind::Unknown) {
                ADD_FAILURE() << f.name.toStdString() << " is a " << f.widget->metaObject()->className()
                              << ", a kind of control the walk does not know";
                whole = false;
            } else if (holdsAValue(kindFor(f))) {
                ADD_FAILURE() << f.name.toStdString() << " (" << kindName(kindFor(f))
                              << ") was never set: a person could not reach it, and it is not listed";
                whole = false;
            }
        }
        return whole;
    }

    struct Given
    {
        QWidget* widget;
        QString name;
        Kind kind;
        QString held;
        bool mayShowFirst;
    };

    QWidget& m_window;
    const FillPlan& m_plan;
    const Run m_run;
    QMap<const QWidget*, QString> m_first;
    QMap<const QComboBox*, int> m_firstIndex;
    std::set<const QWidget*> m_done;
    std::vector<Given> m_given;
    QWidget* m_givenTo = nullptr; // the control whose holding shows what the last setting gave
    bool m_mayShowFirst = false;
    int m_typed = 0;
};

} // namespace

// The row is clicked where it is in sight, else the arrow keys go to it and Return takes it.
bool chooseInPopup(QComboBox* c, int row)
{
    // A row whose cell middle lies in the visible part of the pop-up is clicked. Otherwise the
    // arrow keys move the current row, with at most count presses, each waiting up to two seconds
    // for the row to move, and Return takes it.
    if (!openPopup(c))
        return false;
    QAbstractItemView* view = c->view();
    const QModelIndex index = c->model()->index(row, c->modelColumn());
    const QRect cell = view->visualRect(index);
    if (view->viewport()->rect().contains(cell.center())) {
        clickAt(view->viewport()->mapToGlobal(cell.center()));
    } else {
        for (int steps = 0; steps < c->count() && view->currentIndex().row() != row; ++steps) {
            const int at = view->currentIndex().row();
            pressKey(at < row ? Qt::Key_Down : Qt::Key_Up);
            waitFor([&] { return view->currentIndex().row() != at; }, 2000);
        }
        pressKey(Qt::Key_Return);
    }
    // Success needs both the chosen index and the pop-up closed, so it is gone before the next
    // step.
    if (waitFor([&] { return c->currentIndex() == row && !view->isVisible(); }))
        return true;
    ADD_FAILURE() << c->objectName().toStdString() << " shows row " << c->currentIndex() << ", not row "
                  << row;
    return false;
}

// others is every index except shown and cleared; On takes the first of them and Off the second.
// With count 4, shown 2 and cleared 0, others is {1,3}, so On gives 1 and Off gives 3. With only
// one other, Off falls back to shown when there is one; with none, the result is -1.
int optionFor(int count, int shown, int cleared, Run run)
{
    QList<int> others;
    for (int i = 0; i < count; ++i)
        if (i != shown && i != cleared)
            others.append(i);
    const qsizetype nth = run == Run::On ? 0 : 1;
    if (others.size() > nth)
        return others.at(nth);
    if (others.isEmpty())
        return -1;
    return shown >= 0 ? shown : others.first();
}

bool fillEveryControl(QWidget& window, const FillPlan& plan, Run run)
{
    return Fill(window, plan, run).run();
}

// Leaves out names the plan does not compare, controls it lists as set by the window, unknown
// widgets, and plain containers, which show nothing; a group box stays, by its title. Each context
// menu adds an entry named "menu " plus its object name.
QMap<QString, QString> holdings(const QWidget& window, const FillPlan& plan)
{
    QMap<QString, QString> all;
    for (const Found& f : controlsOf(window)) {
        const bool setByWindow = plan.notCompared.contains(f.name) ||
                                 std::any_of(plan.unset.begin(), plan.unset.end(), [&](const Unset& u) {
                                     return u.name == f.name && u.why == LeftAlone::SetByWindow;
                                 });
        if (!setByWindow && f.kind != Kind::Unknown &&
            !(f.kind == Kind::Container && held(f.widget, f.kind).isEmpty()))
            all.insert(f.name, held(f.widget, f.kind));
    }
    for (const shell::ContextMenu* menu : window.findChildren<shell::ContextMenu*>())
        all.insert(QStringLiteral("menu ") + menu->objectName(), menu->rows().join(QLatin1Char('|')));
    return all;
}

// The row is checked against the menu's actions before anything is clicked. A temporary connection
// to that action's triggered signal proves that the click chose the row rather than just closing
// the menu; it is disconnected before returning, since chosen lives on this stack.
bool chooseFromMenu(QWidget* opener, QMenu* menu, int row)
{
    const QList<QAction*> rows = menu->actions();
    if (row < 0 || row >= rows.size()) {
        ADD_FAILURE() << menu->objectName().toStdString() << " has no row " << row;
        return false;
    }
    clickOn(opener);
    if (!waitFor([&] { return menu->isVisible(); })) {
        ADD_FAILURE() << "a click on " << opener->objectName().toStdString() << " did not open "
                      << menu->objectName().toStdString();
        return false;
    }
    bool chosen = false;
    const QMetaObject::Connection watch =
        QObject::connect(rows.at(row), &QAction::triggered, menu, [&chosen] { chosen = true; });
    clickAt(menu->mapToGlobal(menu->actionGeometry(rows.at(row)).center()));
    const bool done = waitFor([&] { return chosen && !menu->isVisible(); });
    QObject::disconnect(watch);
    if (done)
        return true;
    ADD_FAILURE() << "row " << row << " of " << menu->objectName().toStdString() << " was not chosen";
    return false;
}

// visualRect is in viewport coordinates, so the cell's middle is mapped from the viewport; a cell
// scrolled out of sight gives a point outside the view.
QPoint cellOnScreen(const QWidget* itemView, int row, int column)
{
    const auto* view = qobject_cast<const QAbstractItemView*>(itemView);
    const QRect cell = view->visualRect(view->model()->index(row, column));
    return view->viewport()->mapToGlobal(cell.center());
}

} // namespace desktop
