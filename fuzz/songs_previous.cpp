#include "FuzzTarget.h"
#include "RecordFiles.h"

// The song file and its backup of the previous layout: every field plain, multi-line ones with CR inside.
SELVANE_FUZZ_TARGET(songs_previous, fuzz::Needs::Data)
{
    fuzz::songFiles(input, QStringLiteral("lyrics5.svd"), QStringLiteral("lybak5.svd"));
}
