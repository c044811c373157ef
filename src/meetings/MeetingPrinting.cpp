/*
 * Draws the meeting window's three printouts from a Plan: a song list of the filled slots, and
 * chord or OHP sheets for the songs of the filled slots among the first ten. sheetSongs turns slot
 * titles into song indices by their leading number. eachSong walks those indices, checks each one
 * against the library and starts a new page between songs. The overloads that take only a plan
 * wrap the Graphics-level ones in printing::print, which is given the printout name and hands back
 * the chosen options.
 */
#include "meetings/MeetingPrinting.h"

#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platformgui/Graphics.h"
#include "printing/PrintJob.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QFileInfo>
#include <functional>

namespace meetings {

using namespace SVmodule;

namespace meetingprint {

namespace {

// The sheets print only the first ten slots.
constexpr int kSheetSlots = 10;

// Each song's sheets through `print`, with a new page between two songs.
void eachSong(platform::Graphics& g, const std::vector<int>& songs, const std::function<void(int)>& print)
{
    for (size_t k = 0; k < songs.size(); ++k) {
        // The check comes before the page break, so a bad index throws without adding a blank
        // page.
        if (!isSongIndex(songs[k]))
            throw platform::OutOfBoundsError(); // a slot that outlived its song
        // The first song prints on the page already open.
        if (k > 0)
            g.nextPage();
        print(songs[k]);
    }
}

} // namespace

std::vector<int> sheetSongs(const meetinglist::Plan& plan)
{
    std::vector<int> songs;
    for (int i = 0; i < kSheetSlots; ++i) {
        const QString& title = plan.rows[size_t(i)].title;
        if (meetinglogic::holdsSong(title))
            songs.push_back(platform::numbers::leadingInt(title));
    }
    return songs;
}

void printSongList(platform::Graphics& g, const meetinglist::Plan& plan,
                   const printing::PrintOptions& options)
{
    PrintHeading(g, QStringLiteral("Song List...") + options.church);
    // The heading left the font at Times, which every later line keeps.
    g.setUnderline(true);
    drawCentred(g, plan.info, 14, 50); // smaller when too wide for the paper
    g.setUnderline(false);
    auto caption = [](platform::Graphics& c) {
        c.setBold(false);
        c.setTextSize(10);
    };
    auto title = [](platform::Graphics& c) {
        c.setBold(true);
        c.setTextSize(12);
    };
    // Entries start below the info line and each filled slot moves down 33, so the third filled
    // slot sits at y = 136.
    int y = 70;
    for (int i = 0; i < meetinglogic::kSlots; ++i) {
        const meetinglist::Slot& slot = plan.rows[size_t(i)];
        if (!meetinglogic::holdsSong(slot.title))
            continue; // an empty slot takes no room
        // The caption ends short of the title, the title short of the key.
        drawRow(g, y,
                {{meetinglogic::slotCaption(i), 10, caption}, {slot.title, 70, title}, {slot.key, 530}});
        // The style is set outright, so the comment does not depend on what drawRow left behind.
        g.setBold(false);
        g.setTextSize(10);
        g.setItalic(true);
        // The comment sits 11 below its row's top and is boxed by the page width.
        g.drawInBox(slot.comment, 90, y + 11, g.width());
        g.setItalic(false);
        y += 33;
    }
    PrintFooter(g, options.paper);
}

void printChordSheets(platform::Graphics& g, const std::vector<int>& songs,
                      const printing::PrintOptions& options)
{
    eachSong(g, songs, [&](int song) { PrintChordSheet(g, chordSheet(song), options); });
}

void printOhpSheets(platform::Graphics& g, const std::vector<int>& songs, printing::Paper paper)
{
    eachSong(g, songs, [&](int song) { PrintOhp(g, ohpSheet(song), paper); });
}

QString printoutName()
{
    const QString name = QFileInfo(filename).completeBaseName();
    // A list file named "Easter.list" gives "Easter". With no base name, the printout is called
    // "Meeting".
    return name.isEmpty() ? QStringLiteral("Meeting") : name;
}

namespace {
const QString kNoPrinter = QStringLiteral("Sorry, can't find the printer.");
} // namespace

void printSongList(const meetinglist::Plan& plan)
{
    printing::print({.name = printoutName(), .noPrinter = QStringLiteral("Sorry can't find the printer")},
                    [&](platform::Graphics& g, const printing::PrintOptions& options) {
                        printSongList(g, plan, options);
                    });
}

void printChordSheets(const meetinglist::Plan& plan)
{
    printing::print({.name = printoutName(), .noPrinter = kNoPrinter},
                    [&](platform::Graphics& g, const printing::PrintOptions& options) {
                        // The songs are worked out from the plan only when the callback runs.
                        printChordSheets(g, sheetSongs(plan), options);
                    });
}

void printOhpSheets(const meetinglist::Plan& plan)
{
    printing::print({.name = printoutName(), .noPrinter = kNoPrinter},
                    [&](platform::Graphics& g, const printing::PrintOptions& options) {
                        printOhpSheets(g, sheetSongs(plan), options.paper);
                    });
}

} // namespace meetingprint

} // namespace meetings
