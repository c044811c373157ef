// The song window's keys while browsing: stepping through the library, the help viewer and the
// searches of the title list.

#include "songs/Songwindow.h"

#include "platformgui/Seams.h"
#include "shell/DMDisplayWindow.h"
#include "songs/SongSearch.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QKeyEvent>
#include <QPushButton>
#include <QSignalBlocker>
#include <utility>

namespace songs {

using namespace SVmodule;

bool Songwindow::onKeyDown(QKeyEvent* event)
{
    // Escape presses the cancel button "Close" (disabled while a song is edited).
    if (event->key() == Qt::Key_Escape && cancel->isEnabled()) {
        cancel->click();
        return true;
    }
    // While a song is edited the keys belong to its fields.
    if (confirmbutt->isEnabled())
        return false;

    platform::KeyState& keys = platform::keyState();
    using songsearch::PageKey;
    const std::pair<int, PageKey> pageKeys[] = {
        {platform::mackey::PageUp, PageKey::Up},
        {platform::mackey::PageDown, PageKey::Down},
        {platform::mackey::Home, PageKey::Home},
        {platform::mackey::End, PageKey::End},
    };
    for (const auto& [code, key] : pageKeys) {
        if (keys.keyDown(code)) {
            current = songsearch::pageStep(key, current, SVmodule::songs);
            showSteppedSong();
        }
    }
    if (keys.keyDown(platform::mackey::Help))
        shell::DMDisplayWindow::get().show();

    // A list name chosen in the list filter holds the title list.
    if (!searchesAllowed())
        return false;
    if (const auto list = searchFor(m_typed.search(event->text()))) {
        fillTitles(list->rows);
        Titles->setHeading(0, list->heading);
    }
    return false;
}

bool Songwindow::searchesAllowed() const
{
    return songsearch::isEverySong(buttonCaption(listbutt));
}

// After a page key: the song's row is selected where the list shows it (a search or filter result
// may not), and the song is shown either way.
void Songwindow::showSteppedSong()
{
    const int row = songsearch::rowOfSong(
        Titles->rowCount(), [this](int r) { return Titles->cell(r); }, current);
    if (row >= 0) {
        const QSignalBlocker block(Titles); // the row names `current`: nothing to take from it
        Titles->setListIndex(row);
        Titles->scrollToRow(row);
    }
    display();
}

void Songwindow::fillTitles(const QStringList& rows)
{
    // The list's own selection change must not pick a song while the rows are replaced.
    const QSignalBlocker block(Titles);
    Titles->setRows(rows);
}

} // namespace songs
