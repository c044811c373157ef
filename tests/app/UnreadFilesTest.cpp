#include "ProgramTest.h"

#include "app/Prefs.h"
#include "store/CalendarFile.h"
#include "store/HeldFiles.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <functional>
#include <new>

namespace {

class UnreadFilesTest : public ProgramTest
{
protected:
    ~UnreadFilesTest() override { store::heldfiles::setReadFault(nullptr); }
};

} // namespace

// A data file that could not be read for want of memory is told in plain words, naming it and why,
// the preferences as the songs, the members and the calendar: it is no damaged file.
TEST_F(UnreadFilesTest, EveryDataFileUnreadForWantOfMemoryIsToldInPlainWords)
{
    const struct
    {
        const char* file;
        const char* fixture;
        std::function<void()> load;
    } cases[] = {
        {"lyrics6.svd", "lyrics6-two.svd", SVmodule::loadsongs},
        {"members4.svd", "members4-two.svd", SVmodule::loadmembers},
        {"calendar.svd", "calendar.svd", SVmodule::loadcalendar},
        {"prefs2.svd", "prefs2.svd", SVmodule::loadprefs},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        const QString file = QLatin1String(c.file);
        copyFixture(QLatin1String(c.fixture), file);
        const QByteArray bytes = readFile(file);
        seams.messages->shown.clear();
        store::heldfiles::setReadFault([file](const QString& name) {
            if (name == file)
                throw std::bad_alloc();
        });
        c.load();
        store::heldfiles::setReadFault(nullptr);
        ASSERT_EQ(seams.messages->shown.size(), 1);
        EXPECT_TRUE(seams.messages->shown[0].startsWith(
            QStringLiteral("\"%1\" could not be read: there was not enough memory to hold it.").arg(file)))
            << seams.messages->shown[0].toStdString();
        EXPECT_EQ(readFile(file), bytes); // left as it is
    }
}
