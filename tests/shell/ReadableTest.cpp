#include "Readability.h"
#include "TestSupport.h"

#include "shell/SvWindow.h"
#include "shell/Widgets.h"

#include <QApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <functional>

namespace {

// A window of controls that read under the theme, the colours its layout fixes set by `fix`.
struct ThemedWindow : shell::SvWindow
{
    explicit ThemedWindow(const std::function<void(ThemedWindow&)>& fix)
        : shell::SvWindow(QStringLiteral("themed"))
    {
        menuBar()->addMenu(QStringLiteral("File"));
        auto* central = new QWidget(this);
        setCentralWidget(central);
        panel = new QWidget(central);
        panel->setGeometry(200, 0, 200, 170);
        caption = shell::widgets::label(central, QStringLiteral("caption"), QStringLiteral("Title:"),
                                        {10, 10, 60, 20});
        field = shell::widgets::lineEdit(central, QStringLiteral("field"), {70, 10, 120, 22});
        field->setText(QStringLiteral("Amazing Grace"));
        notes = new QPlainTextEdit(QStringLiteral("words"), central);
        notes->setGeometry(10, 40, 180, 60);
        box = shell::widgets::groupBox(central, QStringLiteral("box"), QStringLiteral("Paper size"),
                                       {10, 110, 180, 50});
        radio = new QRadioButton(QStringLiteral("UK A4"), central);
        radio->setGeometry(20, 130, 80, 20);
        button = shell::widgets::button(central, QStringLiteral("button"), QStringLiteral("Close"),
                                        {110, 130, 60, 20});
        onPanel = shell::widgets::label(panel, QStringLiteral("onPanel"), QStringLiteral("Click title"),
                                        {10, 10, 100, 20});
        // Laid over the panel, as the desk lays its controls over painted rectangles.
        overPanel = new QRadioButton(QStringLiteral("White on Black"), central);
        overPanel->setObjectName(QStringLiteral("overPanel"));
        overPanel->setGeometry(210, 60, 120, 20);
        boxOverPanel = shell::widgets::groupBox(central, QStringLiteral("boxOverPanel"),
                                                QStringLiteral("Presets"), {210, 90, 150, 60});
        arrow = new QToolButton(central);
        arrow->setObjectName(QStringLiteral("arrow"));
        arrow->setArrowType(Qt::UpArrow);
        arrow->setGeometry(180, 130, 13, 11);
        panel->lower();
        resize(420, 180);
        fix(*this);
    }

    // Every control whose text reads worse than 4.5 to 1 on what it is drawn on (an arrow worse
    // than 3 to 1), as the window is drawn.
    QStringList unreadable() const
    {
        QStringList out;
        for (const QWidget* w : findChildren<QWidget*>()) {
            if (!w->isVisibleTo(this))
                continue;
            const auto colours = textColours(w);
            if (colours && shell::widgets::contrast(colours->text, colours->back) < leastContrast(w))
                out.append(w->metaObject()->className() + QStringLiteral(" ") + w->objectName());
        }
        return out;
    }

    QWidget* panel;
    QLabel* caption;
    QLineEdit* field;
    QPlainTextEdit* notes;
    QGroupBox* box;
    QRadioButton* radio;
    QPushButton* button;
    QLabel* onPanel;
    QRadioButton* overPanel;
    QGroupBox* boxOverPanel;
    QToolButton* arrow;
};

} // namespace

// Where a layout fixes one colour of a pair (a field's background, a label's text, a panel's back
// colour), the other is fixed with it, so that a dark desktop theme leaves every text readable.
// The measure every readability check leans on: black on white is the most, a colour on itself none,
// whichever way round.
TEST(ReadableTest, ContrastRunsFromOneToTwentyOne)
{
    using shell::widgets::contrast;
    EXPECT_DOUBLE_EQ(contrast(Qt::black, Qt::white), 21.0);
    EXPECT_DOUBLE_EQ(contrast(Qt::white, Qt::black), 21.0);
    EXPECT_DOUBLE_EQ(contrast(QColor(0x80, 0x20, 0x40), QColor(0x80, 0x20, 0x40)), 1.0);
    EXPECT_NEAR(contrast(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
}

TEST(ReadableTest, AFixedColourTakesItsPartnerUnderADarkTheme)
{
    struct Case
    {
        const char* name;
        std::function<void(ThemedWindow&)> fix;
        bool lightFrame; // the window shows the light frame its fixed texts were chosen for
    };
    const Case cases[] = {
        {"nothing fixed", [](ThemedWindow&) {}, false},
        {"white fields",
         [](ThemedWindow& w) {
             shell::widgets::setBaseColour(w.field, Qt::white);
             shell::widgets::setBaseColour(w.notes, QColor(255, 169, 178));
         },
         false},
        {"black field text",
         [](ThemedWindow& w) {
             QPalette p = w.field->palette();
             p.setColor(QPalette::Text, Qt::black);
             w.field->setPalette(p);
         },
         false},
        {"black captions", [](ThemedWindow& w) { shell::widgets::setTextColour(w.caption, QColor(4, 4, 4)); },
         true},
        {"a dark panel",
         [](ThemedWindow& w) { shell::widgets::setBackColour(w.panel, QColor(0x42, 0x42, 0x42)); }, false},
        {"black text on a light panel",
         [](ThemedWindow& w) {
             shell::widgets::setBackColour(w.panel, QColor(0x87, 0x97, 0xb7));
             shell::widgets::setTextColour(w.onPanel, Qt::black);
         },
         false},
        {"light panels on a dark window",
         [](ThemedWindow& w) {
             shell::widgets::setBackColour(w.centralWidget(), QColor(0x42, 0x42, 0x42));
             shell::widgets::setBackColour(w.panel, QColor(0xb4, 0xb8, 0xc2));
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedPalette dark(darkPalette());
        ThemedWindow w(c.fix);
        w.show();
        EXPECT_EQ(w.unreadable(), QStringList());
        EXPECT_EQ(w.palette().color(QPalette::Window) == shell::widgets::kFrameColour, c.lightFrame);
    }
}

// Under the light theme the fixes change nothing that shows: the frame is as light as the theme's.
TEST(ReadableTest, UnderTheLightThemeEveryTextReadsAsBefore)
{
    ScopedPalette light(lightPalette());
    ThemedWindow w([](ThemedWindow& w) {
        shell::widgets::setTextColour(w.caption, Qt::black);
        shell::widgets::setBaseColour(w.field, Qt::white);
    });
    w.show();
    EXPECT_EQ(w.unreadable(), QStringList());
    EXPECT_LT(
        shell::widgets::contrast(w.palette().color(QPalette::Window), lightPalette().color(QPalette::Window)),
        1.1);
}
