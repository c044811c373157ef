#pragma once

#include <QString>
#include <functional>

namespace shell {
class SvWindow;
}
namespace songs {
class Songwindow;
}

namespace songs {

// The song window's menu commands other than printing and text export: the song file and its
// backup, page setup, Select All, the filter editor, new, transposed, fixed, repaired and deleted
// songs, the sung counts, the preview, help, and the lyrics field's font and size.
namespace songcommands {

// How these commands show a window modally (the filter editor, the transpose window, the print
// preview, the help viewer): the window's own showModal, unless a test puts another in place.
std::function<void(shell::SvWindow&)>& modalShow();

void filesave_Action();
void filebakup_Action();
void fileloadbackup_Action(Songwindow& w);
void FilePageSetup_Action();
void EditSelectAll_Action(Songwindow& w);
void editfilters_Action();
void songnewsong_Action(Songwindow& w);
void songtranspose_Action(Songwindow& w);
void songfix_Action();
void songrepair_Action();
void songwipe_Action(Songwindow& w);
void songdelete_Action(Songwindow& w);
void printpreview_Action(Songwindow& w);
void help_Action();
void size_Action(Songwindow& w, int size);            // size10 ... size24
void font_Action(Songwindow& w, const QString& item); // FontsCourier, FontsAndale

} // namespace songcommands

} // namespace songs
