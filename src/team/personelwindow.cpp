#include "team/personelwindow.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Numbers.h"
#include "platform/TextCodec.h"
#include "platform/TextRules.h"
#include "platformgui/Drops.h"
#include "platformgui/Fonts.h"
#include "platformgui/Seams.h"
#include "shell/DMDisplayWindow.h"
#include "shell/TextLimits.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "store/UserProfile.h"
#include "team/MemberCards.h"
#include "team/membersmenu.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <utility>

namespace team {

using namespace SVmodule;
using namespace membercards;

namespace {

const QColor kVerseColour(0x02, 0xCB, 0xCB);

// What `windowflag` records when a card field takes the focus; Select All reads it.
enum FocusCode { kFocusName = 1, kFocusAddress = 2, kFocusPhone = 3, kFocusRole = 4, kFocusEmail = 5 };
const QString kTimes = QStringLiteral("times");
const QString kSystem = QStringLiteral("System");

// A click on a button leaves the focus in the field being typed in, as the buttons of the
// program's other windows do.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& at,
                    const QString& font = kTimes, int size = 12)
{
    QPushButton* b = shell::widgets::button(parent, QLatin1String(name), caption, at, font, size);
    b->setFocusPolicy(Qt::TabFocus);
    return b;
}

QLineEdit* field(QWidget* parent, const char* name, int limit, const QRect& at)
{
    QLineEdit* f = shell::widgets::lineEdit(parent, QLatin1String(name), at, kTimes, 14);
    shell::widgets::setBaseColour(f, Qt::white); // black text on white, on any desktop
    shell::limitTyping(f, shell::storedText(limit));
    return f;
}

void addLabel(QWidget* parent, int index, const QString& caption, const QRect& at,
              Qt::Alignment align = Qt::AlignRight)
{
    QLabel* l = shell::widgets::label(parent, QStringLiteral("label_%1").arg(index), caption, at, kTimes, 12);
    l->setAlignment(align | Qt::AlignVCenter);
}

QLabel* italicText(QWidget* parent, const char* name, const QString& text, const QRect& at, int size)
{
    QLabel* l = shell::widgets::label(parent, QLatin1String(name), text, at);
    l->setFont(platform::fonts::widgetFont(kSystem, size, false, true));
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    l->setWordWrap(true);
    shell::widgets::setTextColour(l, kVerseColour);
    return l;
}

// The welcome window shows the profile's name and church in labels of the same names.
void showOnWelcome(const char* labelName, const QString& text)
{
    if (shell::SvWindow* welcome = shell::navigation::window(shell::WindowId::Welcome))
        if (auto* label = welcome->control<QLabel>(QLatin1String(labelName)))
            label->setText(text);
}

// Focus that only goes to a menu or another window comes back: the field is not left.
bool leavesField(const QEvent* event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(event)->reason();
    return reason != Qt::PopupFocusReason && reason != Qt::MenuBarFocusReason &&
           reason != Qt::ActiveWindowFocusReason;
}

bool isShiftClick(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton &&
           platform::keyState().shiftDown();
}

} // namespace

personelwindow::personelwindow() : shell::SvWindow(QStringLiteral("personelwindow"))
{
    setWindowTitle(QStringLiteral("Selvane - Team Members"));
    setHideOnClose(true); // it holds the card being edited and the two toggles
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    useMenuBar(membersmenu());
    menuWidget()->setObjectName(QStringLiteral("MembersMenu"));
    buildControls();
    installCommands();
    shell::passComposedLetters(*this, {member}); // "é" made with a dead key searches as well
    setLayoutSize({792, 543});

    // Open.
    move(x(), 46);
    setAcceptDrops(true); // only the address field takes the documents dropped
}

void personelwindow::buildControls()
{
    QWidget* c = centralWidget();

    name = field(c, "name", 50, {22, 92, 300, 22});
    address = new shell::LimitedPlainTextEdit(QStringLiteral("address"), shell::storedText(255), c);
    shell::widgets::setFont(address, kTimes, 14);
    shell::widgets::setBaseColour(address, Qt::white);
    address->setGeometry(22, 137, 300, 98);
    address->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    address->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    address->setTabChangesFocus(true);
    phone = field(c, "phone", 50, {22, 258, 300, 22});
    email = field(c, "email", 50, {22, 303, 300, 22});
    role = field(c, "role", 50, {22, 347, 300, 22});

    addLabel(c, 1, QStringLiteral("Name:"), {-8, 74, 60, 20});
    addLabel(c, 2, QStringLiteral("Address:"), {4, 119, 60, 20});
    addLabel(c, 3, QStringLiteral("Phone:"), {-5, 239, 60, 20});
    addLabel(c, 4, QStringLiteral("Role-Function-Instrument Played:"), {11, 329, 175, 20});

    confirmbutt = button(c, "confirmbutt", QStringLiteral("Edit Safe"), {344, 194, 150, 40},
                         QStringLiteral("system"), 0);
    confirmbutt->setEnabled(false);
    editbutt =
        button(c, "editbutt", QStringLiteral("Edit"), {345, 137, 150, 40}, QStringLiteral("system"), 0);
    Cancel = button(c, "Cancel", QStringLiteral("Close"), {344, 347, 150, 22}, QStringLiteral("system"), 0);
    meetingbutt = button(c, "meetingbutt", QStringLiteral("&M"), {520, 502, 45, 22});
    songbutt = button(c, "songbutt", QStringLiteral("&S"), {588, 502, 45, 22});
    rotabutt = button(c, "rotabutt", QStringLiteral("&R"), {656, 502, 45, 22});

    Separator2 = new QFrame(c);
    Separator2->setObjectName(QStringLiteral("Separator2"));
    Separator2->setFrameShape(QFrame::HLine);
    Separator2->setFrameShadow(QFrame::Sunken);
    Separator2->setGeometry(22, 376, 300, 5);

    addLabel(c, 6, QStringLiteral("About you... enter your details here."), {22, 381, 300, 20},
             Qt::AlignHCenter);
    shell::widgets::setFont(label(6), kTimes, 12, true);

    myname = field(c, "myname", 50, {22, 417, 300, 22});
    myrole = field(c, "myrole", 50, {22, 460, 300, 22});
    mychurch = field(c, "mychurch", 38, {22, 502, 300, 22});
    addLabel(c, 7, QStringLiteral("Name:"), {-27, 399, 80, 20});
    addLabel(c, 8, QStringLiteral("Role:"), {-33, 443, 80, 20});
    addLabel(c, 9, QStringLiteral("Church name:"), {-1, 485, 90, 20});
    addLabel(c, 10, {}, {22, 8, 748, 59}, Qt::AlignHCenter);
    shell::widgets::setFont(label(10), QStringLiteral("Times"), 32, true);

    bakbutt = button(c, "bakbutt", QStringLiteral("Auto bakup ON"), {345, 258, 150, 22}, kSystem, 12);
    calbutt = button(c, "calbutt", QStringLiteral("&C"), {725, 502, 45, 22});
    sortbutt = button(c, "sortbutt", QStringLiteral("Sort by name"), {345, 303, 150, 22}, kSystem, 12);
    sortbutt->setCheckable(true);

    member = new shell::ListBox(QStringLiteral("member"), 1, c);
    member->setHeadings({QStringLiteral("Members")});
    member->setFont(platform::fonts::widgetFont(QStringLiteral("Times CE"), 12));
    member->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    member->setDragEnabled(false);
    member->passTypingToWindow(); // the role search, with the list clicked into too
    member->setGeometry(520, 79, 252, 403);

    addLabel(c, 0, QStringLiteral("E-mail:"), {-3, 284, 60, 20});
    StaticText1 =
        italicText(c, "StaticText1", QStringLiteral("A verse for the day"), {346, 387, 148, 137}, 12);
    StaticText2 = italicText(c, "StaticText2", QStringLiteral("Your worship team"), {346, 94, 143, 26}, 0);

    // The profile starts from what the program holds, before its fields report changes.
    const store::userprofile::Profile& profile = store::userprofile::profile();
    myname->setText(profile.name);
    myrole->setText(profile.role);
    mychurch->setText(profile.church);

    m_cardFields = {
        {name, fName, kFocusName, true, true, true, true},
        {address, fAddress, kFocusAddress, false, false, false, true},
        {phone, fPhone, kFocusPhone, true, true, false, false},
        {email, fEmail, kFocusEmail, false, true, false, false},
        {role, fRole, kFocusRole, true, true, true, true},
    };
    setCardsWritable(false);
    for (size_t i = 0; i < m_cardFields.size(); ++i) {
        QWidget* w = m_cardFields[i].widget;
        w->installEventFilter(this);
        const auto store = [this, i] { platform::runHandler([&] { storeCardField(m_cardFields[i]); }); };
        if (auto* line = qobject_cast<QLineEdit*>(w))
            connect(line, &QLineEdit::textChanged, this, store);
        else
            connect(address, &QPlainTextEdit::textChanged, this, store);
    }
    // The address takes the plain-text documents dropped onto it.
    address->setAcceptDrops(true);
    address->viewport()->setAcceptDrops(true);
    address->viewport()->installEventFilter(this);

    for (QLineEdit* f : {myname, myrole, mychurch}) {
        f->installEventFilter(this);
        connect(f, &QLineEdit::textChanged, this,
                [this] { platform::runHandler([this] { profileChanged(); }); });
        // Whatever the person changes (typing, the Edit menu's Cut, Paste, Clear and Undo, a drop)
        // must reach the preferences file; text the program puts in (the title case too) marks nothing.
        connect(f, &QLineEdit::textEdited, this, [] { prefshavechanged = true; });
    }
    connect(myname, &QLineEdit::textChanged, this,
            [](const QString& text) { platform::runHandler([&] { showOnWelcome("myname", text); }); });
    connect(mychurch, &QLineEdit::textChanged, this, [this](const QString& text) {
        platform::runHandler([&] {
            showOnWelcome("mychurch", text);
            label(10)->setText(text);
        });
    });

    connect(member, &QTreeWidget::itemSelectionChanged, this,
            [this] { platform::runHandler([this] { member_Change(); }); });
    const auto onClick = [this](QPushButton* b, void (personelwindow::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { platform::runHandler([&] { (this->*handler)(); }); });
    };
    onClick(confirmbutt, &personelwindow::confirmbutt_Action);
    onClick(editbutt, &personelwindow::editbutt_Action);
    onClick(Cancel, &personelwindow::Cancel_Action);
    onClick(meetingbutt, &personelwindow::meetingbutt_Action);
    onClick(songbutt, &personelwindow::songbutt_Action);
    onClick(rotabutt, &personelwindow::rotabutt_Action);
    onClick(bakbutt, &personelwindow::bakbutt_Action);
    onClick(calbutt, &personelwindow::calbutt_Action);
    // The sort order follows the button's state however it changes: a click, Space, or a screen
    // reader's Toggle.
    connect(sortbutt, &QPushButton::toggled, this,
            [this] { platform::runHandler([this] { sortbutt_Action(); }); });
}

QLabel* personelwindow::label(int i) const
{
    return control<QLabel>(QStringLiteral("label_%1").arg(i));
}

// --- The card on show ---------------------------------------------------------------------------

void personelwindow::display()
{
    current = inRange(current);
    const bool shown = isCardIndex(current);
    const auto card = [&](int f) { return shown ? personel(f, current) : QString(); };
    m_showing = true;
    const auto done = qScopeGuard([this] { m_showing = false; });
    setCardText(name, card(fName));
    setCardText(address, card(fAddress));
    setCardText(phone, card(fPhone));
    setCardText(role, card(fRole));
    setCardText(email, card(fEmail));
}

void personelwindow::member_Change()
{
    // No selected row reads as the empty text, whose number is 0.
    current = platform::numbers::leadingInt(member->cell(member->listIndex()));
    display();
}

// Selecting a row from the program picks its card as a click does; with no such row nothing is
// selected and the card on show stays.
void personelwindow::selectRow(int row)
{
    const bool exists = row >= 0 && row < member->rowCount();
    {
        const QSignalBlocker block(member);
        member->setListIndex(exists ? row : -1);
    }
    if (exists)
        member_Change();
}

void personelwindow::fillList(const QStringList& rows)
{
    // Replacing the rows picks no card: the card on show stays.
    const QSignalBlocker block(member);
    member->setRows(rows);
}

void personelwindow::sort()
{
    current = sortCards(sortbutt->isChecked()).newIndexOf(current);
    fillList(fullList());
    selectRow(current);
}

void personelwindow::stripcr(int member)
{
    temp(0) = oneLineAddress(member);
}

void personelwindow::alloff()
{
    confirmbutt->setEnabled(true);
    for (QWidget* w :
         {static_cast<QWidget*>(member), static_cast<QWidget*>(Cancel), static_cast<QWidget*>(meetingbutt),
          static_cast<QWidget*>(songbutt), static_cast<QWidget*>(rotabutt), static_cast<QWidget*>(calbutt),
          static_cast<QWidget*>(bakbutt), static_cast<QWidget*>(sortbutt)})
        w->setEnabled(false);
}

void personelwindow::allon()
{
    for (QWidget* w :
         {static_cast<QWidget*>(member), static_cast<QWidget*>(Cancel), static_cast<QWidget*>(meetingbutt),
          static_cast<QWidget*>(songbutt), static_cast<QWidget*>(rotabutt), static_cast<QWidget*>(calbutt),
          static_cast<QWidget*>(bakbutt), static_cast<QWidget*>(sortbutt)})
        w->setEnabled(true);
}

// --- The card fields ----------------------------------------------------------------------------

const personelwindow::CardField* personelwindow::cardFieldOf(const QObject* widget) const
{
    for (const CardField& f : m_cardFields)
        if (f.widget == widget || (f.widget == address && widget == address->viewport()))
            return &f;
    return nullptr;
}

bool personelwindow::isWritable(const QWidget* field) const
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return !line->isReadOnly();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(field))
        return !edit->isReadOnly();
    return false;
}

void personelwindow::setCardsWritable(bool writable)
{
    for (const CardField& f : m_cardFields)
        f.widget->setProperty("readOnly", !writable);
}

QString personelwindow::cardText(const QWidget* field) const
{
    if (const auto* line = qobject_cast<const QLineEdit*>(field))
        return line->text();
    if (const auto* edit = qobject_cast<const QPlainTextEdit*>(field))
        return platform::textcodec::fromWidget(edit->document()->toRawText());
    return {};
}

void personelwindow::setCardText(QWidget* field, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(field))
        line->setText(text);
    else if (auto* edit = qobject_cast<QPlainTextEdit*>(field))
        edit->setPlainText(platform::textcodec::toWidget(text));
}

// Every change of a writable card field goes straight into the card on show.
void personelwindow::storeCardField(const CardField& f)
{
    if (m_showing || !isWritable(f.widget) || !isCardIndex(current))
        return;
    QString text = cardText(f.widget);
    if (f.removeCr)
        text.remove(platform::textcodec::kCr);
    QString& stored = personel(f.field, current);
    if (stored == text)
        return;
    stored = text;
    TextHasChanged = true; // what was typed reaches the members file however the program ends
}

bool personelwindow::cardFieldEvent(const CardField& f, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusIn:
        windowflag = f.focusCode;
        return false;
    case QEvent::FocusOut:
        if (leavesField(event))
            leaveCardField(f, QApplication::focusWidget());
        return false;
    case QEvent::MouseButtonPress:
        if (isShiftClick(event))
            setCardText(f.widget, {});
        return false;
    case QEvent::ShortcutOverride:
        // Select All picks its field by the field last focused, so the menu item takes Ctrl+A
        // rather than the field's own select-all.
        if (static_cast<QKeyEvent*>(event)->matches(QKeySequence::SelectAll)) {
            event->ignore();
            return true;
        }
        return false;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        return f.consumeReturn && key->key() == Qt::Key_Return;
    }
    default:
        return false;
    }
}

// Leaving a field: an empty name or role beeps and takes the focus back, so that it gets filled.
// It does not when the focus is going to the other of the two, which would then take it back in
// turn for ever, nor while the card is locked and nothing can be typed into it (the profile
// fields below would be out of reach). The others and a filled name or role are put in title case.
void personelwindow::leaveCardField(const CardField& f, QWidget* nowFocused)
{
    if (f.mustBeFilled && cardText(f.widget).isEmpty()) {
        platform::messages().beep();
        const QWidget* other = f.widget == name ? role : name;
        if (nowFocused != other && isWritable(f.widget))
            f.widget->setFocus(Qt::OtherFocusReason);
        return;
    }
    if (!f.titleCase)
        return;
    const QString text = cardText(f.widget);
    const QString cased = platform::textrules::capitalizeWords(text);
    if (cased != text)
        setCardText(f.widget, cased);
}

// --- The profile --------------------------------------------------------------------------------

bool personelwindow::profileFieldEvent(QLineEdit* field, QEvent* event)
{
    switch (event->type()) {
    case QEvent::FocusOut:
        if (leavesField(event)) {
            const QString cased = platform::textrules::capitalizeWords(field->text());
            if (cased != field->text())
                field->setText(cased);
        }
        return false;
    case QEvent::MouseButtonPress:
        if (isShiftClick(event) && !field->text().isEmpty()) {
            field->clear();
            prefshavechanged = true; // the emptied field must reach the preferences file
        }
        return false;
    case QEvent::KeyPress:
        // Every key typed marks the preferences changed, even one that changes nothing.
        if (!platform::isModifierKey(static_cast<QKeyEvent*>(event)->key()))
            prefshavechanged = true;
        return false;
    default:
        return false;
    }
}

// The fields write every change through to the program's profile, which outlives the window.
void personelwindow::profileChanged()
{
    if (!m_showingProfile)
        store::userprofile::setProfile({myname->text(), myrole->text(), mychurch->text()});
}

void personelwindow::showProfile(const store::userprofile::Profile& profile)
{
    m_showingProfile = true; // each field in turn: none writes the others' old texts back
    const auto done = qScopeGuard([this] { m_showingProfile = false; });
    // Only a field whose text differs is set: setting a field resets its caret and undo.
    const std::pair<QLineEdit*, const QString&> fields[] = {
        {myname, profile.name}, {myrole, profile.role}, {mychurch, profile.church}};
    for (const auto& [field, text] : fields)
        if (field->text() != text)
            field->setText(text);
}

// --- Dropped documents ----------------------------------------------------------------------------

// Files are taken only when they are plain-text documents; any other file is refused rather than
// dropped in as its name. Drags of text itself are left to the field and its limit.
bool personelwindow::handleAddressDrag(QDropEvent* drop)
{
    QString path;
    if (!platform::files::takeFileDrop(drop, QStringLiteral("any"), path))
        return false;
    if (!path.isEmpty()) {
        // Read first: a file that cannot be read leaves the field as it was.
        const QString added = platform::textcodec::fromWidget(
            platform::textcodec::decodeDocument(platform::files::readAll(path)));
        // Never past what the field holds and the members file keeps.
        const QString old = cardText(address);
        setCardText(address,
                    old + shell::fitting(old, added + QString(platform::textcodec::kCr), address->limit()));
    }
    return true;
}

bool personelwindow::eventFilter(QObject* watched, QEvent* event)
{
    bool consumed = false;
    platform::runHandler([&] {
        if (watched == address->viewport()) {
            const QEvent::Type type = event->type();
            if (type == QEvent::DragEnter || type == QEvent::DragMove || type == QEvent::Drop)
                consumed = handleAddressDrag(static_cast<QDropEvent*>(event));
            else if (type == QEvent::MouseButtonPress)
                consumed = cardFieldEvent(m_cardFields[1], event);
            return;
        }
        if (auto* profile = qobject_cast<QLineEdit*>(watched);
            profile && (profile == myname || profile == myrole || profile == mychurch)) {
            consumed = profileFieldEvent(profile, event);
            return;
        }
        if (const CardField* f = cardFieldOf(watched))
            consumed = cardFieldEvent(*f, event);
    });
    return consumed || shell::SvWindow::eventFilter(watched, event);
}

// --- The window's events --------------------------------------------------------------------------

void personelwindow::onActivate()
{
    if (backFromDialog())
        return;
    label(10)->setText(mychurch->text());
    (std::exchange(m_toProfile, false) ? myname : name)->setFocus(Qt::OtherFocusReason);
    // A card open for typing stays on show (the person comes back to it from another program, say);
    // otherwise the card of the list's first row does, and the sort takes either with it.
    if (!confirmbutt->isEnabled())
        selectRow(0);
    current = inRange(current); // an empty list leaves it as the song window may have set it
    setCardsWritable(false);
    confirmbutt->setEnabled(false);
    editbutt->setEnabled(true);
    sort();
    display();
    const int ub = scripture.ubound();
    if (ub >= 0)
        StaticText1->setText(scripture(platform::randomSource().inRange(0, ub)));
}

bool personelwindow::onKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape && Cancel->isEnabled()) {
        Cancel->click();
        return true;
    }
    // While a card is edited the keys belong to its fields.
    if (confirmbutt->isEnabled())
        return false;
    if (const std::optional<QStringList> rows = roleSearch(m_typed.search(event->text())))
        fillList(*rows);
    if (platform::keyState().keyDown(platform::mackey::Help))
        shell::DMDisplayWindow::get().show();
    return false;
}

bool personelwindow::onClose()
{
    if (TextHasChanged)
        SaveMembers();
    return true;
}

void personelwindow::enableMenuItems()
{
    for (const char* item : {"EditSelectAll", "EditCopy", "EditCut", "EditPaste", "FilePageSetup"})
        if (QAction* a = menuItem(QLatin1String(item)))
            a->setEnabled(true);
}

// --- Buttons ---------------------------------------------------------------------------------------

bool personelwindow::backUpCards()
{
    return platform::runHandler([] { BakupMembers(); }); // which asks the switch whether backups are on
}

// A backup that cannot be written is told, and the card is opened all the same: the members file
// still holds the cards as they were.
void personelwindow::editbutt_Action()
{
    backUpCards();
    name->setFocus(Qt::OtherFocusReason);
    setCardsWritable(true);
    alloff();
    editbutt->setEnabled(false);
}

void personelwindow::confirmbutt_Action()
{
    name->setFocus(Qt::OtherFocusReason);
    setCardsWritable(false);
    confirmbutt->setDefault(false);
    confirmbutt->setEnabled(false);
    editbutt->setEnabled(true);
    allon();
    sort();
}

void personelwindow::bakbutt_Action()
{
    m_bakbuttValue = !m_bakbuttValue;
    bakbutt->setText(m_bakbuttValue ? QStringLiteral("Auto bakup OFF") : QStringLiteral("Auto bakup On"));
}

void personelwindow::sortbutt_Action()
{
    sort();
    sortbutt->setText(sortbutt->isChecked() ? QStringLiteral("Sort by instrument")
                                            : QStringLiteral("Sort by Name"));
}

void personelwindow::Cancel_Action()
{
    Cancel->setFocus(Qt::OtherFocusReason);
    shell::navigation::goHome(*this);
}

void personelwindow::meetingbutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Meetings);
}

void personelwindow::songbutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Songs);
}

void personelwindow::rotabutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Rota);
}

void personelwindow::calbutt_Action()
{
    shell::navigation::leaveFor(*this, shell::WindowId::Calendar);
}

} // namespace team
