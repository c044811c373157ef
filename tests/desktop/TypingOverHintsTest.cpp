#include "DesktopTest.h"

#include "meetings/meetingwindow.h"
#include "projector/Pjwindow.h"
#include "projector/Words.h"
#include "shell/TopHooks.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

using namespace desktop;

namespace {

using TypingOverHintsTest = DesktopTest;

QString textOf(const QWidget* field)
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    return static_cast<const QPlainTextEdit*>(field)->toPlainText();
}

// The window in front, where the program knows it stands: clicks go where its controls are.
bool onShow(QWidget& w)
{
    return inFront(w) && waitFor([&] { return insideOnScreen(&w) == w.mapToGlobal(QPoint(0, 0)); });
}

} // namespace

// A person clicks into a field that still shows its hint and types: what they typed replaces the
// hint, whether the click came while its window was in front or brought it there.
TEST_F(TypingOverHintsTest, AClickAndTheTypingReplaceTheHint)
{
    struct Case
    {
        const char* what;
        shell::WindowId window;
        std::function<QWidget*()> field;
    };
    const Case cases[] = {
        {"the meeting info line", shell::WindowId::Meetings,
         [] { return meetings::meetingwindow::get().info; }},
        {"the desk's message", shell::WindowId::Desk,
         [] { return projector::Pjwindow::get().messagefield->viewport(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QWidget* w = shell::navigation::window(c.window);
        ASSERT_TRUE(w);
        ASSERT_TRUE(onShow(*w));
        QWidget* clicked = c.field();
        QWidget* field =
            qobject_cast<QPlainTextEdit*>(clicked->parentWidget()) ? clicked->parentWidget() : clicked;
        const QString hint = textOf(field);
        ASSERT_TRUE(hint.startsWith(QStringLiteral("Type ")));
        clickOn(clicked);
        ASSERT_TRUE(waitFor([&] { return field->hasFocus(); }));
        typeText(QStringLiteral("Easter Sunday"));
        EXPECT_TRUE(waitFor([&] { return textOf(field) == QStringLiteral("Easter Sunday"); }))
            << textOf(field).toStdString();
    }

    // Sent, the congregation sees what was typed alone.
    projector::Pjwindow& desk = projector::Pjwindow::get();
    clickOn(desk.sendmessbutt);
    EXPECT_TRUE(waitFor(
        [] { return projector::Words::get().StaticText1->value() == QStringLiteral("Easter Sunday"); }));
}

// The click that brings the window to the front lands in the field.
TEST_F(TypingOverHintsTest, TheClickThatBringsTheWindowToTheFrontSelectsTheHintToo)
{
    meetings::meetingwindow& w = meetings::meetingwindow::get();
    ASSERT_TRUE(onShow(w));
    QWidget other;
    other.setWindowTitle(QStringLiteral("Another program"));
    other.setGeometry(w.geometry().right() - 200, w.geometry().bottom() - 150, 150, 100);
    ASSERT_TRUE(inFront(other));
    ASSERT_FALSE(w.isActiveWindow());
    clickOn(w.info);
    ASSERT_TRUE(waitFor([&] { return w.info->hasFocus(); })) << QApplication::focusWidget();
    typeText(QStringLiteral("Easter Sunday"));
    EXPECT_TRUE(waitFor([&] { return w.info->text() == QStringLiteral("Easter Sunday"); }))
        << w.info->text().toStdString();
}
