// The members window's menu commands: the members file and its backup, page setup, Select All,
// adding and deleting a card, printing one card or all, and help.

#include "team/personelwindow.h"

#include "platform/Errors.h"
#include "platformgui/Graphics.h"
#include "platformgui/Seams.h"
#include "shell/Confirm.h"
#include "shell/DMDisplayWindow.h"
#include "shell/MenuBar.h"
#include "shell/TextLimits.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "team/MemberCards.h"
#include "team/MemberPrinting.h"
#include "team/TeamPrinting.h"

#include <QLineEdit>
#include <QPushButton>
#include <utility>

namespace team {

using namespace SVmodule;
using namespace membercards;

void personelwindow::installCommands()
{
    const std::pair<const char*, void (personelwindow::*)()> commands[] = {
        {"EditSelectAll", &personelwindow::EditSelectAll_Action},
        {"fileloadbackup", &personelwindow::fileloadbackup_Action},
        {"membersdelete", &personelwindow::membersdelete_Action},
        {"filesavemain", &personelwindow::filesavemain_Action},
        {"membersaddnew", &personelwindow::membersaddnew_Action},
        {"filesavebackup", &personelwindow::filesavebackup_Action},
        {"FilePageSetup", &personelwindow::FilePageSetup_Action},
        {"svHelp", &personelwindow::svHelp_Action},
        {"print1", &personelwindow::_print1_Action},
        {"PrintAll", &personelwindow::_printall_Action},
    };
    for (const auto& [name, handler] : commands)
        addMenuHandler(QLatin1String(name), [this, handler] { (this->*handler)(); });
}

void personelwindow::filesavemain_Action()
{
    SaveMembers();
}

void personelwindow::filesavebackup_Action()
{
    BakupMembers();
}

void personelwindow::fileloadbackup_Action()
{
    checksure(QStringLiteral("Load the Backup file?"));
    if (!sure)
        return;
    Loadmembak();
    // The rows must name the cards loaded before one of them is picked.
    fillList(fullList());
    selectRow(0);
    display();
}

void personelwindow::FilePageSetup_Action()
{
    platform::printService().pageSetup(settings);
}

// The whole text of the field with the focus, whichever it is; with none, of the card field whose
// code `windowflag` holds, which the song window's fields share. The focus stays where it is.
void personelwindow::EditSelectAll_Action()
{
    if (shell::selectAllInFocusedField(this))
        return;
    for (const CardField& f : m_cardFields) {
        if (f.focusCode != windowflag)
            continue;
        if (auto* line = qobject_cast<QLineEdit*>(f.widget))
            line->selectAll();
        else
            address->selectAll();
    }
}

// Like "Edit", the new card is opened even when the backup cannot be written: adding a card loses
// nothing.
void personelwindow::membersaddnew_Action()
{
    backUpCards();
    name->setFocus(Qt::OtherFocusReason);
    setCardsWritable(true);
    confirmbutt->setEnabled(true);
    confirmbutt->setDefault(true);
    editbutt->setEnabled(false);
    current = addCard();
    display();
}

void personelwindow::membersdelete_Action()
{
    checksure(QStringLiteral("Delete visible member?"));
    if (!sure)
        return;
    if (lastCard() < 1) {
        platform::messages().show(QStringLiteral("Can't delete the last card. Hit Edit and overwrite it."));
        return;
    }
    // The backup is the way back from a deletion: without it nothing is deleted.
    if (!backUpCards())
        return;
    removeCard(inRange(current));
    sort();
    selectRow(0);
    display();
}

// The card as its fields show it, kept or still being typed.
void personelwindow::_print1_Action()
{
    const memberprint::ShownCard card{name->text(), phone->text(), role->text(), cardText(address)};
    team::print(QStringLiteral("Members"), [&](platform::Graphics& g, const printing::PrintOptions& options) {
        memberprint::printMember(g, card, options);
    });
}

// The paper is read once, for every page.
void personelwindow::_printall_Action()
{
    team::print(QStringLiteral("Members"), memberprint::printAllMembers);
}

void personelwindow::svHelp_Action()
{
    shell::modalShow()(shell::DMDisplayWindow::get());
}

} // namespace team
