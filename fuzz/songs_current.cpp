#include "FuzzTarget.h"
#include "RecordFiles.h"

// The song file and its backup as written now: words and chord versions in Base64.
SELVANE_FUZZ_TARGET(songs_current, fuzz::Needs::Data)
{
    fuzz::songFiles(input, QStringLiteral("lyrics6.svd"), QStringLiteral("lybak6.svd"));
}
