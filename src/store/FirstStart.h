#pragma once

// A first start: the program started in a folder that has never held its data files. The files
// missing then are not lost but yet to be made, so nothing warns of them; the person is greeted
// instead and led to the name and church that the printouts carry.
namespace store::firststart {

// Whether the folder holds one of the program's data files now (the song, members, calendar and
// preferences files, their backups and their older formats), or a copy of one kept aside
// (".unreadable", ".changed") or left by a save cut short: a sign that the person's data was once
// there.
bool folderHeldData();

// Decided once, as the program starts and before any data file is read, so that nothing the start
// reads or writes changes the answer.
void decide();
bool isFirstStart();
void forget(); // no first start, as before the program starts

} // namespace store::firststart
