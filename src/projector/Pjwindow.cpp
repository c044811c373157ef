#include "projector/Pjwindow.h"

#include "platform/Errors.h"
#include "platform/TextCodec.h"
#include "platformgui/Fonts.h"
#include "platformgui/Seams.h"
#include "projector/Backdrops.h"
#include "projector/DeskLogic.h"
#include "projector/ProjectorServices.h"
#include "projector/Words.h"
#include "shell/Confirm.h"
#include "shell/HintFields.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSlider>
#include <utility>

namespace projector {

namespace {

const QString kTimes = QStringLiteral("times");
const QString kSystem = QStringLiteral("System");
constexpr int kContentWidth = 813;
constexpr int kContentHeight = 630;
const QColor kBackColour(0x42, 0x42, 0x42);
const QColor kPanelColour(0x87, 0x97, 0xB7);
const QColor kPartsColour(0xB4, 0xB8, 0xC2);
const QColor kPartSent(0xFF, 0x00, 0x00);
const QColor kPictureBack(0xFE, 0xFF, 0xF7); // the output window's back colour behind a picture
const QString kMessageHint = QStringLiteral("Type messages here...");
const QRect kSeparator1(179, 7, 3, 330); // the one control that follows the window's height

// Where the eight parts and their number labels stand: two columns of four.
constexpr int kPartLeft[] = {375, 375, 375, 375, 601, 601, 601, 601};
constexpr int kNumberLeft[] = {364, 364, 364, 364, 584, 584, 584, 584};
constexpr int kPartTop[] = {160, 273, 386, 499, 160, 273, 386, 499};
const char* const kNumberNames[] = {"StaticText5",  "StaticText6",  "StaticText7",  "StaticText9",
                                    "StaticText10", "StaticText11", "StaticText12", "StaticText13"};

// A filled rectangle with a black border one pixel wide.
QFrame* rectangle(QWidget* parent, const char* name, const QRect& at, const QColor& fill)
{
    auto* r = new QFrame(parent);
    r->setObjectName(QLatin1String(name));
    r->setFrameStyle(QFrame::Box | QFrame::Plain);
    r->setLineWidth(1);
    shell::widgets::setTextColour(r, Qt::black); // the border
    shell::widgets::setBackColour(r, fill);
    r->setGeometry(at);
    return r;
}

QFrame* separator(QWidget* parent, const char* name, const QRect& at, QFrame::Shape shape)
{
    auto* s = new QFrame(parent);
    s->setObjectName(QLatin1String(name));
    s->setFrameStyle(shape | QFrame::Sunken);
    s->setGeometry(at);
    return s;
}

QLabel* styled(QLabel* l, const QString& font, bool bold, Qt::Alignment align)
{
    l->setFont(platform::fonts::widgetFont(font, 12, bold));
    l->setAlignment(align | Qt::AlignTop);
    shell::widgets::setTextColour(l, Qt::black);
    return l;
}

QLabel* label(QWidget* parent, const char* name, const QString& text, const QRect& at, const QString& font,
              bool bold = false, Qt::Alignment align = Qt::AlignHCenter)
{
    return styled(shell::widgets::label(parent, QLatin1String(name), text, at), font, bold, align);
}

// A label whose box is too short for its lines at the font's own line height.
QLabel* fittedLabel(QWidget* parent, const char* name, const QString& text, const QRect& at,
                    const QString& font, bool bold = false)
{
    return styled(shell::widgets::fittedLabel(parent, QLatin1String(name), text, at), font, bold,
                  Qt::AlignHCenter);
}

// The desk's buttons and pop-ups take no keyboard focus, so typed keys reach the desk's searches
// and part keys after a click on them.
QPushButton* button(QWidget* parent, const char* name, const QString& caption, const QRect& at,
                    bool bold = false)
{
    QPushButton* b = shell::widgets::button(parent, QLatin1String(name), caption, at);
    b->setFont(platform::fonts::widgetFont(kSystem, 12, bold));
    b->setFocusPolicy(Qt::NoFocus);
    return b;
}

QRadioButton* radio(QWidget* parent, const char* name, const QString& caption, const QRect& at)
{
    auto* r = new QRadioButton(caption, parent);
    r->setObjectName(QLatin1String(name));
    r->setFont(platform::fonts::widgetFont(kSystem, 12));
    r->setFocusPolicy(Qt::NoFocus);
    r->setGeometry(at);
    return r;
}

QComboBox* popup(QWidget* parent, const char* name, const QStringList& rows, int chosen, const QRect& at)
{
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->setFont(platform::fonts::widgetFont(kTimes, 12));
    c->setFocusPolicy(Qt::NoFocus);
    c->addItems(rows);
    c->setCurrentIndex(chosen);
    c->setGeometry(at);
    return c;
}

shell::DragList* list(QWidget* parent, const char* name, const QString& heading, bool takesDrops, bool bold,
                      const QRect& at)
{
    auto* l = new shell::DragList(QLatin1String(name), takesDrops, parent);
    l->setHeadings({heading});
    l->setFont(platform::fonts::widgetFont(kTimes, 12, bold));
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->header()->setSectionResizeMode(QHeaderView::Stretch);
    l->header()->setSectionsMovable(false);
    l->setGeometry(at);
    return l;
}

} // namespace

Pjwindow::Pjwindow() : shell::SvWindow(QStringLiteral("Pjwindow"))
{
    setWindowTitle(QStringLiteral("Selvane Search Window"));
    useMainMenu();
    addMenuHandler(QStringLiteral("FileLoadBackup"), [this] { _FileLoadBackup_Action(); });
    setHideOnClose(true); // its lists, filled at start-up, last the whole run
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    shell::widgets::setBackColour(central, kBackColour);
    setLayoutSize({kContentWidth, kContentHeight}, Resizing::Free, kLargestSize);
    buildControls();
    connectHandlers();
    shell::passComposedLetters(*this, {found, ListBox1}); // "é" made with a dead key searches as well

    // Open.
    move(5, 50);
    showFontSize();
    shell::navigation::hide(shell::WindowId::Meetings);
}

// The controls in the desk's order of construction, so the four rectangles lie behind the rest.
void Pjwindow::buildControls()
{
    QWidget* c = centralWidget();
    Rectangle4 = rectangle(c, "Rectangle4", {6, 6, 350, 330}, kPanelColour);
    Rectangle3 = rectangle(c, "Rectangle3", {363, 124, 440, 500}, kPartsColour);
    Rectangle2 = rectangle(c, "Rectangle2", {363, 6, 440, 107}, kPanelColour);
    Rectangle1 = rectangle(c, "Rectangle1", {6, 342, 350, 185}, kPanelColour);

    found = list(c, "found", QStringLiteral("Library"), false, false, {187, 56, 165, 272});
    StaticText1 =
        fittedLabel(c, "StaticText1", QStringLiteral("Press any letter key to\nfind songs. Space for all"),
                    {177, 11, 177, 25}, kTimes, true);
    StaticText2 =
        label(c, "StaticText2", QStringLiteral("Meeting page selection"), {7, 11, 154, 20}, kTimes, true);
    fontsizetext = label(c, "fontsizetext", QStringLiteral("Font size"), {83, 479, 151, 16}, kTimes);

    Slider1 = new QSlider(Qt::Horizontal, c);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setRange(16, 50);
    Slider1->setValue(projector::kDefaultTextSize);
    Slider1->setSingleStep(1);
    Slider1->setPageStep(2);
    Slider1->setTracking(true);
    Slider1->setFocusPolicy(Qt::NoFocus);
    Slider1->setGeometry(83, 503, 151, 16);

    Separator1 = separator(c, "Separator1", kSeparator1, QFrame::VLine);

    messagefield = new QPlainTextEdit(c);
    messagefield->setObjectName(QStringLiteral("messagefield"));
    messagefield->setFont(platform::fonts::widgetFont(kSystem, 12));
    messagefield->setPlainText(kMessageHint);
    shell::selectsHint(messagefield, {kMessageHint});
    messagefield->setAccessibleName(QStringLiteral("Message")); // no caption stands beside it
    messagefield->setTabChangesFocus(true);
    messagefield->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    shell::widgets::setBaseColour(messagefield, Qt::white);
    QPalette text = messagefield->palette();
    text.setColor(QPalette::Text, Qt::black);
    messagefield->setPalette(text);
    messagefield->setGeometry(6, 534, 350, 50);

    for (int i = 0; i < projector::kParts; ++i) {
        auto* p = new projector::part(i, c);
        p->setFont(platform::fonts::widgetFont(kTimes, 12));
        p->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        p->setWordWrap(true);
        shell::widgets::setTextColour(p, Qt::black);
        p->setGeometry(kPartLeft[i], kPartTop[i], 200, 100);
        m_part[size_t(i)] = p;
    }

    clearmainbutt = button(c, "clearmainbutt", QStringLiteral("Clear Main Screen"), {411, 14, 134, 20});
    centbutt = button(c, "centbutt", QStringLiteral("Centre Text"), {529, 49, 100, 20});
    leftbutt = button(c, "leftbutt", QStringLiteral("Left Text"), {411, 49, 100, 20});
    sendmessbutt =
        button(c, "sendmessbutt", QStringLiteral("Send This Message To Projector"), {6, 596, 211, 20});
    clearmessbutt = button(c, "clearmessbutt", QStringLiteral("Clear Message"), {225, 596, 134, 20});
    clearmessbutt->setEnabled(false);
    clearpartsbutt = button(c, "clearpartsbutt", QStringLiteral("Clear Parts"), {614, 14, 134, 20});
    closeallbutt = button(c, "closeallbutt", QStringLiteral("Close All"), {411, 84, 134, 20});

    StaticText8 = label(c, "StaticText8", QStringLiteral("Song parts - Click to send  or press number key"),
                        {365, 132, 412, 16}, kTimes, true);
    QFont underlined = StaticText8->font();
    underlined.setUnderline(true);
    StaticText8->setFont(underlined);

    bonwbutt = radio(c, "bonwbutt", QStringLiteral("Black on White"), {32, 370, 114, 20});
    bonwbutt->setChecked(true);
    // "Black on White" belongs to the panel, the other three presets to the group box: the box
    // stands above the panel but under that button, which it surrounds.
    const QRect box(14, 346, 151, 122);
    GroupBox1 = shell::widgets::groupBox(c, QStringLiteral("GroupBox1"),
                                         QStringLiteral("Text colour presets"), box, kTimes, 12);
    GroupBox1->stackUnder(bonwbutt);
    const QPoint inBox = -box.topLeft();
    wonbbutt = radio(GroupBox1, "wonbbutt", QStringLiteral("White on Black"),
                     QRect(32, 393, 114, 20).translated(inBox));
    yonbbutt = radio(GroupBox1, "yonbbutt", QStringLiteral("Yellow on Blue"),
                     QRect(32, 416, 114, 20).translated(inBox));

    StaticText3 =
        fittedLabel(c, "StaticText3", QStringLiteral("Click title to show parts"), {7, 39, 154, 12}, kTimes);
    StaticText4 = fittedLabel(c, "StaticText4", QStringLiteral("Control click to add to selection"),
                              {179, 39, 174, 12}, kTimes);

    Line1 = new QFrame(c);
    Line1->setObjectName(QStringLiteral("Line1"));
    shell::widgets::setBackColour(Line1, Qt::black);
    Line1->setGeometry(367, 118, 801 - 367 + 1, 1);

    Separator3 = separator(c, "Separator3", {368, 264, 433, 4}, QFrame::HLine);
    Separator4 = separator(c, "Separator4", {368, 377, 433, 4}, QFrame::HLine);
    Separator5 = separator(c, "Separator5", {368, 490, 433, 4}, QFrame::HLine);
    Separator6 = separator(c, "Separator6", {579, 153, 4, 450}, QFrame::VLine);

    yonrbutt = radio(GroupBox1, "yonrbutt", QStringLiteral("Yellow on Red"),
                     QRect(32, 439, 114, 20).translated(inBox));
    PushButton1 = button(c, "PushButton1", QStringLiteral("Find Proj Screen"), {614, 84, 134, 20});

    for (int i = 0; i < projector::kParts; ++i)
        numberLabels[size_t(i)] =
            label(c, kNumberNames[i], QString::number(i + 1), {kNumberLeft[i], kPartTop[i] - 5, 10, 20},
                  kSystem, true, Qt::AlignLeft);

    backdrops = popup(c, "backdrops", {QStringLiteral("Select image")}, 0, {197, 451, 120, 23});
    StaticText14 = label(c, "StaticText14", QStringLiteral("Back drop images"), {197, 428, 120, 20}, kTimes);
    fontpopup = popup(c, "fontpopup",
                      {QStringLiteral("times"), QStringLiteral("helvetica"), QStringLiteral("geneva"),
                       QStringLiteral("courier")},
                      1, {197, 407, 120, 23});
    StaticText15 = label(c, "StaticText15", QStringLiteral("Projector font"), {197, 385, 120, 20}, kTimes);
    ptcolour = popup(c, "ptcolour",
                     {QStringLiteral("black"), QStringLiteral("white"), QStringLiteral("red"),
                      QStringLiteral("yellow"), QStringLiteral("green")},
                     0, {197, 364, 120, 23});
    StaticText16 =
        label(c, "StaticText16", QStringLiteral("Projector text colour"), {197, 342, 120, 20}, kTimes);
    PushButton2 = button(c, "PushButton2", QStringLiteral("Right Text"), {648, 49, 100, 20});
    PushButton3 = button(c, "PushButton3", QStringLiteral("-"), {35, 498, 30, 20}, true);
    PushButton4 = button(c, "PushButton4", QStringLiteral("+"), {254, 499, 30, 20}, true);

    ListBox1 = list(c, "ListBox1", QStringLiteral("Selection"), true, true, {9, 56, 165, 272});
    // Thin dotted lines between the rows. A style sheet for the rows takes over their whole look,
    // so the chosen row's colours are given too: otherwise its text vanishes into the highlight.
    ListBox1->setStyleSheet(QStringLiteral(
        "QTreeView::item { border-bottom: 1px dotted #606060; }"
        "QTreeView::item:selected { background: palette(highlight); color: palette(highlighted-text); }"));
}

void Pjwindow::connectHandlers()
{
    const auto on = [this](auto* control, auto signal, void (Pjwindow::*handler)()) {
        connect(control, signal, this,
                [this, handler] { platform::runHandler([&] { (this->*handler)(); }); });
    };
    on(closeallbutt, &QPushButton::clicked, &Pjwindow::closeallbutt_Action);
    on(PushButton1, &QPushButton::clicked, &Pjwindow::PushButton1_Action);
    on(sendmessbutt, &QPushButton::pressed, &Pjwindow::sendmessbutt_MouseDown);
    on(sendmessbutt, &QPushButton::clicked, &Pjwindow::sendmessbutt_Action);
    on(clearmessbutt, &QPushButton::clicked, &Pjwindow::clearmessbutt_Action);
    on(clearmainbutt, &QPushButton::clicked, &Pjwindow::clearmainbutt_Action);
    on(clearpartsbutt, &QPushButton::clicked, &Pjwindow::clearpartsbutt_Action);
    on(PushButton3, &QPushButton::clicked, &Pjwindow::PushButton3_Action);
    on(PushButton4, &QPushButton::clicked, &Pjwindow::PushButton4_Action);
    on(leftbutt, &QPushButton::clicked, &Pjwindow::leftbutt_Action);
    on(centbutt, &QPushButton::clicked, &Pjwindow::centbutt_Action);
    on(PushButton2, &QPushButton::clicked, &Pjwindow::PushButton2_Action);
    on(Slider1, &QSlider::valueChanged, &Pjwindow::Slider1_ValueChanged);
    on(ptcolour, &QComboBox::currentIndexChanged, &Pjwindow::ptcolour_Change);
    on(fontpopup, &QComboBox::currentIndexChanged, &Pjwindow::fontpopup_Change);
    on(backdrops, &QComboBox::currentIndexChanged, &Pjwindow::backdrops_Change);
    // A preset acts when it is chosen, however it is: a click, or a screen reader's toggle that
    // marks it without one. A click on the preset already marked puts it on again.
    for (int i = 0; i < projector::kPresets; ++i) {
        QRadioButton* preset = presetButtons()[size_t(i)];
        connect(preset, &QRadioButton::pressed, this, [this, i] {
            m_presetMarked = false;
            platform::runHandler([&] { presetMouseDown(i); });
        });
        connect(preset, &QRadioButton::toggled, this, [this, i](bool marked) {
            if (!marked)
                return;
            m_presetMarked = true;
            platform::runHandler([&] {
                presetMouseDown(i);
                presetAction(i);
            });
        });
        connect(preset, &QRadioButton::clicked, this, [this, i] {
            if (!std::exchange(m_presetMarked, false))
                platform::runHandler([&] { presetAction(i); });
        });
    }
    for (projector::part* p : m_part)
        p->mouseDown = [this](int i) { platform::runHandler([&] { part_MouseDown(i); }); };
    Slider1->installEventFilter(this);
    messagefield->installEventFilter(this);

    const auto guarded = [](const std::function<bool()>& handler) {
        bool result = false;
        platform::runHandler([&] { result = handler(); });
        return result;
    };
    found->cellClick = [this, guarded](int row, bool contextual) {
        return guarded([&] { return found_CellClick(row, contextual); });
    };
    ListBox1->cellClick = [this, guarded](int row, bool contextual) {
        return guarded([&] { return ListBox1_CellClick(row, contextual); });
    };
    ListBox1->dropObject = [this](const QString& text) {
        platform::runHandler([&] { ListBox1_DropObject(text); });
    };
    ListBox1->rowMoved = [this](int from, int to) {
        // The row moves with its selection; the song it names is on show already.
        const QSignalBlocker quiet(ListBox1);
        const QString text = ListBox1->cell(from);
        ListBox1->removeRow(from);
        ListBox1->insertRow(to, text);
        ListBox1->setListIndex(to);
    };
    connect(ListBox1, &QTreeWidget::itemSelectionChanged, this,
            [this] { platform::runHandler([this] { ListBox1_Change(); }); });
}

bool Pjwindow::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == Slider1 && event->type() == QEvent::MouseButtonPress) {
        const bool contextual = shell::isContextualClick(static_cast<QMouseEvent*>(event));
        platform::runHandler([&] { Slider1_MouseDown(contextual); });
        // A contextual click restores the size and does no more: the slider would step on from it.
        return contextual;
    }
    if (watched == messagefield && event->type() == QEvent::Leave)
        platform::runHandler([this] { messagefield_MouseExit(); });
    return shell::SvWindow::eventFilter(watched, event);
}

void Pjwindow::showFontSize()
{
    fontsizetext->setText(QStringLiteral("Font size:") + QString::number(Slider1->value()));
}

void Pjwindow::resizeEvent(QResizeEvent* event)
{
    shell::SvWindow::resizeEvent(event);
    // Separator1 follows the window's top and bottom edges.
    const int bottomGap = kContentHeight - kSeparator1.bottom() - 1;
    Separator1->setGeometry(kSeparator1.x(), kSeparator1.y(), kSeparator1.width(),
                            std::max(0, centralWidget()->height() - kSeparator1.y() - bottomGap));
}

// --- Finding songs ---------------------------------------------------------------------------

void Pjwindow::onActivate()
{
    // Back from one of the program's own dialogs (a question, a message) the list stays as the
    // last search left it.
    if (!backFromDialog())
        refillFound();
    Words::get().bringBack();
}

void Pjwindow::refillFound()
{
    // Rows that are already there stay: a press on a row that brings the desk to the front must
    // not lose its row, or the drag it begins comes to nothing.
    const QStringList rows = SVmodule::songRows();
    if (found->rows() != rows)
        found->setRows(rows);
}

bool Pjwindow::onKeyDown(QKeyEvent* event)
{
    // Shift and the like type nothing; a letter an input method or a compose key made comes as
    // text under no key of its own, and searches.
    if (platform::isModifierKey(event->key()) && event->text().isEmpty())
        return false;
    const QString key = event->text();
    const QString search = m_typed.search(key); // a digit, too, ends letters typed together
    const int c = key.isEmpty() ? 0 : key.at(0).unicode();
    if (c < '0' || c > ':') {
        found->setRows(projector::searchRows(search));
        if (c == 27)
            leave();
    } else if (c >= '1' && c <= '8') {
        sendPart(c - '1');
    } else if (c == '0') {
        Words::get().showText(QString());
    }
    return true;
}

bool Pjwindow::found_CellClick(int row, bool contextual)
{
    const QString text = found->cell(row);
    if (contextual)
        ListBox1->addRow(text);
    songid = projector::rowSong(text);
    split();
    return false;
}

// --- The meeting list ------------------------------------------------------------------------

bool Pjwindow::ListBox1_CellClick(int row, bool contextual)
{
    if (!contextual)
        return false; // the selection change shows the song
    ListBox1->removeRow(row);
    return true;
}

void Pjwindow::ListBox1_DropObject(const QString& text)
{
    ListBox1->addRow(text);
}

void Pjwindow::ListBox1_Change()
{
    const int row = ListBox1->listIndex();
    if (row < 0)
        return; // no row chosen: no song to show
    songid = projector::rowSong(ListBox1->cell(row));
    split();
}

void Pjwindow::_FileLoadBackup_Action()
{
    SVmodule::checksure(QStringLiteral("Load the bakup file?"));
    if (SVmodule::sure)
        SVmodule::LoadLybak();
}

void Pjwindow::followSongs(const SVmodule::SongMoves& moves)
{
    ListBox1->followSongs(moves);
    found->followSongs(moves);
    songid = moves.newIndexOf(songid);
}

// --- The song parts --------------------------------------------------------------------------

void Pjwindow::split()
{
    for (projector::part* p : m_part) {
        p->setValue(QString());
        shell::widgets::setTextColour(p, Qt::black);
    }
    if (!SVmodule::isSongIndex(songid))
        return; // a row or a drop that names no song shows nothing
    const auto parts = projector::songParts(SVmodule::lyrics(SVmodule::fWords, songid));
    for (size_t i = 0; i < parts.size(); ++i)
        m_part[i]->setValue(parts[i]);
}

void Pjwindow::sendPart(int i)
{
    Words::get().showText(part(i)->value());
    for (projector::part* p : m_part)
        shell::widgets::setTextColour(p, p->index() == i ? kPartSent : QColor(Qt::black));
}

void Pjwindow::part_MouseDown(int i)
{
    sendPart(i);
    clearmessbutt->setEnabled(false);
}

// --- Messages and clearing -------------------------------------------------------------------

// Keys typed once the pointer has left the field reach the desk's searches and part keys.
void Pjwindow::messagefield_MouseExit()
{
    if (QWidget* focus = focusWidget())
        focus->clearFocus();
}

void Pjwindow::sendmessbutt_MouseDown()
{
    clearmessbutt->setEnabled(true);
}

void Pjwindow::sendmessbutt_Action()
{
    Words::get().showText(platform::textcodec::fromWidget(messagefield->toPlainText()));
}

void Pjwindow::clearmessbutt_Action()
{
    messagefield->clear();
    clearmessbutt->setEnabled(false);
}

void Pjwindow::clearmainbutt_Action()
{
    for (projector::part* p : m_part)
        shell::widgets::setTextColour(p, Qt::black);
    Words::get().showText(QString());
}

void Pjwindow::clearpartsbutt_Action()
{
    for (projector::part* p : m_part)
        p->setValue(QString());
}

// --- How the output text looks ---------------------------------------------------------------

void Pjwindow::Slider1_ValueChanged()
{
    showFontSize();
    Words::get().setTextSize(Slider1->value());
}

void Pjwindow::Slider1_MouseDown(bool contextual)
{
    if (contextual)
        Slider1->setValue(projector::kDefaultTextSize);
}

// The slider keeps to its range, so a step past either end leaves the value there.
void Pjwindow::PushButton3_Action()
{
    Slider1->setValue(Slider1->value() - 1);
}

void Pjwindow::PushButton4_Action()
{
    Slider1->setValue(Slider1->value() + 1);
}

void Pjwindow::leftbutt_Action()
{
    Words::get().setTextAlign(Qt::AlignLeft);
}

void Pjwindow::centbutt_Action()
{
    Words::get().setTextAlign(Qt::AlignHCenter);
}

void Pjwindow::PushButton2_Action()
{
    Words::get().setTextAlign(Qt::AlignRight);
}

void Pjwindow::ptcolour_Change()
{
    if (const std::optional<QColor> colour = projector::textColour(ptcolour->currentText()))
        Words::get().setTextColour(*colour);
}

void Pjwindow::fontpopup_Change()
{
    Words::get().setTextFont(fontpopup->currentText());
}

// "Black on White" stands apart from the other three presets' group, so a press unmarks the
// others here; the pressed one is marked when the click completes.
void Pjwindow::presetMouseDown(int preset)
{
    const std::array<QRadioButton*, 4> presets = presetButtons();
    for (int i = 0; i < projector::kPresets; ++i) {
        QRadioButton* b = presets[size_t(i)];
        if (i == preset || !b->isChecked())
            continue;
        b->setAutoExclusive(false); // the marked button of a group cannot be unmarked otherwise
        b->setChecked(false);
        b->setAutoExclusive(true);
    }
}

void Pjwindow::presetAction(int preset)
{
    const projector::Preset& p = projector::presets()[size_t(preset)];
    {
        const QSignalBlocker quiet(ptcolour);
        ptcolour->setCurrentIndex(p.colourRow);
    }
    ptcolour_Change(); // also when the row was chosen already
    Words& out = Words::get();
    out.setBackColour(p.back);
    // No picture over the preset's colour, even one that an item named "Select image" would give.
    {
        const QSignalBlocker quiet(backdrops);
        backdrops->setCurrentIndex(0);
    }
    out.Canvas1->setBackdrop({});
}

// --- Backdrop pictures -----------------------------------------------------------------------

void Pjwindow::listImages(const QStringList& names)
{
    m_images.append(names);
    backdrops->addItems(names);
}

void Pjwindow::backdrops_Change()
{
    Words& out = Words::get();
    out.Canvas1->setBackdrop({});
    if (const std::optional<QString> file = projector::backdropFile(backdrops->currentText(), m_images)) {
        out.Canvas1->setBackdrop(QPixmap::fromImage(projector::readPicture(*file)));
        out.setBackColour(kPictureBack);
    }
    out.Canvas1->update();
}

// --- Leaving the desk and the output window --------------------------------------------------

// The desk is hidden rather than closed: its font and backdrop lists are filled once, at start-up.
void Pjwindow::leave()
{
    hide();
    if (Words::exists())
        Words::get().hide();
    shell::navigation::show(shell::WindowId::Welcome);
}

void Pjwindow::closeallbutt_Action()
{
    leave();
}

void Pjwindow::PushButton1_Action()
{
    Words& out = Words::get();
    out.bringBack();
    out.setTop(50);
    out.setLeft(50);
    out.setWidth(500);
    out.setHeight(250);
    out.showText(QStringLiteral("Here I am!"));
}

void setMeetingList(const QStringList& rows)
{
    Pjwindow::get().ListBox1->setRows(rows);
}

} // namespace projector
