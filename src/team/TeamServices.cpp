#include "team/TeamServices.h"

#include "printing/PrintServices.h"
#include "team/RotaWindow.h"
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

RotaHeadings defaultRotaHeadings()
{
    return {QStringLiteral("date 1"), QStringLiteral("date 2"), QStringLiteral("date 3"),
            QStringLiteral("date 4"), QStringLiteral("note")};
}

namespace {
RotaHeadings& storedHeadings()
{
    static RotaHeadings h = defaultRotaHeadings();
    return h;
}
} // namespace

const RotaHeadings& rotaHeadings()
{
    return storedHeadings();
}

void setRotaHeadings(const RotaHeadings& headings)
{
    storedHeadings() = headings;
    if (RotaWindow* w = WindowAccessor<RotaWindow>::ifExists())
        w->showUserHeadings(headings);
}

} // namespace team
