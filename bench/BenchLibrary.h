#pragma once

#include "platform/Seams.h"

// What the benchmarks share: a message seam that never stops them, and the large song library
// they load, save and start the program with.
namespace bench {

inline constexpr int kSongs = 10000;
inline constexpr int kWordLines = 40;
inline constexpr int kChordLines = 80;

// A benchmark must never stop at a message box.
class SilentMessages : public platform::Messages
{
public:
    void show(const QString&) override {}
    void beep() override {}
    bool stopOkCancel(const QString&) override { return false; }
};

// Puts `songs` songs into the library in memory: titles, keys, words of kWordLines lines, chord
// versions of kChordLines lines (a chord line above each line of words) and the other fields,
// drawn at random, the same every run.
void makeSongLibrary(int songs = kSongs);

} // namespace bench
