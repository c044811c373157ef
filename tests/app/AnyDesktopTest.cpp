#include "CaptionCheck.h"
#include "EveryWindow.h"
#include "ProgramTest.h"
#include "Readability.h"

#include "Library.h"
#include "shell/Widgets.h"
#include "store/SVmodule.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QFontInfo>
#include <QPushButton>
#include <set>

namespace {

class AnyDesktopTest : public ProgramTest
{
protected:
    AnyDesktopTest()
    {
        testlib::setLibrary({{"Amazing Grace", "G"}, {"Be Thou My Vision", "D"}, {"All Hail", "A"}});
    }
};

} // namespace

// Every text of every window reads at 4.5 to 1 or better on what it is drawn on (an arrow at 3
// to 1), as the screen shows it, under a light desktop theme and under a dark one alike: labels,
// captions of group boxes, radio buttons and buttons, fields, lists and menus.
TEST_F(AnyDesktopTest, EveryTextReadsUnderALightAndADarkTheme)
{
    // Texts whose colour and background the windows' layouts both give, the same on any desktop:
    // the welcome window's verse, the members window's motto and the goodbye window's texts.
    const std::set<std::pair<std::string, std::string>> designed = {{"welcome", "scripture"},
                                                                    {"members", "StaticText2"},
                                                                    {"goodbye", "StaticText1"},
                                                                    {"goodbye", "StaticText2"},
                                                                    {"goodbye", "StaticText3"}};
    for (const auto& [themeName, theme] :
         {std::pair{"light", lightPalette()}, std::pair{"dark", darkPalette()}}) {
        ScopedPalette scoped(theme);
        for (const WindowCase& c : everyWindow()) {
            SCOPED_TRACE(std::string(themeName) + " theme, " + c.name);
            destroyAllWindows();
            shell::SvWindow& w = c.window();
            openWindow(w);
            int checked = 0;
            for (QWidget* control : shownWidgets(w)) {
                const auto colours = textColours(control);
                if (!colours)
                    continue;
                ++checked;
                if (designed.count({c.name, control->objectName().toStdString()}))
                    continue;
                EXPECT_GE(shell::widgets::contrast(colours->text, colours->back), leastContrast(control))
                    << control->metaObject()->className() << " " << control->objectName().toStdString()
                    << ": " << colours->text.name().toStdString() << " on "
                    << colours->back.name().toStdString();
            }
            EXPECT_GT(checked, 0);
            w.hide();
        }
    }
}

// Under a desktop whose system font is larger than the one the windows were laid out for (a
// quarter larger, and qt6ct's default, a third larger), every button of every window draws its
// caption whole inside its face.
TEST_F(AnyDesktopTest, EveryButtonsCaptionIsWholeUnderALargerSystemFont)
{
    const QFont system = QApplication::font();
    for (const double scale : {1.25, 4.0 / 3.0}) {
        QFont larger = system;
        larger.setPixelSize(int(QFontInfo(system).pixelSize() * scale + 0.5));
        QApplication::setFont(larger);
        for (const WindowCase& c : everyWindow()) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(larger.pixelSize()) + " pixels");
            destroyAllWindows();
            shell::SvWindow& w = c.window();
            openWindow(w);
            for (QWidget* control : shownWidgets(w)) {
                auto* button = qobject_cast<QPushButton*>(control);
                if (button && !button->text().isEmpty()) {
                    EXPECT_TRUE(captionWhole(button));
                }
            }
            w.hide();
        }
    }
    QApplication::setFont(system);
}

// A screen reader names every pop-up list by the label its window puts beside it, and tells the
// row chosen as its value.
TEST_F(AnyDesktopTest, EveryPopUpListIsNamedByItsLabel)
{
    struct Case
    {
        const char* window;
        const char* popup;
        const char* name;
    };
    const Case cases[] = {
        {"transpose", "tmenu", "Transpose Amount"},
        {"desk", "ptcolour", "Projector text colour"},
        {"desk", "fontpopup", "Projector font"},
        {"desk", "backdrops", "Back drop images"},
        {"help", "PopupMenu1", "Topic"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.window) + " " + c.popup);
        const auto& windows = everyWindow();
        const auto it = std::find_if(windows.begin(), windows.end(),
                                     [&](const WindowCase& w) { return std::string(w.name) == c.window; });
        ASSERT_NE(it, windows.end());
        shell::SvWindow& w = it->window();
        openWindow(w);
        auto* popup = w.control<QComboBox>(QLatin1String(c.popup));
        ASSERT_NE(popup, nullptr);
        QAccessibleInterface* told = QAccessible::queryAccessibleInterface(popup);
        EXPECT_EQ(told->text(QAccessible::Name), QLatin1String(c.name));
        EXPECT_EQ(told->text(QAccessible::Value), popup->currentText());
    }
}
