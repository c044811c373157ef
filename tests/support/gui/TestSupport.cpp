#include "TestSupport.h"

RecordingGraphics& AppTest::onlyJob()
{
    EXPECT_EQ(seams.printService->jobs.size(), 1u);
    return *seams.printService->jobs.at(0);
}
