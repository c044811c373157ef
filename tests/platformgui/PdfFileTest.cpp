#include "FaultyDisk.h"

#include "platformgui/Graphics.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

// A PDF file is made whole before it goes where the person asked: a regular file through a
// temporary file beside it that is renamed over it, anything else by writing to it in place. A file
// that could not be written whole fails the job's end, so that the printout can say so.
namespace {

class PdfFileTest : public ::testing::Test
{
protected:
    QString path(const char* name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // A job of one page drawn to the file.
    static bool print(const QString& file)
    {
        auto g = platform::PainterGraphics::pdf(file, QPageSize::A4);
        g->setTextSize(12);
        g->drawString(QStringLiteral("Amazing Grace"), 20, 40);
        return g->finish();
    }

    static QByteArray bytes(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // "song.pdf", holding an earlier printout's bytes.
    static constexpr const char* kOld = "the old file";
    QString oldFile() const
    {
        const QString file = path("song.pdf");
        QFile old(file);
        if (old.open(QIODevice::WriteOnly))
            old.write(kOld);
        return file;
    }

    static bool isWholePdf(const QByteArray& data)
    {
        return data.startsWith("%PDF-") && data.trimmed().endsWith("%%EOF");
    }

    QTemporaryDir m_dir;
};

TEST_F(PdfFileTest, ARegularFileIsReplacedWholeThroughATemporaryFileBesideIt)
{
    const QString file = oldFile();
    ASSERT_EQ(bytes(file), kOld);

    ScopedFaultyDisk disk; // records the calls, fails none
    ASSERT_TRUE(print(file));
    EXPECT_TRUE(isWholePdf(bytes(file)));
    EXPECT_EQ(folderEntries(m_dir.path()), QStringList{QStringLiteral("song.pdf")});
    // Written beside it and renamed (or linked) into place, never written over in place.
    EXPECT_FALSE(disk->calls.contains(QStringLiteral("open song.pdf")));
    EXPECT_TRUE(disk->calls.filter(QStringLiteral("rename ")).size() +
                    disk->calls.filter(QStringLiteral("link ")).size() >
                0);
}

TEST_F(PdfFileTest, AFileThatCannotBeWrittenWholeFailsTheJobAndLeavesTheOldFile)
{
    const QString file = oldFile();
    ASSERT_EQ(bytes(file), kOld);
    for (const DiskFault& fault : diskFaults()) {
        SCOPED_TRACE(fault.name.toStdString());
        {
            ScopedFaultyDisk disk;
            fault.apply(*disk, 2000, m_dir.path());
            EXPECT_FALSE(print(file));
        }
        EXPECT_EQ(bytes(file), kOld);
        EXPECT_EQ(folderEntries(m_dir.path()), QStringList{QStringLiteral("song.pdf")});
    }
}

// A job that could not be written says so, naming the file and the reason in the person's words.
TEST_F(PdfFileTest, AFileThatCannotBeWrittenIsNamedWithTheReason)
{
    const QString pipe = path("pipe.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    struct Case
    {
        const char* name;
        QString file;
        std::function<void(FaultyDisk&)> fault;
        const char* reason; // nullptr: written
    };
    const Case cases[] = {
        {"disk full", path("song.pdf"),
         [](FaultyDisk& d) {
             d.writeLimit = 1000;
             d.writeError = ENOSPC;
         },
         "the disk is full"},
        {"read-only folder", path("song.pdf"), [this](FaultyDisk& d) { d.readOnlyFolder = m_dir.path(); },
         "the disk can only be read, not written"},
        {"full device", QStringLiteral("/dev/full"), [](FaultyDisk&) {}, "the disk is full"},
        {"pipe without a reader", pipe, [](FaultyDisk&) {}, "nothing is reading from it"},
        {"no such folder", path("gone/song.pdf"), [](FaultyDisk&) {}, "its folder is not there"},
        {"written", path("song.pdf"), [](FaultyDisk&) {}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedFaultyDisk disk;
        c.fault(*disk);
        auto g = platform::PainterGraphics::pdf(c.file, QPageSize::A4);
        g->drawString(QStringLiteral("Amazing Grace"), 20, 40);
        EXPECT_EQ(g->finish(), c.reason == nullptr);
        EXPECT_EQ(g->failure(), c.reason ? QStringLiteral("The printout could not be written to the file \"%1\": %2.")
                                               .arg(c.file, QLatin1String(c.reason))
                                         : QString());
    }
}

TEST_F(PdfFileTest, ANewFileIsMadeAndALinkKeptALink)
{
    EXPECT_TRUE(print(path("new.pdf")));
    EXPECT_TRUE(isWholePdf(bytes(path("new.pdf"))));

    ASSERT_TRUE(QFile::link(path("new.pdf"), path("link.pdf")));
    EXPECT_TRUE(print(path("link.pdf")));
    EXPECT_TRUE(QFileInfo(path("link.pdf")).isSymLink());
    EXPECT_TRUE(isWholePdf(bytes(path("new.pdf"))));
}

TEST_F(PdfFileTest, AFullDeviceFailsTheJobAndIsNeverReplaced)
{
    struct stat before;
    ASSERT_EQ(::stat("/dev/full", &before), 0);
    ASSERT_TRUE(S_ISCHR(before.st_mode));
    EXPECT_FALSE(print(QStringLiteral("/dev/full")));
    struct stat after;
    ASSERT_EQ(::stat("/dev/full", &after), 0);
    EXPECT_TRUE(S_ISCHR(after.st_mode));
    EXPECT_EQ(after.st_rdev, before.st_rdev);

    // Through a link to it, the same.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), path("full.pdf")));
    EXPECT_FALSE(print(path("full.pdf")));
    EXPECT_TRUE(QFileInfo(path("full.pdf")).isSymLink());
}

TEST_F(PdfFileTest, APipeTakesTheFileInPlaceAndWithoutAReaderFailsAtOnce)
{
    const QString pipe = path("pipe.pdf");
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_FALSE(print(pipe)); // nobody reads: no waiting for ever
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));

    QProcess reader;
    reader.start(QStringLiteral("cat"), {pipe});
    ASSERT_TRUE(reader.waitForStarted());
    // The reader opens the pipe when it runs; until it has, the job fails as above.
    EXPECT_TRUE(QTest::qWaitFor([&] { return print(pipe); }, 2000));
    ASSERT_TRUE(reader.waitForFinished(10000));
    EXPECT_TRUE(isWholePdf(reader.readAllStandardOutput()));
    ASSERT_EQ(::stat(QFile::encodeName(pipe).constData(), &st), 0);
    EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

} // namespace
