#pragma once

// The members window's tests: a fresh window over cards the test lays out, the data store asking
// the real window whether automatic backup is off and showing it the profile (as the program wires
// it), an empty profile, and a stand-in welcome window with the two labels the profile fills.

#include "Library.h"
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
        store::setStoreHooks(&m_hooks);
        store::userprofile::setProfile({});
        shell::SvWindow* welcome = shell::navigation::window(shell::WindowId::Welcome);
        for (const char* name : {"myname", "mychurch"}) {
            auto* label = new QLabel(QStringLiteral("?"), welcome);
            label->setObjectName(QLatin1String(name));
        }
    }
    ~MembersTest() override { store::setStoreHooks(nullptr); }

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
        platform::BinaryReader in(readFile(name));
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
    static team::personelwindow& members() { return shown(team::personelwindow::get()); }

    // What the five card fields show, in the card's field order.
    static QStringList shownCard(const team::personelwindow& m)
    {
        return {m.name->text(), platform::textcodec::fromWidget(m.address->toPlainText()), m.phone->text(),
                m.role->text(), m.email->text()};
    }
    // The paper chosen on the print preview, as the printouts read it.
    static void choosePaper(printing::Paper paper)
    {
        (paper == printing::Paper::A4 ? printing::pwindow::get().ukbutt : printing::pwindow::get().usabutt)
            ->setChecked(true);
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
        return shell::navigation::window(shell::WindowId::Welcome)->control<QLabel>(QLatin1String(name));
    }

private:
    // The data store asks the members window, as the program's top wires it.
    class Hooks : public store::StoreHooks
    {
    public:
        void showProfile() override
        {
            if (team::personelwindow* members = shell::WindowAccessor<team::personelwindow>::ifExists())
                members->showProfile(store::userprofile::profile());
        }
        bool membersAutoBackupOff() override
        {
            const team::personelwindow* members = shell::WindowAccessor<team::personelwindow>::ifExists();
            return members && members->bakbuttValue();
        }
    };
    Hooks m_hooks;
};
