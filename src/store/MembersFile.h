#pragma once

#include <QString>
#include <QStringList>

// The member cards: "members4.svd" and its backup "membak4.svd", with the older "members.svd"
// and "membak.svd" read when the newer are missing.
namespace SVmodule {

inline const QString kMembersFileName = QStringLiteral("members4.svd");

void loadmembers();
void SaveMembers();
void BakupMembers();
void Loadmembak();

// The members file and its backup, in both layouts.
QStringList membersFileNames();

} // namespace SVmodule
