#include "team/RotaWindow.h"

#include "platform/Errors.h"
#include "platform/Files.h"
#include "platformgui/Graphics.h"
#include "platformgui/Seams.h"
#include "shell/Confirm.h"
#include "shell/DMDisplayWindow.h"
#include "shell/HintFields.h"
#include "shell/TextLimits.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "team/Headingswindow.h"
#include "team/MemberCards.h"
#include "team/RotaGrid.h"
#include "team/RotaPrinting.h"
#include "team/TeamPrinting.h"

#include <QFileInfo>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

namespace team {

using namespace SVmodule;

namespace {

constexpr int kWidth = 792;
constexpr int kHeight = 543;
constexpr int kFirstUserColumn = 2; // the user's own headings: columns 2 to 6
constexpr int kRoleColumn = 1;
const QString kSystem = QStringLiteral("System");
const QString kTimes = QStringLiteral("Times");
const QString kEmptyDate = QStringLiteral("00/00/00");

bool isShiftPress(const QEvent* event)
{
    return event->type() == QEvent::MouseButtonPress &&
           static_cast<const QMouseEvent*>(event)->button() == Qt::LeftButton &&
           platform::keyState().shiftDown();
}

} // namespace

RotaWindow::RotaWindow() : shell::SvWindow(QStringLiteral("RotaWindow"))
{
    setWindowTitle(QStringLiteral("Selvane - Rota Window"));
    setHideOnClose(true); // it holds the rota being drawn up, which no file may hold yet
    useMainMenu();
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    buildControls();

    // The layout's size under the menu bar; nothing follows the edges when it is resized.
    setLayoutSize({kWidth, kHeight});

    // Open.
    move(x(), 46);
    buildGrid();
}

// The grid is deleted with the window's children, once this part of the window is gone: it must
// not report its headings to it then.
RotaWindow::~RotaWindow()
{
    disconnect(Box->model(), nullptr, this, nullptr);
}

void RotaWindow::buildControls()
{
    QWidget* c = centralWidget();

    infofield = shell::widgets::lineEdit(c, QStringLiteral("infofield"), {132, 13, 431, 22}, kSystem, 12);
    shell::limitTyping(infofield, shell::storedText(55));
    datefield = shell::widgets::lineEdit(c, QStringLiteral("datefield"), {616, 13, 64, 22}, kSystem, 12);
    shell::limitTyping(datefield, shell::storedText(8));
    datefield->setText(kEmptyDate);
    shell::selectsHint(datefield, {kEmptyDate});
    for (QLineEdit* f : {infofield, datefield})
        f->installEventFilter(this);

    Box = new RotaGrid(QStringLiteral("Box"), rotafile::kColumns, c);
    QStringList headings = {QStringLiteral("Name"), QStringLiteral("inst")};
    for (const QString& h : team::rotaHeadings())
        headings.append(h); // the user's, whether this window is the first or made anew
    Box->setHeadings(headings);
    shell::widgets::setFont(Box, kSystem, 12);
    Box->setGeometry(29, 51, 740, 427);
    const int widths[rotafile::kColumns] = {120, 30, 120, 120, 120, 120, 120};
    for (int col = 0; col < rotafile::kColumns; ++col)
        Box->header()->resizeSection(col, widths[col]);
    // Whatever changes the user's headings in the grid (the headings dialog, a rota file, the
    // preferences) changes them for the whole program.
    connect(Box->model(), &QAbstractItemModel::headerDataChanged, this, [this] {
        platform::runHandler([this] {
            if (!m_showingHeadings)
                team::setRotaHeadings(userHeadings());
        });
    });

    const auto button = [&](const char* name, const QString& caption, const QRect& at,
                            const QString& font = {}, int size = 0) {
        return shell::widgets::button(c, QLatin1String(name), caption, at, font, size);
    };
    ExitButt = button("ExitButt", QStringLiteral("Exit"), {700, 13, 69, 22});
    PrintButt = button("PrintButt", QStringLiteral("P&rint"), {432, 502, 75, 22});
    SaveButt = button("SaveButt", QStringLiteral("&Save Rota"), {121, 502, 100, 22});
    LoadButt = button("LoadButt", QStringLiteral("&Load a Rota"), {230, 502, 100, 22});
    personelbutt = button("personelbutt", QStringLiteral("&P"), {520, 502, 45, 22}, kTimes, 12);
    songbutt = button("songbutt", QStringLiteral("&S"), {581, 502, 45, 22}, kTimes, 12);
    meetingbutt = button("meetingbutt", QStringLiteral("&M"), {643, 502, 45, 22}, kTimes, 12);
    m_labels[0] = shell::widgets::label(c, QStringLiteral("label_0"), QStringLiteral("General info:"),
                                        {27, 14, 100, 21}, kTimes, 12);
    resetButt1 = button("resetButt1", QStringLiteral("&Reset"), {29, 502, 84, 22});
    Separator1 = new QFrame(c);
    Separator1->setObjectName(QStringLiteral("Separator1"));
    Separator1->setFrameShape(QFrame::HLine);
    Separator1->setFrameShadow(QFrame::Sunken);
    Separator1->setGeometry(29, 488, 740, 4);
    m_labels[1] = shell::widgets::label(c, QStringLiteral("label_1"), QStringLiteral("Date:"),
                                        {568, 14, 43, 21}, kTimes, 12);
    headingsbutt = button("headingsbutt", QStringLiteral("&Headings"), {340, 502, 82, 22});
    calbutt = button("calbutt", QStringLiteral("&C"), {704, 502, 45, 22}, kTimes, 12);
    for (QLabel* l : m_labels)
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const auto onClick = [this](QPushButton* b, void (RotaWindow::*handler)()) {
        connect(b, &QPushButton::clicked, this,
                [this, handler] { platform::runHandler([&] { (this->*handler)(); }); });
    };
    onClick(ExitButt, &RotaWindow::ExitButt_Action);
    onClick(PrintButt, &RotaWindow::PrintButt_Action);
    onClick(SaveButt, &RotaWindow::SaveButt_Action);
    onClick(LoadButt, &RotaWindow::LoadButt_Action);
    onClick(headingsbutt, &RotaWindow::headingsbutt_Action);
    const std::pair<QPushButton*, shell::WindowId> leads[] = {
        {personelbutt, shell::WindowId::Members},
        {songbutt, shell::WindowId::Songs},
        {meetingbutt, shell::WindowId::Meetings},
        {calbutt, shell::WindowId::Calendar},
    };
    for (const auto& [b, target] : leads)
        connect(b, &QPushButton::clicked, this, [this, target] {
            platform::runHandler([&] { shell::navigation::leaveFor(*this, target); });
        });
    // Reset acts on the press itself; the release has nothing left to finish.
    connect(resetButt1, &QPushButton::pressed, this, [this] {
        platform::runHandler([this] { resetButt1_MouseDown(); });
        resetButt1->setDown(false);
    });
}

QLabel* RotaWindow::label(int i) const
{
    if (i < 0 || i >= int(m_labels.size()))
        throw platform::OutOfBoundsError(QStringLiteral("no label %1").arg(i));
    return m_labels[size_t(i)];
}

// --- The grid ------------------------------------------------------------------------------------

void RotaWindow::buildGrid()
{
    const int last = membercards::lastCard();
    QStringList names;
    for (int i = 0; i <= last; ++i)
        names.append(personel(membercards::fName, i));
    Box->setRows(names);
    for (int i = 0; i <= last; ++i) {
        Box->setCell(i, kRoleColumn, personel(membercards::fRole, i));
        for (int col = kFirstUserColumn; col < Box->columnCount(); ++col)
            Box->setCellEditable(i, col, true);
    }
    infofield->setFocus(Qt::OtherFocusReason);
    settleRota();
}

rotafile::Rota RotaWindow::rota() const
{
    rotafile::Rota r;
    for (size_t i = 0; i < r.headings.size(); ++i)
        r.headings[i] = Box->heading(int(i) + 1);
    r.info = infofield->text();
    r.date = datefield->text();
    for (int row = 0; row <= Box->lastRowIndex(); ++row) {
        QStringList cells;
        for (int col = 0; col < Box->columnCount(); ++col)
            cells.append(Box->cell(row, col));
        r.rows.push_back(cells);
    }
    return r;
}

// The loaded rows are the file's, roles included, and every cell but the name can be edited.
void RotaWindow::showRota(const rotafile::Rota& rota)
{
    for (size_t i = 0; i < rota.headings.size(); ++i)
        Box->setHeading(int(i) + 1, rota.headings[i]);
    infofield->setText(rota.info);
    datefield->setText(rota.date);
    QStringList names;
    for (const QStringList& row : rota.rows)
        names.append(row.value(0));
    Box->setRows(names);
    for (int row = 0; row < int(rota.rows.size()); ++row) {
        for (int col = kRoleColumn; col < Box->columnCount(); ++col) {
            Box->setCell(row, col, rota.rows[size_t(row)].value(col));
            Box->setCellEditable(row, col, true);
        }
    }
    settleRota();
}

team::RotaHeadings RotaWindow::userHeadings() const
{
    team::RotaHeadings h;
    for (size_t i = 0; i < h.size(); ++i)
        h[i] = Box->heading(kFirstUserColumn + int(i));
    return h;
}

void RotaWindow::showUserHeadings(const team::RotaHeadings& headings)
{
    m_showingHeadings = true;
    for (size_t i = 0; i < headings.size(); ++i)
        if (Box->heading(kFirstUserColumn + int(i)) != headings[i])
            Box->setHeading(kFirstUserColumn + int(i), headings[i]);
    m_showingHeadings = false;
}

bool RotaWindow::offerToSave(const QString& question)
{
    commitOpenEditors();
    return shell::offerToSave(rotaChanged(), question,
                              QStringLiteral("If you don't save, your changes to the rota will be lost."),
                              [this] { return saveRota(); });
}

bool RotaWindow::rotaChanged() const
{
    const rotafile::Rota shown = rota();
    return shown.info != m_settled.info || shown.date != m_settled.date || shown.rows != m_settled.rows;
}

void RotaWindow::settleRota()
{
    m_settled = rota();
}

// --- Buttons --------------------------------------------------------------------------------------

void RotaWindow::ExitButt_Action()
{
    shell::navigation::goHome(*this);
}

void RotaWindow::headingsbutt_Action()
{
    Headingswindow& h = Headingswindow::get();
    h.show();
    h.raise();
    h.activateWindow();
}

// Only a Shift-press starts the rota afresh: the info and date emptied, the rows rebuilt from the
// cards, and the headings read back from the preferences. Preferences changed and not yet saved
// (the profile typed on the members window, new headings, paper) are saved first, so that the
// preferences read back are the person's own, not the older ones of the file.
void RotaWindow::resetButt1_MouseDown()
{
    if (!platform::keyState().shiftDown()) {
        platform::messages().beep();
        platform::messages().show(QStringLiteral("You must Shift click."));
        return;
    }
    if (prefshavechanged)
        shell::topHooks().saveprefs(); // one that fails is told, and starts nothing afresh
    infofield->clear();
    datefield->clear();
    buildGrid();
    shell::topHooks().loadprefs();
    show();
}

void RotaWindow::PrintButt_Action()
{
    commitOpenEditors();
    team::print(QStringLiteral("Rota"), [this](platform::Graphics& g, const printing::PrintOptions& options) {
        rotaprint::printRota(g, rota(), options);
    });
}

void RotaWindow::SaveButt_Action()
{
    saveRota();
}

// The dialog settles on the final name, ".Rta" added, and asks before replacing a file of that name.
bool RotaWindow::saveRota()
{
    commitOpenEditors();
    const QString chosen =
        platform::fileDialogs().saveFile(filename, pSelvaneBin.Name, {}, rotafile::kExtension);
    if (chosen.isEmpty())
        return false;
    const rotafile::Rota saved = rota();
    rotafile::writeFile(platform::files::withExtension(chosen, rotafile::kExtension), saved);
    m_settled = saved;
    return true;
}

// A changed rota is offered for saving first. The file is read and checked whole before anything
// on show changes.
void RotaWindow::LoadButt_Action()
{
    if (!offerToSave(QStringLiteral("Save the changes to the rota before loading another?")))
        return;
    const QString path = platform::fileDialogs().openFile(pSelvaneBin.Name);
    if (path.isEmpty())
        return;
    filename = QFileInfo(path).fileName();
    const std::optional<rotafile::Rota> loaded = rotafile::readFile(path);
    if (!loaded) {
        platform::messages().beep();
        platform::messages().show(QStringLiteral("Sorry, that is not a rota file."));
        return;
    }
    showRota(*loaded);
    count = int(loaded->rows.size()) - 1;
}

// --- Events ---------------------------------------------------------------------------------------

bool RotaWindow::onKeyDown(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        ExitButt->click();
        return true;
    }
    if (platform::keyState().keyDown(platform::mackey::Help))
        shell::DMDisplayWindow::get().show();
    return false;
}

// A Shift-press on the info or date field empties it; the press then places the caret as usual.
bool RotaWindow::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == infofield || watched == datefield) && isShiftPress(event))
        platform::runHandler([&] { static_cast<QLineEdit*>(watched)->clear(); });
    return shell::SvWindow::eventFilter(watched, event);
}

} // namespace team
