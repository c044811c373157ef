#include "meetings/meetingwindow.h"

#include "meetings/MeetingLogic.h"
#include "meetings/MeetingPrinting.h"
#include "meetings/meetingmenu.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platformgui/Fonts.h"
#include "platformgui/Graphics.h"
#include "platformgui/Seams.h"
#include "projector/ProjectorServices.h"
#include "shell/Confirm.h"
#include "shell/Controls.h"
#include "shell/DMDisplayWindow.h"
#include "shell/HintFields.h"
#include "shell/MenuBar.h"
#include "shell/TextLimits.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QAction>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPushButton>

namespace meetings {

using namespace SVmodule;
using meetinglogic::kEmptyText;
using meetinglogic::kEmptyTitle;

namespace {

// The top edge of each slot's row.
constexpr std::array<int, meetingwindow::kSlots> kRowTop = {44,  67,  91,  115, 139, 163, 187, 211, 235, 259,
                                                            284, 307, 331, 355, 379, 403, 427, 451, 475, 499};
constexpr int kRowHeight = 20;

// The title and the comment of the first row of each ten stand one point above the rest of it.
int titleTop(int i)
{
    return kRowTop[size_t(i)] - (i == 0 || i == 10 ? 1 : 0);
}

const QString kTimes = QStringLiteral("times");
const QString kSystem = QStringLiteral("system"); // at the system size
const QColor kLabelColour(4, 4, 4);
const QColor kCommentBack(225, 225, 225);
constexpr int kCommentLimit = 100;
const QString kInfoPrompt = QStringLiteral("Type meeting info here, date, time etc.");
const QString kInfoAfterReset = QStringLiteral("Type meeting info here, time, date etc.");
const QString kTitleSearchHeading = QStringLiteral("Songs starting with: ");

QString slotName(const char* array, int i)
{
    return QLatin1String(array) + QLatin1Char('_') + QString::number(i);
}

// The buttons take no keyboard focus: Tab goes round the fields and the list alone.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& at,
                    const QString& font = {}, int size = 0)
{
    QPushButton* b = shell::widgets::button(parent, QLatin1String(name), caption, at, font, size);
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QLabel* slotLabel(QWidget* parent, const QString& name, const QString& text, const QRect& at, int size,
                  const QColor& colour)
{
    QLabel* l = shell::widgets::label(parent, name, text, at, kTimes, size);
    l->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    shell::widgets::setTextColour(l, colour);
    return l;
}

// A slot's title, key and count are spoken by what they show ("?" in every empty slot); their
// description says whose they are ("Song 3 key").
void describeBySlot(QLabel* l, int i, const char* what)
{
    l->setAccessibleDescription(meetinglogic::slotCaption(i) + QLatin1Char(' ') + QLatin1String(what));
}

void setFieldTextColour(QLineEdit* field, const QColor& colour)
{
    QPalette p = field->palette();
    p.setColor(QPalette::Text, colour);
    field->setPalette(p);
}

} // namespace

meetingwindow::meetingwindow() : shell::SvWindow(QStringLiteral("meetingwindow"))
{
    useMenuBar(meetingmenu());
    menuWidget()->setObjectName(QStringLiteral("meetingmenu"));
    setWindowTitle(QStringLiteral("Selvane - Meeting Window"));
    setHideOnClose(true); // the plan lives in its controls alone
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    setLayoutSize({792, 548}, Resizing::Free, kLargestSize);
    buildControls();
    shell::passComposedLetters(*this, {box}); // "é" made with a dead key searches as well
    AddMenuHandlers();
    settlePlan(); // the empty plan is no work yet

    // Open.
    move(x(), 46);
    show();
}

// The controls in the order the window was laid out in, which is also the Tab order of the
// fields and the list.
void meetingwindow::buildControls()
{
    QWidget* c = centralWidget();
    addLabels(0, 9);
    ExitButt = button(c, "ExitButt", QStringLiteral("Exit"), {520, 12, 55, 22}, kSystem);
    info = shell::widgets::lineEdit(c, QStringLiteral("info"), {62, 14, 312, 22}, kTimes, 14);
    info->setText(kInfoPrompt);
    shell::selectsHint(info, {kInfoPrompt, kInfoAfterReset});
    shell::limitTyping(info, shell::storedText());
    info->setAcceptDrops(false);
    shell::widgets::setBaseColour(info, Qt::white);
    setFieldTextColour(info, Qt::black);
    info->installEventFilter(this);
    addComments(0, 9);
    infolabel = shell::widgets::label(c, QStringLiteral("infolabel"), QStringLiteral("Info:"),
                                      {5, 15, 50, 20}, kTimes, 12);
    infolabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    shell::widgets::setTextColour(infolabel, kLabelColour);
    addKeys(0, 9);
    resetButt = button(c, "resetButt", QStringLiteral("Reset"), {603, 12, 55, 22}, kSystem);
    resetButt->installEventFilter(this);
    personelbutt = button(c, "personelbutt", QStringLiteral("&P"), {520, 502, 45, 22}, kTimes, 12);
    songbutt = button(c, "songbutt", QStringLiteral("&S"), {589, 502, 45, 22}, kTimes, 12);
    rotabutt = button(c, "rotabutt", QStringLiteral("&R"), {658, 502, 45, 22}, kTimes, 12);
    calbutt = button(c, "calbutt", QStringLiteral("&C"), {727, 502, 45, 22}, kTimes, 12);
    addCounts(0, 9);
    cm = new shell::ContextMenu(QStringLiteral("cm"), this);
    for (const QString& item : meetinglogic::kCountMenu)
        cm->addRow(item);
    probutt = button(c, "probutt", QStringLiteral("Projector"), {687, 12, 85, 22}, kSystem);

    box = new shell::DragList(QStringLiteral("box"), true, c); // a drop on it changes nothing
    box->setHeadings({QStringLiteral("Library")});
    box->setFont(platform::fonts::widgetFont(QStringLiteral("times ce"), 12));
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->header()->setSectionResizeMode(QHeaderView::Stretch);
    box->header()->setSectionsMovable(false);
    box->setGeometry(520, 48, 252, 442);

    addTitles(0, 9);
    GroupBox1 = shell::widgets::groupBox(c, QStringLiteral("GroupBox1"), QStringLiteral("Count"),
                                         {449, 19, 55, 510}, kTimes, 12);
    GroupBox2 = shell::widgets::groupBox(c, QStringLiteral("GroupBox2"), QStringLiteral("Key"),
                                         {390, 19, 55, 510}, kTimes, 12);
    addLabels(10, 19);
    addComments(10, 19);
    addKeys(10, 19);
    addCounts(10, 19);
    addTitles(10, 19);

    const auto onClick = [this](QPushButton* b, void (meetingwindow::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { platform::runHandler([&] { (this->*handler)(); }); });
    };
    onClick(ExitButt, &meetingwindow::ExitButt_Action);
    onClick(probutt, &meetingwindow::probutt_Action);
    onClick(personelbutt, &meetingwindow::personelbutt_Action);
    onClick(songbutt, &meetingwindow::songbutt_Action);
    onClick(rotabutt, &meetingwindow::rotabutt_Action);
    onClick(calbutt, &meetingwindow::calbutt_Action);
    connect(cm, &shell::ContextMenu::rowChosen, this,
            [this](int, const QString& item) { platform::runHandler([&] { cm_Action(item); }); });
}

void meetingwindow::addLabels(int from, int to)
{
    for (int i = from; i <= to; ++i) {
        m_label[size_t(i)] = slotLabel(centralWidget(), slotName("label", i), meetinglogic::slotCaption(i),
                                       {15, kRowTop[size_t(i)], 40, kRowHeight}, 12, kLabelColour);
        m_label[size_t(i)]->setAcceptDrops(true);
        m_label[size_t(i)]->installEventFilter(this);
    }
}

void meetingwindow::addComments(int from, int to)
{
    for (int i = from; i <= to; ++i) {
        QLineEdit* f = shell::widgets::lineEdit(centralWidget(), slotName("coments", i),
                                                {224, titleTop(i), 150, kRowHeight}, kSystem);
        f->setText(kEmptyText);
        shell::selectsHint(f, {kEmptyText});
        f->setEnabled(false);
        f->setFrame(false);
        f->setAcceptDrops(false);
        shell::widgets::setBaseColour(f, kCommentBack);
        setFieldTextColour(f, Qt::black);
        shell::limitTyping(f, shell::storedText(kCommentLimit));
        // Named by its slot: the title beside it reads the same in every empty slot.
        f->setAccessibleName(meetinglogic::slotCaption(i) + QStringLiteral(" comment"));
        f->installEventFilter(this);
        m_coments[size_t(i)] = f;
    }
}

void meetingwindow::addKeys(int from, int to)
{
    for (int i = from; i <= to; ++i) {
        m_keydisplay[size_t(i)] = slotLabel(centralWidget(), slotName("keydisplay", i), kEmptyText,
                                            {403, kRowTop[size_t(i)], 30, kRowHeight}, 14, kLabelColour);
        describeBySlot(m_keydisplay[size_t(i)], i, "key");
    }
}

void meetingwindow::addCounts(int from, int to)
{
    for (int i = from; i <= to; ++i) {
        QLabel* l = slotLabel(centralWidget(), slotName("sung", i), kEmptyText,
                              {461, kRowTop[size_t(i)], 30, kRowHeight}, 14, kLabelColour);
        l->setEnabled(false);
        l->installEventFilter(this);
        describeBySlot(l, i, "count");
        m_sung[size_t(i)] = l;
    }
}

void meetingwindow::addTitles(int from, int to)
{
    for (int i = from; i <= to; ++i) {
        QLabel* l = slotLabel(centralWidget(), slotName("titledisplay", i), kEmptyTitle,
                              {62, titleTop(i), 150, kRowHeight}, 12, Qt::black);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        l->setAcceptDrops(true);
        l->installEventFilter(this);
        describeBySlot(l, i, "title");
        m_titledisplay[size_t(i)] = l;
    }
}

namespace {
template <class W> W* at(const std::array<W*, meetingwindow::kSlots>& controls, int i)
{
    if (i < 0 || i >= meetingwindow::kSlots)
        throw platform::OutOfBoundsError();
    return controls[size_t(i)];
}
} // namespace

QLabel* meetingwindow::label(int i) const
{
    return at(m_label, i);
}

QLabel* meetingwindow::titledisplay(int i) const
{
    return at(m_titledisplay, i);
}

QLineEdit* meetingwindow::coments(int i) const
{
    return at(m_coments, i);
}

QLabel* meetingwindow::keydisplay(int i) const
{
    return at(m_keydisplay, i);
}

QLabel* meetingwindow::sung(int i) const
{
    return at(m_sung, i);
}

template <class W> int meetingwindow::indexIn(const std::array<W*, kSlots>& controls, const QObject* watched)
{
    for (int i = 0; i < kSlots; ++i)
        if (controls[size_t(i)] == watched)
            return i;
    return -1;
}

bool meetingwindow::holdsSong(int i) const
{
    return meetinglogic::holdsSong(titledisplay(i)->text());
}

// The window itself takes the keyboard focus, so typed keys reach the searches. (A window left
// with no focus at all would have its first field given the focus as it becomes active.)
void meetingwindow::keysToSearches()
{
    setFocus(Qt::OtherFocusReason);
}

// --- The window's events -------------------------------------------------------------------------

void meetingwindow::onActivate()
{
    // Back from one of the program's own dialogs (Print List, a message) the list stays as the
    // last search left it.
    if (!backFromDialog())
        refillLibrary();
    keysToSearches(); // typed keys go to the searches
}

void meetingwindow::refillLibrary()
{
    // Rows that are already there stay: a press on a row that brings the window to the front must
    // not lose its row, or the drag it begins comes to nothing.
    const QStringList rows = meetinglogic::libraryRows(lyrics, lastSong());
    if (box->rows() != rows)
        box->setRows(rows);
}

bool meetingwindow::onKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        ExitButt->click();
        return true;
    }
    if (const auto list = searchFor(m_typed.search(event->text()), kTitleSearchHeading)) {
        box->setRows(list->rows);
        box->setHeading(0, list->heading);
    }
    if (platform::keyState().keyDown(platform::mackey::Help))
        shell::DMDisplayWindow::get().show();
    return false;
}

bool meetingwindow::onClose()
{
    // The backup keeps the changed counts; the song file still takes them at Quit.
    if (SongHasChanged)
        BakupLyrics();
    return true;
}

bool meetingwindow::eventFilter(QObject* watched, QEvent* event)
{
    bool consumed = false;
    platform::runHandler([&] { consumed = slotEvent(watched, event); });
    return consumed || shell::SvWindow::eventFilter(watched, event);
}

// The presses, mouse exits and drops of the slots, the info line and the Reset button. Returns
// true when the event goes no further.
bool meetingwindow::slotEvent(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        // Slot titles and captions take dropped text; only a title does something with it.
        const int title = indexIn(m_titledisplay, watched);
        if (title < 0 && indexIn(m_label, watched) < 0)
            return false;
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText()) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        if (event->type() == QEvent::Drop && title >= 0)
            titledisplay_DropObject(title, drop->mimeData()->text());
        return true;
    }
    case QEvent::MouseButtonPress: {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (!widget || !widget->isEnabled())
            return false;
        const auto* press = static_cast<QMouseEvent*>(event);
        const bool left = press->button() == Qt::LeftButton;
        if (watched == info && left) {
            info_MouseDown();
        } else if (const int i = indexIn(m_coments, watched); i >= 0 && left) {
            coments_MouseDown(i);
        } else if (const int j = indexIn(m_sung, watched); j >= 0) {
            sung_MouseDown(j, press->globalPosition().toPoint());
        } else if (watched == resetButt && left) {
            // Taken at the press, so the button is not left down under the question.
            resetButt_MouseDown();
            return true;
        }
        return false;
    }
    case QEvent::Leave: {
        const int i = indexIn(m_coments, watched);
        if (i >= 0 && coments(i)->isEnabled())
            coments_MouseExit();
        return false;
    }
    default:
        return false;
    }
}

// --- The slots -----------------------------------------------------------------------------------

void meetingwindow::titledisplay_DropObject(int i, const QString& text)
{
    const int song = platform::numbers::leadingInt(text);
    if (!isSongIndex(song))
        throw platform::OutOfBoundsError(); // names no song: the slot keeps what it shows
    titledisplay(i)->setText(meetinglogic::slotTitle(song, lyrics(fTitle, song)));
    keydisplay(i)->setText(lyrics(fKey, song));
    sung(i)->setEnabled(true);
    sung(i)->setText(lyrics(fSung, song));
    coments(i)->setEnabled(true);
}

void meetingwindow::info_MouseDown()
{
    if (platform::keyState().shiftDown())
        info->setText(QString());
}

void meetingwindow::coments_MouseDown(int i)
{
    if (platform::keyState().shiftDown())
        coments(i)->setText(QString());
}

void meetingwindow::coments_MouseExit()
{
    keysToSearches(); // typed keys go back to the searches
}

void meetingwindow::sung_MouseDown(int i, const QPoint& globalPos)
{
    if (!holdsSong(i) || sung(i)->text().isEmpty())
        return;
    clicked = i;
    cm->popup(globalPos);
}

void meetingwindow::cm_Action(const QString& item)
{
    if (!holdsSong(clicked))
        return;
    const int song = platform::numbers::leadingInt(titledisplay(clicked)->text());
    if (!isSongIndex(song))
        throw platform::OutOfBoundsError(); // the slot outlived its song: slot and library stay as they are
    const QString count =
        QString::number(meetinglogic::countAfter(platform::numbers::leadingInt(item), sung(clicked)->text()));
    sung(clicked)->setText(count);
    lyrics(fSung, song) = count;
    SongHasChanged = true;
}

void meetingwindow::resetButt_MouseDown()
{
    checksure(QStringLiteral("Reset this list?"));
    if (!sure)
        return;
    info->setText(kInfoAfterReset);
    for (int i = 0; i < kSlots; ++i) {
        titledisplay(i)->setText(kEmptyTitle);
        keydisplay(i)->setText(kEmptyText);
        coments(i)->setText(kEmptyText);
        sung(i)->setText(kEmptyText);
    }
    settlePlan(); // the person agreed to let the plan go
}

// --- Leaving the window ----------------------------------------------------------------------------

void meetingwindow::ExitButt_Action()
{
    shell::navigation::goHome(*this);
}

void meetingwindow::personelbutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Members);
}

void meetingwindow::songbutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Songs);
}

void meetingwindow::rotabutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Rota);
}

void meetingwindow::calbutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Calendar);
}

void meetingwindow::probutt_Action()
{
    QStringList rows;
    for (int i = 0; i < kSlots; ++i)
        if (holdsSong(i))
            rows.append(titledisplay(i)->text());
    projector::setMeetingList(rows);
    shell::navigation::leaveFor(*this, shell::WindowId::Desk);
}

// --- The plan and its files ----------------------------------------------------------------------

meetinglist::Plan meetingwindow::plan() const
{
    meetinglist::Plan p;
    p.info = info->text();
    for (int i = 0; i < kSlots; ++i)
        p.rows[size_t(i)] = {titledisplay(i)->text(), keydisplay(i)->text(), coments(i)->text(),
                             sung(i)->text()};
    return p;
}

// Every text as the plan holds it. A slot that holds a song takes comments; nothing is disabled,
// and the counts keep the state they had.
void meetingwindow::showPlan(const meetinglist::Plan& p)
{
    info->setText(p.info);
    for (int i = 0; i < kSlots; ++i) {
        const meetinglist::Slot& slot = p.rows[size_t(i)];
        titledisplay(i)->setText(slot.title);
        keydisplay(i)->setText(slot.key);
        coments(i)->setText(slot.comment);
        sung(i)->setText(slot.count);
        if (holdsSong(i))
            coments(i)->setEnabled(true);
    }
    settlePlan();
}

bool meetingwindow::planChanged() const
{
    return plan() != m_settled;
}

void meetingwindow::settlePlan()
{
    m_settled = plan();
}

void meetingwindow::followSongs(const SVmodule::SongMoves& moves)
{
    const meetinglist::Plan followed = meetinglist::followSongs(plan(), moves);
    for (int i = 0; i < kSlots; ++i) {
        const meetinglist::Slot& slot = followed.rows[size_t(i)];
        titledisplay(i)->setText(slot.title);
        keydisplay(i)->setText(slot.key);
        sung(i)->setText(slot.count);
    }
    m_settled = meetinglist::followSongs(m_settled, moves);
    box->followSongs(moves);
}

bool meetingwindow::offerToSave(const QString& question)
{
    return shell::offerToSave(
        planChanged(), question,
        QStringLiteral("If you don't save, your changes to the meeting list will be lost."),
        [this] { return savelist(); });
}

void meetingwindow::filesavelist_Action()
{
    savelist();
}

// The name is final before anything is written, so the dialog asks about replacing the file that
// is written, and a file of the name as typed is left alone.
bool meetingwindow::savelist()
{
    const QString chosen =
        platform::fileDialogs().saveFile(filename, pSelvaneBin.Name, {}, meetinglist::kExtension);
    if (chosen.isEmpty())
        return false;
    const QString path = platform::files::withExtension(chosen, meetinglist::kExtension);
    const meetinglist::Plan saved = plan();
    meetinglist::writeFile(path, saved);
    filename = QFileInfo(path).fileName();
    m_settled = saved;
    return true;
}

// A changed plan is offered for saving first; the list chosen is read whole before anything on
// show changes. Its slots name their songs as the library now holds them, and the person is told
// of the songs it no longer holds.
void meetingwindow::FileLoadList_Action()
{
    if (!offerToSave(QStringLiteral("Save the changes to the meeting list before loading another?")))
        return;
    const QString path = platform::fileDialogs().openFile(QStringLiteral("SelvaneBin"));
    if (path.isEmpty())
        return;
    filename = QFileInfo(path).fileName();
    QStringList missing;
    showPlan(meetinglist::findSongs(meetinglist::readFile(path), &missing));
    if (!missing.isEmpty())
        platform::messages().show(
            QStringLiteral("Sorry, the library no longer holds these songs of the list %1, so their slots "
                           "are left empty:\n%2")
                .arg(filename, missing.join(QLatin1Char('\n'))));
}

// --- Printing ------------------------------------------------------------------------------------

void meetingwindow::printlist_Action()
{
    PrintSongList();
}

void meetingwindow::printchords_Action()
{
    PrintChordSheets();
}

void meetingwindow::PrintSongList()
{
    meetingprint::printSongList(plan());
}

void meetingwindow::PrintChordSheets()
{
    meetingprint::printChordSheets(plan());
}

void meetingwindow::printohps_Action()
{
    meetingprint::printOhpSheets(plan());
}

void meetingwindow::FilePageSetup_Action()
{
    platform::printService().pageSetup(settings);
}

// --- The menu bar ----------------------------------------------------------------------------------

void meetingwindow::AddMenuHandlers()
{
    const std::pair<const char*, void (meetingwindow::*)()> handlers[] = {
        {"printlist", &meetingwindow::printlist_Action},
        {"printchords", &meetingwindow::printchords_Action},
        {"printohps", &meetingwindow::printohps_Action},
        {"filesavelist", &meetingwindow::filesavelist_Action},
        {"FileLoadList", &meetingwindow::FileLoadList_Action},
        {"FilePageSetup", &meetingwindow::FilePageSetup_Action},
    };
    for (const auto& [name, handler] : handlers)
        addMenuHandler(QLatin1String(name), [this, handler] { (this->*handler)(); });
}

void meetingwindow::enableMenuItems()
{
    if (QAction* a = menuItem(QStringLiteral("FilePageSetup")))
        a->setEnabled(true);
}

} // namespace meetings
