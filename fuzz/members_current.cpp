#include "FuzzTarget.h"
#include "RecordFiles.h"

// The members file and its backup: five texts a card.
SELVANE_FUZZ_TARGET(members_current, fuzz::Needs::Data)
{
    fuzz::memberFiles(input, QStringLiteral("members4.svd"), QStringLiteral("membak4.svd"));
}
