#pragma once

#include "shell/Controls.h"
#include "shell/SvWindow.h"

#include <QPushButton>
#include <QStringList>

namespace songs {
class FilterList;
}

namespace songs {

// The filter editor. Its two lists hold the song types and list names for the whole run: the
// preferences are read into them and written from them, whether the editor is on show or not.
// The user edits the lists in place; Keep changes copies them into the song window's menus,
// Cancel (or the close box) puts back the rows the lists held when the editor was shown.
class Filters : public shell::SvWindow
{
    Q_OBJECT
public:
    Filters();
    ~Filters() override;
    static Filters& get() { return shell::WindowAccessor<Filters>::get(); }
    static bool exists() { return shell::WindowAccessor<Filters>::exists(); }

    void onActivate() override;
    bool onKeyDown(QKeyEvent* event) override;
    bool onClose() override;

    void bakup();        // takes the undo copies t and l of both lists
    void putitbak();     // rebuilds both lists from the undo copies
    void makeeditable(); // lets every row of both lists be renamed in place

    shell::ListBox* songtypes;
    shell::ListBox* Listnames;
    QPushButton* addtypebutt;
    QPushButton* removetypebutt;
    QPushButton* addlistbutt;
    QPushButton* removelistbutt;
    QPushButton* closebutt;
    QPushButton* KeepButt;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void takeUndoCopy();
    void focusChanged(QWidget* now);
    void addRowTo(FilterList* list);
    void removeSelectedRowOf(FilterList* list);
    void restoreLists();
    void cancel();
    void keepChanges();

    QMetaObject::Connection m_focusConnection;
    FilterList* m_types;
    FilterList* m_lists;
    // The rows of songtypes and Listnames as they were when the editor was shown.
    QStringList t;
    QStringList l;
};

} // namespace songs
