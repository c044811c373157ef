#include "MeetingTestSupport.h"

#include "platform/BinaryStream.h"

#include <QPushButton>

namespace {

// The info line and the comments begin with a hint ("Type meeting info here, date, time etc.", "?"):
// a person who clicks or tabs into one and types replaces the hint.
class MeetingHintsTest : public MeetingTest
{
protected:
    // The texts the printed song list carries.
    QStringList printedList(meetings::meetingwindow& w)
    {
        seams.printService->jobs.clear();
        w.chooseMenuItem(QStringLiteral("printlist"));
        QStringList texts;
        for (const RecordingGraphics::Op& op : onlyJob().texts())
            texts.append(op.text);
        return texts;
    }

    // Tab pressed until the field has the keyboard; a failure when it never does.
    static void tabInto(QWidget* field)
    {
        for (int presses = 0; presses < 30 && !field->hasFocus(); ++presses)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        ASSERT_TRUE(field->hasFocus());
    }
};

} // namespace

TEST_F(MeetingHintsTest, WhatIsTypedWhereAHintStandsReplacesItAndIsWhatIsSavedAndPrinted)
{
    struct Case
    {
        const char* what;
        std::function<QLineEdit*(meetings::meetingwindow&)> reach; // the field, with the keyboard
        const char* hint;
    };
    const Case cases[] = {
        {"the info line, clicked",
         [](meetings::meetingwindow& w) {
             click(w.info);
             return w.info;
         },
         "Type meeting info here, date, time etc."},
        {"the info line after Reset, clicked",
         [this](meetings::meetingwindow& w) {
             seams.confirmation->answer = true;
             QTest::mousePress(w.resetButt, Qt::LeftButton);
             click(w.info);
             return w.info;
         },
         "Type meeting info here, time, date etc."},
        {"the info line, reached by Tab from the library list",
         [](meetings::meetingwindow& w) {
             clickRow(w.box, 1);
             tabInto(w.info);
             return w.info;
         },
         "Type meeting info here, date, time etc."},
        {"a comment, clicked",
         [](meetings::meetingwindow& w) {
             click(w.coments(2));
             return w.coments(2);
         },
         "?"},
        {"a comment, reached by Tab from the info line",
         [](meetings::meetingwindow& w) {
             w.info->setText(QStringLiteral("Harvest"));
             click(w.info);
             tabInto(w.coments(2));
             return w.coments(2);
         },
         "?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        endPlanner();
        meetings::meetingwindow& w = planner();
        dragRow(w, 4, 2);
        QLineEdit* field = c.reach(w);
        ASSERT_EQ(field->text(), QLatin1String(c.hint));
        QTest::keyClicks(field, QStringLiteral("Easter Sunday"));
        EXPECT_EQ(field->text(), QStringLiteral("Easter Sunday"));
    }

    // The plan as typed is the plan saved and printed, with no hint left in it.
    endPlanner();
    meetings::meetingwindow& w = planner();
    dragRow(w, 4, 2);
    click(w.info);
    QTest::keyClicks(w.info, QStringLiteral("Easter Sunday 10am"));
    click(w.coments(2));
    QTest::keyClicks(w.coments(2), QStringLiteral("Welcome song"));
    saveAs(w, QStringLiteral("easter"));
    platform::BinaryReader file(readFile(QStringLiteral("easter.lst")));
    QStringList saved;
    for (int i = 0; i < 13; ++i)
        saved.append(file.readText());
    EXPECT_EQ(saved.first(), QStringLiteral("Easter Sunday 10am"));
    EXPECT_EQ(saved.mid(9), QStringList({"4...Here I Am To Worship", "E", "Welcome song", "3"}));
    const QStringList printed = printedList(w);
    EXPECT_TRUE(printed.contains(QStringLiteral("Easter Sunday 10am"))) << printed.join(u'|').toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Welcome song"))) << printed.join(u'|').toStdString();
}

TEST_F(MeetingHintsTest, ThePersonsOwnTextAndAShiftClickAreAsBefore)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 4, 2);

    // A text of the person's own takes the caret where the click put it.
    w.info->setText(QStringLiteral("Easter"));
    click(w.info);
    QTest::keyClicks(w.info, QStringLiteral(" 10am"));
    EXPECT_EQ(w.info->text(), QStringLiteral("Easter 10am"));

    // A Shift-click empties a hint as it empties any text.
    w.coments(2)->setText(QStringLiteral("?"));
    shiftClick(w.coments(2));
    EXPECT_EQ(w.coments(2)->text(), QString());
    QTest::keyClicks(w.coments(2), QStringLiteral("all verses"));
    EXPECT_EQ(w.coments(2)->text(), QStringLiteral("all verses"));
}
