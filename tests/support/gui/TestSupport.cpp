/*
 * Helpers that read the recording print service's jobs, failing the test unless exactly one job
 * was made.
 */
#include "TestSupport.h"

RecordingGraphics& AppTest::onlyJob()
{
    EXPECT_EQ(seams.printService->jobs.size(), 1u);
    return *seams.printService->jobs.at(0);
}

QStringList AppTest::printedTexts(const std::function<void()>& print, const QString& start)
{
    // Clearing first means onlyJob sees only what print makes.
    seams.printService->jobs.clear();
    print();
    QStringList found;
    for (const RecordingGraphics::Op& op : onlyJob().texts())
        if (op.text.startsWith(start))
            found.append(op.text);
    return found;
}
