#include "MeetingTestSupport.h"

#include "meetings/MeetingList.h"
#include "store/SVmodule.h"

#include <QAccessible>
#include <QAction>
#include <QPushButton>
#include <QSet>

namespace {

// A meeting plan is work: it counts as changed from what was last saved, loaded or reset, and a
// list loaded over a changed plan asks first.
class MeetingPlanWorkTest : public MeetingTest
{
protected:
    // A list file whose info line reads `info`, every slot empty.
    void writeList(const QString& name, const QString& info)
    {
        meetings::meetinglist::Plan plan = meetings::meetinglist::decode({});
        plan.info = info;
        writeFile(name, meetings::meetinglist::encode(plan));
    }
    static void typeInto(QLineEdit* field, const QString& text)
    {
        field->setFocus();
        QTest::keyClicks(field, text);
    }
    static void chooseCount(meetings::meetingwindow& w, int slot, int item)
    {
        click(w.sung(slot));
        ASSERT_TRUE(w.cm->isVisible());
        w.cm->actions()[item]->trigger();
        w.cm->hide();
    }
};

QString spoken(QWidget* w, QAccessible::Text what = QAccessible::Name)
{
    return QAccessible::queryAccessibleInterface(w)->text(what);
}

} // namespace

TEST_F(MeetingPlanWorkTest, ThePlanIsChangedUntilItIsSavedLoadedOrReset)
{
    meetings::meetingwindow& w = planner();
    seams.confirmation->saveAnswer = platform::SaveAnswer::DontSave; // a list loaded over a change
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"a new window", [] {}},
        {"a song dropped into a slot", [&] { dragRow(w, 0, 2); }},
        {"saved", [&] { saveAs(w, QStringLiteral("sunday.lst")); }},
        {"a comment typed", [&] { typeInto(w.coments(2), QStringLiteral("slow")); }},
        {"the comment typed back as it was",
         [&] {
             for (int i = 0; i < 4; ++i)
                 QTest::keyClick(w.coments(2), Qt::Key_Backspace);
         }},
        {"a count raised from its menu", [&] { chooseCount(w, 2, 0); }},
        {"the saved list loaded over it", [&] { load(w, QStringLiteral("sunday.lst")); }},
        {"the library searched by key",
         [&] {
             shown(w);
             type(w, QStringLiteral("G"));
         }},
        {"the info line typed", [&] { typeInto(w.info, QStringLiteral(" Easter")); }},
        {"Reset, answered No",
         [&] {
             seams.confirmation->answer = false;
             QTest::mousePress(w.resetButt, Qt::LeftButton);
         }},
        {"Reset, answered Yes",
         [&] {
             seams.confirmation->answer = true;
             QTest::mousePress(w.resetButt, Qt::LeftButton);
         }},
        {"hidden and shown again",
         [&] {
             w.hide();
             shown(w);
         }},
    };
    const bool changed[] = {false, true, false, true, false, true, false, false, true, true, false, false};
    for (size_t i = 0; i < std::size(steps); ++i) {
        steps[i].second();
        EXPECT_EQ(w.planChanged(), changed[i]) << steps[i].first;
    }
    EXPECT_EQ(seams.confirmation->saveQuestions.size(), 1); // the load over the raised count
    EXPECT_EQ(w.info->text(), QStringLiteral("Type meeting info here, time, date etc."));
}

// "Load List" over a changed plan asks first: Cancel, or a cancelled save dialog, keeps the plan
// and opens nothing; "Save" saves it and then loads; "Don't Save" loads. An unchanged plan is
// loaded over without a question.
TEST_F(MeetingPlanWorkTest, LoadListOffersAChangedPlanForSavingFirst)
{
    using platform::SaveAnswer;
    struct Case
    {
        const char* what;
        bool changed;
        SaveAnswer answer;
        QStringList chosen; // in the dialogs, in turn; empty: cancelled
        QStringList dialogs;
        bool loads;
    };
    const QString save = QStringLiteral("save::selvaneBin::.lst");
    const QString open = QStringLiteral("open:SelvaneBin:");
    const Case cases[] = {
        {"unchanged", false, SaveAnswer::Cancel, {QStringLiteral("harvest.lst")}, {open}, true},
        {"Cancel", true, SaveAnswer::Cancel, {}, {}, false},
        {"Save, its dialog cancelled", true, SaveAnswer::Save, {QString()}, {save}, false},
        {"Save",
         true,
         SaveAnswer::Save,
         {QStringLiteral("mine"), QStringLiteral("harvest.lst")},
         {save, open},
         true},
        {"Don't Save", true, SaveAnswer::DontSave, {QStringLiteral("harvest.lst")}, {open}, true},
    };
    writeList(QStringLiteral("harvest.lst"), QStringLiteral("Harvest"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        endPlanner();
        SVmodule::filename.clear();
        meetings::meetingwindow& w = planner();
        if (c.changed) {
            dragRow(w, 1, 0);
            typeInto(w.info, QStringLiteral(" Easter"));
        }
        const QStringList before = {w.info->text(), w.titledisplay(0)->text()};
        seams.confirmation->saveQuestions.clear();
        seams.confirmation->saveAnswer = c.answer;
        seams.fileDialogs->requests.clear();
        seams.fileDialogs->names.clear();
        for (const QString& name : c.chosen)
            seams.fileDialogs->names.push_back(name.isEmpty() ? QString() : appPath(name));

        w.chooseMenuItem(QStringLiteral("FileLoadList"));

        EXPECT_EQ(seams.confirmation->saveQuestions,
                  c.changed ? QStringList{QStringLiteral(
                                  "Save the changes to the meeting list before loading another?")}
                            : QStringList());
        EXPECT_EQ(seams.fileDialogs->requests, c.dialogs);
        EXPECT_EQ(w.info->text(), c.loads ? QStringLiteral("Harvest") : before[0]);
        EXPECT_EQ(w.titledisplay(0)->text(), c.loads ? QStringLiteral("Drop Title Here") : before[1]);
        EXPECT_EQ(w.planChanged(), !c.loads);
        if (c.dialogs.size() == 2) {
            const meetings::meetinglist::Plan saved =
                meetings::meetinglist::decode(readFile(QStringLiteral("mine.lst")));
            EXPECT_EQ(QStringList({saved.info, saved.rows[0].title}), before);
        }
    }
}

// A screen reader tells each slot's comment field by its slot, and the title, key and count by
// what they show with their slot as description: twenty "?" are told apart.
TEST_F(MeetingPlanWorkTest, EachSlotsControlsAreToldBySlot)
{
    meetings::meetingwindow& w = planner();
    dragRow(w, 0, 2);
    shown(w); // the names are given again as the window comes to the front
    QSet<QString> names;
    for (int i = 0; i < meetings::meetingwindow::kSlots; ++i) {
        const QString slot = QStringLiteral("Song %1").arg(i + 1);
        EXPECT_EQ(spoken(w.coments(i)), slot + QStringLiteral(" comment"));
        names.insert(spoken(w.coments(i)));
        EXPECT_EQ(spoken(w.titledisplay(i)), w.titledisplay(i)->text());
        EXPECT_EQ(spoken(w.titledisplay(i), QAccessible::Description), slot + QStringLiteral(" title"));
        EXPECT_EQ(spoken(w.keydisplay(i)), w.keydisplay(i)->text());
        EXPECT_EQ(spoken(w.keydisplay(i), QAccessible::Description), slot + QStringLiteral(" key"));
        EXPECT_EQ(spoken(w.sung(i)), w.sung(i)->text());
        EXPECT_EQ(spoken(w.sung(i), QAccessible::Description), slot + QStringLiteral(" count"));
    }
    EXPECT_EQ(names.size(), meetings::meetingwindow::kSlots);
    EXPECT_EQ(spoken(w.keydisplay(2)), QStringLiteral("G"));
}
