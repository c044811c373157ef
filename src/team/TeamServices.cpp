#include "team/TeamServices.h"

#include "printing/PrintServices.h"
#include "team/personelwindow.h"

#include <QLineEdit>

namespace team {

namespace {
Profile& stored()
{
    static Profile p;
    return p;
}

// Only a field whose text differs is set: setting a field resets its caret and undo.
void show(QLineEdit* field, const QString& text)
{
    if (field->text() != text)
        field->setText(text);
}
} // namespace

const Profile& profile()
{
    return stored();
}

void setProfile(const Profile& profile)
{
    const Profile p = profile; // the fields write back through here as they change
    stored() = p;
    if (personelwindow* w = WindowAccessor<personelwindow>::ifExists()) {
        show(w->myname, p.name);
        show(w->myrole, p.role);
        show(w->mychurch, p.church);
    }
}

QString userName()
{
    return stored().name;
}

QString userRole()
{
    return stored().role;
}

QString churchName()
{
    return stored().church;
}

bool autoBackupOff()
{
    const personelwindow* w = WindowAccessor<personelwindow>::ifExists();
    return w && w->bakbuttValue();
}

PrintOptions printOptions()
{
    return {printing::chosenPaper(), churchName()};
}

} // namespace team
