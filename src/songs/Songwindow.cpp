/*
 * Runs the song window, which shows one library song at a time, lets it be edited in place and
 * picks songs from a title list. `current` is the index of the song on show. display copies that
 * song's record into the fields through putText, which raises m_programSets so that the
 * textChanged handlers do not store text the program put in itself. In edit mode storeField writes
 * each change straight into lyrics(field, current), and storeEdit compares the record with the
 * m_edited snapshot to set SongHasChanged. Deactivating or closing the window stores the edit and
 * saves the lyrics if anything changed.
 */
#include "songs/Songwindow.h"

#include "platform/Errors.h"
#include "platform/FileTypes.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/TextCodec.h"
#include "platform/TextRules.h"
#include "platformgui/Drops.h"
#include "platformgui/Fonts.h"
#include "platformgui/Seams.h"
#include "shell/ChordField.h"
#include "shell/DMDisplayWindow.h"
#include "shell/TextLimits.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "songs/SongCommands.h"
#include "songs/SongLogic.h"
#include "songs/songsmenu.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMimeData>
#include <QPlainTextDocumentLayout>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextLayout>
#include <QUrl>

namespace songs {

using namespace SVmodule;

namespace {

// Background of the song fields while editing; kBrowseColour is the read-only one, and fieldcolour
// switches between them.
const QColor kEditColour(255, 169, 178);
const QColor kBrowseColour(255, 255, 255);
const QString kRedLineReport = QStringLiteral("The red line is the OHP maximum width.");
const QString kWordsHint = QStringLiteral("Don't add chords to this display...");
const QString kChordsHint = QStringLiteral("Any editing here will affect the chords display only");

using Widgets = std::initializer_list<QWidget*>;

// A line field that starts read-only in the browse colour; setEditMode later makes the song fields
// writable.
QLineEdit* lineField(QWidget* parent, const char* name, const QString& text, const QRect& at)
{
    QLineEdit* f = shell::widgets::lineEdit(parent, QLatin1String(name), at, QStringLiteral("System"), 12);
    f->setText(text);
    f->setReadOnly(true);
    shell::widgets::setBaseColour(f, kBrowseColour);
    return f;
}

// Buttons take no focus from a click, so a click leaves the focus in the field being typed in.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& at,
                    const QString& font = QStringLiteral("times"), int size = 12)
{
    QPushButton* b = shell::widgets::button(parent, QLatin1String(name), caption, at, font, size);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QGroupBox* groupBox(QWidget* parent, const char* name, const QString& caption, const QRect& at)
{
    return shell::widgets::groupBox(parent, QLatin1String(name), caption, at, QStringLiteral("Times CE"), 12);
}

// Labels are named label_<index> so that label(i) can find them again; label 6 holds the
// words/chords hint that chordButt_Action swaps.
void addLabel(QWidget* parent, int index, const QString& caption, Qt::Alignment align, const QRect& at)
{
    QLabel* l = shell::widgets::label(parent, QStringLiteral("label_%1").arg(index), caption, at,
                                      QStringLiteral("times"));
    l->setAlignment(align | Qt::AlignVCenter);
}

} // namespace

Songwindow::Songwindow() : shell::SvWindow(QStringLiteral("Songwindow"))
{
    setWindowTitle(QStringLiteral("Selvane - Song Window"));
    setHideOnClose(true); // it holds the edit in progress and the filter menus
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    useMenuBar(songsmenu());
    buildControls();
    installSongCommands();
    shell::passComposedLetters(*this, {Titles}); // "é" made with a dead key searches as well
    // Hiding stores the edit in progress, because the hidden window stays alive with that edit.
    connect(this, &shell::SvWindow::hidden, this, [this] { platform::runHandler([this] { storeEdit(); }); });
    setLayoutSize({792, 543}, Resizing::EnlargeOnly, kLargestSize);

    // Open.
    move(x(), 46);
    menuItem(QStringLiteral("FontsCourier"))->setChecked(true);
    menuItem(QStringLiteral("size14"))->setChecked(true);
    show();
}

// Creates every control at a fixed position, then ties each song field to its rule in m_fields,
// its text changes to storeField and its events to eventFilter. The song fields start read-only;
// setEditMode opens them.
void Songwindow::buildControls()
{
    QWidget* c = centralWidget();

    titlefield = lineField(c, "titlefield", {}, {17, 36, 322, 22});
    keyfield = lineField(c, "keyfield", {}, {355, 36, 50, 22});
    shell::limitTyping(keyfield, 3);

    LyricsField = new QPlainTextEdit(c);
    LyricsField->setObjectName(QStringLiteral("LyricsField"));
    LyricsField->setGeometry(16, 81, 389, 378);
    LyricsField->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    LyricsField->setTabChangesFocus(false);
    LyricsField->setFont(platform::fonts::widgetFont(m_lyricsFont, m_lyricsSize));
    LyricsField->setReadOnly(true);
    shell::widgets::setBaseColour(LyricsField, kBrowseColour);
    // Plain-text documents dropped onto the field are appended to it.
    LyricsField->setAcceptDrops(true);
    LyricsField->viewport()->setAcceptDrops(true);

    copyrightField = lineField(c, "copyrightField", QStringLiteral("Author unknown"), {77, 470, 328, 21});
    cclifield = lineField(c, "cclifield", QStringLiteral("ccli id"), {421, 328, 106, 21});
    cclifield->setAlignment(Qt::AlignCenter);
    shell::limitTyping(cclifield, 15);
    sungfield = lineField(c, "sungfield", QStringLiteral("0"), {491, 281, 36, 21});
    sungfield->setAlignment(Qt::AlignLeft);
    shell::limitTyping(sungfield, 3);
    // Shows 40 only until display puts in the song's own split, or nothing when no song is on
    // show.
    splitfield = lineField(c, "splitfield", QStringLiteral("40"), {497, 36, 30, 22});
    shell::limitTyping(splitfield, 2);
    splitfield->setToolTip(QStringLiteral("changes the split point for OHPs. See help file."));

    // Enabled only between alloff and setEditMode(false), so it is the way out of an edit.
    confirmbutt = button(c, "confirmbutt", QStringLiteral("Safe Mode"), {424, 130, 100, 22});
    confirmbutt->setEnabled(false);
    editbutt = button(c, "editbutt", QStringLiteral("&Edit Mode"), {424, 93, 100, 22});
    chordButt = button(c, "chordButt", QStringLiteral("Show Chords"), {153, 509, 100, 22});
    // Its checked state makes display and storeField use fChords instead of fWords for the lyrics
    // field.
    chordButt->setCheckable(true);
    chordButt->setFocusPolicy(Qt::NoFocus);
    cancel = button(c, "cancel", QStringLiteral("Close"), {291, 509, 100, 22}, QStringLiteral("system"), 0);
    personelbutt = button(c, "personelbutt", QStringLiteral("&P"), {546, 509, 45, 22});
    meetingbutt = button(c, "meetingbutt", QStringLiteral("&M"), {606, 509, 45, 22});
    rotabutt = button(c, "rotabutt", QStringLiteral("&R"), {666, 509, 45, 22});
    // Checked means automatic backup is off, so editbutt_Action backs up only while it is
    // unchecked.
    bakbutt = button(c, "bakbutt", QStringLiteral("Auto bakup ON"), {16, 509, 100, 22});
    bakbutt->setCheckable(true);
    bakbutt->setFocusPolicy(Qt::NoFocus);
    calbutt = button(c, "calbutt", QStringLiteral("&C"), {727, 509, 45, 22});

    listfield = lineField(c, "listfield", QStringLiteral("A list"), {459, 187, 68, 21});
    listfield->setAlignment(Qt::AlignLeft);
    // Writable but disabled; setEditMode enables it only while editing.
    listfield->setReadOnly(false);
    listfield->setEnabled(false);
    typefield = lineField(c, "typefield", QStringLiteral("Any"), {459, 220, 68, 21});
    typefield->setAlignment(Qt::AlignCenter);
    typefield->setEnabled(false);

    listCM = new shell::ContextMenu(QStringLiteral("listCM"), this);
    typeCM = new shell::ContextMenu(QStringLiteral("typeCM"), this);
    listbutt =
        button(c, "listbutt", QStringLiteral("Every song"), {556, 30, 99, 22}, QStringLiteral("System"));
    typebutt =
        button(c, "typebutt", QStringLiteral("Select Type"), {664, 30, 99, 22}, QStringLiteral("System"));
    typebutt->setEnabled(false);
    GroupBox1 = groupBox(c, "GroupBox1", QStringLiteral("Editing"), {414, 73, 120, 89});
    GroupBox2 = groupBox(c, "GroupBox2", QStringLiteral("Library Filter"), {546, 11, 226, 48});
    listfieldCM = new shell::ContextMenu(QStringLiteral("listfieldCM"), this);
    typefieldCM = new shell::ContextMenu(QStringLiteral("typefieldCM"), this);

    // Titles_Change takes the song index from the number that begins the chosen row's text.
    Titles = new shell::RowList(QStringLiteral("Titles"), c);
    Titles->setHeadings({QStringLiteral("Library")});
    Titles->setFont(platform::fonts::widgetFont(QStringLiteral("Courier"), 12));
    Titles->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Titles->setDragEnabled(false);
    Titles->passTypingToWindow(); // the searches, with the list clicked into too
    Titles->setGeometry(546, 65, 226, 425);

    // A read-only grey panel for messages; a Shift-press in it replaces its text with "Nothing to
    // report" (see eventFilter).
    Report = new QPlainTextEdit(QStringLiteral("Reports"), c);
    Report->setObjectName(QStringLiteral("Report"));
    Report->setAccessibleName(QStringLiteral("Reports")); // no caption stands beside it
    Report->setFont(platform::fonts::widgetFont(QStringLiteral("Times CE"), 12));
    Report->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Report->setReadOnly(true);
    {
        QPalette p = Report->palette();
        p.setColor(QPalette::Text, QColor(45, 45, 45));
        p.setColor(QPalette::Base, QColor(204, 204, 204));
        Report->setPalette(p);
    }
    Report->setGeometry(414, 371, 120, 120);

    GroupBox3 = groupBox(c, "GroupBox3", QStringLiteral("Filter Settings"), {414, 166, 120, 89});
    GroupBox4 = groupBox(c, "GroupBox4", QStringLiteral("CCLi Info"), {414, 260, 120, 99});
    checkbutt = button(c, "checkbutt", QStringLiteral("Check Songs"), {421, 509, 105, 22},
                       QStringLiteral("system"), 0);

    addLabel(c, 2, QStringLiteral("Song Title:"), Qt::AlignLeft, {17, 17, 70, 20});
    addLabel(c, 3, QStringLiteral("Lyrics:"), Qt::AlignLeft, {16, 62, 45, 20});
    addLabel(c, 4, QStringLiteral("Copyright:"), Qt::AlignLeft, {16, 470, 70, 20});
    addLabel(c, 5, QStringLiteral("Key:"), Qt::AlignLeft, {356, 17, 30, 20});
    addLabel(c, 6, kWordsHint, Qt::AlignHCenter, {61, 62, 341, 20});
    addLabel(c, 10, QStringLiteral("List:"), Qt::AlignHCenter, {421, 188, 29, 20});
    addLabel(c, 11, QStringLiteral("Type:"), Qt::AlignHCenter, {421, 221, 35, 20});
    addLabel(c, 12, QStringLiteral("CCLI:"), Qt::AlignRight, {421, 308, 35, 20});
    addLabel(c, 13, QStringLiteral("Sung count:"), Qt::AlignHCenter, {417, 282, 70, 20});
    addLabel(c, 14, QStringLiteral("OHP split at"), Qt::AlignHCenter, {424, 37, 68, 20});

    // The red line over the lyrics field: the OHP maximum width, shown while editing.
    Line1 = new QWidget(c);
    Line1->setObjectName(QStringLiteral("Line1"));
    Line1->setGeometry(372, 74, 1, 391);
    Line1->setAutoFillBackground(true);
    {
        QPalette p = Line1->palette();
        p.setColor(QPalette::Window, QColor(255, 6, 6));
        Line1->setPalette(p);
    }
    // Lets clicks on the red line go through to the lyrics field beneath it.
    Line1->setAttribute(Qt::WA_TransparentForMouseEvents);
    Line1->hide();

    // Each rule names a widget's record field and the focus code it sets. Its flags decide whether
    // CRs are removed, whether a Shift-click empties the field and whether it is title-cased on
    // leaving. listfield and typefield have no rule, so storeField never stores them. splitfield
    // shares keyfield's focus code wfKey.
    m_fields = {
        {titlefield, fTitle, wfTitle, true, true, true},
        {keyfield, fKey, wfKey, true, true, true},
        {LyricsField, fWords, wfLyrics, false, true, false},
        {copyrightField, fCopyright, wfCopyright, true, true, true},
        {cclifield, fCcli, wfCcli, true, true, false},
        {sungfield, fSung, wfSung, true, false, false},
        {splitfield, fOhpSplit, wfKey, false, true, true},
    };
    // Every ruled widget goes through eventFilter. Only line edits are connected here; the lyrics
    // field signals through QPlainTextEdit::textChanged below.
    for (const FieldRule& rule : m_fields) {
        rule.widget->installEventFilter(this);
        QWidget* w = rule.widget;
        if (auto* line = qobject_cast<QLineEdit*>(w))
            connect(line, &QLineEdit::textChanged, this,
                    [this, w] { platform::runHandler([&] { storeField(w); }); });
    }
    connect(LyricsField, &QPlainTextEdit::textChanged, this,
            [this] { platform::runHandler([&] { storeField(LyricsField); }); });
    // Mouse and drag events for a text edit arrive at its viewport rather than at the field
    // itself, so the viewports are filtered as well.
    LyricsField->viewport()->installEventFilter(this);
    Report->installEventFilter(this);
    Report->viewport()->installEventFilter(this);

    connect(Titles, &shell::RowList::rowSelectionChanged, this,
            [this] { platform::runHandler([this] { Titles_Change(); }); });
    const auto onClick = [this](QPushButton* b, void (Songwindow::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { platform::runHandler([&] { (this->*handler)(); }); });
    };
    onClick(editbutt, &Songwindow::editbutt_Action);
    onClick(confirmbutt, &Songwindow::confirmbutt_Action);
    // The two toggles act on their state however it changes: a click, or a screen reader's toggle
    // that comes without one.
    const auto onToggle = [this](QPushButton* b, void (Songwindow::*handler)()) {
        connect(b, &QPushButton::toggled, this,
                [this, handler] { platform::runHandler([&] { (this->*handler)(); }); });
    };
    onToggle(chordButt, &Songwindow::chordButt_Action);
    onToggle(bakbutt, &Songwindow::bakbutt_Action);
    onClick(cancel, &Songwindow::cancel_Action);
    onClick(personelbutt, &Songwindow::personelbutt_Action);
    onClick(meetingbutt, &Songwindow::meetingbutt_Action);
    onClick(rotabutt, &Songwindow::rotabutt_Action);
    onClick(calbutt, &Songwindow::calbutt_Action);
    setUpLibraryFilters();
}

// Finds a label by the name addLabel gave it; gives null when no label has that index.
QLabel* Songwindow::label(int i) const
{
    return findChild<QLabel*>(QStringLiteral("label_%1").arg(i));
}

// --- Showing a song ---------------------------------------------------------------------------

void Songwindow::display()
{
    // With no valid song every field is emptied. store is false, so none of these changes is
    // written back into the record.
    const bool shown = isSongIndex(current);
    const auto field = [&](int f) { return shown ? lyrics(f, current) : QString(); };
    putText(titlefield, field(fTitle), false);
    putText(keyfield, field(fKey), false);
    // The chord toggle decides which version fills the lyrics field.
    putText(LyricsField, field(chordButt->isChecked() ? fChords : fWords), false);
    putText(copyrightField, field(fCopyright), false);
    putText(listfield, field(fList), false);
    putText(typefield, field(fType), false);
    putText(cclifield, field(fCcli), false);
    putText(sungfield, field(fSung), false);
    putText(splitfield, field(fOhpSplit), false);
    clearFocusOfControls();
}

// Refills the title list from songRows; confirmbutt_Action calls this after a sort has renumbered
// the songs.
void Songwindow::popup()
{
    const QStringList rows = songRows();
    fillTitles(rows);
}

void Songwindow::Titles_Change()
{
    const int row = Titles->listIndex();
    if (row < 0)
        return; // the list was emptied or refilled: the song on show stays
    // The row's leading number is the song index, so a filtered list, where row and song differ,
    // still picks the right song. A row without a valid index leaves the song on show.
    const int index = platform::numbers::leadingInt(Titles->cell(row));
    if (!isSongIndex(index))
        return;
    current = index;
    display();
}

// Locks the window into an edit: leaving, choosing another song and filtering are all disabled
// until allon, and only Safe Mode stays open to end it.
void Songwindow::alloff()
{
    editbutt->setEnabled(false);
    confirmbutt->setEnabled(true);
    for (QWidget* w : Widgets{cancel, Titles, listbutt, personelbutt, meetingbutt, rotabutt, calbutt})
        w->setEnabled(false);
}

void Songwindow::allon()
{
    // Re-enables what alloff disabled, plus Edit; confirmbutt is disabled in setEditMode, not
    // here.
    for (QWidget* w :
         Widgets{editbutt, cancel, Titles, listbutt, personelbutt, meetingbutt, rotabutt, calbutt})
        w->setEnabled(true);
}

void Songwindow::fieldcolour(const QString& mode)
{
    // Any mode other than "on" (letter case ignored) gives the browse colour.
    const QColor colour =
        mode.compare(QLatin1String("on"), Qt::CaseInsensitive) == 0 ? kEditColour : kBrowseColour;
    for (QWidget* w : Widgets{titlefield, keyfield, LyricsField, copyrightField, cclifield, sungfield,
                              typefield, listfield, splitfield})
        shell::widgets::setBaseColour(w, colour);
}

void Songwindow::sort()
{
    // sortLibrary reorders the records and reports where each one moved. current follows its own
    // song to its new index before the moves go to songsSorted.
    const platform::textrules::RecordMoves moves = songlogic::sortLibrary(lyrics, int(SVmodule::songs));
    current = moves.newIndexOf(current);
    songsSorted(moves);
}

void Songwindow::setReport(const QString& text)
{
    // Converted with toWidget going in and fromWidget coming out, the same pair that putText and
    // fieldText use for the lyrics field.
    Report->setPlainText(platform::textcodec::toWidget(text));
}

QString Songwindow::report() const
{
    return platform::textcodec::fromWidget(Report->document()->toRawText());
}

void Songwindow::clearFocusOfControls()
{
    removeFocusFromControls();
}

// --- The window's events -----------------------------------------------------------------------

void Songwindow::onActivate()
{
    // On coming to the front, any songs listed in fault are reported.
    if (!fault.isEmpty())
        setReport(QStringLiteral("Check these songs:") + cr + fault);
    clearFocusOfControls();
    // The library may have shrunk while the window was behind, so current is brought back to
    // SVmodule::songs.
    if (current > SVmodule::songs)
        current = int(SVmodule::songs);
    display();
}

void Songwindow::onDeactivate()
{
    // Storing first lets storeEdit set SongHasChanged for changes not yet compared, so the save
    // below sees them.
    storeEdit();
    if (SongHasChanged)
        saveLyrics();
}

bool Songwindow::onClose()
{
    storeEdit();
    if (SongHasChanged)
        saveLyrics();
    // The close is never refused.
    return true;
}

void Songwindow::enableMenuItems()
{
    // Every command item is enabled automatically, as long as the window carries its command.
    for (const shell::MenuSpec& menu : songsmenu())
        for (const shell::MenuItemSpec& item : menu.items)
            if (item.autoEnable)
                if (QAction* a = menuItem(item.name))
                    a->setEnabled(hasMenuHandler(item.name));
    // The clipboard commands are the fields' own.
    for (const char* name : {"editcopy", "editcut", "EditPaste"})
        if (QAction* a = menuItem(QLatin1String(name)))
            a->setEnabled(true);
}

// --- Fields -------------------------------------------------------------------------------------

const Songwindow::FieldRule* Songwindow::ruleOf(const QObject* widget) const
{
    // A linear search over the rules; gives nullptr for widgets without a rule, such as listfield.
    for (const FieldRule& rule : m_fields)
        if (rule.widget == widget)
            return &rule;
    return nullptr;
}

bool Songwindow::isEditable(const QWidget* field) const
{
    // Only line edits and plain-text edits can be editable; any other widget counts as not
    // editable.
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return !line->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(field))
        return !edit->isReadOnly();
    return false;
}

QString Songwindow::fieldText(const QWidget* field) const
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    // Converted with fromWidget, to match the toWidget that putText applies going in.
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(field))
        return platform::textcodec::fromWidget(edit->document()->toRawText());
    return {};
}

void Songwindow::putText(QWidget* field, const QString& text, bool store)
{
    // While store is false, Quiet raises m_programSets for the length of this call, so storeField
    // ignores the textChanged this causes. With store true the change is stored as if it had been
    // typed. A counter, rather than a flag, keeps nested calls right.
    struct Quiet
    {
        int& count;
        bool on;
        Quiet(int& c, bool o) : count(c), on(o) { count += on ? 1 : 0; }
        ~Quiet() { count -= on ? 1 : 0; }
    } quiet(m_programSets, !store);
    if (auto* line = qobject_cast<QLineEdit*>(field)) {
        line->setText(text);
    } else if (auto* edit = qobject_cast<QPlainTextEdit*>(field)) {
        const QString shown = platform::textcodec::toWidget(text);
        // Words the field already shows stay as they are, only no longer selected: put in again,
        // they would be laid out and drawn afresh each time the window comes to the front, and
        // scrolled back to their first line, with nothing to store.
        if (store || edit->toPlainText() != shown) {
            edit->setPlainText(shown);
            // Laid out now: laid out only as they are first drawn, the words would tell the scroll
            // bar their length then, and it would be drawn a second time.
            if (auto* layout = qobject_cast<QPlainTextDocumentLayout*>(edit->document()->documentLayout()))
                for (QTextBlock block = edit->document()->begin(); block.isValid(); block = block.next())
                    layout->ensureBlockLayout(block);
        } else if (QTextCursor caret = edit->textCursor(); caret.hasSelection()) {
            // Clearing the selection moves the view to the caret, so the scroll position is saved
            // and put back to keep the words from jumping.
            const int scrolled = edit->verticalScrollBar()->value();
            caret.clearSelection();
            edit->setTextCursor(caret); // which brings the caret into view
            edit->verticalScrollBar()->setValue(scrolled);
        }
    }
}

// Every change of a field's text goes into the song on show, unless the field is read-only.
void Songwindow::storeField(QWidget* field)
{
    // Text the program put in (see putText) is not stored.
    if (m_programSets > 0)
        return;
    const FieldRule* rule = ruleOf(field);
    // In browse mode the fields are read-only, so nothing reaches the record.
    if (!rule || !isEditable(field) || !isSongIndex(current))
        return;
    QString text = fieldText(field);
    if (rule->removeCr)
        text.remove(platform::textcodec::kCr);
    // While chords are shown, the lyrics field edits fChords rather than the fWords its rule
    // names.
    int recordField = rule->recordField;
    if (field == LyricsField && chordButt->isChecked())
        recordField = fChords;
    lyrics(recordField, current) = text;
}

bool Songwindow::eventFilter(QObject* watched, QEvent* event)
{
    // Each event also goes to SvWindow::eventFilter unless a branch here consumes it.
    bool consumed = false;
    platform::runHandler([&] {
        // For Report, leaving it takes focus off the controls, and a Shift-press anywhere in it
        // replaces its text.
        if (watched == Report || watched == Report->viewport()) {
            if (event->type() == QEvent::Leave && watched == Report)
                clearFocusOfControls();
            else if (event->type() == QEvent::MouseButtonPress && platform::keyState().shiftDown())
                setReport(QStringLiteral("Nothing to report"));
            return;
        }
        if (watched == LyricsField->viewport()) {
            switch (event->type()) {
            case QEvent::DragEnter:
            case QEvent::DragMove:
            case QEvent::Drop:
                consumed = handleLyricsDrag(event);
                return;
            case QEvent::MouseButtonPress:
                // In browse mode the field is only emptied on screen: storeField refuses a
                // read-only field, and the next display puts the words back.
                if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                    platform::keyState().shiftDown())
                    putText(LyricsField, {}, true);
                return;
            default:
                return;
            }
        }
        const FieldRule* rule = ruleOf(watched);
        if (!rule)
            return;
        switch (event->type()) {
        case QEvent::FocusIn:
            // windowflag keeps the focus code of the field focused last, which Select All uses to
            // pick its field.
            windowflag = rule->focusCode;
            break;
        case QEvent::FocusOut: {
            // Focus that only goes to a menu or another window comes back: the field is not left.
            const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
            // Title-casing happens only in edit mode. It goes through putText with store true so
            // that the cased text reaches the record.
            if (rule->titleCaseOnLeave && isEditable(rule->widget) && reason != Qt::PopupFocusReason &&
                reason != Qt::MenuBarFocusReason && reason != Qt::ActiveWindowFocusReason) {
                const QString text = fieldText(rule->widget);
                const QString cased = platform::textrules::titleCase(text);
                if (cased != text)
                    putText(rule->widget, cased, true);
            }
            break;
        }
        case QEvent::MouseButtonPress:
            // Like the lyrics Shift-click: in browse mode the field is only emptied on screen.
            if (rule->shiftEmpties && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                platform::keyState().shiftDown())
                putText(rule->widget, {}, true);
            break;
        case QEvent::ShortcutOverride:
            // Select All picks its field by the field last focused, so the menu item takes Ctrl+A
            // rather than the field's own select-all.
            if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
                event->ignore();
                // Ignoring the override passes the shortcut on to the menu; consuming it keeps it
                // from the field.
                consumed = true;
            }
            break;
        case QEvent::KeyPress:
            // Every ruled field other than the lyrics field is a QLineEdit, so the cast holds.
            if (rule->widget == LyricsField)
                consumed = handleLyricsKey(static_cast<QKeyEvent*>(event));
            else
                consumed =
                    handleLineKey(static_cast<QLineEdit*>(rule->widget), static_cast<QKeyEvent*>(event));
            break;
        default:
            break;
        }
    });
    return consumed || shell::SvWindow::eventFilter(watched, event);
}

// The one-line fields: control characters are refused; the times-sung field starts afresh with a
// key typed while Shift is held. Returns true when the key is consumed.
bool Songwindow::handleLineKey(QLineEdit* field, QKeyEvent* event)
{
    // Modifier and command keys pass through untouched.
    if (platform::isModifierKey(event->key()) || songlogic::isCommandKey(*event))
        return false;
    // The field is emptied first, so the typed digit replaces the old count instead of adding to
    // it.
    if (field == sungfield && platform::keyState().shiftDown())
        putText(sungfield, {}, true);
    // Refused characters are consumed, so they never reach the field.
    if (!songlogic::oneLineFieldTakes(songlogic::charCode(*event)))
        return true;
    // A title key that gets through sets titlehaschanged, which makes confirmbutt_Action sort
    // again.
    if (field == titlefield)
        titlehaschanged = true;
    return false;
}

namespace {
// The first position of the laid-out line that holds position pos, and of the line after it (for
// the last line of a paragraph, the start of the next paragraph, or one past the end).
std::pair<int, int> lineAround(QTextDocument* doc, int pos)
{
    const QTextBlock block = doc->findBlock(pos);
    // A position outside the document gives {0, 0}.
    if (!block.isValid())
        return {0, 0};
    const int blockEnd = block.position() + block.length();
    const QTextLayout* layout = block.layout();
    if (layout && layout->lineCount() > 0) {
        const QTextLine line = layout->lineForTextPosition(pos - block.position());
        if (line.isValid()) {
            const int n = line.lineNumber();
            const int next =
                n + 1 < layout->lineCount() ? block.position() + layout->lineAt(n + 1).textStart() : blockEnd;
            return {block.position() + line.textStart(), next};
        }
    }
    return {block.position(), blockEnd};
}
} // namespace

bool Songwindow::handleLyricsKey(QKeyEvent* event)
{
    if (platform::isModifierKey(event->key()))
        return false;
    // Keys are read from platform::keyState() as well as from the event.
    platform::KeyState& keys = platform::keyState();
    QTextCursor cursor = LyricsField->textCursor();
    const int length = int(fieldText(LyricsField).size());
    const auto moveTo = [&](int pos) {
        cursor.setPosition(std::clamp(pos, 0, length));
        LyricsField->setTextCursor(cursor);
    };

    bool spaced = false;
    if (keys.keyDown(platform::mackey::Tab)) {
        // The selection is collapsed to its start first, so the five spaces go in before it and
        // the selected text stays.
        cursor.setPosition(cursor.selectionStart());
        cursor.insertText(QStringLiteral("     "));
        LyricsField->setTextCursor(cursor);
        spaced = true;
    }
    if (keys.keyDown(platform::mackey::Help)) {
        // Showing the display window modally may destroy this window. The QPointer tells whether
        // that happened, and the key is then consumed without touching any member.
        const QPointer<Songwindow> self(this);
        songcommands::modalShow()(shell::DMDisplayWindow::get());
        if (!self)
            return true;
    }
    if (keys.controlDown()) {
        // Ctrl+Up and Ctrl+Down go to the very start or end of the lyrics and scroll there too.
        if (keys.keyDown(platform::mackey::Up)) {
            moveTo(0);
            LyricsField->verticalScrollBar()->setValue(0);
            return true;
        }
        if (keys.keyDown(platform::mackey::Down)) {
            moveTo(length);
            LyricsField->verticalScrollBar()->setValue(LyricsField->verticalScrollBar()->maximum());
            return true;
        }
        if (keys.keyDown(platform::mackey::Left)) {
            // One before the start of the caret's laid-out line, which is the end of the line
            // above; on the first line moveTo clamps it to 0.
            moveTo(lineAround(LyricsField->document(), cursor.position()).first - 1);
            return true;
        }
        if (keys.keyDown(platform::mackey::Right)) {
            // Example: in a one-paragraph field "abc" with the caret at 0, p is 1, the line is {0,
            // 4}, and the caret goes to 2, just before the 'c'.
            const int p = std::min(cursor.position() + 1, length);
            moveTo(lineAround(LyricsField->document(), p).second - 2);
            return true;
        }
    }
    // The five spaces stand in for the tab character.
    if (spaced && (event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab))
        return true;
    // Command keys go on unchanged; any other character is consumed unless lyricsFieldTakes
    // accepts it.
    if (songlogic::isCommandKey(*event))
        return false;
    return !songlogic::lyricsFieldTakes(songlogic::charCode(*event));
}

// --- Dropped files ------------------------------------------------------------------------------

// Plain-text documents are taken; other files are refused rather than dropped in as their names.
// Drags of text itself are left to the field.
bool Songwindow::handleLyricsDrag(QEvent* event)
{
    QString path;
    // A false from takeFileDrop leaves the event to the field. An event taken with an empty path
    // is consumed without adding anything.
    if (!platform::files::takeFileDrop(static_cast<QDropEvent*>(event), QStringLiteral("any"), path))
        return false;
    if (!path.isEmpty())
        dropFile(path);
    return true;
}

void Songwindow::dropFile(const QString& path)
{
    // The file is decoded as a document, converted to the field's form and appended after the
    // current words with a CR. It goes through putText with store true, so in edit mode it reaches
    // the record the way typing does.
    const QString content =
        platform::textcodec::fromWidget(platform::textcodec::decodeDocument(platform::files::readAll(path)));
    putText(LyricsField, fieldText(LyricsField) + content + cr, true);
}

// --- Buttons ------------------------------------------------------------------------------------

Songwindow::EditedSong Songwindow::editedSongNow() const
{
    // A snapshot of every field of the song on show, or an empty record when no song is shown;
    // storeEdit compares two of these.
    QStringList record;
    if (isSongIndex(current))
        for (int f = 0; f < kSongFields; ++f)
            record.append(lyrics(f, current));
    return {current, record};
}

void Songwindow::storeEdit()
{
    // Outside edit mode m_edited is empty and nothing is compared.
    if (!m_edited)
        return;
    // Every change typed, pasted or dropped is stored as it is made: the song in the table is
    // the song as edited so far.
    const EditedSong now = editedSongNow();
    // Any difference, including a change of song, sets SongHasChanged. The snapshot then moves on,
    // so each comparison is against the last stored state.
    if (now.song != m_edited->song || now.record != m_edited->record)
        SongHasChanged = true;
    m_edited = now;
}

void Songwindow::setEditMode(bool on)
{
    if (on) {
        alloff();
        // m_edited follows the edit as it is stored; m_begun keeps the song as it was when editing
        // began, for the chord check in confirmbutt_Action.
        m_edited = editedSongNow();
        m_begun = m_edited;
    } else {
        m_edited.reset();
        m_begun.reset();
        confirmbutt->setEnabled(false);
        allon();
    }
    for (QLineEdit* f : {splitfield, titlefield, keyfield, copyrightField, cclifield, sungfield})
        f->setReadOnly(!on);
    LyricsField->setReadOnly(!on);
    // listfield and typefield are enabled or disabled rather than made writable.
    listfield->setEnabled(on);
    typefield->setEnabled(on);
    fieldcolour(on ? QStringLiteral("on") : QStringLiteral("off"));
    Line1->setVisible(on);
    if (on) {
        // Edit mode sets the lyrics to size 14, and leaving it does not change the size back.
        setLyricsSize(14);
        setReport(kRedLineReport);
    }
}

void Songwindow::editbutt_Action()
{
    if (!isSongIndex(current)) {
        platform::messages().beep(); // nothing to edit
        return;
    }
    setEditMode(true);
    titlefield->setFocus(Qt::OtherFocusReason);
    // A backup is made as editing starts, unless bakbutt is checked (backup off).
    if (!bakbutt->isChecked())
        BakupLyrics();
    // Reset after the mode change, so only title keys typed in this edit lead to a sort.
    titlehaschanged = false;
}

void Songwindow::confirmbutt_Action()
{
    // Judged before a chord version is made from the words: one made now holds the new words.
    const bool chordsBehind =
        isSongIndex(current) && m_begun && m_begun->song == current &&
        songlogic::chordsLeftBehind(m_begun->record.value(fWords), m_begun->record.value(fChords),
                                    lyrics(fWords, current), lyrics(fChords, current));
    // A song without a chord version gets one built from its words as they now stand.
    if (isSongIndex(current) && !songlogic::hasChordVersion(lyrics(fChords, current)))
        lyrics(fChords, current) = songlogic::newChordVersion(lyrics(fWords, current));
    setEditMode(false);
    // Only a changed title sorts again; the list is then refilled, and row current is selected and
    // scrolled to.
    if (titlehaschanged) {
        sort();
        popup();
        Titles->setListIndex(current);
        Titles->scrollToRow(current);
    }
    // Confirming always marks the library as changed, whatever was typed.
    SongHasChanged = true;
    setReport(fault);
    clearFocusOfControls();
    display();
    // Shown after display, naming the title as it is now stored.
    if (chordsBehind)
        platform::messages().show(songlogic::chordsLeftBehindMessage(lyrics(fTitle, current)));
}

void Songwindow::chordButt_Action()
{
    // display then reloads the lyrics field from fChords or fWords to match the new state.
    shell::showChords(LyricsField, chordButt->isChecked());
    if (chordButt->isChecked()) {
        chordButt->setText(QStringLiteral("Hide Chords"));
        label(6)->setText(kChordsHint);
    } else {
        chordButt->setText(QStringLiteral("Show Chords"));
        label(6)->setText(kWordsHint);
    }
    display();
}

// The button's value has flipped: checked means automatic backup is off.
void Songwindow::bakbutt_Action()
{
    bakbutt->setText(bakbutt->isChecked() ? QStringLiteral("Auto bakup OFF")
                                          : QStringLiteral("Auto bakup ON"));
}

void Songwindow::cancel_Action()
{
    // This button and the navigation buttons below are disabled by alloff, so they leave the
    // window only from browse mode.
    shell::navigation::goHome(*this);
}

void Songwindow::personelbutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Members);
}

void Songwindow::meetingbutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Meetings);
}

void Songwindow::rotabutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Rota);
}

void Songwindow::calbutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Calendar);
}

// --- Lyrics font --------------------------------------------------------------------------------

void Songwindow::setLyricsFont(const QString& name)
{
    // Font and size are kept apart so that either can change without losing the other; each setter
    // rebuilds the field's font from both.
    m_lyricsFont = name;
    LyricsField->setFont(platform::fonts::widgetFont(m_lyricsFont, m_lyricsSize));
}

void Songwindow::setLyricsSize(int size)
{
    m_lyricsSize = size;
    LyricsField->setFont(platform::fonts::widgetFont(m_lyricsFont, m_lyricsSize));
}

} // namespace songs
