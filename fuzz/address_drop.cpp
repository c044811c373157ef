#include "FuzzTarget.h"

#include "platform/TextCodec.h"
#include "shell/TextLimits.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "team/personelwindow.h"

#include <QPlainTextEdit>
#include <QPushButton>

using namespace SVmodule;

// A text file dropped onto the members window's address while a card is edited: the address stored
// is the address shown, it fits the members file, and it survives a save.
SELVANE_FUZZ_TARGET(address_drop, fuzz::Needs::Windows)
{
    for (int f = 0; f < kMemberFields; ++f)
        personel(f, 0) = QStringLiteral("Known %1").arg(f);
    team::personelwindow& m = team::personelwindow::get();
    m.show();
    m.onActivate();
    m.editbutt->click();
    fuzz::put(QStringLiteral("dropped.readme"), input);
    fuzz::dropFile(m.address->viewport(), QStringLiteral("dropped.readme"));
    fuzz::check(fuzz::shown().isEmpty(), "dropping a text file showed a message");
    const QString stored = personel(1, current);
    fuzz::checkSame({fuzz::asShown(stored)},
                    {fuzz::asShown(platform::textcodec::fromWidget(m.address->toPlainText()))},
                    "the address stored is not the address shown");
    fuzz::check(platform::textcodec::encode(stored).size() <= 255,
                "the address stored does not fit the members file");
    fuzz::check(fuzz::reads(SaveMembers), "a dropped address could not be saved");
    personel(1, current) = QStringLiteral("other");
    fuzz::check(fuzz::reads(loadmembers) && personel(1, current) == stored,
                "saved and read back, the dropped address is not the same");
    shell::WindowAccessor<team::personelwindow>::destroy();
}
