#pragma once

#include "meetings/MeetingList.h"
#include "printing/PageRoutines.h"

#include <vector>

namespace platform {
class Graphics;
}

namespace meetings {

// The meeting's printouts, from the plan the meeting window shows.
namespace meetingprint {

// The songs whose sheets a meeting prints: those of the filled slots among the first ten, in
// slot order, each the leading number of its slot's title.
std::vector<int> sheetSongs(const meetinglist::Plan& plan);

// One page: the heading "Song List..." and the church, the info line centred and underlined, then
// one entry per filled slot (caption, title, key, and the comment in italics beneath), the
// entries of the filled slots following one another, and the footer.
void printSongList(platform::Graphics& g, const meetinglist::Plan& plan,
                   const printing::PrintOptions& options);

// A chord sheet of each song, one to a page. A song index that names no song stops the printout
// there with OutOfBoundsError, the sheets before it printed.
void printChordSheets(platform::Graphics& g, const std::vector<int>& songs,
                      const printing::PrintOptions& options);

// The OHP pages of each song, each paged by its own OHP split, a new page between two songs. A
// song index that names no song stops the printout there with OutOfBoundsError.
void printOhpSheets(platform::Graphics& g, const std::vector<int>& songs, printing::Paper paper);

// The three printouts of the meeting window's Print menu, each through the print dialog on the
// paper chosen and named after the meeting's list file. Without a printer: a beep and "Sorry can't
// find the printer" for the song list, "Sorry, can't find the printer." for the sheets.
void printSongList(const meetinglist::Plan& plan);
void printChordSheets(const meetinglist::Plan& plan);
void printOhpSheets(const meetinglist::Plan& plan);

// The name a meeting's printouts take: the list file last saved or loaded, without its extension.
QString printoutName();

} // namespace meetingprint

} // namespace meetings
