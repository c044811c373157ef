#include "EveryWindow.h"
#include "ProgramTest.h"
#include "Readability.h"

#include "Library.h"
#include "shell/Widgets.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

class LaidOutColoursTest : public ProgramTest
{
protected:
    LaidOutColoursTest() { testlib::setLibrary({{"Amazing Grace", "G"}}); }
};

// Gives a field a line of text to be read, when it shows none.
void fill(QWidget* field)
{
    const QString text = QStringLiteral("Amazing Grace");
    if (auto* line = qobject_cast<QLineEdit*>(field); line && line->text().isEmpty())
        line->setText(text);
    else if (auto* plain = qobject_cast<QPlainTextEdit*>(field); plain && plain->toPlainText().isEmpty())
        plain->setPlainText(text);
    else if (auto* rich = qobject_cast<QTextEdit*>(field); rich && rich->toPlainText().isEmpty())
        rich->setPlainText(text);
}

} // namespace

// The fields that the windows' layouts give black text on white show black on white under a dark
// desktop theme as under a light one: the background is fixed, and its partner, the text, with it.
TEST_F(LaidOutColoursTest, FieldsLaidOutBlackOnWhiteStaySoUnderADarkTheme)
{
    const std::map<std::string, std::vector<const char*>> blackOnWhite = {
        {"transpose", {"viewfield", "newfield"}},
        {"members", {"name", "address", "phone", "email", "role", "myname", "myrole", "mychurch"}},
        {"help", {"EditField1"}},
        {"meeting", {"info"}},
        {"desk", {"messagefield"}},
        {"print preview", {"EditField1"}},
        {"transposition tips", {"EditField1"}},
        {"calendar", {"textfield_0", "textfield_30"}},
    };
    ScopedPalette dark(darkPalette());
    int checked = 0;
    for (const WindowCase& c : everyWindow()) {
        const auto fields = blackOnWhite.find(c.name);
        if (fields == blackOnWhite.end())
            continue;
        destroyAllWindows();
        shell::SvWindow& w = c.window();
        openWindow(w);
        for (const char* name : fields->second) {
            SCOPED_TRACE(std::string(c.name) + " " + name);
            QWidget* field = w.control<QWidget>(QLatin1String(name));
            ASSERT_NE(field, nullptr);
            fill(field);
            const std::optional<TextColours> colours = textColours(field);
            ASSERT_TRUE(colours);
            EXPECT_EQ(colours->back, QColor(Qt::white)) << colours->back.name().toStdString();
            EXPECT_LT(shell::widgets::contrast(colours->text, Qt::black), 1.5)
                << colours->text.name().toStdString();
            ++checked;
        }
        w.hide();
    }
    EXPECT_EQ(checked, 17);
}
