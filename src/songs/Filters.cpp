#include "songs/Filters.h"

#include "platform/Errors.h"
#include "platformgui/Fonts.h"
#include "shell/Widgets.h"
#include "songs/FilterList.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"

#include <QApplication>
#include <QKeyEvent>
#include <QShowEvent>

namespace songs {

namespace {
QPushButton* makeButton(const QString& name, const QString& caption, const QRect& geometry, QWidget* parent)
{
    return shell::widgets::button(parent, name, caption, geometry);
}

QPushButton* makeSignButton(const QString& name, const QString& caption, const QRect& geometry,
                            QWidget* parent)
{
    QPushButton* b = makeButton(name, caption, geometry, parent);
    b->setFont(platform::fonts::widgetFont(QStringLiteral("System"), 20, true));
    // A click on "+" or "-" must leave the keyboard focus in the list: "+" is enabled only while
    // its list has the focus, and it would be disabled by its own press otherwise.
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

bool within(const QWidget* list, const QWidget* w)
{
    // An open in-place editor is a child of the list and counts as the list having the focus.
    return w && (w == list || list->isAncestorOf(w));
}
} // namespace

Filters::Filters() : shell::SvWindow(QStringLiteral("Filters"))
{
    setWindowTitle(QStringLiteral("Filter Editor"));
    // Closing must not destroy the lists: they are the filter lists of the whole run.
    setHideOnClose(true);
    auto* central = new QWidget(this);
    setCentralWidget(central);
    setLayoutSize({441, 252});

    m_types = new FilterList(QStringLiteral("songtypes"), QStringLiteral("Song Types"), central);
    m_types->setGeometry(20, 14, 193, 158);
    songtypes = m_types;
    m_lists = new FilterList(QStringLiteral("Listnames"), QStringLiteral("List Names"), central);
    m_lists->setGeometry(225, 14, 194, 158);
    Listnames = m_lists;

    addtypebutt =
        makeSignButton(QStringLiteral("addtypebutt"), QStringLiteral("+"), {60, 184, 30, 20}, central);
    addtypebutt->setEnabled(false);
    removetypebutt =
        makeSignButton(QStringLiteral("removetypebutt"), QStringLiteral("-"), {135, 184, 30, 20}, central);
    addlistbutt =
        makeSignButton(QStringLiteral("addlistbutt"), QStringLiteral("+"), {267, 184, 30, 20}, central);
    addlistbutt->setEnabled(false);
    removelistbutt =
        makeSignButton(QStringLiteral("removelistbutt"), QStringLiteral("-"), {350, 184, 30, 20}, central);
    closebutt = makeButton(QStringLiteral("closebutt"), QStringLiteral("Cancel"), {20, 219, 69, 20}, central);
    KeepButt =
        makeButton(QStringLiteral("KeepButt"), QStringLiteral("Keep changes"), {225, 219, 194, 20}, central);

    connect(addtypebutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { addRowTo(m_types); }); });
    connect(addlistbutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { addRowTo(m_lists); }); });
    connect(removetypebutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { removeSelectedRowOf(m_types); }); });
    connect(removelistbutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { removeSelectedRowOf(m_lists); }); });
    connect(closebutt, &QPushButton::clicked, this, [this] { platform::runHandler([this] { cancel(); }); });
    connect(KeepButt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { keepChanges(); }); });
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this,
                                [this](QWidget*, QWidget* now) { focusChanged(now); });
}

Filters::~Filters()
{
    // The children go before QObject drops the connection, and losing the focus with them
    // would call back into a half-destroyed window.
    disconnect(m_focusConnection);
}

void Filters::onActivate()
{
    takeUndoCopy();
}

void Filters::showEvent(QShowEvent* event)
{
    shell::SvWindow::showEvent(event);
    // Not every window manager activates a window when it is shown; without a copy taken here
    // Cancel would put back the rows of an earlier showing, or none at all the first time.
    if (!event->spontaneous())
        platform::runHandler([this] { takeUndoCopy(); });
}

void Filters::takeUndoCopy()
{
    t.clear();
    l.clear();
    bakup();
    makeeditable();
}

void Filters::bakup()
{
    t.append(songtypes->rows());
    l.append(Listnames->rows());
}

void Filters::putitbak()
{
    songtypes->deleteAllRows();
    for (const QString& row : std::as_const(t))
        songtypes->addRow(row);
    Listnames->deleteAllRows();
    for (const QString& row : std::as_const(l))
        Listnames->addRow(row);
}

void Filters::makeeditable()
{
    m_types->makeEditable();
    m_lists->makeEditable();
}

void Filters::focusChanged(QWidget* now)
{
    addtypebutt->setEnabled(within(songtypes, now));
    addlistbutt->setEnabled(within(Listnames, now));
}

void Filters::addRowTo(FilterList* list)
{
    list->addRow(QStringLiteral("???"));
    makeeditable();
}

void Filters::removeSelectedRowOf(FilterList* list)
{
    // The first row always stays.
    const int row = list->listIndex();
    if (row > 0)
        list->removeRow(row);
}

void Filters::restoreLists()
{
    // An edit still open is dropped with the rest.
    m_types->finishEditing(false);
    m_lists->finishEditing(false);
    putitbak();
}

void Filters::cancel()
{
    restoreLists();
    hide();
}

void Filters::keepChanges()
{
    // A rename still being typed counts as made.
    m_types->finishEditing(true);
    m_lists->finishEditing(true);
    Songwindow::get().setFilterMenus(songtypes->rows(), Listnames->rows());
    SVmodule::prefshavechanged = true;
    hide();
}

bool Filters::onKeyDown(QKeyEvent* event)
{
    // Escape presses the Cancel button.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        closebutt->click();
        return true;
    }
    return shell::SvWindow::onKeyDown(event);
}

bool Filters::onClose()
{
    // The close box is Cancel: the window only hides (hide-on-close), with the lists put back.
    restoreLists();
    return true;
}

} // namespace songs
