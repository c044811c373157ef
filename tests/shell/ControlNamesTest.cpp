#include "TestSupport.h"

#include "shell/ControlNames.h"
#include "shell/Controls.h"
#include "shell/SvWindow.h"
#include "shell/Widgets.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTest>
#include <QToolButton>

namespace {

// What a screen reader hears for a control.
QString spoken(QWidget* w)
{
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(w);
    return a ? a->text(QAccessible::Name) : QString();
}

// A window laid out as the program's are: captions placed beside their fields, group boxes
// drawn behind their controls, arrows in a little box of their own.
struct LaidOutWindow : shell::SvWindow
{
    LaidOutWindow() : shell::SvWindow(QStringLiteral("laidOut"))
    {
        auto* c = new QWidget(this);
        setCentralWidget(c);
        shell::widgets::label(c, QStringLiteral("label_2"), QStringLiteral("Song Title:"), {17, 17, 70, 20});
        title = shell::widgets::lineEdit(c, QStringLiteral("titlefield"), {17, 36, 322, 22});
        shell::widgets::label(c, QStringLiteral("label_4"), QStringLiteral("Copyright:"), {16, 470, 70, 20});
        copyright = shell::widgets::lineEdit(c, QStringLiteral("copyrightField"), {77, 470, 328, 21});
        // Two captions above one field: the one aligned with it names it.
        shell::widgets::label(c, QStringLiteral("label_3"), QStringLiteral("Lyrics:"), {16, 62, 45, 20});
        hint =
            shell::widgets::label(c, QStringLiteral("label_6"),
                                  QStringLiteral("Don't add chords to this display..."), {61, 62, 341, 20});
        lyrics = new QPlainTextEdit(c);
        lyrics->setObjectName(QStringLiteral("LyricsField"));
        lyrics->setGeometry(16, 81, 389, 378);
        shell::widgets::groupBox(c, QStringLiteral("GroupBox6"), QStringLiteral("Text Size"),
                                 {278, 114, 226, 45});
        slider = new QSlider(Qt::Horizontal, c);
        slider->setObjectName(QStringLiteral("fontslider"));
        slider->setGeometry(298, 137, 100, 16);
        shell::widgets::groupBox(c, QStringLiteral("GroupBox4"), QStringLiteral("Title && Key"),
                                 {277, 180, 108, 45});
        on = new QRadioButton(QStringLiteral("on"), c);
        on->setObjectName(QStringLiteral("titleonbutt"));
        on->setGeometry(285, 200, 35, 20);
        list = new shell::ListBox(QStringLiteral("Titles"), 1, c);
        list->setHeadings({QStringLiteral("Library")});
        list->setGeometry(546, 65, 226, 425);
        shell::widgets::label(c, QStringLiteral("StaticText5"), QStringLiteral("Text size..."),
                              {305, 260, 76, 20});
        auto* arrows = new QWidget(c);
        arrows->setObjectName(QStringLiteral("LittleArrows1"));
        arrows->setGeometry(388, 257, 13, 23);
        up = new QToolButton(arrows);
        up->setObjectName(QStringLiteral("up"));
        up->setArrowType(Qt::UpArrow);
        up->setGeometry(0, 0, 13, 11);
        step = new QWidget(c);
        step->setObjectName(QStringLiteral("fontinc"));
        step->setGeometry(405, 138, 10, 10);
        shell::controlnames::setNameSuffix(step, QStringLiteral("larger"));
        message = new QPlainTextEdit(c);
        message->setObjectName(QStringLiteral("messagefield"));
        message->setGeometry(420, 500, 100, 30);
        message->setAccessibleName(QStringLiteral("Message"));
        // A value shown above the list, and its caption on its left.
        shell::widgets::label(c, QStringLiteral("kfield"), QStringLiteral("G"), {333, 502, 115, 20});
        shell::widgets::label(c, QStringLiteral("StaticText2"), QStringLiteral("Transpose Amount:"),
                              {202, 530, 123, 20});
        amount = popup(c, QStringLiteral("tmenu"), {333, 530, 115, 20});
        shell::widgets::label(c, QStringLiteral("StaticText16"), QStringLiteral("Projector text colour"),
                              {530, 500, 120, 20});
        colour = popup(c, QStringLiteral("ptcolour"), {530, 522, 120, 23});
        month = popup(c, QStringLiteral("month"), {660, 522, 120, 23});
        resize(800, 560);
    }

    QLineEdit* title;
    QLineEdit* copyright;
    QLabel* hint;
    QPlainTextEdit* lyrics;
    QSlider* slider;
    QRadioButton* on;
    shell::ListBox* list;
    QToolButton* up;
    QWidget* step;
    QPlainTextEdit* message;
    QComboBox* amount;
    QComboBox* colour;
    QComboBox* month; // nothing beside it

private:
    static QComboBox* popup(QWidget* parent, const QString& name, const QRect& at)
    {
        auto* p = new QComboBox(parent);
        p->setObjectName(name);
        p->addItems({QStringLiteral("none"), QStringLiteral("up 1"), QStringLiteral("up 2")});
        p->setGeometry(at);
        return p;
    }
};

} // namespace

TEST(ControlNamesTest, EveryControlIsNamedAfterItsCaptionOrTheLabelBesideIt)
{
    LaidOutWindow w;
    w.show();
    const std::pair<QWidget*, const char*> cases[] = {
        {w.title, "Song Title"},                         // the caption above it
        {w.copyright, "Copyright"},                      // the caption on its left, reaching into it
        {w.lyrics, "Lyrics"},                            // of two captions above it, the one aligned with it
        {w.slider, "Text Size"},                         // the group box drawn around it
        {w.on, "Title & Key: on"},                       // a radio button says what it is on for
        {w.list, "Library"},                             // a list's heading
        {w.up, "Text size...: up"},                      // an arrow in a little box beside a caption
        {w.step, "Text Size: larger"},                   // a step its window tells apart
        {w.message, "Message"},                          // a name the window gave is kept
        {w.hint, "Don't add chords to this display..."}, // a label is its own text
    };
    for (const auto& [control, name] : cases)
        EXPECT_EQ(spoken(control), QString::fromUtf8(name)) << control->objectName().toStdString();
}

// Names follow captions that change: a group box retitled, a caption rewritten.
TEST(ControlNamesTest, NamesFollowTheirCaptionsWhenTheWindowComesBack)
{
    LaidOutWindow w;
    w.show();
    w.findChild<QGroupBox*>(QStringLiteral("GroupBox4"))->setTitle(QStringLiteral("Bold Text"));
    w.findChild<QLabel*>(QStringLiteral("label_2"))->setText(QStringLiteral("Title:"));
    w.hide();
    w.show();
    EXPECT_EQ(spoken(w.on), QStringLiteral("Bold Text: on"));
    EXPECT_EQ(spoken(w.title), QStringLiteral("Title"));
    // A name the window gave is never replaced.
    w.title->setAccessibleName(QStringLiteral("The song's title"));
    w.hide();
    w.show();
    EXPECT_EQ(spoken(w.title), QStringLiteral("The song's title"));
}

TEST(ControlNamesTest, ShortcutMarksAreNotSpoken)
{
    EXPECT_EQ(shell::controlnames::plainCaption(QStringLiteral("&Edit Mode")), QStringLiteral("Edit Mode"));
    EXPECT_EQ(shell::controlnames::plainCaption(QStringLiteral("Title && Key")),
              QStringLiteral("Title & Key"));
    EXPECT_EQ(shell::controlnames::plainCaption(QStringLiteral("P&rint")), QStringLiteral("Print"));
}

// A pop-up list is spoken by the label beside it, or by the name its window gave it, and the row
// chosen is its value: "Transpose Amount", "up 2", not "up 2" alone. The label is told as its
// label too. Opened by a screen reader, it shows its rows.
TEST(ControlNamesTest, APopUpListIsNamedByItsLabelAndValuedByItsRow)
{
    LaidOutWindow w;
    // Asked before the window is shown, as a screen reader listening while it is built asks.
    ASSERT_NE(QAccessible::queryAccessibleInterface(w.amount), nullptr);
    w.month->setAccessibleName(QStringLiteral("Month"));
    w.show();
    w.amount->setCurrentIndex(2);
    const auto told = [](QWidget* popup, QAccessible::Text t) {
        return QAccessible::queryAccessibleInterface(popup)->text(t);
    };
    EXPECT_EQ(told(w.amount, QAccessible::Name), QStringLiteral("Transpose Amount"));
    EXPECT_EQ(told(w.amount, QAccessible::Value), QStringLiteral("up 2"));
    EXPECT_EQ(told(w.colour, QAccessible::Name), QStringLiteral("Projector text colour"));
    EXPECT_EQ(told(w.colour, QAccessible::Value), QStringLiteral("none"));
    EXPECT_EQ(told(w.month, QAccessible::Name), QStringLiteral("Month"));

    QAccessibleInterface* amount = QAccessible::queryAccessibleInterface(w.amount);
    EXPECT_EQ(amount->role(), QAccessible::ComboBox);
    const auto labels = amount->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->text(QAccessible::Name), QStringLiteral("Transpose Amount:"));
    ASSERT_EQ(amount->childCount(), 1);
    EXPECT_EQ(amount->child(0)->object(), w.amount->view());

    ASSERT_NE(amount->actionInterface(), nullptr);
    amount->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(w.amount->view()->isVisible());
    EXPECT_TRUE(amount->state().expanded);
    w.amount->hidePopup();
}
