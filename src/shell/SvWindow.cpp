#include "shell/SvWindow.h"

#include "shell/ControlNames.h"
#include "shell/Controls.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"

#include "platform/Errors.h"
#include "platformgui/Seams.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <utility>
#include <vector>

namespace shell {

namespace appmenu {
namespace {
QHash<QString, std::function<void()>>& handlers()
{
    static QHash<QString, std::function<void()>> h;
    return h;
}
std::function<void(SvWindow&)>& enabler()
{
    static std::function<void(SvWindow&)> e;
    return e;
}
} // namespace

void setHandler(const QString& itemName, std::function<void()> handler)
{
    handlers()[itemName.toLower()] = std::move(handler);
}

bool handle(const QString& itemName)
{
    const auto it = handlers().constFind(itemName.toLower());
    if (it == handlers().constEnd() || !*it)
        return false;
    (*it)();
    return true;
}

void setEnableHandler(std::function<void(SvWindow&)> handler)
{
    enabler() = std::move(handler);
}

void enable(SvWindow& window)
{
    if (enabler())
        enabler()(window);
}
} // namespace appmenu

namespace {
constexpr int kActivationGraceMs = 250;
} // namespace

SvWindow::SvWindow(const QString& objectName, QWidget* parent) : QMainWindow(parent)
{
    setObjectName(objectName);
    controlnames::installPopupFactory();
    // A name that follows a caption is brought up to date before a screen reader speaks the
    // control that takes the focus.
    m_focusConnection = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        if (now && isAncestorOf(now))
            controlnames::nameControls(this);
    });
    // Some window managers never activate a window the program shows. What a window does on
    // activation (fill its fields, take fresh copies) must happen all the same, once it is clear
    // that no activation is coming. Each show starts the wait afresh.
    m_activationGrace = new QTimer(this);
    m_activationGrace->setObjectName(QStringLiteral("activationGrace"));
    m_activationGrace->setSingleShot(true);
    m_activationGrace->setInterval(kActivationGraceMs);
    connect(m_activationGrace, &QTimer::timeout, this, [this] {
        if (isVisible() && !m_activatedSinceShown && !isActiveWindow()) {
            m_activatedSinceShown = true;
            m_activating = true;
            platform::runHandler([this] { onActivate(); });
            m_activating = false;
            controlnames::nameControls(this);
        }
    });
}

SvWindow::~SvWindow()
{
    // The controls go before QObject drops the connection, and the focus may move as they go.
    disconnect(m_focusConnection);
    if (m_modalLoop)
        m_modalLoop->quit();
}

bool SvWindow::onKeyDown(QKeyEvent*)
{
    return false;
}

void SvWindow::setLayoutSize(QSize layout, Resizing resizing, QSize largest, QSize smallest)
{
    const int barHeight = menuWidget() ? menuWidget()->sizeHint().height() : 0;
    const QSize whole(layout.width(), layout.height() + barHeight);
    // The content has the layout's size at once, not only once the window is first shown.
    if (QWidget* content = centralWidget())
        content->resize(layout);
    switch (resizing) {
    case Resizing::Free:
        setMinimumSize(smallest.isValid() ? smallest : QSize(64, 64));
        break;
    case Resizing::EnlargeOnly:
        setMinimumSize(whole);
        break;
    case Resizing::None:
        setFixedSize(whole);
        return;
    }
    if (largest.isValid())
        setMaximumSize(largest);
    resize(whole);
}

void SvWindow::useMainMenu()
{
    useMenuBar(mainMenuSpec());
}

void SvWindow::useMenuBar(const MenuBarSpec& menus)
{
    auto* bar = new QMenuBar(this);
    bar->setNativeMenuBar(false);
    buildMenuBar(bar, menus, [this](const QString& name) { dispatchMenuItem(name); });
    for (QMenu* menu : bar->findChildren<QMenu*>())
        connect(menu, &QMenu::aboutToShow, this, &SvWindow::updateMenuItems);
    setMenuBar(bar);
    updateMenuItems();
}

QAction* SvWindow::menuItem(const QString& name) const
{
    return findMenuItem(qobject_cast<QMenuBar*>(menuWidget()), name);
}

void SvWindow::addMenuHandler(const QString& itemName, std::function<void()> handler)
{
    m_menuHandlers[itemName.toLower()] = std::move(handler);
}

bool SvWindow::hasMenuHandler(const QString& itemName) const
{
    return m_menuHandlers.contains(itemName.toLower());
}

void SvWindow::chooseMenuItem(const QString& itemName)
{
    updateMenuItems();
    QAction* item = menuItem(itemName);
    if (item && item->isEnabled())
        item->trigger();
}

void SvWindow::updateMenuItems()
{
    auto* bar = qobject_cast<QMenuBar*>(menuWidget());
    if (!bar)
        return;
    platform::runHandler([&] {
        resetMenuEnables(bar);
        enableStandardEditItems(bar);
        enableMenuItems();
        appmenu::enable(*this);
    });
}

void SvWindow::dispatchMenuItem(const QString& itemName)
{
    platform::runHandler([&] {
        const auto it = m_menuHandlers.constFind(itemName.toLower());
        if (it != m_menuHandlers.constEnd() && *it) {
            (*it)();
            return;
        }
        if (isStandardEditItem(itemName)) {
            performStandardEditItem(itemName);
            return;
        }
        appmenu::handle(itemName);
    });
}

bool SvWindow::event(QEvent* event)
{
    switch (event->type()) {
    case QEvent::WindowActivate:
        m_activatedSinceShown = true;
        m_activationGrace->stop();
        platform::noteWindowInFront(this);
        m_activating = true;
        m_backFromDialog = std::exchange(m_leftForDialog, false);
        platform::runHandler([this] { onActivate(); });
        m_backFromDialog = false;
        m_activating = false;
        controlnames::nameControls(this);
        break;
    case QEvent::WindowDeactivate: {
        // Noted whatever the window does on leaving: the message of an error is such a dialog too.
        const QWidget* modal = QApplication::activeModalWidget();
        m_leftForDialog = modal && modal->window() != this;
        // A window off screen has been left once: activations that pass over it later (the focus
        // coming back from a message box to a window that was hiding) leave nothing more to do.
        if ((isHidden() && m_leftWhileHidden) || platform::errorBeingTold())
            break;
        m_leftWhileHidden = isHidden();
        platform::runHandler([this] { onDeactivate(); });
        break;
    }
    case QEvent::ShortcutOverride:
        // Bring the items' enabled states up to date before Qt matches a shortcut against them.
        updateMenuItems();
        break;
    default:
        break;
    }
    return QMainWindow::event(event);
}

void SvWindow::keyPressEvent(QKeyEvent* event)
{
    bool handled = false;
    platform::runHandler([&] { handled = onKeyDown(event); });
    if (!handled)
        QMainWindow::keyPressEvent(event);
}

void SvWindow::closeEvent(QCloseEvent* event)
{
    bool close = true;
    // A close handler that failed (a save that could not be written, already told) keeps the
    // window on screen: the person can try again, or leave another way.
    const bool ran = platform::runHandler([&] { close = onClose(); });
    if (!ran || !close) {
        event->ignore();
        return;
    }
    // A close box never leaves the program out of reach. A message the close showed (a save that
    // shortened texts, say) ran its own event loop while the window was still on screen: only once
    // the close is over can it be seen whether a window is left. The welcome window's own close is
    // the program's end, and so is the program's quit closing every window, which is over before
    // this runs.
    if (navigation::ifExists(WindowId::Welcome) != this)
        QTimer::singleShot(0, qApp,
                           [] { platform::runHandler([] { navigation::showWelcomeIfNothingOnShow(); }); });
    if (m_hideOnClose) {
        event->ignore();
        hide();
        return;
    }
    event->accept();
    emit hidden();
}

void SvWindow::commitOpenEditors()
{
    for (ListBox* list : findChildren<ListBox*>())
        list->commitOpenEditors();
}

void SvWindow::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    if (event->spontaneous())
        return;
    platform::noteWindowInFront(this); // until the desktop brings another to the front
    widgets::keepReadable(this);
    controlnames::nameControls(this);
    keepFocusOffButtons();
    m_leftWhileHidden = false;
    m_leftForDialog = false;
    m_activatedSinceShown = false;
    m_activationGrace->start();
    if (m_made)
        platform::runHandler([this] { onShowing(); });
}

QWidget* SvWindow::firstTabStop() const
{
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain())
        if (isAncestorOf(w) && w->isVisibleTo(this) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus))
            return w;
    return nullptr;
}

void SvWindow::keepFocusOffButtons()
{
    // A window must not open with the keyboard focus on a control that takes no typing: a stray
    // Space would press a button (Quit, Exit, Close - Abort), and Page Up, Home or End would move a
    // pop-up menu or a slider instead of reaching the window. The window itself holds the focus
    // until a control takes it.
    QWidget* next = focusWidget() && focusWidget() != this ? focusWidget() : firstTabStop();
    const auto* popup = qobject_cast<QComboBox*>(next);
    if (qobject_cast<QAbstractButton*>(next) || qobject_cast<QAbstractSlider*>(next) ||
        (popup && !popup->isEditable()))
        setFocus(Qt::OtherFocusReason);
}

void SvWindow::removeFocusFromControls()
{
    QWidget* focus = focusWidget();
    if (focus && focus != this)
        focus->clearFocus();
    // A window becoming active gives the focus to the control that last had it, or else to its
    // first field: the window itself takes it, so that neither does.
    if (m_activating || !isActiveWindow())
        setFocus(Qt::OtherFocusReason);
}

void SvWindow::setDialog(bool dialog)
{
    if (dialog == m_dialog)
        return;
    m_dialog = dialog;
    // A new window type makes a new native window, hidden; the window keeps its place and size.
    const bool placed = testAttribute(Qt::WA_Moved);
    const QRect frame = geometry();
    const Qt::WindowFlags hints = Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                  Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    setWindowFlags((windowFlags() & ~Qt::WindowType_Mask & ~Qt::WindowContextHelpButtonHint) | hints |
                   (dialog ? Qt::Dialog : Qt::Window));
    resize(frame.size());
    if (placed)
        move(frame.topLeft());
}

void SvWindow::setVisible(bool visible)
{
    if (visible && m_dialog && isHidden())
        belongToAsker();
    QMainWindow::setVisible(visible);
}

void SvWindow::belongToAsker()
{
    QWidget* owner = platform::dialogOwner(this);
    if (!windowHandle())
        create();
    if (QWindow* handle = windowHandle())
        handle->setTransientParent(owner ? owner->window()->windowHandle() : nullptr);
}

void SvWindow::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    if (!event->spontaneous())
        emit hidden();
}

void SvWindow::showModal()
{
    if (m_modalLoop)
        return;
    setDialog(true);
    QEventLoop loop;
    m_modalLoop = &loop;
    const Qt::WindowModality before = windowModality();
    setWindowModality(Qt::ApplicationModal);
    const auto connection = connect(this, &SvWindow::hidden, &loop, &QEventLoop::quit);
    show();
    raise();
    activateWindow();
    const QPointer<SvWindow> self(this);
    loop.exec();
    if (!self)
        return; // closed by its close box and already deleted
    disconnect(connection);
    m_modalLoop = nullptr;
    if (!isHidden())
        hide();
    setWindowModality(before);
}

std::function<void(SvWindow&)>& modalShow()
{
    static std::function<void(SvWindow&)> show = [](SvWindow& window) { window.showModal(); };
    return show;
}

namespace windowregistry {
namespace {
std::vector<void (*)()>& destroyers()
{
    static std::vector<void (*)()> d;
    return d;
}
} // namespace

void note(void (*destroy)())
{
    auto& d = destroyers();
    if (std::find(d.begin(), d.end(), destroy) == d.end())
        d.push_back(destroy);
}

void destroyAll()
{
    auto& d = destroyers();
    for (auto it = d.rbegin(); it != d.rend(); ++it)
        (*it)();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace windowregistry

} // namespace shell
