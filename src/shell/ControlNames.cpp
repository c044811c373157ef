#include "shell/ControlNames.h"

#include "shell/Controls.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>
#include <algorithm>
#include <cstdlib>
#include <limits>
#include <tuple>

namespace shell {

namespace controlnames {

namespace {

const char* const kDerived = "selvaneDerivedName";
const char* const kSuffix = "selvaneNameSuffix";

// How far a caption may stand from its control, in pixels: beside it on the row, or above it.
constexpr int kBesideGap = 40;
constexpr int kAboveGap = 14;
constexpr int kOverlap = 10; // a caption's box may reach a little into its control's

// A caption as a name: "Song Title:" names its field "Song Title".
QString labelText(const QLabel* l)
{
    QString text = plainCaption(l->text()).simplified();
    if (text.endsWith(QLatin1Char(':')))
        text.chop(1);
    return text.trimmed();
}

// The caption label beside `w` among its siblings: to its left on its row, or else above it (a label
// above may be a value of the row above, as the transpose window's key over its amount list); the
// nearest, and of two as near the one aligned with the control.
QLabel* labelBeside(const QWidget* w)
{
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return nullptr;
    const QRect g = w->geometry();
    QLabel* best = nullptr;
    std::tuple<bool, int, int> bestPlace{true, std::numeric_limits<int>::max(), 0}; // above, gap, align
    for (QObject* o : parent->children()) {
        auto* l = qobject_cast<QLabel*>(o);
        if (!l || l == w || l->isHidden() || labelText(l).isEmpty())
            continue;
        const QRect r = l->geometry();
        int gap = -1;
        bool isAbove = false;
        const int rowOverlap = std::min(r.bottom(), g.bottom()) - std::max(r.top(), g.top());
        const int columnOverlap = std::min(r.right(), g.right()) - std::max(r.left(), g.left());
        if (rowOverlap >= std::min(r.height(), g.height()) / 2 && r.center().x() < g.left()) {
            const int beside = g.left() - r.right() - 1;
            if (beside >= -kOverlap && beside <= kBesideGap)
                gap = std::max(beside, 0);
        } else if (columnOverlap > 0 && r.top() < g.top()) {
            const int above = g.top() - r.bottom() - 1;
            if (above >= -kOverlap && above <= kAboveGap)
                gap = std::max(above, 0);
            isAbove = true;
        }
        if (gap < 0)
            continue;
        const std::tuple<bool, int, int> place{isAbove, gap, std::abs(r.left() - g.left())};
        if (place < bestPlace) {
            best = l;
            bestPlace = place;
        }
    }
    return best;
}

QString captionBeside(const QWidget* w)
{
    const QLabel* l = labelBeside(w);
    return l ? labelText(l) : QString();
}

// The group box the control stands in: its parent, or a box among its siblings drawn around it.
QString enclosingGroup(const QWidget* w)
{
    if (const auto* box = qobject_cast<const QGroupBox*>(w->parentWidget()))
        return plainCaption(box->title()).simplified();
    const QWidget* parent = w->parentWidget();
    if (!parent)
        return {};
    for (const QObject* o : parent->children()) {
        const auto* box = qobject_cast<const QGroupBox*>(o);
        if (box && box != w && !box->isHidden() && box->geometry().contains(w->geometry()))
            return plainCaption(box->title()).simplified();
    }
    return {};
}

// The program's own lists: its list boxes, and its lists of many rows.
bool isList(const QWidget* w)
{
    return qobject_cast<const QTreeWidget*>(w) || qobject_cast<const RowList*>(w);
}

QString listHeading(const QWidget* w)
{
    const auto* tree = qobject_cast<const QTreeView*>(w);
    if (!isList(w) || tree->isHeaderHidden() || !tree->model())
        return {};
    QStringList headings;
    const QAbstractItemModel* model = tree->model();
    for (int c = 0; c < model->columnCount(); ++c) {
        const QString h = model->headerData(c, Qt::Horizontal).toString().simplified();
        if (!h.isEmpty())
            headings.append(h);
    }
    return headings.join(QStringLiteral(", "));
}

QString arrowWord(const QWidget* w)
{
    const auto* tool = qobject_cast<const QToolButton*>(w);
    if (!tool || !tool->text().isEmpty())
        return {};
    switch (tool->arrowType()) {
    case Qt::UpArrow:
        return QStringLiteral("up");
    case Qt::DownArrow:
        return QStringLiteral("down");
    case Qt::LeftArrow:
        return QStringLiteral("left");
    case Qt::RightArrow:
        return QStringLiteral("right");
    case Qt::NoArrow:
        break;
    }
    return {};
}

// The caption of a control that has none of its own: beside it, around it, or, for a list, its
// heading. A control inside a box of its own making (little arrows) takes the box's caption.
QString captionFor(const QWidget* w, const QWidget* window)
{
    for (const QWidget* x = w; x && x != window; x = x->parentWidget()) {
        QString caption = isList(x) ? listHeading(x) : QString();
        if (caption.isEmpty())
            caption = captionBeside(x);
        if (caption.isEmpty())
            caption = enclosingGroup(x);
        if (!caption.isEmpty())
            return caption;
    }
    return {};
}

QString joined(const QString& caption, const QString& word)
{
    if (caption.isEmpty() || word.isEmpty())
        return caption.isEmpty() ? word : caption;
    return caption + QStringLiteral(": ") + word;
}

// The name the control should carry, or an empty text where its own caption serves.
QString derivedName(const QWidget* w, const QWidget* window)
{
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QGroupBox*>(w))
        return {}; // a label's text and a box's caption are their names
    if (const auto* radio = qobject_cast<const QRadioButton*>(w)) {
        const QString group = enclosingGroup(w);
        return group.isEmpty() ? QString() : joined(group, plainCaption(radio->text()));
    }
    if (w->metaObject() == &QFrame::staticMetaObject)
        return {}; // a line or a painted panel: nothing to name
    if (const auto* button = qobject_cast<const QAbstractButton*>(w)) {
        if (!button->text().isEmpty())
            return {};
    } else if (!qobject_cast<const QComboBox*>(w) && !qobject_cast<const QAbstractSlider*>(w) &&
               !qobject_cast<const QAbstractScrollArea*>(w) && w->focusPolicy() == Qt::NoFocus &&
               !w->findChildren<QWidget*>(Qt::FindDirectChildrenOnly).isEmpty()) {
        return {}; // a plain container: its controls are named, not it
    }
    QString word = w->property(kSuffix).toString();
    if (word.isEmpty())
        word = arrowWord(w);
    return joined(captionFor(w, window), word);
}

// What a screen reader is told of a pop-up list: its name is the name it was given (the label
// beside it, or its window's), and the row chosen is its value. Qt's own tells the chosen row as
// the name on Linux, so a list would be heard as "up 2" or "December" with nothing to say what
// it chooses. Otherwise it behaves as Qt's: the list of rows is its child, and it opens on a press.
class PopupAccessible : public QAccessibleWidget
{
public:
    explicit PopupAccessible(QComboBox* popup) : QAccessibleWidget(popup, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const QString value = popup()->isEditable() ? popup()->lineEdit()->text() : popup()->currentText();
        if (t == QAccessible::Value)
            return value;
        const QString text = QAccessibleWidget::text(t);
        return t == QAccessible::Name && text.isEmpty() ? value : text; // a list nothing names
    }
    int childCount() const override { return popup()->isEditable() ? 2 : 1; }
    QAccessibleInterface* child(int index) const override
    {
        if (index == 0)
            return QAccessible::queryAccessibleInterface(popup()->view());
        if (index == 1 && popup()->isEditable())
            return QAccessible::queryAccessibleInterface(popup()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child->object() == popup()->view())
            return 0;
        if (popup()->isEditable() && child->object() == popup()->lineEdit())
            return 1;
        return -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        if (popup()->isEditable() && popup()->lineEdit()->rect().contains(x, y))
            return child(1);
        return nullptr;
    }
    QAccessibleInterface* focusChild() const override { return popup()->isEditable() ? child(1) : nullptr; }
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = popup()->view()->isVisible();
        s.editable = popup()->isEditable();
        return s;
    }
    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    QString localizedActionDescription(const QString& action) const override
    {
        return actionNames().contains(action) ? QComboBox::tr("Open the combo box selection popup")
                                              : QString();
    }
    void doAction(const QString& action) override
    {
        if (!actionNames().contains(action))
            return;
        if (popup()->view()->isVisible())
            popup()->hidePopup();
        else
            popup()->showPopup();
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QComboBox* popup() const { return static_cast<QComboBox*>(object()); }
};

QAccessibleInterface* popupFactory(const QString& className, QObject* object)
{
    auto* popup = qobject_cast<QComboBox*>(object);
    if (popup && className == QLatin1String(object->metaObject()->className()))
        return new PopupAccessible(popup);
    return nullptr;
}

// The label beside each pop-up list of the window, where there is one, is its label.
void labelPopups(QWidget* window)
{
    for (QComboBox* popup : window->findChildren<QComboBox*>()) {
        QLabel* label = labelBeside(popup);
        // A label with a buddy takes "&" as a shortcut mark and would no longer show it.
        if (label && !label->buddy() && !label->text().contains(QLatin1Char('&')))
            label->setBuddy(popup);
    }
}

} // namespace

QString plainCaption(const QString& caption)
{
    QString out;
    out.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption.at(i) == QLatin1Char('&')) {
            if (i + 1 < caption.size() && caption.at(i + 1) == QLatin1Char('&'))
                out += caption.at(++i);
            continue;
        }
        out += caption.at(i);
    }
    return out;
}

void setNameSuffix(QWidget* control, const QString& suffix)
{
    control->setProperty(kSuffix, suffix);
}

void installPopupFactory()
{
    static const bool installed = [] {
        QAccessible::installFactory(&popupFactory); // after Qt's own, so it is asked first
        return true;
    }();
    (void)installed;
}

void nameControls(QWidget* window)
{
    labelPopups(window);
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (w->isWindow() || w->objectName().isEmpty() || w->objectName().startsWith(QLatin1String("qt_")))
            continue;
        const QString given = w->accessibleName();
        const QString derivedBefore = w->property(kDerived).toString();
        if (!given.isEmpty() && given != derivedBefore)
            continue; // named by its window
        const QString name = derivedName(w, window);
        if (name == given)
            continue;
        w->setAccessibleName(name);
        w->setProperty(kDerived, name);
    }
}

} // namespace controlnames

} // namespace shell
