#include "transpose/twindow.h"

#include "transpose/TransposeEngine.h"
#include "transpose/TransposeServices.h"
#include "transpose/infowindow.h"

#include "platform/Errors.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "platformgui/Graphics.h"
#include "printing/PageRoutines.h"
#include "printing/PrintJob.h"
#include "shell/ChordField.h"
#include "shell/Placement.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QToolButton>
#include <functional>

namespace transpose {

namespace {

const QColor kLabelColour(0x02, 0x02, 0x01);
const QString kTimes = QStringLiteral("times");
const QString kCourier = QStringLiteral("courier");
constexpr int kFieldSize = 12;

QLabel* label(QWidget* parent, const char* name, const char* text, const QRect& at, Qt::Alignment align,
              bool bold = false)
{
    QLabel* l = shell::widgets::label(parent, QLatin1String(name), QLatin1String(text), at, kTimes, 14);
    if (bold) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    l->setAlignment(align | Qt::AlignVCenter);
    shell::widgets::setTextColour(l, kLabelColour);
    return l;
}

QPlainTextEdit* textField(QWidget* parent, const char* name, const QRect& at)
{
    auto* field = new QPlainTextEdit(parent);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(at);
    shell::widgets::setFont(field, kCourier, kFieldSize);
    shell::widgets::setBaseColour(field, Qt::white); // black text on white, on any desktop
    shell::showChords(field);
    field->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    field->setTabChangesFocus(true);
    return field;
}

QToolButton* arrow(QWidget* parent, const char* name, Qt::ArrowType type, const QRect& at)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setArrowType(type);
    b->setFocusPolicy(Qt::NoFocus);
    b->setGeometry(at);
    return b;
}

// The note icon with "info" under it.
class NoteCanvas : public QWidget
{
public:
    explicit NoteCanvas(QWidget* parent) : QWidget(parent)
    {
        setFocusPolicy(Qt::NoFocus);
        setAutoFillBackground(true);
    }
    std::function<void()> onMouseDown;

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        event->accept();
        if (onMouseDown)
            platform::runHandler(onMouseDown);
    }
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QIcon note = style()->standardIcon(QStyle::SP_MessageBoxInformation);
        painter.drawPixmap(0, 0, note.pixmap(32, 32));
        painter.drawText(5, 40, QStringLiteral("info"));
    }
};

} // namespace

twindow::twindow() : shell::SvWindow(QStringLiteral("twindow"))
{
    setWindowTitle(QStringLiteral("Transpose"));
    auto* central = new QWidget(this);
    setCentralWidget(central);
    setLayoutSize({791, 577}, Resizing::Free, kLargestSize);

    tfield = label(central, "tfield", "tfield", QRect(15, 16, 224, 20), Qt::AlignLeft, true);
    kfield = label(central, "kfield", "kfield", QRect(333, 16, 115, 20), Qt::AlignLeft, true);
    StaticText1 = label(central, "StaticText1", "Current Key:", QRect(251, 16, 76, 20), Qt::AlignLeft);
    StaticText2 = label(central, "StaticText2", "Transpose Amount:", QRect(202, 44, 123, 20), Qt::AlignRight);

    closebutt = shell::widgets::button(central, QStringLiteral("closebutt"), QStringLiteral("Close - Abort"),
                                       QRect(15, 83, 170, 25));
    closebutt->setDefault(true); // Return and Escape press it (onKeyDown)

    tmenu = new QComboBox(central);
    tmenu->setObjectName(QStringLiteral("tmenu"));
    tmenu->addItem(QStringLiteral("none"));
    for (int i = 1; i <= 11; ++i)
        tmenu->addItem(QStringLiteral("up %1").arg(i));
    tmenu->setGeometry(333, 44, 115, 20);
    shell::widgets::setFont(tmenu, QStringLiteral("System"), 12);

    viewfield = textField(central, "viewfield", QRect(15, 152, 375, 376));
    viewfield->setAttribute(Qt::WA_MacShowFocusRect, false);
    newfield = textField(central, "newfield", QRect(400, 151, 375, 376));

    StaticText3 = label(central, "StaticText3", "Old Key...", QRect(148, 120, 76, 20), Qt::AlignHCenter);
    StaticText4 = label(central, "StaticText4", "New Key... You may need to edit the gaps here",
                        QRect(430, 120, 300, 20), Qt::AlignHCenter);
    keepbutt = shell::widgets::button(central, QStringLiteral("keepbutt"),
                                      QStringLiteral("Keep these changes"), QRect(525, 536, 150, 25));
    nkfield = label(central, "nkfield", "?", QRect(542, 44, 94, 20), Qt::AlignLeft, true);
    StaticText6 = label(central, "StaticText6", "New Key:", QRect(460, 44, 76, 20), Qt::AlignRight);

    LittleArrows1 = new QWidget(central);
    LittleArrows1->setObjectName(QStringLiteral("LittleArrows1"));
    LittleArrows1->setGeometry(388, 117, 13, 23);
    upArrow = arrow(LittleArrows1, "up", Qt::UpArrow, QRect(0, 0, 13, 11));
    downArrow = arrow(LittleArrows1, "down", Qt::DownArrow, QRect(0, 12, 13, 11));

    StaticText5 = label(central, "StaticText5", "Text size...", QRect(305, 120, 76, 20), Qt::AlignHCenter);
    printbutt = shell::widgets::button(central, QStringLiteral("printbutt"), QStringLiteral("Print"),
                                       QRect(567, 85, 69, 20));

    auto* canvas = new NoteCanvas(central);
    canvas->onMouseDown = [this] { Canvas1_MouseDown(); };
    Canvas1 = canvas;
    Canvas1->setObjectName(QStringLiteral("Canvas1"));
    Canvas1->setGeometry(740, 16, 35, 50);
    Canvas1->setAccessibleName(QStringLiteral("info")); // the caption it draws

    keep2butt = shell::widgets::button(central, QStringLiteral("keep2butt"),
                                       QStringLiteral("Keep these changes"), QRect(111, 536, 150, 25));

    // The new text is empty: nothing to keep or print yet.
    newfield_TextChange();

    auto handle = [this](auto member) {
        return [this, member] { platform::runHandler([this, member] { (this->*member)(); }); };
    };
    connect(tmenu, &QComboBox::currentIndexChanged, this, handle(&twindow::tmenu_Change));
    connect(viewfield, &QPlainTextEdit::textChanged, this, handle(&twindow::viewfield_TextChange));
    connect(newfield, &QPlainTextEdit::textChanged, this, handle(&twindow::newfield_TextChange));
    connect(keepbutt, &QPushButton::clicked, this, handle(&twindow::keepbutt_Action));
    connect(keep2butt, &QPushButton::clicked, this, handle(&twindow::keep2butt_Action));
    connect(closebutt, &QPushButton::clicked, this, handle(&twindow::closebutt_Action));
    connect(printbutt, &QPushButton::clicked, this, handle(&twindow::printbutt_Action));
    connect(upArrow, &QToolButton::clicked, this, handle(&twindow::LittleArrows1_Up));
    connect(downArrow, &QToolButton::clicked, this, handle(&twindow::LittleArrows1_Down));

    // Open: over the song window that asks for it, level with its top.
    const shell::SvWindow* songWindow = shell::navigation::window(shell::WindowId::Songs);
    shell::placement::openOverAsker(this, songWindow ? std::optional(songWindow->y()) : std::nullopt);
}

QString twindow::oldText() const
{
    return platform::textcodec::fromWidget(viewfield->toPlainText());
}

void twindow::setNewText(const QString& text)
{
    newfield->setPlainText(platform::textcodec::toWidget(text));
}

void twindow::onActivate()
{
    // A song loaded once stays, with the person's edits, until Keep or Close - Abort empties it.
    if (!viewfield->toPlainText().isEmpty())
        return;
    viewfield->setPlainText(
        platform::textcodec::toWidget(SVmodule::lyrics(SVmodule::fChords, SVmodule::current)));
    // With an amount still chosen the reloaded chords are moved by it at once: the new key and the
    // spelling are named again with them, so that Keep never stores chords in one key under the
    // name of another.
    if (tmenu->currentIndex() > 0) {
        tmenu_Change();
        return;
    }
    m_newKey.reset();
    nkfield->clear();
}

bool twindow::onKeyDown(QKeyEvent* event)
{
    // "Close - Abort" is both the default and the cancel button. Return typed into a text field
    // breaks the line there and never gets here.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        closebutt->click();
        return true;
    default:
        return shell::SvWindow::onKeyDown(event);
    }
}

void twindow::tmenu_Change()
{
    const int amount = tmenu->currentIndex();
    textsize = 14;
    newfield->clear();
    const transpose::Transposition t = transpose::transposeSong(oldText(), kfield->text(), amount, sharpkey);
    m_newKey = t.newKey;
    nkfield->setText(t.newKey.value_or(QString()));
    sharpkey = t.sharpkey;
    // "none" moves nothing: there is no new text to keep or print.
    if (amount > 0)
        setNewText(t.newText);
}

void twindow::viewfield_TextChange()
{
    textsize = 14;
    // The key name and the spelling stay as the amount chose them.
    const int amount = tmenu->currentIndex();
    if (amount > 0)
        setNewText(transpose::transposeText(oldText(), amount, sharpkey));
}

void twindow::newfield_TextChange()
{
    const bool any = !newfield->toPlainText().isEmpty();
    keepbutt->setEnabled(any);
    printbutt->setEnabled(any);
    // With "none" chosen there is no new text: what is typed or dropped there goes once the
    // window is repainted.
    if (any && tmenu->currentIndex() == 0)
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (tmenu->currentIndex() == 0)
                    newfield->clear();
            },
            Qt::QueuedConnection);
}

void twindow::keepbutt_Action()
{
    QString chords = platform::textcodec::fromWidget(newfield->toPlainText());
    // The new text ends with the line end the split added behind the old text.
    if (chords.endsWith(platform::textcodec::kCr))
        chords.chop(1);
    SVmodule::lyrics(SVmodule::fChords, SVmodule::current) = chords;
    // A key that was not recognised is not replaced by an empty or partial name.
    if (m_newKey)
        SVmodule::lyrics(SVmodule::fKey, SVmodule::current) = *m_newKey;
    // A kept transposition is a change to the library like any other; Quit must not lose it.
    SVmodule::SongHasChanged = true;
    viewfield->clear();
    hide();
}

void twindow::keep2butt_Action()
{
    SVmodule::lyrics(SVmodule::fChords, SVmodule::current) = oldText();
    SVmodule::SongHasChanged = true;
}

void twindow::closebutt_Action()
{
    viewfield->clear();
    hide();
}

void twindow::printbutt_Action()
{
    // The text as it stands, edits and all, whether or not it was kept.
    const QString chords = platform::textcodec::fromWidget(newfield->toPlainText());
    SVmodule::pointsize = transpose::chordSheetSize(chords);
    const int song = SVmodule::current;
    const SVmodule::ChordSheet sheet{SVmodule::lyrics(SVmodule::fTitle, song), nkfield->text(), chords,
                                     SVmodule::lyrics(SVmodule::fCopyright, song), SVmodule::pointsize};
    printing::print({.name = sheet.title, .noPrinter = QStringLiteral("Sorry can't find the printer!")},
                    [&](platform::Graphics& g, const printing::PrintOptions& options) {
                        SVmodule::PrintChordSheet(g, sheet, options);
                    });
}

void twindow::applyTextSize(QPlainTextEdit* first, QPlainTextEdit* second)
{
    for (QPlainTextEdit* field : {first, second})
        shell::widgets::setFont(field, kCourier, textsize);
    for (QPlainTextEdit* field : {viewfield, newfield})
        field->verticalScrollBar()->setValue(0);
}

void twindow::LittleArrows1_Up()
{
    ++textsize;
    applyTextSize(viewfield, newfield);
}

void twindow::LittleArrows1_Down()
{
    --textsize;
    applyTextSize(newfield, viewfield);
}

void twindow::Canvas1_MouseDown()
{
    shell::modalShow()(infowindow::get());
}

shell::SvWindow& windowFor(const QString& title, const QString& key)
{
    twindow& t = twindow::get();
    t.tfield->setText(title);
    t.kfield->setText(key);
    t.tmenu->setCurrentIndex(0);
    t.newfield->setPlainText(QString());
    return t;
}

} // namespace transpose
