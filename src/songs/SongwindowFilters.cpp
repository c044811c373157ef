// The song window's library filters and the song's own list name and type, each chosen from a
// contextual menu.

#include "songs/Songwindow.h"

#include "platform/Errors.h"
#include "songs/SongSearch.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QMouseEvent>
#include <QPushButton>

namespace songs {

using namespace SVmodule;

namespace {

const QString kSelectType = QStringLiteral("Select Type");

// The presses, keys and mouse exits of the filter buttons and of the list and type fields. A press
// opens the control's menu and goes no further, so a button is not left pressed under its menu and
// a field gets no cursor: a field's text is only ever chosen.
class FilterControlEvents : public QObject
{
public:
    explicit FilterControlEvents(Songwindow* window) : QObject(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The window is looked up at each event: while it is being destroyed it is no longer a
        // song window, and its controls' last events are left alone.
        auto* window = qobject_cast<Songwindow*>(parent());
        auto* control = qobject_cast<QWidget*>(watched);
        if (!window || !control || !control->isEnabled())
            return false;
        Songwindow& w = *window;
        const bool isField = control == w.listfield || control == w.typefield;
        bool consumed = false;
        platform::runHandler([&] {
            switch (event->type()) {
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonDblClick: { // the second press of a double click
                const QPoint at = static_cast<QMouseEvent*>(event)->globalPosition().toPoint();
                if (control == w.listbutt)
                    w.listbutt_MouseDown(at);
                else if (control == w.typebutt)
                    w.typebutt_MouseDown(at);
                else if (control == w.listfield)
                    w.listfield_MouseDown(at);
                else if (control == w.typefield)
                    w.typefield_MouseDown(at);
                consumed = true;
                break;
            }
            case QEvent::KeyPress:
                consumed = isField; // the fields take no typing
                break;
            case QEvent::Leave:
                if (control == w.listfield)
                    w.listfield_MouseExit();
                else if (control == w.typefield)
                    w.typefield_MouseExit();
                break;
            default:
                break;
            }
        });
        return consumed;
    }
};

} // namespace

void Songwindow::setUpLibraryFilters()
{
    auto* events = new FilterControlEvents(this);
    for (QWidget* control : {static_cast<QWidget*>(listbutt), static_cast<QWidget*>(typebutt),
                             static_cast<QWidget*>(listfield), static_cast<QWidget*>(typefield)})
        control->installEventFilter(events);
    // The fields' own editing menu could change their text past the list of names.
    listfield->setContextMenuPolicy(Qt::PreventContextMenu);
    typefield->setContextMenuPolicy(Qt::PreventContextMenu);

    const auto onChoice = [this](shell::ContextMenu* menu, void (Songwindow::*handler)(const QString&)) {
        connect(menu, &shell::ContextMenu::rowChosen, this, [this, handler](int, const QString& item) {
            platform::runHandler([&] { (this->*handler)(item); });
        });
    };
    // A mouse press opens a filter's menu where it is pressed (the press goes no further); the
    // button's other ways of being pressed, Space and a screen reader's Press, open it under the
    // button.
    const auto onPress = [this](QPushButton* button, void (Songwindow::*handler)(const QPoint&)) {
        connect(button, &QPushButton::clicked, this, [this, button, handler] {
            platform::runHandler([&] { (this->*handler)(button->mapToGlobal(QPoint(0, button->height()))); });
        });
    };
    onPress(listbutt, &Songwindow::listbutt_MouseDown);
    onPress(typebutt, &Songwindow::typebutt_MouseDown);
    onChoice(listCM, &Songwindow::listCM_Action);
    onChoice(typeCM, &Songwindow::typeCM_Action);
    onChoice(listfieldCM, &Songwindow::listfieldCM_Action);
    onChoice(typefieldCM, &Songwindow::typefieldCM_Action);

    connect(listfield, &QLineEdit::textChanged, this,
            [this] { platform::runHandler([this] { listfield_TextChange(); }); });
    connect(typefield, &QLineEdit::textChanged, this,
            [this] { platform::runHandler([this] { typefield_TextChange(); }); });
}

QString Songwindow::buttonCaption(const QPushButton* button)
{
    return button->text().replace(QLatin1String("&&"), QLatin1String("&"));
}

void Songwindow::setButtonCaption(QPushButton* button, const QString& caption)
{
    button->setText(QString(caption).replace(QLatin1Char('&'), QLatin1String("&&")));
}

// --- The filters --------------------------------------------------------------------------------

void Songwindow::listbutt_MouseDown(const QPoint& globalPos)
{
    listCM->popup(globalPos);
}

void Songwindow::typebutt_MouseDown(const QPoint& globalPos)
{
    typeCM->popup(globalPos);
}

void Songwindow::listCM_Action(const QString& item)
{
    setButtonCaption(listbutt, item);
    if (songsearch::isEverySong(buttonCaption(listbutt))) {
        popup();
        setButtonCaption(typebutt, kSelectType);
        typebutt->setEnabled(false);
        setReport(QStringLiteral("Nothing to report"));
    } else {
        typebutt->setEnabled(true);
        fillTitles(songsearch::songsOf(lyrics, int(SVmodule::songs), item, buttonCaption(typebutt)));
    }
    Titles->setListIndex(0); // shows the first song listed
}

void Songwindow::typeCM_Action(const QString& item)
{
    setButtonCaption(typebutt, item);
    fillTitles(songsearch::songsOf(lyrics, int(SVmodule::songs), buttonCaption(listbutt), item));
    if (!songsearch::isAnyType(item))
        Titles->setListIndex(0);
}

// --- The song's list name and type ---------------------------------------------------------------

void Songwindow::listfield_MouseDown(const QPoint& globalPos)
{
    listfieldCM->popup(globalPos);
}

void Songwindow::typefield_MouseDown(const QPoint& globalPos)
{
    typefieldCM->popup(globalPos);
}

void Songwindow::listfieldCM_Action(const QString& item)
{
    putText(listfield, item, true);
    listfield_TextChange(); // also when the field already read so: the choice is the song's
    clearFocusOfControls();
}

void Songwindow::typefieldCM_Action(const QString& item)
{
    putText(typefield, item, true);
    typefield_TextChange();
    clearFocusOfControls();
}

// Text the program shows (a song put into the fields) is not stored back.
void Songwindow::listfield_TextChange()
{
    if (m_programSets == 0 && isSongIndex(current))
        lyrics(fList, current) = listfield->text();
}

void Songwindow::typefield_TextChange()
{
    if (m_programSets == 0 && isSongIndex(current))
        lyrics(fType, current) = typefield->text();
}

void Songwindow::listfield_MouseExit()
{
    clearFocusOfControls();
}

void Songwindow::typefield_MouseExit()
{
    clearFocusOfControls();
}

void Songwindow::setFilterMenus(const QStringList& types, const QStringList& lists)
{
    for (shell::ContextMenu* menu : {typeCM, typefieldCM, listCM, listfieldCM}) {
        menu->deleteAllRows();
        for (const QString& row : (menu == typeCM || menu == typefieldCM) ? types : lists)
            menu->addRow(row);
    }
}

} // namespace songs
