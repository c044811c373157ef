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
// says it shortened. The one message a load may show names the songs the library no longer holds,
// whose slots it empties: the list saved then loads without it.
SELVANE_FUZZ_TARGET(meeting_list, fuzz::Needs::Windows)
{
    meetings::meetingwindow& w = meetings::meetingwindow::get();
    fuzz::put(QStringLiteral("input.lst"), input);
    fuzz::choose(QStringLiteral("input.lst"));
    w.chooseMenuItem(QStringLiteral("FileLoadList"));
    fuzz::check(fuzz::shown().isEmpty() ||
                    (fuzz::shown().size() == 1 &&
                     fuzz::shown().first().startsWith(QLatin1String("Sorry, the library no longer holds"))),
                "loading a meeting list showed a message other than of songs missing");
    const qsizetype messages = fuzz::shown().size();
    const QStringList read = described(w.plan());
    fuzz::choose(QStringLiteral("saved.lst"));
    w.chooseMenuItem(QStringLiteral("filesavelist"));
    fuzz::checkToldOfShortened(read, fuzz::asBinaryTexts(read), messages);
    w.showPlan({});
    const qsizetype beforeBack = fuzz::shown().size();
    fuzz::choose(QStringLiteral("saved.lst"));
    w.chooseMenuItem(QStringLiteral("FileLoadList"));
    fuzz::check(fuzz::shown().size() == beforeBack, "a list saved after a load told of songs missing again");
    fuzz::checkSame(described(w.plan()), fuzz::asBinaryTexts(read),
                    "saved and read back, the meeting list is not the same");
}
