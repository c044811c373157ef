#include "FuzzTarget.h"
#include "RecordFiles.h"

// The members file and its backup of the older layout: four texts a card, no e-mail.
SELVANE_FUZZ_TARGET(members_older, fuzz::Needs::Data)
{
    fuzz::memberFiles(input, QStringLiteral("members.svd"), QStringLiteral("membak.svd"));
}
