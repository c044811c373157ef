#pragma once

namespace SVmodule {
struct SongMoves;
}

namespace store {

// What the data-file routines ask of the windows. The application shell installs the real
// windows' side at start-up; until then (and in tests that install a recorder) nothing is shown.
class StoreHooks
{
public:
    virtual ~StoreHooks() = default;
    virtual void popup() {}                               // refill the song window's title list
    virtual void hideSongWindow() {}                      // hide (creating it when needed) the song window
    virtual void createAndHideRotaWindow() {}             // after a members file was read
    virtual void showProfile() {}                         // in the members window's fields, if it exists
    virtual bool membersAutoBackupOff() { return false; } // the members window's bakbutt Value
    // The songs' indices changed (SongLibrary.h): the song references the windows hold follow.
    virtual void songsMoved(const SVmodule::SongMoves&) {}
};

StoreHooks& storeHooks();
void setStoreHooks(StoreHooks* hooks); // not owned; nullptr restores the silent default

} // namespace store
