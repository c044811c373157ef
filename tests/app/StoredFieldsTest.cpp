#include "Library.h"
#include "ProgramTest.h"

#include "calendar/cwindow.h"
#include "meetings/meetingwindow.h"
#include "platform/BinaryStream.h"
#include "shell/TextLimits.h"
#include "store/SVmodule.h"
#include "team/Headingswindow.h"
#include "team/RotaWindow.h"
#include "team/personelwindow.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTreeWidget>

namespace {

class StoredFieldsTest : public ProgramTest
{
protected:
    StoredFieldsTest() { testlib::setCards({{"Ann", "", "", "Alto"}}); }

    // The members window with its card open for typing.
    static team::personelwindow& editingMembers()
    {
        team::personelwindow& m = team::personelwindow::get();
        if (!m.confirmbutt->isEnabled())
            click(m.editbutt);
        return m;
    }
    // A cell of the rota's grid opened for typing with F2, as a person asks for it.
    static QWidget* rotaCell()
    {
        team::RotaWindow& r = team::RotaWindow::get();
        r.show();
        r.Box->setCurrentItem(r.Box->topLevelItem(0), 2);
        QTest::keyClick(r.Box, Qt::Key_F2);
        for (QLineEdit* e : r.Box->viewport()->findChildren<QLineEdit*>())
            if (e->isVisible())
                return e;
        return nullptr;
    }
};

struct StoredField
{
    const char* what;
    std::function<QWidget*()> open;
    int chars; // the field's own limit; 0 for none
};

} // namespace

// Every text that a file keeps behind one length byte takes no more than the file keeps: 300
// accented letters of two bytes each pasted into any such field leave the 127 that fit in 255
// bytes, or fewer where the field's own limit is lower, and the file reads back what it shows.
TEST_F(StoredFieldsTest, EveryStoredFieldShowsWhatItsFileKeeps)
{
    const auto card = [](QLineEdit* team::personelwindow::*field) {
        return [field]() -> QWidget* { return editingMembers().*field; };
    };
    const auto heading = [](int k) {
        return [k]() -> QWidget* { return team::Headingswindow::get().headingField(k); };
    };
    const StoredField fields[] = {
        {"card name", card(&team::personelwindow::name), 50},
        {"card address", [] { return static_cast<QWidget*>(editingMembers().address); }, 255},
        {"card phone", card(&team::personelwindow::phone), 50},
        {"card role", card(&team::personelwindow::role), 50},
        {"card e-mail", card(&team::personelwindow::email), 50},
        {"profile name", [] { return static_cast<QWidget*>(team::personelwindow::get().myname); }, 50},
        {"profile role", [] { return static_cast<QWidget*>(team::personelwindow::get().myrole); }, 50},
        {"profile church", [] { return static_cast<QWidget*>(team::personelwindow::get().mychurch); }, 38},
        {"rota info", [] { return static_cast<QWidget*>(team::RotaWindow::get().infofield); }, 55},
        {"rota date", [] { return static_cast<QWidget*>(team::RotaWindow::get().datefield); }, 8},
        {"rota cell", &StoredFieldsTest::rotaCell, 0},
        {"rota heading 1", heading(1), 0},
        {"rota heading 2", heading(2), 0},
        {"rota heading 3", heading(3), 0},
        {"rota heading 4", heading(4), 0},
        {"rota note heading", heading(5), 0},
        {"calendar day", [] { return static_cast<QWidget*>(calendar::cwindow::get().textfield(30)); }, 0},
        {"meeting info", [] { return static_cast<QWidget*>(meetings::meetingwindow::get().info); }, 0},
        {"meeting comment",
         [] {
             QLineEdit* f = meetings::meetingwindow::get().coments(0);
             f->setEnabled(true); // as a song dropped into the slot leaves it
             return static_cast<QWidget*>(f);
         },
         100},
    };
    const QChar e(u'\u00e9');
    for (const StoredField& f : fields) {
        SCOPED_TRACE(f.what);
        QWidget* field = f.open();
        ASSERT_NE(field, nullptr);
        QApplication::clipboard()->setText(QString(300, e));
        QString shown;
        if (auto* line = qobject_cast<QLineEdit*>(field)) {
            line->selectAll();
            line->paste();
            shown = line->text();
        } else {
            auto* lines = qobject_cast<QPlainTextEdit*>(field);
            ASSERT_NE(lines, nullptr);
            lines->selectAll();
            lines->paste();
            shown = lines->toPlainText();
        }
        EXPECT_EQ(shown, QString(f.chars > 0 ? std::min(f.chars, 127) : 127, e));
        platform::BinaryWriter file;
        file.writeText(shown);
        EXPECT_EQ(platform::BinaryReader(file.bytes()).readText(), shown);
    }
}
