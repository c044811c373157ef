#pragma once

#include <QString>

// The member cards: "members4.svd" and its backup "membak4.svd", with the older "members.svd"
// and "membak.svd" read when the newer are missing.
namespace SVmodule {

inline const QString kMembersFileName = QStringLiteral("members4.svd");

void loadmembers();
void SaveMembers();
void BakupMembers();
void Loadmembak();

} // namespace SVmodule
