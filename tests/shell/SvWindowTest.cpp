#include "WindowTest.h"

#include "platform/Errors.h"
#include "platformgui/Seams.h"
#include "shell/SvWindow.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>

namespace {
class CountingWindow : public shell::SvWindow
{
public:
    CountingWindow() : shell::SvWindow(QStringLiteral("CountingWindow")) {}
    void onActivate() override { ++activations; }
    int activations = 0;
};

// A window that saves as it is left, with a save that fails while `failing`.
class LeavingWindow : public shell::SvWindow
{
public:
    LeavingWindow() : shell::SvWindow(QStringLiteral("LeavingWindow")) {}
    bool onClose() override
    {
        ++closes;
        if (failing)
            throw platform::NilObjectError();
        return true;
    }
    void onDeactivate() override
    {
        ++leaves;
        if (failing)
            throw platform::NilObjectError();
    }
    bool failing = false;
    int closes = 0;
    int leaves = 0;
};

// Once this returns, the window shown has run its activation or will not: the desktop activated
// it, or the time the window gives it to do so is over.
void waitForActivationSettled(const shell::SvWindow& w)
{
    const auto* grace = w.findChild<QTimer*>(QStringLiteral("activationGrace"));
    ASSERT_NE(grace, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([grace] { return !grace->isActive(); }));
}

class SvWindowLeavingTest : public AppTest
{
protected:
    static void deactivate(QWidget& w)
    {
        QEvent event(QEvent::WindowDeactivate);
        QCoreApplication::sendEvent(&w, &event);
    }
};
} // namespace

// A shown window does what it does on activation exactly once, whether or not the window
// manager ever activates it.
TEST(SvWindowTest, AShownWindowRunsItsActivationOnceEvenWhenNeverActivated)
{
    CountingWindow w;
    w.show();
    waitForActivationSettled(w);
    EXPECT_EQ(w.activations, 1);

    w.hide();
    QCoreApplication::processEvents();
    waitForActivationSettled(w);
    EXPECT_EQ(w.activations, 1); // nothing for a hidden window

    w.show();
    waitForActivationSettled(w);
    EXPECT_EQ(w.activations, 2);
}

// Each activation the platform delivers runs the window's activation handler once, and the wait for
// an activation that never comes adds no second run: a window shown, brought back from another
// window, and shown again after it was hidden.
TEST(SvWindowTest, EachActivationRunsTheHandlerOnce)
{
    CountingWindow w;
    shown(w);
    waitForActivationSettled(w);
    EXPECT_EQ(w.activations, 1);

    shown(w); // back from another window
    EXPECT_EQ(w.activations, 2);

    w.hide();
    shown(w);
    waitForActivationSettled(w);
    EXPECT_EQ(w.activations, 3);
}

// The close box of a window whose close handler fails leaves the window on screen, and the failure
// is told once: the message, taking the front from the window, runs no second save under it.
TEST_F(SvWindowLeavingTest, AFailedCloseKeepsTheWindowAndIsToldOnce)
{
    LeavingWindow w;
    w.failing = true;
    w.show();
    seams.messages->onShow = [&w] { deactivate(w); };
    w.close();
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.closes, 1);
    EXPECT_EQ(w.leaves, 0);
    EXPECT_EQ(seams.messages->shown, QStringList({platform::kNilObjectMessage}));

    w.failing = false;
    seams.messages->onShow = nullptr;
    w.close();
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.closes, 2);
    EXPECT_EQ(seams.messages->shown.size(), 1);
}

// A window on screen is left each time it loses the front; one off screen is left once, however
// often the front passes over it afterwards, until it is shown again.
TEST_F(SvWindowLeavingTest, AHiddenWindowIsLeftOnceUntilShownAgain)
{
    LeavingWindow w;
    w.show();
    deactivate(w);
    deactivate(w);
    EXPECT_EQ(w.leaves, 2);

    w.hide();
    QCoreApplication::processEvents();
    deactivate(w);
    deactivate(w);
    EXPECT_EQ(w.leaves, 3);

    w.show();
    deactivate(w);
    EXPECT_EQ(w.leaves, 4);
}

namespace {
// A window of one control of each kind, its keys recorded, that may give up the focus whenever it
// becomes active, as the song and meeting windows do.
class KeyWindow : public shell::SvWindow
{
public:
    KeyWindow(QWidget* first, bool removesFocus)
        : shell::SvWindow(QStringLiteral("KeyWindow")), m_removesFocus(removesFocus)
    {
        auto* central = new QWidget(this);
        setCentralWidget(central);
        first->setParent(central);
        first->setObjectName(QStringLiteral("first"));
        first->setGeometry(10, 10, 120, 22);
        field = new QLineEdit(central);
        field->setObjectName(QStringLiteral("field"));
        field->setGeometry(10, 40, 120, 22);
        resize(200, 100);
    }
    void onActivate() override
    {
        if (m_removesFocus)
            removeFocusFromControls();
    }
    bool onKeyDown(QKeyEvent* event) override
    {
        keys.append(event->key());
        return true;
    }

    QLineEdit* field;
    QList<int> keys;

private:
    bool m_removesFocus;
};

// Opened as a person opens it: shown and brought to the front, its activation left to Qt.
void open(shell::SvWindow& w)
{
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
}

// A key as the keyboard sends it: to the control with the focus, or else to the window.
void press(shell::SvWindow& w, Qt::Key key)
{
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus ? focus : &w, key);
}
} // namespace

// The first key after a window opens reaches the window's own key handler, not a control it
// happens to find first: neither a field where the window gives up the focus on activation, nor a
// button, pop-up menu or slider, which would be worked by a stray key.
TEST(SvWindowTest, TheFirstKeyAfterOpeningReachesTheWindow)
{
    struct Case
    {
        const char* name;
        std::function<QWidget*()> first;
        bool removesFocus;
    };
    const Case cases[] = {
        {"a field, the focus removed on activation", [] { return new QLineEdit; }, true},
        {"a button", [] { return new QPushButton(QStringLiteral("Close")); }, false},
        {"a pop-up menu",
         [] {
             auto* popup = new QComboBox;
             popup->addItems({QStringLiteral("January"), QStringLiteral("February")});
             return popup;
         },
         false},
        {"a slider", [] { return new QSlider(Qt::Horizontal); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KeyWindow w(c.first(), c.removesFocus);
        open(w);
        waitForActivationSettled(w);
        press(w, Qt::Key_PageUp);
        press(w, Qt::Key_A);
        EXPECT_EQ(w.keys, QList<int>({Qt::Key_PageUp, Qt::Key_A}));
        EXPECT_TRUE(w.field->text().isEmpty());
        auto* popup = w.findChild<QComboBox*>(QStringLiteral("first"));
        EXPECT_TRUE(!popup || popup->currentIndex() == 0);
    }
}

// A window that does not give up the focus still opens with it in its first field.
TEST(SvWindowTest, AWindowThatKeepsTheFocusOpensWithItInItsFirstField)
{
    KeyWindow w(new QLineEdit, false);
    open(w);
    EXPECT_EQ(QApplication::focusWidget(), w.findChild<QLineEdit*>(QStringLiteral("first")));
}

TEST(SvWindowTest, ADialogOpensOverTheWindowThatShowsIt)
{
    shell::SvWindow asker(QStringLiteral("asker"));
    shell::SvWindow other(QStringLiteral("other"));
    shell::SvWindow dialog(QStringLiteral("dialog"));
    dialog.setDialog(true);
    EXPECT_EQ(dialog.windowType(), Qt::Dialog);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowCloseButtonHint);
    for (shell::SvWindow* w : {&asker, &other}) {
        open(*w);
        dialog.show();
        ASSERT_NE(dialog.windowHandle(), nullptr);
        EXPECT_EQ(dialog.windowHandle()->transientParent(), w->windowHandle())
            << w->objectName().toStdString();
        dialog.hide();
    }
    // A window shown modally is a dialog of the window that asked.
    shell::SvWindow modal(QStringLiteral("modal"));
    modal.move(30, 70);
    QTimer::singleShot(50, &modal, [&] {
        EXPECT_EQ(modal.windowType(), Qt::Dialog);
        EXPECT_EQ(modal.windowHandle()->transientParent(), other.windowHandle());
        modal.hide();
    });
    modal.showModal();
    EXPECT_EQ(modal.pos(), QPoint(30, 70)); // a window keeps its place as it becomes a dialog
}

// A window that asks as it is being shown, before the desktop brings it to the front, still owns
// its dialogs.
TEST(SvWindowTest, ADialogBelongsToTheWindowJustShownBeforeItComesToTheFront)
{
    shell::SvWindow before(QStringLiteral("before"));
    open(before);
    shell::SvWindow asker(QStringLiteral("asker"));
    shell::SvWindow dialog(QStringLiteral("dialog"));
    dialog.setDialog(true);
    before.hide(); // as a button that leads to another window does
    asker.show();
    ASSERT_NE(QApplication::activeWindow(), &asker); // not yet in front
    EXPECT_EQ(platform::dialogOwner(&dialog), &asker);
    asker.hide();
    EXPECT_EQ(platform::dialogOwner(&dialog), nullptr); // nothing on show: the dialog is a window of its own
}
