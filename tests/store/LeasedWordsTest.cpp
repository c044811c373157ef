// A large song file's words and chord versions are left in it and read back when first used: what
// is read back is proved against what was read at start, on every disk and at every timing. A
// field whose bytes are others, cut short or unreadable is lost: it is never shown, printed or
// saved as the song's own; the person is told the cause and the songs; every file that may still
// hold it is kept aside; every other song and every change is saved.
#include "FaultyDisk.h"
#include "LeaseSupport.h"
#include "Library.h"
#include "StoreTest.h"

#include "platform/AppFolder.h"
#include "platform/Base64.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QThread>
#include <cerrno>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

using namespace SVmodule;

namespace {

constexpr int kSongs = 40;

std::vector<QStringList> songsWithWords()
{
    std::vector<QStringList> library;
    for (int i = 0; i < kSongs; ++i) {
        QStringList s(kSongFields);
        s[fTitle] = QStringLiteral("Song %1").arg(i, 2, 10, QLatin1Char('0'));
        s[fKey] = QStringLiteral("G");
        s[fWords] = QStringLiteral("Holy holy holy \u00E9\r").repeated(40) + QString::number(i);
        s[fChords] = QStringLiteral("G\rC D G\r").repeated(20) + QString::number(i);
        s[fSung] = QStringLiteral("3");
        library.push_back(s);
    }
    return library;
}

// Where song `song`'s field `field` lies in a song file's bytes, and how long it is.
struct Place
{
    qint64 at;
    qint64 length;
};
Place placeOf(const QByteArray& file, int song, int field)
{
    const qsizetype line = 1 + qsizetype(song) * kSongFields + field;
    qint64 at = 0;
    for (qsizetype n = 0; n < line; ++n)
        at = file.indexOf('\n', at) + 1;
    return {at, file.indexOf('\n', at) - at};
}

// Other words of the same length in Base64, as another program could write in their place.
QByteArray otherWords(qint64 length)
{
    QByteArray text = QByteArray("Another program's words. ").repeated(int(length));
    text.truncate(length / 4 * 3);
    const QByteArray coded = platform::base64::encode(text);
    EXPECT_EQ(coded.size(), length);
    return coded;
}

} // namespace

class LeasedWordsTest : public StoreTest
{
protected:
    // The library saved as the song file and its backup, then read as a large file is, its words
    // left in the file; one song used before anything happens.
    void loadLeased()
    {
        testlib::setLibraryRecords(library);
        saveLyrics();
        BakupLyrics();
        file = readFile(QStringLiteral("lyrics6.svd"));
        backup = readFile(QStringLiteral("lybak6.svd"));
        initialise();
        {
            const ScopedPartBytes parts(store::datafiles::LinesInParts::kOnePart);
            loadsongs();
        }
        ASSERT_TRUE(lyrics.storedFile()) << "the words were not left in the file";
        EXPECT_EQ(testlib::record(3), library[3]);
        seams.messages->shown.clear();
        seams.messages->beeps = 0;
    }

    // The song files read back as the next start reads them.
    std::vector<QStringList> savedLibrary(const QString& name)
    {
        const QString folder = m_dir.filePath(QStringLiteral("readback"));
        QDir().mkpath(folder);
        QFile::remove(folder + QStringLiteral("/lyrics6.svd"));
        QFile::copy(appPath(name), folder + QStringLiteral("/lyrics6.svd"));
        const QString was = platform::AppFolder::path();
        platform::AppFolder::setPath(folder);
        initialise();
        loadsongs();
        platform::AppFolder::setPath(was);
        std::vector<QStringList> songs;
        for (int i = 0; i <= lyrics.ubound(2); ++i)
            songs.push_back(testlib::record(i));
        return songs;
    }

    const std::vector<QStringList> library = songsWithWords();
    QByteArray file;
    QByteArray backup;
};

// Read back from a disk that gives other bytes (written from elsewhere), ends before them or fails,
// a song's words are lost, never the bytes found: the person is told the cause and the songs once,
// the song file and its backup, which still hold them, are kept aside, and the next save writes
// every other song and the person's own change.
TEST_F(LeasedWordsTest, WordsThatCannotBeReadBackAsTheyWereAreLostAndTold)
{
    struct Case
    {
        const char* name;
        FaultyDisk::Reads reads;
        int song; // where the disk goes wrong: this song's field
        int field;
        std::function<bool(int song, int field)> lost;
        QString why;
        QStringList told; // the message's list
    };
    const QString unheld = QStringLiteral(
        "(Selvane was stopped for longer than the system lets other programs wait for it, or the disk the "
        "file lies on is written from elsewhere)");
    QStringList fromTwenty;
    for (int i = 20; i < kSongs; ++i)
        fromTwenty << QStringLiteral("%1 Song %1 (words and chords)").arg(i);
    const Case cases[] = {
        {"other words in their place",
         FaultyDisk::Reads::OtherBytes,
         5,
         fWords,
         [](int song, int field) { return song == 5 && field == fWords; },
         QStringLiteral("Another program changed \"lyrics6.svd\" while Selvane could not hold it ") + unheld +
             '.',
         {QStringLiteral("5 Song 05 (words)")}},
        {"the file cut short beneath", FaultyDisk::Reads::EndAt, 20, fWords,
         [](int song, int) { return song >= 20; },
         QStringLiteral("Another program cut \"lyrics6.svd\" short while Selvane could not hold it ") +
             unheld + '.',
         fromTwenty},
        {"a failing disk",
         FaultyDisk::Reads::FailFrom,
         38,
         fChords,
         [](int song, int field) { return song == 39 || (song == 38 && field == fChords); },
         QStringLiteral("\"lyrics6.svd\" could not be read again: the disk reported an error."),
         {QStringLiteral("38 Song 38 (chords)"), QStringLiteral("39 Song 39 (words and chords)")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_dir.path()).removeRecursively();
        QDir().mkpath(m_dir.path());
        loadLeased();
        const Place place = placeOf(file, c.song, c.field);
        {
            ScopedFaultyDisk disk;
            disk->reads = c.reads;
            disk->readsFrom = place.at + (c.reads == FaultyDisk::Reads::EndAt ? 10 : 0);
            disk->otherBytes = otherWords(place.length);
            EXPECT_EQ(lyrics(c.field, c.song), QString()); // lost, never the bytes found
            EXPECT_EQ(lyrics.peek(c.field == fWords ? fChords : fWords, c.song - 1),
                      library[size_t(c.song - 1)][c.field == fWords ? fChords : fWords]);
            EXPECT_EQ(testlib::record(3), library[3]);
        }
        QCoreApplication::processEvents();
        ASSERT_EQ(seams.messages->shown.size(), 1);
        EXPECT_EQ(
            seams.messages->shown[0],
            c.why +
                QStringLiteral("\nThe words or chords of these songs could not be read back as they were, "
                               "so they are left empty, and nothing the file holds now is taken for "
                               "them:\n") +
                c.told.join(QLatin1Char('\n')) +
                QStringLiteral("\n\"lyrics6.svd\", which may still hold them, is kept as "
                               "\"lyrics6.svd.lost-words\". \"lybak6.svd\", which may still hold them, is "
                               "kept as \"lybak6.svd.lost-words\". Every other song, and every change you "
                               "make, is saved as usual."));
        EXPECT_EQ(seams.messages->beeps, 1);
        EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd.lost-words")), file);
        EXPECT_EQ(readFile(QStringLiteral("lybak6.svd.lost-words")), backup);

        // The person edits song 2: the backup first, as Edit does, then the song file.
        seams.messages->shown.clear();
        BakupLyrics();
        lyrics(fWords, 2) = QStringLiteral("Mine, typed now");
        SongHasChanged = true;
        saveLyrics();
        EXPECT_EQ(seams.messages->shown, QStringList());
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("lyrics6.svd.changed"))));
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("lyrics6.svd.lost-words-2"))));
        EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("lybak6.svd.lost-words-2"))));
        std::vector<QStringList> expected = library;
        expected[2][fWords] = QStringLiteral("Mine, typed now");
        for (int i = 0; i < kSongs; ++i)
            for (const int f : {int(fWords), int(fChords)})
                if (c.lost(i, f))
                    expected[size_t(i)][f] = QString();
        EXPECT_EQ(savedLibrary(QStringLiteral("lyrics6.svd")), expected);
        expected[2][fWords] = library[2][fWords];
        EXPECT_EQ(savedLibrary(QStringLiteral("lybak6.svd")), expected);
    }
}

// Words left in the file are proved once the file is taken into memory: when another program's
// asking to write finds the file already changed (the program was stopped past the system's wait),
// every field that differs is lost at once, though none was used, and told once.
TEST_F(LeasedWordsTest, EveryFieldIsProvedWhenTheFileIsTakenIntoMemory)
{
    loadLeased();
    const Place five = placeOf(file, 5, fWords);
    const Place nine = placeOf(file, 9, fChords);
    {
        ScopedFaultyDisk disk;
        disk->reads = FaultyDisk::Reads::OtherBytes;
        disk->readsFrom = five.at;
        QByteArray others = file.mid(five.at, nine.at + nine.length - five.at);
        others.replace(0, five.length, otherWords(five.length));
        others.replace(nine.at - five.at, nine.length, otherWords(nine.length));
        disk->otherBytes = others;
        // Another program opens the file to write: the lease is broken, the file taken in.
        QFile writer(appPath(QStringLiteral("lyrics6.svd")));
        ASSERT_TRUE(writer.open(QIODevice::ReadWrite));
    }
    // Proved once the other program went on, and told once the windows are free.
    for (const QDeadlineTimer deadline(10000); seams.messages->shown.isEmpty() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(seams.messages->shown.size(), 1);
    EXPECT_TRUE(
        seams.messages->shown[0].contains(QStringLiteral(":\n5 Song 05 (words)\n9 Song 09 (chords)\n")))
        << seams.messages->shown[0].toStdString();
    for (int i = 0; i < kSongs; ++i) {
        QStringList expected = library[size_t(i)];
        if (i == 5)
            expected[fWords] = QString();
        if (i == 9)
            expected[fChords] = QString();
        EXPECT_EQ(testlib::record(i), expected) << "song " << i;
    }
    QCoreApplication::processEvents();
    EXPECT_EQ(seams.messages->shown.size(), 1); // told once
}

// Words lost while the song file is read ahead, before the library is taken in, are told once it
// is: the telling that came first found another library in use.
TEST_F(LeasedWordsTest, WordsLostBeforeTheLibraryIsTakenInAreToldOnceItIs)
{
    testlib::setLibraryRecords(library);
    saveLyrics();
    file = readFile(QStringLiteral("lyrics6.svd"));
    initialise();
    // What the program posts to itself, as it is handled.
    struct Posted : QObject
    {
        bool eventFilter(QObject*, QEvent* event) override
        {
            if (event->type() == QEvent::MetaCall)
                ++handled;
            return false;
        }
        int handled = 0;
    } posted;
    QCoreApplication::instance()->installEventFilter(&posted);
    const ScopedPartBytes parts(store::datafiles::LinesInParts::kOnePart);
    readSongsAhead();
    const Place five = placeOf(file, 5, fWords);
    {
        ScopedFaultyDisk disk;
        disk->reads = FaultyDisk::Reads::OtherBytes;
        disk->readsFrom = five.at;
        disk->otherBytes = otherWords(five.length);
        // Opened to write once the reading ahead has leased the file: nothing is written, so the
        // file is still the one read ahead, but it is taken into memory as the disk gives it.
        for (const QDeadlineTimer deadline(10000); !deadline.hasExpired();) {
            const int fd = ::open(QFile::encodeName(appPath(QStringLiteral("lyrics6.svd"))).constData(),
                                  O_RDWR | O_NONBLOCK | O_CLOEXEC);
            if (fd < 0 && errno == EWOULDBLOCK)
                break; // leased: the lease is broken now
            if (fd >= 0)
                ::close(fd);
            QThread::msleep(1);
        }
        const int fd = ::open(QFile::encodeName(appPath(QStringLiteral("lyrics6.svd"))).constData(),
                              O_RDWR | O_CLOEXEC); // waits while it is taken into memory
        ASSERT_GE(fd, 0);
        ::close(fd);
    }
    for (const QDeadlineTimer deadline(10000); posted.handled == 0 && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::instance()->removeEventFilter(&posted);
    EXPECT_EQ(seams.messages->shown, QStringList()); // no library of that file yet
    loadsongs();
    for (const QDeadlineTimer deadline(10000); seams.messages->shown.isEmpty() && !deadline.hasExpired();)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_EQ(seams.messages->shown.size(), 1);
    EXPECT_TRUE(seams.messages->shown[0].contains(QStringLiteral(":\n5 Song 05 (words)\n")))
        << seams.messages->shown[0].toStdString();
    EXPECT_EQ(testlib::record(5)[fWords], QString());
    EXPECT_EQ(testlib::record(6), library[6]);
}

// On a FUSE disk (bindfs here; sshfs, rclone, gvfs, virtiofs and shared folders alike) the file can
// be written beneath the mount without any lease breaking: the words are read into memory at
// start, as a small file's are, and another program's words written there never show.
TEST_F(LeasedWordsTest, WordsOnAFuseDiskAreReadIntoMemoryAtStart)
{
    const FuseMount fuse;
    if (!fuse.whyNot().isEmpty())
        GTEST_SKIP() << "no FUSE disk to try: " << fuse.whyNot().toStdString();
    platform::AppFolder::setPath(fuse.mounted());
    const auto mountedFile = [&] {
        QFile in(fuse.mounted() + QStringLiteral("/lyrics6.svd"));
        return in.open(QIODevice::ReadOnly) ? in.readAll() : QByteArray();
    };
    testlib::setLibraryRecords(library);
    saveLyrics();
    file = mountedFile();
    initialise();
    {
        const ScopedPartBytes parts(store::datafiles::LinesInParts::kOnePart);
        loadsongs();
    }
    EXPECT_FALSE(lyrics.storedFile());
    const Place five = placeOf(file, 5, fWords);
    {
        QFile beneath(fuse.beneath() + QStringLiteral("/lyrics6.svd"));
        ASSERT_TRUE(beneath.open(QIODevice::ReadWrite));
        ASSERT_TRUE(beneath.seek(five.at));
        beneath.write(otherWords(five.length));
    }
    dropCachedPages(fuse.mounted() + QStringLiteral("/lyrics6.svd"));
    ASSERT_NE(mountedFile(), file) << "the mount does not show what is written beneath";
    for (int i = 0; i < kSongs; ++i)
        EXPECT_EQ(testlib::record(i), library[size_t(i)]) << "song " << i;
    QCoreApplication::processEvents();
    EXPECT_EQ(seams.messages->shown, QStringList());
}

namespace {

// The program stopped (SIGSTOP) past the system's lease-break-time, lowered for the test, while
// another program changes its song file; then let go on.
class LeaseBreakTime : public LeasedWordsTest
{
protected:
    void SetUp() override
    {
        if (!breakTime.whyNot().isEmpty())
            GTEST_SKIP() << breakTime.whyNot().toStdString();
        testlib::setLibraryRecords(library);
        saveLyrics();
        BakupLyrics();
        file = readFile(QStringLiteral("lyrics6.svd"));
        backup = readFile(QStringLiteral("lybak6.svd"));
        child.emplace(QStringLiteral(SELVANE_LEASE_CHILD),
                      QStringList{QStringLiteral("library"), m_dir.path()});
        ASSERT_EQ(child->line(), QByteArray("ready")) << child->errors().toStdString();
        EXPECT_EQ(child->ask("words 3").text, library[3][fWords]);
    }

    // Done to the song file while the program is stopped; the system makes it wait its second.
    void whileStopped(const std::function<void(int fd)>& change)
    {
        child->stop();
        const int fd =
            ::open(QFile::encodeName(appPath(QStringLiteral("lyrics6.svd"))).constData(), O_RDWR | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        change(fd);
        ::close(fd);
        child->goOn();
    }

    const ScopedLeaseBreakTime breakTime{1};
    std::optional<LeaseChild> child;
};

} // namespace

// Another program writes other words over song 5's, in place and of the same length, once the
// system has waited for the stopped program long enough: song 5's words are lost, never the other
// program's; the person is told why; song 2 edited, the song file holds every other song and the
// edit, the other program's file is kept aside as changed, and the backup as it was.
TEST_F(LeaseBreakTime, WordsChangedWhileSelvaneWasStoppedAreLostAndTold)
{
    const Place five = placeOf(file, 5, fWords);
    const QByteArray theirs = otherWords(five.length);
    whileStopped([&](int fd) {
        ASSERT_EQ(::pwrite(fd, theirs.constData(), size_t(theirs.size()), five.at), theirs.size());
    });
    const LeaseChild::Answer five5 = child->ask("words 5");
    EXPECT_EQ(five5.text, QString());
    QStringList shown = five5.messages;
    if (shown.isEmpty())
        shown = child->messagesUntil(QStringLiteral("Another program"));
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(
        shown[0].startsWith(QStringLiteral("Another program changed \"lyrics6.svd\" while Selvane could "
                                           "not hold it (Selvane was stopped for longer")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral(":\n5 Song 05 (words)\n\"lybak6.svd\", which may still hold "
                                                 "them, is kept as \"lybak6.svd.lost-words\". Every other")))
        << shown[0].toStdString();
    EXPECT_EQ(child->ask("words 6").text, library[6][fWords]);
    EXPECT_EQ(child->ask("backup").messages, QStringList());
    child->ask("set 2 Mine, typed now");
    shown = child->ask("save").messages;
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("that is in neither version."))) << shown[0].toStdString();
    EXPECT_TRUE(child->end());

    std::vector<QStringList> expected = library;
    expected[2][fWords] = QStringLiteral("Mine, typed now");
    expected[5][fWords] = QString();
    EXPECT_EQ(savedLibrary(QStringLiteral("lyrics6.svd")), expected);
    expected[2][fWords] = library[2][fWords];
    EXPECT_EQ(savedLibrary(QStringLiteral("lybak6.svd")), expected);
    EXPECT_EQ(readFile(QStringLiteral("lybak6.svd.lost-words")), backup);
    QByteArray changed = file;
    changed.replace(five.at, five.length, theirs);
    EXPECT_EQ(readFile(QStringLiteral("lyrics6.svd.changed")), changed);
}

// A program that ends while it still holds its song file under the lease (nothing changed it) ends
// well, letting the lease go as it ends.
TEST_F(LeaseBreakTime, AProgramThatEndsHoldingItsSongFileEndsWell)
{
    EXPECT_EQ(child->ask("words 5").text, library[5][fWords]);
    EXPECT_TRUE(child->end());
}

// A song file cut short while the program was stopped is told for what it is: another program
// changed it. The songs past the cut are lost; those before it are whole.
TEST_F(LeaseBreakTime, ASongFileCutShortWhileSelvaneWasStoppedIsToldSo)
{
    const Place twenty = placeOf(file, 20, fWords);
    whileStopped([&](int fd) { ASSERT_EQ(::ftruncate(fd, twenty.at + 10), 0); });
    QStringList shown = child->messagesUntil(QStringLiteral("lyrics6.svd"));
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("Another program cut \"lyrics6.svd\" short while Selvane "
                                                   "could not hold it (Selvane was stopped for longer")))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].contains(QStringLiteral(":\n20 Song 20 (words and chords)\n21 Song 21")))
        << shown[0].toStdString();
    EXPECT_EQ(child->ask("words 19").text, library[19][fWords]);
    EXPECT_EQ(child->ask("chords 19").text, library[19][fChords]);
    EXPECT_EQ(child->ask("words 20").text, QString());
    child->ask("save");
    EXPECT_TRUE(child->end());
    std::vector<QStringList> expected = library;
    for (int i = 20; i < kSongs; ++i)
        expected[size_t(i)][fWords] = expected[size_t(i)][fChords] = QString();
    EXPECT_EQ(savedLibrary(QStringLiteral("lyrics6.svd")), expected);
    EXPECT_EQ(readFile(QStringLiteral("lybak6.svd.lost-words")), backup);
}
