#include "FuzzTarget.h"
#include "RecordFiles.h"

// The song file and its backup of the oldest layout: ten fields a song.
SELVANE_FUZZ_TARGET(songs_oldest, fuzz::Needs::Data)
{
    fuzz::songFiles(input, QStringLiteral("lyrics4.svd"), QStringLiteral("lybak4.svd"));
}
