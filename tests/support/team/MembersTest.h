#pragma once

// The members window's tests: a fresh window over cards the test lays out, the data store asking
// the real window whether automatic backup is off and showing it the profile (as the program wires
// it), an empty profile, and a stand-in welcome window with the two labels the profile fills.

#include "WindowTest.h"

#include "platform/BinaryStream.h"
#include "platform/TextCodec.h"
#include "printing/pwindow.h"
#include "shell/TextLimits.h"
#include "store/SVmodule.h"
#include "store/StoreHooks.h"
#include "store/UserProfile.h"
#include "team/TeamServices.h"
#include "team/personelwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <vector>

class MembersTest : public WindowTest
{
public:
    using Cards = std::vector<QStringList>;

protected:
    MembersTest()
    {
        setStoreHooks(&m_hooks);
        userprofile::setProfile({});
        SvWindow* welcome = navigation::window(WindowId::Welcome);
        for (const char* name : {"myname", "mychurch"}) {
            auto* label = new QLabel(QStringLiteral("?"), welcome);
            label->setObjectName(QLatin1String(name));
        }
    }
    ~MembersTest() override { setStoreHooks(nullptr); }

    // The card table as the members file would leave it: name, address, phone, role, e-mail.
    static void setCards(const Cards& cards)
    {
        const int last = int(cards.size()) - 1;
        SVmodule::personel = TextTable2(SVmodule::kMemberFields - 1, last);
        SVmodule::records = float(last);
        for (int i = 0; i <= last; ++i)
            for (int f = 0; f < cards[size_t(i)].size(); ++f)
                SVmodule::personel(f, i) = cards[size_t(i)][f];
    }
    static QStringList card(int i)
    {
        QStringList fields;
        for (int f = 0; f < SVmodule::kMemberFields; ++f)
            fields.append(SVmodule::personel(f, i));
        return fields;
    }
    static Cards allCards()
    {
        Cards cards;
        for (int i = 0; i <= int(SVmodule::records); ++i)
            cards.push_back(card(i));
        return cards;
    }
    // The cards a members file or backup holds.
    Cards cardsInFile(const QString& name) const
    {
        BinaryReader in(readFile(name));
        const int last = int(in.readSingle());
        Cards cards;
        for (int i = 0; i <= last; ++i) {
            QStringList fields;
            for (int f = 0; f < SVmodule::kMemberFields; ++f)
                fields.append(in.readText());
            cards.push_back(fields);
        }
        return cards;
    }

    // The window on show after its activation.
    static personelwindow& members() { return shown(personelwindow::get()); }

    // What the five card fields show, in the card's field order.
    static QStringList shownCard(const personelwindow& m)
    {
        return {m.name->text(), textcodec::fromWidget(m.address->toPlainText()), m.phone->text(),
                m.role->text(), m.email->text()};
    }
    // The paper chosen on the print preview, as the printouts read it.
    static void choosePaper(Paper paper)
    {
        (paper == Paper::A4 ? pwindow::get().ukbutt : pwindow::get().usabutt)->setChecked(true);
    }
    // The one job the print dialog gave, after the members window's command or a click.
    RecordingGraphics& printed(const std::function<void()>& command)
    {
        seams.printService->jobs.clear();
        command();
        return onlyJob();
    }

    static QLabel* welcomeLabel(const char* name)
    {
        return navigation::window(WindowId::Welcome)->control<QLabel>(QLatin1String(name));
    }

private:
    // The data store asks the members window, as the program's top wires it.
    class Hooks : public StoreHooks
    {
    public:
        void showProfile() override
        {
            if (personelwindow* members = WindowAccessor<personelwindow>::ifExists())
                members->showProfile(userprofile::profile());
        }
        bool membersAutoBackupOff() override
        {
            const personelwindow* members = WindowAccessor<personelwindow>::ifExists();
            return members && members->bakbuttValue();
        }
    };
    Hooks m_hooks;
};
