#include "DataFiles.h"
#include "FuzzTarget.h"

#include "meetings/meetingwindow.h"

namespace {

QStringList described(const meetings::meetinglist::Plan& plan)
{
    QStringList all = {plan.info};
    for (const meetings::meetinglist::Slot& slot : plan.rows)
        all << slot.title << slot.key << slot.comment << slot.count;
    return all;
}

} // namespace

// A meeting-list file, loaded into the meeting window and saved from it: what is read is saved
// whole, but for texts longer than the file holds (Mac Roman text grows as UTF-8), which the save
// says it shortened.
SELVANE_FUZZ_TARGET(meeting_list, fuzz::Needs::Windows)
{
    meetings::meetingwindow& w = meetings::meetingwindow::get();
    fuzz::put(QStringLiteral("input.lst"), input);
    fuzz::choose(QStringLiteral("input.lst"));
    w.chooseMenuItem(QStringLiteral("FileLoadList"));
    fuzz::check(fuzz::shown().isEmpty(), "loading a meeting list showed a message");
    const QStringList read = described(w.plan());
    fuzz::choose(QStringLiteral("saved.lst"));
    w.chooseMenuItem(QStringLiteral("filesavelist"));
    fuzz::checkToldOfShortened(read, fuzz::asBinaryTexts(read), 0);
    w.showPlan({});
    fuzz::choose(QStringLiteral("saved.lst"));
    w.chooseMenuItem(QStringLiteral("FileLoadList"));
    fuzz::checkSame(described(w.plan()), fuzz::asBinaryTexts(read),
                    "saved and read back, the meeting list is not the same");
}
