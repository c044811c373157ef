#pragma once

#include "printing/PageRoutines.h"

namespace platform {
class Graphics;
}

// The song window's Print menu: the song on show as a song sheet or chord sheet, every song one
// to a page, the song on show as OHP pages, and the CCLI report of the songs sung. Each opens the
// print dialog without a page setup and prints through the page routines.
namespace SVmodule {

// Whether the song window's chord toggle `chordButt` is down, so that the chord version is on
// show (and is what prints and exports); the words while the toggle does not exist.
bool chordsShown();

void print1_Action();    // "Print One"
void printall_Action();  // "Print All"
void printohp_Action();  // "Print as OHP"
void printccli_Action(); // "Print CCLI"

// One song sheet of the song from the current page, at the size `fontsize(song, false)` gives, or
// smaller where the words would not end above the copyright line; words too long even at the
// smallest size go on over a further sheet.
void PrintSong(platform::Graphics& g, int song, int size, const printing::PrintOptions& options);

// The CCLI report: every song sung at least once, with its CCLI number and sung count, as many to
// a page as end above its page label (44 on A4, 41 on US Letter).
void PrintCcliReport(platform::Graphics& g, const printing::PrintOptions& options);

} // namespace SVmodule
