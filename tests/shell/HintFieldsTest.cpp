#include "TestSupport.h"

#include "shell/HintFields.h"

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QVBoxLayout>
#include <functional>

namespace {

const QString kHint = QStringLiteral("Type messages here...");

// A field of each kind that begins with its hint, in a window with another field that holds the
// keyboard first.
struct HintWindow
{
    HintWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        for (QWidget* w : std::initializer_list<QWidget*>{elsewhere, line, lines})
            layout->addWidget(w);
        line->setText(kHint);
        lines->setPlainText(kHint);
        shell::selectsHint(line, {kHint});
        shell::selectsHint(lines, {kHint});
        window.show();
        window.activateWindow();
        elsewhere->setFocus();
    }
    QWidget window;
    QLineEdit* elsewhere = new QLineEdit;
    QLineEdit* line = new QLineEdit;
    QPlainTextEdit* lines = new QPlainTextEdit;
};

// One kind of field as the test reads and clicks it.
struct Field
{
    const char* kind;
    std::function<QWidget*(HintWindow&)> clicked; // where a click on the field lands
    std::function<QString(HintWindow&)> selected;
    std::function<QPoint(HintWindow&, int)> atCharacter; // in `clicked`
};

const Field kFields[] = {
    {"one line", [](HintWindow& h) { return static_cast<QWidget*>(h.line); },
     [](HintWindow& h) { return h.line->selectedText(); },
     [](HintWindow& h, int i) {
         h.line->setCursorPosition(i);
         return h.line->inputMethodQuery(Qt::ImCursorRectangle).toRect().center();
     }},
    {"several lines", [](HintWindow& h) { return h.lines->viewport(); },
     [](HintWindow& h) { return h.lines->textCursor().selectedText(); },
     [](HintWindow& h, int i) {
         QTextCursor at = h.lines->textCursor();
         at.setPosition(i);
         return h.lines->cursorRect(at).center();
     }},
};

} // namespace

// Only a click that gives the field the keyboard selects the hint: a click in a field that has the
// keyboard places the caret, and a drag selects what it covers.
TEST(HintFieldsTest, OnlyTheClickThatGivesTheKeyboardSelectsTheHint)
{
    for (const Field& f : kFields) {
        SCOPED_TRACE(f.kind);
        HintWindow h;
        ASSERT_TRUE(QTest::qWaitForWindowActive(&h.window));
        QWidget* target = f.clicked(h);
        const QPoint start = f.atCharacter(h, 0), inWord = f.atCharacter(h, 2), wordEnd = f.atCharacter(h, 4);
        ASSERT_EQ(f.selected(h), QString());

        QTest::mouseClick(target, Qt::LeftButton, {}, inWord);
        EXPECT_EQ(f.selected(h), kHint);
        QTest::mouseClick(target, Qt::LeftButton, {}, inWord);
        EXPECT_EQ(f.selected(h), QString());

        h.elsewhere->setFocus();
        QTest::mousePress(target, Qt::LeftButton, {}, start);
        QTest::mouseMove(target, wordEnd);
        QTest::mouseRelease(target, Qt::LeftButton, {}, wordEnd);
        EXPECT_EQ(f.selected(h), QStringLiteral("Type"));
    }
}
