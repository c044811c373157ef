#include "songs/SongCommands.h"

#include "platform/Errors.h"
#include "platformgui/Seams.h"
#include "shell/Confirm.h"
#include "shell/DMDisplayWindow.h"
#include "shell/MenuBar.h"
#include "shell/TopHooks.h"
#include "songs/Filters.h"
#include "songs/SongCheck.h"
#include "songs/SongExport.h"
#include "songs/SongPrinting.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"
#include "transpose/TransposeServices.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <algorithm>

namespace songs {

using namespace SVmodule;

namespace songcommands {

namespace {

// Written before the library changes while "Auto bakup ON" is showing (the button is up).
void autoBackup(Songwindow& w)
{
    if (!w.bakbutt->isChecked())
        BakupLyrics();
}

void showModally(shell::SvWindow& window)
{
    shell::modalShow()(window);
}

const int kSizes[] = {10, 12, 14, 16, 18, 24};
const char* const kFontItems[] = {"FontsCourier", "FontsAndale"};

} // namespace

std::function<void(shell::SvWindow&)>& modalShow()
{
    return shell::modalShow();
}

void filesave_Action()
{
    saveLyrics();
}

void filebakup_Action()
{
    BakupLyrics();
}

void fileloadbackup_Action(Songwindow& w)
{
    checksure(QStringLiteral("Load the bakup file?"));
    if (!sure)
        return;
    LoadLybak();
    w.Titles->setListIndex(0);
    w.display();
}

void FilePageSetup_Action()
{
    platform::printService().pageSetup(settings);
}

void EditSelectAll_Action(Songwindow& w)
{
    // The field with the focus, whichever it is; with none, the field that had it last.
    if (shell::selectAllInFocusedField(&w))
        return;
    switch (windowflag) {
    case wfTitle:
        w.titlefield->selectAll();
        break;
    case wfKey:
        w.keyfield->selectAll();
        break;
    case wfLyrics:
        w.LyricsField->selectAll();
        break;
    case wfCopyright:
        w.copyrightField->selectAll();
        break;
    default:
        break;
    }
}

void editfilters_Action()
{
    showModally(Filters::get());
}

void songnewsong_Action(Songwindow& w)
{
    autoBackup(w);
    current = addSong();
    w.setEditMode(true);
    // The words on show, under the button's own caption: unchecking the button shows them (its
    // handler displays the song), and with the words on show already the song is displayed here.
    if (w.chordButt->isChecked())
        w.chordButt->setChecked(false);
    else
        w.display();
    w.label(6)->setText(QString());
    w.titlehaschanged = false;
    w.titlefield->setFocus(Qt::OtherFocusReason);
}

// The transpose window works on the song `current`, under the title and key on show.
void songtranspose_Action(Songwindow& w)
{
    // With no song on show there is no chord version to move.
    if (!isSongIndex(current)) {
        platform::messages().beep();
        return;
    }
    showModally(transpose::windowFor(w.titlefield->text(), w.keyfield->text()));
}

void songfix_Action()
{
    if (songcheck::fixStars(lyrics, lastSong()))
        SongHasChanged = true;
}

void songrepair_Action()
{
    if (!platform::messages().stopOkCancel(QStringLiteral("Only attempt this if your lyrics are gibberish!")))
        return;
    coded = true;
    if (songcheck::repairLibrary(lyrics, lastSong()))
        SongHasChanged = true;
}

void songwipe_Action(Songwindow& w)
{
    checksure(QStringLiteral("Delete all songs sung count?"));
    if (!sure)
        return;
    autoBackup(w);
    for (int i = 0; i <= lastSong(); ++i) {
        if (lyrics(fSung, i) != QLatin1String("0")) {
            lyrics(fSung, i) = QStringLiteral("0");
            SongHasChanged = true;
        }
    }
    w.display();
}

void songdelete_Action(Songwindow& w)
{
    // An empty library, or no song on show, has nothing to delete.
    if (!isSongIndex(current)) {
        platform::messages().beep();
        return;
    }
    checksure(QStringLiteral("Delete: ") + lyrics(fTitle, current) + QStringLiteral(" ?"));
    if (!sure)
        return;
    autoBackup(w);
    removeSong(current);
    w.popup();
    w.Titles->setListIndex(0);
    w.display();
}

void printpreview_Action(Songwindow& w)
{
    if (shell::SvWindow* preview = shell::navigation::window(shell::WindowId::Preview))
        showModally(*preview);
    // The preview steps through the songs and keeps edited words: the song window shows what is
    // now the song on show, so that its fields never store one song's text into another.
    w.showSteppedSong();
}

void help_Action()
{
    showModally(shell::DMDisplayWindow::get());
}

void size_Action(Songwindow& w, int size)
{
    w.setLyricsSize(size);
    for (const int s : kSizes)
        if (QAction* item = w.menuItem(QStringLiteral("size%1").arg(s)))
            item->setChecked(s == size);
    prefshavechanged = true;
}

void font_Action(Songwindow& w, const QString& item)
{
    w.setLyricsFont(item.compare(QLatin1String("FontsAndale"), Qt::CaseInsensitive) == 0
                        ? QStringLiteral("Andale Mono")
                        : QStringLiteral("Courier"));
    for (const char* name : kFontItems)
        if (QAction* a = w.menuItem(QLatin1String(name)))
            a->setChecked(item.compare(QLatin1String(name), Qt::CaseInsensitive) == 0);
    prefshavechanged = true;
}

} // namespace songcommands

using namespace songcommands;

// The menu commands by item name (letter case ignored), and the "Check Songs" button.
void Songwindow::installSongCommands()
{
    const std::pair<const char*, std::function<void()>> commands[] = {
        {"filesave", filesave_Action},
        {"EditSelectAll", [this] { EditSelectAll_Action(*this); }},
        {"songdelete", [this] { songdelete_Action(*this); }},
        {"fileloadbackup", [this] { fileloadbackup_Action(*this); }},
        {"print1", print1_Action},
        {"printall", printall_Action},
        {"printohp", printohp_Action},
        {"printccli", printccli_Action},
        {"songwipe", [this] { songwipe_Action(*this); }},
        {"songnewsong", [this] { songnewsong_Action(*this); }},
        {"songtranspose", [this] { songtranspose_Action(*this); }},
        {"songfix", songfix_Action},
        {"printpreview", [this] { printpreview_Action(*this); }},
        {"FilePageSetup", FilePageSetup_Action},
        {"help", help_Action},
        {"FontsCourier", [this] { font_Action(*this, QStringLiteral("FontsCourier")); }},
        {"FontsAndale", [this] { font_Action(*this, QStringLiteral("FontsAndale")); }},
        {"filebakup", filebakup_Action},
        {"editfilters", editfilters_Action},
        {"FileExportSong", FileExportSong_Action},
        {"FileExportAll", FileExportAll_Action},
        {"songrepair", songrepair_Action},
    };
    for (const auto& [name, handler] : commands)
        addMenuHandler(QLatin1String(name), handler);
    for (const int size : kSizes)
        addMenuHandler(QStringLiteral("size%1").arg(size), [this, size] { size_Action(*this, size); });

    connect(checkbutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { checkbutt_Action(); }); });
}

// Check Songs: only while browsing.
void Songwindow::checkbutt_Action()
{
    if (confirmbutt->isEnabled())
        return;
    const songcheck::CheckResult result = songcheck::checkLibrary(lyrics, lastSong());
    if (result.changed)
        SongHasChanged = true; // the repairs must reach the song file
    setReport(result.report);
    display();
}

} // namespace songs
