#pragma once

#include <QString>

namespace store {

// The user's name, role and church (`myname`, `myrole`, `mychurch`): program-wide, since the
// preferences read and write it, the members window shows and edits it, the printed headings end in
// the church and the goodbye window greets the name. It lives for the whole run, whether or not the
// members window exists: the window's fields write every change through to it, and a new window
// starts from it. Empty until the preferences are read.
namespace userprofile {

struct Profile
{
    QString name;
    QString role;
    QString church;
    bool operator==(const Profile&) const = default;
};

const Profile& profile();
// Sets the whole profile, and the members window's fields when the window exists.
void setProfile(const Profile& profile);

QString userName();   // `myname`
QString churchName(); // `mychurch`, which ends the printed headings
// The role (`myrole`) is read by the preferences alone, with the whole profile.

} // namespace userprofile

} // namespace store
