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

// One song sheet of the song on the current page, at the size `fontsize(song, false)` left.
// Without a page context it beeps and says so.
void PrintSong(int song, platform::Graphics* g, const printing::PrintOptions& options);

// The CCLI report: every song sung at least once, with its CCLI number and sung count, 45 to an
// A4 page and 42 to a US Letter page.
void PrintCcliReport(platform::Graphics& g, const printing::PrintOptions& options);

} // namespace SVmodule
