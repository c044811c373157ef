/*
 * The print preview window: it lays out its controls at fixed positions, loads the current song's
 * text and its stored size, margins and font for the mode chordbutt selects, draws the page on the
 * canvas through preview::drawPage, and prints through printing::print. The window shares some
 * state across its handlers: the song index `current`, the three setting values m_fontsize,
 * m_leftmargin and m_topmargin, the m_edit flag and `songlines`. The m_settings table ties each
 * setting to its slider, its stored-value field, its two record fields, its range and its
 * down-step limits. A setting flows from the record to the stored field, is clamped into the
 * member, moves to the slider, and then goes back through the stored field's change into the
 * record. chosenPaper, declared for the printing subsystem, is defined here.
 */
#include "printing/pwindow.h"

#include "printing/PrintJob.h"
#include "printing/PrintServices.h"

#include "platform/Errors.h"
#include "platform/Numbers.h"
#include "platform/Seams.h"
#include "platform/TextCodec.h"
#include "platformgui/Fonts.h"
#include "platformgui/Graphics.h"
#include "shell/ChordField.h"
#include "shell/Confirm.h"
#include "shell/ControlNames.h"
#include "shell/Controls.h"
#include "shell/Placement.h"
#include "shell/TopHooks.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "store/SongLibrary.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCursor>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <cmath>

namespace printing {

using namespace SVmodule;

QString previewText(int song, bool chords)
{
    // Text mode shows the words field as stored. Chords mode shows the chord field and adds a
    // trailing CR when it lacks one.
    if (!chords)
        return lyrics(fWords, song);
    QString text = lyrics(fChords, song);
    // keepbutt_Action chops one trailing CR when it stores. So a chord text stored without one,
    // such as "C\rHello", comes back unchanged after a load and a keep.
    if (!text.endsWith(platform::textcodec::kCr))
        text += platform::textcodec::kCr;
    return text;
}

// ---- Controls of the preview

TrackSlider::TrackSlider(const QString& objectName, int minimum, int maximum, int value, QWidget* parent)
    : QSlider(Qt::Horizontal, parent)
{
    setObjectName(objectName);
    setRange(minimum, maximum);
    setValue(value);
    setTracking(true);
    // The value follows the pointer alone: no steps from keys or the wheel.
    setSingleStep(0);
    setPageStep(0);
}

// The base class never sees the press, so the handle neither jumps nor takes a page step. The
// value moves only through MouseDrag's x.
void TrackSlider::mousePressEvent(QMouseEvent* event)
{
    m_held = true;
    event->accept();
    platform::runHandler([this] { emit MouseDown(); });
}

void TrackSlider::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with no press on this slider (hovering, or a press begun elsewhere) send nothing.
    if (!m_held)
        return;
    // The pointer's x in the slider's own pixels becomes the value itself. The widths set in
    // buildControls (100 and 150) match the maxima of the size and left sliders.
    const int x = int(std::floor(event->position().x()));
    platform::runHandler([this, x] { emit MouseDrag(x); });
}

void TrackSlider::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_held)
        return;
    // Cleared before the signal, so a release that arrives without a press sends no second
    // MouseUp.
    m_held = false;
    platform::runHandler([this] { emit MouseUp(); });
}

StepTriangle::StepTriangle(const QString& objectName, bool facingLeft, const QRect& at, QWidget* parent)
    : QWidget(parent), m_facingLeft(facingLeft)
{
    setObjectName(objectName);
    setGeometry(at);
    setContextMenuPolicy(Qt::PreventContextMenu);
    shell::controlnames::setNameSuffix(this,
                                       facingLeft ? QStringLiteral("smaller") : QStringLiteral("larger"));
}

void StepTriangle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    const double h = height();
    QPainterPath path;
    // Both shapes are inset by one pixel on each edge and filled with the text colour, so they
    // follow the palette. A left-facing triangle has its point at the left middle.
    if (m_facingLeft) {
        path.moveTo(w - 1, 1);
        path.lineTo(w - 1, h - 1);
        path.lineTo(1, h / 2);
    } else {
        path.moveTo(1, 1);
        path.lineTo(1, h - 1);
        path.lineTo(w - 1, h / 2);
    }
    path.closeSubpath();
    p.fillPath(path, palette().color(QPalette::WindowText));
}

void StepTriangle::mousePressEvent(QMouseEvent* event)
{
    // The contextual flag is what the hint calls a control click. The receivers turn it into a
    // step of five instead of one.
    const bool contextual = shell::isContextualClick(event);
    platform::runHandler([this, contextual] { emit MouseDown(contextual); });
}

void FontPopup::mousePressEvent(QMouseEvent* event)
{
    // MouseDown is sent before the base opens the list, so m_edit is already set while the list is
    // open and a choice is made.
    platform::runHandler([this] { emit MouseDown(); });
    QComboBox::mousePressEvent(event);
}

void FontPopup::leaveEvent(QEvent* event)
{
    QComboBox::leaveEvent(event);
    // The pointer leaves for the list's own menu while it is open; that is not leaving the list.
    if (!view()->isVisible())
        platform::runHandler([this] { emit MouseExit(); });
}

void FontPopup::hidePopup()
{
    // MouseExit is posted through a zero-delay timer so that it runs after the current event is
    // done. display's reload then follows the choice instead of racing it.
    QComboBox::hidePopup();
    // A choice made in the menu ends outside the list: it is left once the choice is taken.
    if (!rect().contains(mapFromGlobal(QCursor::pos())))
        QTimer::singleShot(0, this, [this] { platform::runHandler([this] { emit MouseExit(); }); });
}

namespace {

// The preview page, drawn by the window on every paint.
class PreviewCanvas : public QWidget
{
public:
    PreviewCanvas(pwindow& owner, QWidget* parent) : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("Canvas1"));
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The canvas is cleared to white before each paint, so the owner draws on a blank page
        // each time.
        p.fillRect(rect(), Qt::white);
        // The owner draws through the platform's Graphics wrapper around this painter, the same
        // interface the printer pages use.
        platform::ScreenGraphics g(p);
        platform::runHandler([&] { m_owner.Canvas1_Paint(g); });
    }

private:
    pwindow& m_owner;
};

} // namespace

// ---- The window

pwindow::pwindow() : shell::SvWindow(QStringLiteral("pwindow"))
{
    setWindowTitle(QStringLiteral("Print Preview - Selvane"));
    // The close box only hides the window: the paper choice and the options live in its controls.
    setHideOnClose(true);
    // The window shows the main menu bar. Its controls hang off the central widget, which is the
    // parent that radio() and buildControls use.
    useMainMenu();
    auto* central = new QWidget(this);
    central->setObjectName(QStringLiteral("central"));
    setCentralWidget(central);
    buildControls();
    setLayoutSize({792, 543}, Resizing::Free, kLargestSize);

    // Open: over the window that asked, its top at 100.
    shell::placement::openOverAsker(this, 100);
}

QRadioButton* pwindow::radio(const char* name, const QString& caption, const QRect& at, QButtonGroup* group,
                             const QString& font)
{
    auto* b = new QRadioButton(caption, centralWidget());
    b->setObjectName(QLatin1String(name));
    b->setGeometry(at);
    shell::widgets::setFont(b, font, 12);
    group->addButton(b);
    return b;
}

void pwindow::buildControls()
{
    using shell::widgets::button;
    using shell::widgets::groupBox;
    QWidget* c = centralWidget();
    const QString system = QStringLiteral("System");
    const QString times = QStringLiteral("times");

    // The canvas is 245 wide. setPaperHeights later sets its height, 400 for A4 or 383 for Letter,
    // with the frame around it at 422 or 409.
    Canvas1 = new PreviewCanvas(*this, c);
    Canvas1->setGeometry(17, 32, 245, 400);
    closeButt = button(c, QStringLiteral("closeButt"), QStringLiteral("Close"), {337, 451, 100, 30});
    print1butt = button(c, QStringLiteral("print1butt"), QStringLiteral("Print 1"), {162, 451, 100, 30});
    GroupBox1 = groupBox(c, QStringLiteral("GroupBox1"), QStringLiteral("It will look something like this!"),
                         {12, 13, 255, 422}, system, 12);

    // Each group box holds one group of radios, exactly one of them on.
    auto group = [this] {
        // A QButtonGroup allows at most one checked button. The defaults are checked at the end of
        // this method.
        auto* g = new QButtonGroup(this);
        g->setExclusive(true);
        return g;
    };
    QButtonGroup* bold = group();
    boldonbutt = radio("boldonbutt", QStringLiteral("on"), {404, 33, 35, 20}, bold);
    boldoffbutt = radio("boldoffbutt", QStringLiteral("off"), {452, 33, 35, 20}, bold);
    GroupBox2 = groupBox(c, QStringLiteral("GroupBox2"), QStringLiteral("Coloured Chords"),
                         {396, 13, 108, 45}, system, 12);
    QButtonGroup* copyright = group();
    copywrightonbutt = radio("copywrightonbutt", QStringLiteral("on"), {404, 85, 35, 20}, copyright);
    copywrightoffbutt = radio("copywrightoffbutt", QStringLiteral("off"), {452, 85, 35, 20}, copyright);
    groupBox(c, QStringLiteral("GroupBox3"), QStringLiteral("Copywright"), {396, 65, 108, 45}, system, 12);
    QButtonGroup* title = group();
    titleonbutt = radio("titleonbutt", QStringLiteral("on"), {285, 33, 35, 20}, title);
    titleoffbutt = radio("titleoffbutt", QStringLiteral("off"), {333, 33, 35, 20}, title);
    // The caption's doubled ampersand shows as one.
    groupBox(c, QStringLiteral("GroupBox4"), QStringLiteral("Title && Key"), {277, 13, 108, 45}, system, 12);
    groupBox(c, QStringLiteral("GroupBox5"), QStringLiteral("CCLi"), {278, 64, 108, 45}, system, 12);
    QButtonGroup* ccli = group();
    cclionbutt = radio("cclionbutt", QStringLiteral("on"), {286, 84, 35, 20}, ccli);
    cclioffbutt = radio("cclioffbutt", QStringLiteral("off"), {334, 84, 35, 20}, ccli);
    printfootbutt = new QCheckBox(QStringLiteral("Print footer"), c);
    printfootbutt->setObjectName(QStringLiteral("printfootbutt"));
    printfootbutt->setGeometry(278, 397, 80, 20);
    shell::widgets::setFont(printfootbutt, times, 12);
    printfootbutt->setChecked(true);
    groupBox(c, QStringLiteral("GroupBox6"), QStringLiteral("Text Size"), {278, 114, 226, 45}, system, 12);
    groupBox(c, QStringLiteral("GroupBox7"), QStringLiteral("Left Margin"), {278, 166, 226, 45}, system, 12);
    groupBox(c, QStringLiteral("GroupBox8"), QStringLiteral("Top Margin"), {278, 218, 226, 45}, system, 12);
    groupBox(c, QStringLiteral("GroupBox9"), QStringLiteral("Paper size"), {278, 271, 226, 45}, system, 12);
    QButtonGroup* paperGroup = group();
    ukbutt = radio("ukbutt", QStringLiteral("UK A4"), {286, 291, 83, 20}, paperGroup);
    usabutt = radio("usabutt", QStringLiteral("USA letter"), {399, 291, 80, 20}, paperGroup);

    EditField1 = new QPlainTextEdit(c);
    EditField1->setObjectName(QStringLiteral("EditField1"));
    EditField1->setGeometry(516, 29, 263, 402);
    EditField1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    EditField1->setTabChangesFocus(true); // the editor takes no tabs
    // The editor's own font size, m_editorSize, is separate from the printed size. Slider1 and the
    // tsdec/tsinc triangles control it, within 6 to 24.
    EditField1->setFont(platform::fonts::widgetFont(QStringLiteral("courier"), m_editorSize));
    shell::widgets::setBaseColour(EditField1, Qt::white);
    QPalette editorText = EditField1->palette();
    editorText.setColor(QPalette::Text, Qt::black);
    EditField1->setPalette(editorText);
    keepbutt = button(c, QStringLiteral("keepbutt"), QStringLiteral("Keep changes"), {629, 451, 150, 30});

    Slider1 = new QSlider(Qt::Horizontal, c);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setGeometry(382, 359, 100, 16);
    Slider1->setRange(6, 24);
    Slider1->setValue(m_editorSize);
    Slider1->setTracking(true);
    Slider1->setSingleStep(0);
    Slider1->setPageStep(0);
    GroupBox10 = groupBox(c, QStringLiteral("GroupBox10"), QStringLiteral("Text Size-->"),
                          {360, 336, 144, 45}, system, 12);
    // Each slider's range matches preview::kSizeRange, kLeftRange or kTopRange. The start values
    // 10, 10 and 20 match Body's defaults.
    fontslider = new TrackSlider(QStringLiteral("fontslider"), 1, 100, 10, c);
    fontslider->setGeometry(298, 137, 100, 16);
    lmslider = new TrackSlider(QStringLiteral("lmslider"), 1, 150, 10, c);
    lmslider->setGeometry(298, 189, 150, 16);
    tmslider = new TrackSlider(QStringLiteral("tmslider"), 15, 150, 20, c);
    tmslider->setGeometry(298, 241, 150, 16);
    auto* fontdec = new StepTriangle(QStringLiteral("fontdec"), true, {284, 138, 10, 10}, c);
    auto* fontinc = new StepTriangle(QStringLiteral("fontinc"), false, {405, 138, 10, 10}, c);
    auto* lmdec = new StepTriangle(QStringLiteral("lmdec"), true, {284, 190, 10, 10}, c);
    auto* lminc = new StepTriangle(QStringLiteral("lminc"), false, {455, 190, 10, 10}, c);
    auto* tmdec = new StepTriangle(QStringLiteral("tmdec"), true, {284, 242, 10, 10}, c);
    auto* tminc = new StepTriangle(QStringLiteral("tminc"), false, {455, 242, 10, 10}, c);
    auto* tsdec = new StepTriangle(QStringLiteral("tsdec"), true, {368, 360, 10, 10}, c);
    auto* tsinc = new StepTriangle(QStringLiteral("tsinc"), false, {488, 360, 10, 10}, c);
    QLabel* hint = shell::widgets::label(
        c, QStringLiteral("StaticText1"),
        QStringLiteral("Click the triangles for steps of one. Control click for steps of 5."),
        {269, 502, 510, 32}, system, 12);
    hint->setAlignment(Qt::AlignCenter);
    prevbutt = button(c, QStringLiteral("prevbutt"), QStringLiteral("<<"), {516, 451, 40, 30}, system, 14);
    nextbutt = button(c, QStringLiteral("nextbutt"), QStringLiteral(">>"), {565, 451, 40, 30}, system, 14);
    auto storedField = [&](const char* name, const QRect& at) {
        QLineEdit* f = shell::widgets::lineEdit(c, QLatin1String(name), at, system, 12);
        f->setReadOnly(true);
        return f;
    };
    storedfontfield = storedField("storedfontfield", {467, 133, 30, 22});
    storedleftmarginfield = storedField("storedleftmarginfield", {467, 185, 30, 22});
    storedtopmarginfield = storedField("storedtopmarginfield", {467, 237, 30, 22});
    printallbutt = button(c, QStringLiteral("printallbutt"), QStringLiteral("Print all"), {17, 451, 100, 30});
    chordbutt =
        button(c, QStringLiteral("chordbutt"), QStringLiteral("Text"), {279, 354, 69, 22}, system, 12);
    chordbutt->setCheckable(true);
    songid = shell::widgets::label(c, QStringLiteral("songid"), QStringLiteral("Song:"), {520, 11, 242, 15},
                                   system, 12);
    songid->setAlignment(Qt::AlignCenter);
    fontselect = new FontPopup(c);
    fontselect->setObjectName(QStringLiteral("fontselect"));
    fontselect->setAccessibleName(QStringLiteral("Font")); // no caption stands beside it
    fontselect->setGeometry(406, 397, 100, 22);
    // These five names are the list until the first display, which refills it with
    // preview::fontList for the current mode.
    fontselect->addItems({QStringLiteral("Courier"), QStringLiteral("times"), QStringLiteral("helvetica"),
                          QStringLiteral("Andale mono"), QStringLiteral("Geneva")});
    fontselect->setCurrentIndex(0);
    groupBox(c, QStringLiteral("GroupBox11"), QStringLiteral("Chord colours"), {17, 489, 250, 45}, system,
             12);
    QButtonGroup* colours = group();
    redbutt = radio("redbutt", QStringLiteral("red"), {25, 510, 62, 20}, colours, system);
    bluebutt = radio("bluebutt", QStringLiteral("blue"), {114, 510, 55, 20}, colours, system);
    greenbutt = radio("greenbutt", QStringLiteral("green"), {202, 510, 55, 20}, colours, system);
    // One radio per group is turned on here, before the toggle connections below exist. Building
    // the window therefore triggers no repaint or preference change.
    for (QRadioButton* on : {boldonbutt, copywrightonbutt, titleonbutt, cclionbutt, ukbutt, redbutt})
        on->setChecked(true);

    // Every option acts on its state however it changes: a click, a key, a screen reader's toggle.
    // The options and the colour change only what the page shows.
    for (QButtonGroup* g : {bold, copyright, title, ccli, colours})
        connect(g, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
            // buttonToggled fires for both the button turned off and the one turned on. Reacting
            // only to "on" gives one repaint per change.
            if (on)
                repaintCanvas();
        });
    // The page takes the paper's shape however the choice changes (a click, a key, a screen
    // reader's Toggle); the choice is a preference, marked changed unless the preferences are
    // being read into the controls.
    connect(paperGroup, &QButtonGroup::buttonToggled, this, [this](QAbstractButton*, bool on) {
        if (!on)
            return;
        setPaperHeights();
        repaintCanvas();
        // While preferences are being read into the controls, restoring the saved paper is not a
        // change to save.
        if (!shell::topHooks().prefsLoading())
            prefshavechanged = true;
    });
    connect(EditField1, &QPlainTextEdit::textChanged, this,
            [this] { platform::runHandler([this] { EditField1_TextChange(); }); });
    connect(closeButt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { closeButt_Action(); }); });
    connect(keepbutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { keepbutt_Action(); }); });
    connect(print1butt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { print1butt_Action(); }); });
    connect(printallbutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { printallbutt_Action(); }); });
    connect(chordbutt, &QPushButton::toggled, this,
            [this] { platform::runHandler([this] { chordbutt_Action(); }); });
    connect(prevbutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { prevbutt_Action(); }); });
    connect(nextbutt, &QPushButton::clicked, this,
            [this] { platform::runHandler([this] { nextbutt_Action(); }); });

    // Each entry holds the slider, the stored-value field, the chord and text record fields, the
    // range, and two down-step limits for triangle_MouseDown. The size, left and top entries use
    // limits 8/1, 5/0 and 20/15.
    m_settings[Size] = {fontslider, storedfontfield, fChordSize, fTextSize, preview::kSizeRange, 8, 1};
    m_settings[Left] = {lmslider, storedleftmarginfield, fChordLeft, fTextLeft, preview::kLeftRange, 5, 0};
    m_settings[Top] = {tmslider, storedtopmarginfield, fChordTop, fTextTop, preview::kTopRange, 20, 15};
    buildSetting(Size, fontslider, storedfontfield, fontdec, fontinc);
    buildSetting(Left, lmslider, storedleftmarginfield, lmdec, lminc);
    buildSetting(Top, tmslider, storedtopmarginfield, tmdec, tminc);

    connect(Slider1, &QSlider::valueChanged, this,
            [this] { platform::runHandler([this] { Slider1_ValueChanged(); }); });
    connect(tsdec, &StepTriangle::MouseDown, this, [this](bool contextual) { tsstep(false, contextual); });
    connect(tsinc, &StepTriangle::MouseDown, this, [this](bool contextual) { tsstep(true, contextual); });

    // Pressing the font list marks an edit under way, just as pressing a slider does.
    // fontselect_MouseExit ends it.
    connect(fontselect, &FontPopup::MouseDown, this, [this] { m_edit = true; });
    connect(fontselect, &QComboBox::currentIndexChanged, this,
            [this] { platform::runHandler([this] { fontselect_Change(); }); });
    connect(fontselect, &FontPopup::MouseExit, this, [this] { fontselect_MouseExit(); });
}

void pwindow::buildSetting(Setting s, TrackSlider* slider, QLineEdit* stored, StepTriangle* dec,
                           StepTriangle* inc)
{
    // Every slider change, whether from a drag, a triangle or display, writes the stored field.
    // That field's change then writes the record through writeSetting.
    connect(slider, &QSlider::valueChanged, this,
            [this, s] { platform::runHandler([this, s] { slider_ValueChanged(s); }); });
    connect(stored, &QLineEdit::textChanged, this,
            [this, s] { platform::runHandler([this, s] { stored_TextChange(s); }); });
    connect(slider, &TrackSlider::MouseDown, this, [this] { m_edit = true; });
    connect(slider, &TrackSlider::MouseDrag, this, [this, s](int x) { slider_MouseDrag(s, x); });
    connect(slider, &TrackSlider::MouseUp, this, [this, s] { slider_MouseUp(s); });
    connect(dec, &StepTriangle::MouseDown, this,
            [this, s](bool contextual) { triangle_MouseDown(s, false, contextual); });
    connect(inc, &StepTriangle::MouseDown, this,
            [this, s](bool contextual) { triangle_MouseDown(s, true, contextual); });
}

// ---- Mode, paper and activation

bool pwindow::chordsMode() const
{
    return chordbutt->isChecked();
}

Paper pwindow::paper() const
{
    // US Letter is reported whenever ukbutt is off, so any state other than A4 counts as Letter.
    return ukbutt->isChecked() ? Paper::A4 : Paper::Letter;
}

preview::PageOptions pwindow::pageOptions(Paper paper) const
{
    preview::PageOptions o;
    o.chords = chordsMode();
    o.title = titleonbutt->isChecked();
    o.boldOrColour = boldonbutt->isChecked();
    o.copyright = copywrightonbutt->isChecked();
    o.ccli = cclionbutt->isChecked();
    o.footer = printfootbutt->isChecked();
    // The first checked colour radio wins. With none checked, the chord colour is left unset.
    o.chordColour = redbutt->isChecked()     ? std::optional<QColor>(preview::kRed)
                    : bluebutt->isChecked()  ? std::optional<QColor>(preview::kBlue)
                    : greenbutt->isChecked() ? std::optional<QColor>(preview::kGreen)
                                             : std::nullopt;
    o.paper = paper;
    return o;
}

preview::Body pwindow::body() const
{
    preview::Body b;
    // With no row selected, for example after display found a stored index outside the list, the
    // font stays unset and the drawing context's own font is used.
    if (fontselect->currentIndex() >= 0)
        b.font = fontselect->currentText();
    b.size = m_fontsize;
    b.left = m_leftmargin;
    b.top = m_topmargin;
    // The editor's text is read as it stands, including unsaved edits, so the preview and "Print
    // 1" show what is typed.
    b.text = platform::textcodec::fromWidget(EditField1->toPlainText());
    return b;
}

void pwindow::setPaperHeights()
{
    // The frame and the page take the paper's proportions.
    const bool letter = usabutt->isChecked();
    GroupBox1->resize(GroupBox1->width(), letter ? 409 : 422);
    Canvas1->resize(Canvas1->width(), letter ? 383 : 400);
}

void pwindow::repaintCanvas()
{
    Canvas1->update();
}

void pwindow::onActivate()
{
    // The heights are set again on each activation, so the canvas matches the paper radio even if
    // the paper changed while the window was hidden.
    setPaperHeights();
    // Text in the editor is the person's work, kept across a print dialog or a question.
    if (EditField1->toPlainText().isEmpty())
        display();
}

bool pwindow::onKeyDown(QKeyEvent* event)
{
    // Escape presses "Close".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Going through the button gives Escape exactly the same effect as clicking Close: the
        // editor is cleared and the window hidden.
        closeButt->click();
        return true;
    }
    return shell::SvWindow::onKeyDown(event);
}

bool pwindow::onClose()
{
    // The close box is "Close": with the editor emptied, the next showing loads the song then on
    // show, and "Keep changes" can never store one song's text into another.
    EditField1->clear();
    return true;
}

void pwindow::chordbutt_Action()
{
    // The button's caption names the mode it is in. display then reloads the song's text and
    // settings for that mode.
    chordbutt->setText(chordbutt->isChecked() ? QStringLiteral("Chords") : QStringLiteral("Text"));
    display();
}

// ---- Loading and drawing

void pwindow::display()
{
    // With no song to show (an empty library) nothing is loaded.
    if (!isSongIndex(current))
        return;
    const bool chords = chordsMode();
    const SettingControls& size = m_settings[Size];
    const SettingControls& left = m_settings[Left];
    const SettingControls& top = m_settings[Top];
    {
        // Refilling the list is not the person's choice of font: the stored choice stays.
        const QSignalBlocker blocker(fontselect);
        // The list is refilled on every display because the two modes offer different fonts. The
        // stored choice is an index into the list of the current mode.
        fontselect->clear();
        fontselect->addItems(preview::fontList(chords));
    }
    GroupBox2->setTitle(chords ? QStringLiteral("Coloured Chords") : QStringLiteral("Bold Text"));
    // chordbutt already holds this state, so no toggle is sent and display does not re-enter
    // itself through chordbutt_Action.
    chordbutt->setChecked(chords);
    chordbutt->setText(chords ? QStringLiteral("Chords") : QStringLiteral("Text"));
    for (const SettingControls& s : {size, left, top})
        s.stored->setText(lyrics(chords ? s.chordField : s.textField, current));
    {
        const QSignalBlocker blocker(fontselect);
        // A stored index outside the list, such as 7 when five fonts are offered, selects no row
        // instead of some other font.
        const int row = platform::numbers::leadingInt(lyrics(chords ? fChordFont : fTextFont, current));
        fontselect->setCurrentIndex(row >= 0 && row < fontselect->count() ? row : -1);
    }
    // A hand-edited setting is taken within its slider's range, never as a giant font.
    m_fontsize = float(size.range.clamp(platform::numbers::leadingNumber(size.stored->text())));
    m_leftmargin = left.range.clamp(platform::numbers::leadingNumber(left.stored->text()));
    m_topmargin = top.range.clamp(platform::numbers::leadingNumber(top.stored->text()));
    // The sliders show the settings, and their change carries what they hold into the record.
    for (Setting s : {Size, Left, Top}) {
        {
            const QSignalBlocker blocker(m_settings[s].slider);
            // The signal is blocked and slider_ValueChanged is called directly, so it runs even
            // when the slider's value did not change. This keeps the member and the stored field
            // in step with the slider.
            m_settings[s].slider->setValue(int(settingValue(s)));
        }
        slider_ValueChanged(s);
    }
    shell::showChords(EditField1, chords);
    // Setting the text fires textChanged, which rebuilds `songlines` through EditField1_TextChange
    // before the canvas repaints.
    EditField1->setPlainText(platform::textcodec::toWidget(previewText(current, chords)));
    songid->setText(QStringLiteral("Song id: ") + QString::number(current));
    repaintCanvas();
}

void pwindow::EditField1_TextChange()
{
    // The editor's text is split on CR into `songlines`, one entry per line. A text ending in CR,
    // such as "A\rB\r", gives "A", "B" and a final empty line.
    m_list = platform::textcodec::fromWidget(EditField1->toPlainText());
    songlines = platform::ScratchTable(-1);
    for (const QString& line : m_list.split(platform::textcodec::kCr))
        songlines.append(line);
    repaintCanvas();
}

void pwindow::Canvas1_Paint(platform::Graphics& g)
{
    if (!isSongIndex(current))
        return; // nothing loaded
    // m_edit is passed as `plain`, so while a slider or the font list is being worked the page
    // shows the body as one block.
    preview::drawPage(g, current, pageOptions(paper()), body(), m_edit);
}

void pwindow::keepbutt_Action()
{
    if (!isSongIndex(current)) {
        platform::messages().beep();
        return;
    }
    QString value = platform::textcodec::fromWidget(EditField1->toPlainText());
    // One trailing CR, the one previewText adds, is removed so the stored chord text ends as it
    // did when loaded.
    if (value.endsWith(platform::textcodec::kCr))
        value.chop(1);
    // The editor's text goes into the chord field or the words field, whichever the current mode
    // shows.
    lyrics(chordsMode() ? fChords : fWords, current) = value;
    // The library differs from the song file until the write succeeds; a failed write leaves the
    // flag set, so the change still reaches the file at Quit.
    SongHasChanged = true;
    saveLyrics();
    // A song file left as it is after a failed read was not written: saveLyrics has said why.
    if (!songFileHeld())
        platform::messages().show(QStringLiteral("Changes written to lyrics file."));
}

void pwindow::closeButt_Action()
{
    // Emptying the editor makes the next activation reload the song, just as onClose does for the
    // close box.
    EditField1->clear();
    hide();
}

// ---- Settings

double pwindow::settingValue(Setting s) const
{
    switch (s) {
    case Size:
        return m_fontsize;
    case Left:
        return m_leftmargin;
    case Top:
        return m_topmargin;
    }
    // The switch covers every Setting. The final return is reached only by a value outside the
    // enum.
    return 0;
}

void pwindow::setSettingValue(Setting s, double value)
{
    switch (s) {
    case Size:
        m_fontsize = float(value);
        break;
    case Left:
        // The margins are whole points, so a fractional value is truncated. Only the size keeps a
        // fraction.
        m_leftmargin = int(value);
        break;
    case Top:
        m_topmargin = int(value);
        break;
    }
}

void pwindow::slider_ValueChanged(Setting s)
{
    const int v = m_settings[s].slider->value();
    setSettingValue(s, v);
    // Setting the stored field's text fires stored_TextChange, which carries the slider's value
    // into the song record.
    m_settings[s].stored->setText(QString::number(v));
}

void pwindow::writeSetting(int chordField, int textField, const QString& value)
{
    if (!isSongIndex(current))
        return;
    QString& field = lyrics(chordsMode() ? chordField : textField, current);
    // An unchanged value leaves SongHasChanged as it is. This is why display's rewriting of the
    // same stored text marks no change.
    if (field == value)
        return;
    field = value;
    // A changed setting is a change to the library: it must not be lost at Quit.
    SongHasChanged = true;
}

void pwindow::stored_TextChange(Setting s)
{
    writeSetting(m_settings[s].chordField, m_settings[s].textField, m_settings[s].stored->text());
}

void pwindow::slider_MouseDrag(Setting s, int x)
{
    // QSlider bounds the value to its range. For example, an x of 170 on the top slider gives 150,
    // and an x of 3 gives 15.
    m_settings[s].slider->setValue(x); // the slider keeps it within its range
    repaintCanvas();
}

void pwindow::slider_MouseUp(Setting s)
{
    m_edit = false;
    // Releasing the left margin keeps the editor's text; the others reload the song.
    if (s == Left)
        repaintCanvas();
    else
        display();
}

void pwindow::triangle_MouseDown(Setting s, bool up, bool contextual)
{
    const SettingControls& c = m_settings[s];
    // The value is stepped from the member, not from the slider. A step up has no upper limit
    // here, and a step down happens only while the value is above the relevant limit. For example,
    // 21 with a five-step limit of 20 goes down to 16.
    double v = settingValue(s);
    bool changed = true;
    if (up)
        v += contextual ? 5 : 1;
    else if (contextual && v > c.stepOfFiveAbove)
        v -= 5;
    else if (v > c.stepOfOneAbove)
        v -= 1;
    else
        changed = false;
    if (changed) {
        setSettingValue(s, v);
        // The slider's change writes the new value into the record before display reloads from it.
        // A step that the slider cannot hold (past its maximum) sends no change, and the reload
        // restores the stored value.
        c.slider->setValue(int(settingValue(s)));
    }
    display();
}

void pwindow::Slider1_ValueChanged()
{
    const int v = Slider1->value();
    GroupBox10->setTitle(QStringLiteral("Text Size-->:") + QString::number(v));
    m_editorSize = v;
    EditField1->setFont(platform::fonts::widgetFont(QStringLiteral("courier"), v));
}

void pwindow::tsstep(bool up, bool contextual)
{
    // Steps down keep the size within Slider1's minimum of 6: five only from above 11, one only
    // from above 6. Steps up are bounded by the slider, so 22 with a control click becomes 27,
    // which the slider holds as 24.
    int size = m_editorSize;
    if (up)
        size += contextual ? 5 : 1;
    else if (contextual && size > 11)
        size -= 5;
    else if (size > 6)
        size -= 1;
    else
        return;
    // The editor's size is what the slider can hold.
    {
        const QSignalBlocker blocker(Slider1);
        Slider1->setValue(size);
    }
    // Called directly because the signal was blocked. It reads the slider's bounded value, so the
    // editor's font never goes past 24.
    Slider1_ValueChanged();
}

void pwindow::fontselect_Change()
{
    const int row = fontselect->currentIndex();
    // No row means the list was emptied or left without a selection, and there is nothing to
    // store.
    if (row < 0)
        return;
    // The font is stored as its row in the mode's list, so "0" stands for the first font offered.
    writeSetting(fChordFont, fTextFont, QString::number(row));
    repaintCanvas();
}

void pwindow::fontselect_MouseExit()
{
    // Only an exit that ends a press on the list reloads the song. Merely passing the pointer over
    // the list does nothing.
    if (!m_edit)
        return;
    m_edit = false;
    display();
}

void pwindow::prevbutt_Action()
{
    const int last = lastSong();
    if (last < 0)
        return; // an empty library has no song to step to
    // Stepping back from the first song, or from an index outside the library, goes to the last
    // song. With last = 4, current 0 becomes 4.
    current = current > 0 && current <= last ? current - 1 : last;
    display();
}

void pwindow::nextbutt_Action()
{
    const int last = lastSong();
    if (last < 0)
        return;
    // Stepping forward from the last song, or from an index outside the library, goes to the
    // first. With last = 4, current 4 becomes 0.
    current = current >= 0 && current < last ? current + 1 : 0;
    display();
}

// ---- Printing

void pwindow::print1butt_Action()
{
    if (!isSongIndex(current)) {
        platform::messages().beep();
        return;
    }
    // Without a page context, whether cancelled or without a printer, nothing is printed and
    // nothing said.
    const int song = current;
    // The song is taken when the button is pressed, and the job is named by its title. The page is
    // laid out for the paper the job prints on, which may differ from the preview's radio.
    printing::print({.name = lyrics(fTitle, song)}, [&](platform::Graphics& g, const PrintOptions& options) {
        preview::printPage(g, song, pageOptions(options.paper), body());
    });
}

void pwindow::printallbutt_Action()
{
    // checksure sets `sure`, which is read right after it. Printing all songs sends straight to
    // the default printer with no dialog, so the question is the only chance to stop.
    checksure(chordsMode() ? QStringLiteral("Print all songs with chords?")
                           : QStringLiteral("Print all songs?"));
    if (!sure)
        return;
    // Without a printer nothing is printed and nothing said.
    printing::print({.name = QStringLiteral("Songs"), .dialog = false},
                    [&](platform::Graphics& g, const PrintOptions& options) {
                        preview::printAll(g, pageOptions(options.paper));
                    });
}

Paper chosenPaper()
{
    // ifExists does not build the window, so reading the paper never opens the preview. Without
    // it, the starting paper, A4, is reported.
    const pwindow* preview = shell::WindowAccessor<pwindow>::ifExists();
    return preview ? preview->paper() : Paper::A4;
}

} // namespace printing
