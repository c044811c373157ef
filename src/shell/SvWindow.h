#pragma once

#include "shell/MenuBar.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <QSize>
#include <functional>

class QAction;
class QEventLoop;
class QTimer;

namespace shell {

// The base of every window of the program. It gives:
// - activation and deactivation handlers (onActivate/onDeactivate), which only the window runs:
//   as the platform activates and deactivates it, and once for a window shown that the desktop
//   never activates (its timer "activationGrace" runs out); tests bring a window to the front and
//   count the activations, never call the handlers; and a key handler for keys no control took
//   (onKeyDown);
// - a menu bar of its own, or a copy of the application's bar `Menu`; items are QActions found by
//   name (letter case ignored), and handlers are installed by item name;
// - the close box either closes the window (it is made afresh on next use) or only hides it, for
//   windows that hold settings or unsaved data;
// - a modal show that returns when the window is hidden or closed.
// Every handler runs under runHandler, so no error crosses Qt code.
class SvWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit SvWindow(const QString& objectName, QWidget* parent = nullptr);
    ~SvWindow() override;

    virtual void onActivate() {}
    // As the program shows the window again, before it is drawn: what its activation puts on show
    // (a song in the fields, the library in a list) is put there now, since the window manager
    // activates a window only once it is on screen, and it would be drawn twice, empty at first.
    // Not as the window is made: it is shown then with its controls as made.
    virtual void onShowing() {}
    void noteMade() { m_made = true; } // by its accessor, once the window is made
    virtual void onDeactivate() {}
    // While onActivate runs: whether the window is coming back to the front from one of the
    // program's own dialogs (a message, a question, a file or print dialog) that took the front
    // from it. That is no coming back to the window: what the command behind the dialog did there
    // stays as it left it.
    bool backFromDialog() const { return m_backFromDialog; }
    // A key no control took. Return true when the key was handled.
    virtual bool onKeyDown(QKeyEvent* event);
    // Called before the menus are shown or a shortcut is matched; the default enables nothing
    // beyond the auto-enabled items and the text-editing items.
    virtual void enableMenuItems() {}
    // The close box: return false to keep the window open (hideOnClose hides it instead). An error
    // that leaves it (a save that failed) keeps the window open too.
    virtual bool onClose() { return true; }

    // How a person may resize a window: freely, down to 64 by 64 or the window's own smallest size
    // (its controls keep their places), only larger than its layout, or not at all.
    enum class Resizing { Free, EnlargeOnly, None };
    static constexpr QSize kLargestSize{32000, 32000};
    // Sizes the window, the one place every window's size is set: as it is made, once its menu bar
    // is in place, and again wherever it is put back to that size. Its layout (the central widget)
    // of `layout` points under the menu bar, when it has one, resizable as `resizing` says; the
    // whole window no larger than `largest` and, freely resizable, no smaller than `smallest`, each
    // when given.
    void setLayoutSize(QSize layout, Resizing resizing = Resizing::Free, QSize largest = {},
                       QSize smallest = {});

    // Menu bars.
    void useMainMenu();                        // a copy of the application's bar
    void useMenuBar(const MenuBarSpec& menus); // a bar of its own
    QAction* menuItem(const QString& name) const;
    void addMenuHandler(const QString& itemName, std::function<void()> handler);
    bool hasMenuHandler(const QString& itemName) const;
    void chooseMenuItem(const QString& itemName); // as a person choosing it
    void updateMenuItems();

    void setHideOnClose(bool hide) { m_hideOnClose = hide; }
    bool hideOnClose() const { return m_hideOnClose; }

    void showModal(); // returns when the window is hidden or closed; the window is a dialog
    bool isShownModally() const { return m_modalLoop != nullptr; }

    // A dialog (a question, an editor, the help viewer) belongs to the window that shows it: it
    // opens over that window and stays in front of it, instead of wherever the desktop puts a new
    // window.
    void setDialog(bool dialog);
    void setVisible(bool visible) override;

    // Removes the keyboard focus from every control, so typed keys reach the window's own key
    // handler. Done while the window becomes active, it holds: the window does not then give the
    // focus to its first field, as a window left with no focus otherwise would.
    void removeFocusFromControls();

    // Every in-place editor still open in the window's lists and grids hands its text to its cell,
    // as Return would, and stays open: what is typed is part of the data read next (saved,
    // printed, replaced, or kept as the program ends).
    void commitOpenEditors();

    // A control of this window by its objectName.
    template <class T = QWidget> T* control(const QString& name) const { return findChild<T*>(name); }

signals:
    void hidden();

protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void dispatchMenuItem(const QString& itemName);
    QWidget* firstTabStop() const;
    void keepFocusOffButtons();
    void belongToAsker();
    QHash<QString, std::function<void()>> m_menuHandlers; // lower-case item names
    bool m_hideOnClose = false;
    bool m_activatedSinceShown = false;
    bool m_made = false;            // its accessor has made it: a show from now on is the program's
    bool m_leftWhileHidden = false; // the deactivation handler ran while the window was hidden
    bool m_activating = false;
    bool m_leftForDialog = false;  // the front went to a dialog of the program's own
    bool m_backFromDialog = false; // ... and is coming back from it
    bool m_dialog = false;
    QMetaObject::Connection m_focusConnection;
    QTimer* m_activationGrace; // "activationGrace": from a show until the window is activated, or
                               // until it is clear that the desktop will not activate it
    QEventLoop* m_modalLoop = nullptr;
};

// How a command shows a window modally (the help viewer, a dialog): the window's own showModal,
// unless a test puts another in place so that nothing blocks.
std::function<void(SvWindow&)>& modalShow();

// The application's own menu handlers, serving items no window in front handles
// ("Page set up", "Selvane Help"), and its enable handler.
namespace appmenu {
void setHandler(const QString& itemName, std::function<void()> handler);
bool handle(const QString& itemName);
void setEnableHandler(std::function<void(SvWindow&)> handler);
void enable(SvWindow& window);
} // namespace appmenu

// Every window class that made an instance, so that all of them can be ended at once (a test's
// clean slate).
namespace windowregistry {
void note(void (*destroy)());
void destroyAll(); // newest class first; deferred deletions are carried out before it returns
} // namespace windowregistry

// One instance per window class, created on first use. A window closed by its close box is
// deleted, and the next use creates it afresh.
template <class W> class WindowAccessor
{
public:
    static W& get()
    {
        if (!slot()) {
            windowregistry::note(&WindowAccessor<W>::destroy);
            W* w = new W();
            w->noteMade();
            w->setAttribute(Qt::WA_DeleteOnClose, true);
            slot() = w;
        }
        return *slot();
    }
    static bool exists() { return !slot().isNull(); }
    static W* ifExists() { return slot().data(); }
    static void destroy()
    {
        if (slot()) {
            W* w = slot().data();
            slot().clear();
            w->setAttribute(Qt::WA_DeleteOnClose, false);
            delete w;
        }
    }

private:
    static QPointer<W>& slot()
    {
        static QPointer<W> s;
        return s;
    }
};

} // namespace shell
