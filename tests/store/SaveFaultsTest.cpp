#include "FaultyDisk.h"
#include "Library.h"
#include "StoreTest.h"

#include "platform/Errors.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

using namespace SVmodule;

namespace {

// Every cell of a table and its bounds, as a failed save must leave them.
QStringList cellsOf(const platform::TextTable2& table)
{
    QStringList cells = {QString::number(table.ubound(1)), QString::number(table.ubound(2))};
    for (int j = 0; j <= table.ubound(2); ++j)
        for (int i = 0; i <= table.ubound(1); ++i)
            cells.append(table(i, j));
    return cells;
}

void setCards(int count, const QString& tag)
{
    std::vector<QStringList> cards(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        for (int f = 0; f < kMemberFields; ++f)
            cards[size_t(i)].append(tag + QStringLiteral(" card ") + QString::number(i) + QLatin1Char('/') +
                                    QString::number(f) +
                                    (f == 1 ? QStringLiteral("\rsecond line") : QString()));
    testlib::setCards(cards);
}

void setDiary(const QString& tag)
{
    for (int d = 0; d <= 30; ++d)
        for (int m = 0; m <= 11; ++m)
            calendar(d, m) = (d + m) % 3 == 0 ? QString() : tag + QString::number(d * 12 + m);
}

std::vector<testlib::Song> songsTagged(int count, const QString& tag)
{
    std::vector<testlib::Song> list;
    for (int i = 0; i < count; ++i)
        list.push_back(testlib::Song(tag + QString::number(i), QStringLiteral("D"),
                                     testlib::numberedLines(8) + QStringLiteral("\rCafé ✝")));
    return list;
}

struct Writer
{
    const char* name;
    QString file;
    bool* flag;
    std::function<void(const QString& tag)> fill; // the data in memory, told apart by its tag
    std::function<QStringList()> memory;
    std::function<void()> save;
};

const std::vector<Writer>& writers()
{
    static const std::vector<Writer> list = {
        {"song file", QStringLiteral("lyrics6.svd"), &SongHasChanged,
         [](const QString& tag) { testlib::setLibrary(songsTagged(tag == "old" ? 3 : 40, tag)); },
         [] { return cellsOf(lyrics) << QString::number(songs); }, saveLyrics},
        {"song backup", QStringLiteral("lybak6.svd"), &SongHasChanged,
         [](const QString& tag) { testlib::setLibrary(songsTagged(tag == "old" ? 3 : 40, tag)); },
         [] { return cellsOf(lyrics) << QString::number(songs); }, BakupLyrics},
        {"members file", QStringLiteral("members4.svd"), &TextHasChanged,
         [](const QString& tag) { setCards(tag == "old" ? 2 : 30, tag); },
         [] { return cellsOf(personel) << QString::number(records); }, SaveMembers},
        {"members backup", QStringLiteral("membak4.svd"), &TextHasChanged,
         [](const QString& tag) { setCards(tag == "old" ? 2 : 30, tag); },
         [] { return cellsOf(personel) << QString::number(records); }, BakupMembers},
        {"calendar file", QStringLiteral("calendar.svd"), &calhaschanged, setDiary,
         [] { return cellsOf(calendar); }, savecalendar},
        {"calendar backup", QStringLiteral("calendarbak.svd"), &calhaschanged, setDiary,
         [] { return cellsOf(calendar); }, savecalbak},
    };
    return list;
}

using SaveFaultsTest = StoreTest;

// Whatever stops a save half-way (a failing device, a full disk, a read-only folder), the old file
// stays whole and nothing is left beside it; the person is told, the data in memory and its change
// flag stay as they were, so the next save writes it.
TEST_F(SaveFaultsTest, AFailedSaveKeepsTheOldFileTheDataAndTheFlag)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        w.fill(QStringLiteral("new"));
        w.save();
        const QByteArray newFile = readFile(w.file);
        w.fill(QStringLiteral("old"));
        w.save();
        const QByteArray oldFile = readFile(w.file);
        w.fill(QStringLiteral("new"));
        const QStringList memory = w.memory();
        saveUnderEachFault(
            newFile.size(), m_dir.path(), *seams.messages,
            [&] {
                *w.flag = true;
                EXPECT_FALSE(platform::runHandler(w.save));
            },
            [&] {
                EXPECT_EQ(readFile(w.file), oldFile);
                EXPECT_TRUE(*w.flag);
                EXPECT_EQ(w.memory(), memory);
            });
        // The same data saves once the disk works again.
        w.save();
        EXPECT_EQ(readFile(w.file), newFile);
    }
}

// A save whose folder the disk could not sync after the rename has put the new file in place: it
// counts as made, its change flag as a save leaves it, and the person is told that the file was
// written but that the disk could not confirm it is kept, never that it could not be written.
TEST_F(SaveFaultsTest, ASaveWhoseFolderCannotBeSyncedIsMadeAndToldSo)
{
    for (const Writer& w : writers()) {
        SCOPED_TRACE(w.name);
        w.fill(QStringLiteral("new"));
        *w.flag = true;
        w.save();
        const bool flagAfterASave = *w.flag;
        const QByteArray newFile = readFile(w.file);
        w.fill(QStringLiteral("old"));
        w.save();
        w.fill(QStringLiteral("new"));
        *w.flag = true;
        seams.messages->shown.clear();
        {
            ScopedFaultyDisk disk;
            disk->folderSyncError = EIO;
            EXPECT_TRUE(platform::runHandler(w.save));
        }
        EXPECT_EQ(readFile(w.file), newFile);
        EXPECT_EQ(*w.flag, flagAfterASave);
        EXPECT_EQ(
            seams.messages->shown,
            QStringList{QStringLiteral("The file \"%1\" was written, but the disk could not confirm that "
                                       "it is kept: the disk reported an error.")
                            .arg(appPath(w.file))});
        EXPECT_EQ(folderEntries(m_dir.path()).filter(QStringLiteral(".saving-")), QStringList());
    }
}

} // namespace
