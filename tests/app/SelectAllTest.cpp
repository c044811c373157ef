/*
 * Checks that Select All in any text field of any window selects the field's whole text and leaves
 * focus on it. The test collects each window's shown line, plain-text and rich-text edits and
 * brings the window forward. For every usable field it tries Ctrl+A, and also the Edit menu's
 * Select All where the menu bar has one. Before each try the field is deselected, clicked into and
 * typed into if empty, so an empty selection can never match an empty text.
 */
#include "EveryWindow.h"
#include "ProgramTest.h"

#include "Library.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>

namespace {

class SelectAllTest : public ProgramTest
{
protected:
    SelectAllTest()
    {
        // Two songs, the first with words over two lines, and one member card give the program
        // songs and a member to show.
        testlib::setLibrary({{"Amazing Grace", "G", QStringLiteral("Amazing grace\rhow sweet the sound")},
                             {"Be Thou My Vision", "D", QStringLiteral("Be thou my vision")}});
        testlib::setCards({{"Ann", "1 Road", "555 1", "Guitar", "ann@example.org"}});
    }

    // What the field holds and what of it is selected.
    static std::pair<QString, QString> textAndSelection(QWidget* f)
    {
        // Each helper tests for QLineEdit, then QPlainTextEdit, and otherwise casts to QTextEdit
        // unchecked, so it must only be given the three kinds the test collects.
        if (auto* line = qobject_cast<QLineEdit*>(f))
            return {line->text(), line->selectedText()};
        // Text-edit selections mark paragraph breaks with U+2029 while toPlainText uses a newline,
        // so swapping them lets a full selection compare equal to the text.
        if (auto* plain = qobject_cast<QPlainTextEdit*>(f))
            return {plain->toPlainText(), plain->textCursor().selectedText().replace(QChar(0x2029), u'\n')};
        auto* rich = static_cast<QTextEdit*>(f);
        return {rich->toPlainText(), rich->textCursor().selectedText().replace(QChar(0x2029), u'\n')};
    }

    static bool isReadOnly(QWidget* f)
    {
        if (auto* line = qobject_cast<QLineEdit*>(f))
            return line->isReadOnly();
        if (auto* plain = qobject_cast<QPlainTextEdit*>(f))
            return plain->isReadOnly();
        return static_cast<QTextEdit*>(f)->isReadOnly();
    }

    static void deselect(QWidget* f)
    {
        // Moving the cursor to the end drops any selection, so a selection left by the previous
        // way cannot pass the next check.
        if (auto* line = qobject_cast<QLineEdit*>(f))
            line->deselect();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(f))
            plain->moveCursor(QTextCursor::End);
        else
            static_cast<QTextEdit*>(f)->moveCursor(QTextCursor::End);
    }
};

} // namespace

// Every field of every window that holds text: clicked into, its whole text is selected by the Edit
// menu's Select All where the window's bar has one, and by Ctrl+A.
TEST_F(SelectAllTest, SelectAllSelectsTheWholeTextOfTheFieldClickedInto)
{
    int fieldsTried = 0;
    for (const WindowCase& c : everyWindow()) {
        shell::SvWindow& w = c.window();
        QList<QWidget*> fields;
        for (QWidget* f : shownWidgets(w))
            if (qobject_cast<QLineEdit*>(f) || qobject_cast<QPlainTextEdit*>(f) ||
                qobject_cast<QTextEdit*>(f))
                fields.append(f);
        if (fields.isEmpty())
            continue;
        openWindow(w);
        if (!w.isActiveWindow())
            openWindow(w); // back in front of the output window, which the desk shows as it comes up
        for (QWidget* f : fields) {
            // An empty read-only field can neither be typed into nor hold anything to select, so
            // it is skipped along with disabled fields.
            if (!f->isEnabled() || (textAndSelection(f).first.isEmpty() && isReadOnly(f)))
                continue;
            std::vector<std::pair<const char*, std::function<void()>>> ways = {
                {"Ctrl+A", [f] { QTest::keyClick(f, Qt::Key_A, Qt::ControlModifier); }}};
            if (w.menuItem(QStringLiteral("EditSelectAll")))
                ways.push_back({"Select All", [&w] { w.chooseMenuItem(QStringLiteral("EditSelectAll")); }});
            for (const auto& [way, selectAll] : ways) {
                SCOPED_TRACE(std::string(c.name) + " " + f->objectName().toStdString() + " by " + way);
                deselect(f);
                const auto* area = qobject_cast<QAbstractScrollArea*>(f);
                // Scroll-area edits take mouse input on their viewport, so the click goes there,
                // while a line edit is clicked directly.
                QTest::mouseClick(area ? area->viewport() : f, Qt::LeftButton);
                ASSERT_EQ(QApplication::focusWidget(), f);
                if (textAndSelection(f).first.isEmpty())
                    QTest::keyClicks(f, QStringLiteral("Some text"));
                ++fieldsTried;
                selectAll();
                const auto [text, selected] = textAndSelection(f);
                EXPECT_EQ(selected, text);
                EXPECT_EQ(QApplication::focusWidget(), f);
            }
        }
        w.hide();
    }
    // This floor on the number of fields tried stops the test passing by finding none.
    EXPECT_GT(fieldsTried, 30);
}
