#include "platform/Tables.h"
#include "platform/Errors.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

QString cell(int i, int j)
{
    return QStringLiteral("%1,%2").arg(i).arg(j);
}

// A table whose every cell names itself.
platform::TextTable2 filled(int ub1, int ub2)
{
    platform::TextTable2 t(ub1, ub2);
    for (int j = 0; j <= ub2; ++j)
        for (int i = 0; i <= ub1; ++i)
            t(i, j) = cell(i, j);
    return t;
}

TEST(TextTable2, ChecksEveryIndex)
{
    platform::TextTable2 t = filled(2, 3);
    const platform::TextTable2& constTable = t;
    const std::pair<int, int> outside[] = {{-1, 0}, {0, -1}, {3, 0}, {0, 4}, {3, 4}, {-1, -1}};
    for (const auto& [i, j] : outside) {
        EXPECT_THROW(t(i, j), platform::OutOfBoundsError) << i << "," << j;
        EXPECT_THROW(constTable(i, j), platform::OutOfBoundsError) << i << "," << j;
    }
    EXPECT_EQ(constTable(2, 3), cell(2, 3));
    EXPECT_EQ(t.ubound(1), 2);
    EXPECT_EQ(t.ubound(2), 3);
}

TEST(TextTable2, RedimKeepsRecordsAndEmptiesNewOnes)
{
    platform::TextTable2 t = filled(2, 3);
    t.redim(2, 1); // fewer records
    EXPECT_EQ(t.ubound(2), 1);
    EXPECT_THROW(t(0, 2), platform::OutOfBoundsError);
    t.redim(2, 4); // more again: the records dropped do not come back
    for (int j = 0; j <= 4; ++j)
        for (int i = 0; i <= 2; ++i)
            EXPECT_EQ(t(i, j), j <= 1 ? cell(i, j) : QString()) << i << "," << j;

    t.redim(4, 4); // a new field bound keeps what fits in both
    EXPECT_EQ(t(2, 1), cell(2, 1));
    EXPECT_EQ(t(3, 1), QString());
    t.redim(1, 4);
    EXPECT_EQ(t(1, 0), cell(1, 0));
    EXPECT_THROW(t(2, 0), platform::OutOfBoundsError);
}

TEST(TextTable2, RedimToMinusOneEmptiesTheTable)
{
    platform::TextTable2 t = filled(17, 2);
    t.redim(17, -1);
    EXPECT_EQ(t.ubound(2), -1);
    EXPECT_THROW(t(0, 0), platform::OutOfBoundsError);
    t.redim(17, 0); // the record that comes back is empty
    EXPECT_EQ(t(0, 0), QString());
    t.redim(17, -5);
    EXPECT_EQ(t.ubound(2), -1);
}

TEST(TextTable2, ReordersAndRemovesRecords)
{
    platform::TextTable2 t = filled(1, 3);
    t.reorderRecords({3, 1, 2, 0}); // the first and the last change places
    EXPECT_EQ(t(0, 0), cell(0, 3));
    EXPECT_EQ(t(1, 3), cell(1, 0));
    EXPECT_EQ(t(1, 1), cell(1, 1));
    EXPECT_THROW(t.reorderRecords({4}), platform::OutOfBoundsError);
    EXPECT_THROW(t.reorderRecords({-1}), platform::OutOfBoundsError);
    EXPECT_THROW(t.reorderRecords({0, 1, 2, 3, 0}), platform::OutOfBoundsError);
    EXPECT_EQ(t(0, 0), cell(0, 3)); // a refused order changes nothing

    t.removeRecord(1); // records 0, 2, 3 remain, in order
    EXPECT_EQ(t.ubound(2), 2);
    EXPECT_EQ(t(0, 0), cell(0, 3));
    EXPECT_EQ(t(0, 1), cell(0, 2));
    EXPECT_EQ(t(1, 2), cell(1, 0));
    EXPECT_THROW(t.removeRecord(3), platform::OutOfBoundsError);
    EXPECT_THROW(t.removeRecord(-1), platform::OutOfBoundsError);
    t.removeRecord(2);
    t.removeRecord(0);
    t.removeRecord(0);
    EXPECT_EQ(t.ubound(2), -1);
}

TEST(TextTable1, ChecksIndicesAndInsertsAndRemoves)
{
    platform::TextTable1 t(0);
    EXPECT_EQ(t.ubound(), 0);
    EXPECT_THROW(t(1), platform::OutOfBoundsError);
    EXPECT_THROW(t(-1), platform::OutOfBoundsError);
    t(0) = QStringLiteral("b");
    t.append(QStringLiteral("d"));
    t.insert(0, QStringLiteral("a"));
    t.insert(2, QStringLiteral("c"));
    t.insert(4, QStringLiteral("e")); // just past the end appends
    EXPECT_THROW(t.insert(6, QStringLiteral("x")), platform::OutOfBoundsError);
    ASSERT_EQ(t.ubound(), 4);
    QString all;
    for (int i = 0; i <= t.ubound(); ++i)
        all += t(i);
    EXPECT_EQ(all, QStringLiteral("abcde"));
    t.remove(0);
    EXPECT_EQ(t(0), QStringLiteral("b"));
    EXPECT_THROW(t.remove(4), platform::OutOfBoundsError);
    t.redim(-1);
    EXPECT_EQ(t.ubound(), -1);
}

TEST(ScratchTable, GrowsOnAWritePastItsEnd)
{
    platform::ScratchTable t(2);
    t(1) = QStringLiteral("kept");
    t(150) = QStringLiteral("far");
    EXPECT_EQ(t.ubound(), 150);
    EXPECT_EQ(t(1), QStringLiteral("kept"));
    EXPECT_EQ(t(100), QString());
    EXPECT_EQ(t(150), QStringLiteral("far"));
    EXPECT_THROW(t(-1), platform::OutOfBoundsError);
    t.redim(99); // as the transposer does before each use
    EXPECT_EQ(t.ubound(), 99);
    const platform::ScratchTable& constTable = t;
    EXPECT_THROW(constTable(100), platform::OutOfBoundsError); // reading does not grow
}

} // namespace

namespace {

// A file that cells are read from: its bytes as they are, or none to be had once it is lost.
class BytesFile : public platform::StoredFile
{
public:
    explicit BytesFile(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    bool bytesAt(qint64 offset, qint64 length, QByteArray& out) const override
    {
        if (isLost(offset))
            return false;
        out = m_bytes.mid(offset, length);
        return true;
    }
    bool isLost(qint64 offset) const override { return lost || lostAt.contains(offset); }
    bool lost = false;
    QList<qint64> lostAt; // offsets of slices lost on their own

private:
    QByteArray m_bytes;
};

// Two records of three cells read from bytes, and the same table filled with the decoded text.
// `inFile`: the second field of each record lies in a stored file instead.
struct StoredAndFilled
{
    explicit StoredAndFilled(bool inFile = false)
    {
        // "café" as UTF-8, then as Mac Roman (0x8E is é there): each cell decodes on its own.
        const QByteArray bytes = QByteArray("Title") + "caf\xC3\xA9" + "caf\x8E" + "B\x8E" + "x" + "";
        platform::StoredSlices slices = {
            {0, 5, platform::StoredSlice::Stored},  {5, 5, platform::StoredSlice::Stored},
            {10, 4, platform::StoredSlice::Stored}, {14, 2, platform::StoredSlice::Stored},
            {16, 1, platform::StoredSlice::Stored}, {17, 0, platform::StoredSlice::Stored},
        };
        if (inFile) {
            // The file holds other bytes before and between them.
            file = std::make_shared<BytesFile>("--caf\xC3\xA9--x--");
            slices[1] = {platform::StoredSlice::kInFile + 2, 5, platform::StoredSlice::Stored};
            slices[4] = {platform::StoredSlice::kInFile + 9, 1, platform::StoredSlice::Stored};
        }
        stored.keepStored(std::make_shared<const QByteArray>(bytes), slices, file);
        const QString texts[] = {QStringLiteral("Title"),
                                 QString::fromUtf8("caf\u00E9"),
                                 QString::fromUtf8("caf\u00E9"),
                                 QString::fromUtf8("B\u00E9"),
                                 QStringLiteral("x"),
                                 QString()};
        for (int k = 0; k < 6; ++k)
            filled(k % 3, k / 3) = texts[k];
    }
    platform::TextTable2 stored{2, 1};
    platform::TextTable2 filled{2, 1};
    std::shared_ptr<BytesFile> file;
};

QStringList cells(const platform::TextTable2& table)
{
    QStringList out;
    for (int j = 0; j <= table.ubound(2); ++j)
        for (int i = 0; i <= table.ubound(1); ++i)
            out.append(table(i, j));
    return out;
}

} // namespace

// Cells kept as read decode on first use, and every table operation treats them as the text
// they stand for.
TEST(TextTable2, StoredCellsReadAsTheTextTheyStandFor)
{
    const std::vector<std::pair<const char*, std::function<void(platform::TextTable2&)>>> operations = {
        {"nothing", [](platform::TextTable2&) {}},
        {"remove first", [](platform::TextTable2& t) { t.removeRecord(0); }},
        {"reorder",
         [](platform::TextTable2& t) {
             t.reorderRecords({1, 0});
         }},
        {"reorder the first only", [](platform::TextTable2& t) { t.reorderRecords({0}); }},
        {"grow records", [](platform::TextTable2& t) { t.redim(2, 3); }},
        {"shrink records", [](platform::TextTable2& t) { t.redim(2, 0); }},
        {"change fields", [](platform::TextTable2& t) { t.redim(1, 1); }},
        {"write then reorder",
         [](platform::TextTable2& t) {
             t(1, 0) = QStringLiteral("new");
             t.reorderRecords({1, 0});
         }},
        {"copy", [](platform::TextTable2& t) { t = platform::TextTable2(t); }},
    };
    for (const bool inFile : {false, true})
        for (const auto& [name, operation] : operations) {
            SCOPED_TRACE(std::string(name) + (inFile ? ", some cells in a file" : ""));
            StoredAndFilled tables(inFile);
            operation(tables.stored);
            operation(tables.filled);
            EXPECT_EQ(cells(tables.stored), cells(tables.filled));
            EXPECT_TRUE(tables.stored.storedIntact());
        }
}

// A cell whose bytes the stored file can no longer give reads as empty, and the table says so
// for as long as it lives, so that no writer takes the empty text for the cell's own.
TEST(TextTable2, ACellTheFileCannotGiveIsToldAsLost)
{
    StoredAndFilled tables(true);
    EXPECT_EQ(tables.stored.peek(1, 1), QStringLiteral("x"));
    tables.file->lost = true;
    EXPECT_TRUE(tables.stored.storedIntact());
    EXPECT_EQ(tables.stored.peek(0, 0), QStringLiteral("Title")); // in memory: still there
    EXPECT_TRUE(tables.stored.storedIntact());
    EXPECT_EQ(tables.stored(1, 0), QString());
    EXPECT_FALSE(tables.stored.storedIntact());
    tables.stored.redim(1, 1); // every cell taken out of the file and the bytes
    EXPECT_FALSE(tables.stored.storedIntact());
}

// A cell whose bytes the file says are lost reads as empty, never as bytes the file may give; settled,
// it is empty text marked lost, read no more from the file, which moves with its record and keeps its
// mark though the person types into it. The cells that lie in memory are never lost.
TEST(TextTable2, LostCellsAreSettledAsEmptyTextMarkedLost)
{
    using Cell = platform::TextTable2::Cell;
    for (const bool usedFirst : {false, true}) {
        SCOPED_TRACE(usedFirst ? "found lost as it was used" : "known lost by the file alone");
        StoredAndFilled tables(true);
        platform::TextTable2& t = tables.stored;
        tables.file->lostAt = {9}; // cell (1, 1)
        if (usedFirst) {
            EXPECT_EQ(t(1, 1), QString());
            EXPECT_FALSE(t.storedIntact());
        }
        EXPECT_EQ(t.peek(1, 1), QString());
        EXPECT_EQ(t.peek(1, 0), QString::fromUtf8("caf\u00E9"));
        EXPECT_EQ(t.settleLost(), (std::vector<Cell>{Cell{1, 1}}));
        EXPECT_FALSE(t.storedIntact());
        tables.file->lostAt.clear(); // settled, it is read no more from the file
        EXPECT_EQ(t.peek(1, 1), QString());
        t.reorderRecords({1, 0});
        EXPECT_EQ(t.settleLost(), (std::vector<Cell>{Cell{1, 0}}));
        t(1, 0) = QStringLiteral("typed");
        EXPECT_EQ(t.peek(1, 0), QStringLiteral("typed"));
        EXPECT_EQ(t.settleLost(), (std::vector<Cell>{Cell{1, 0}}));
        EXPECT_EQ(t.peek(1, 1), QString::fromUtf8("caf\u00E9"));
        t.removeRecord(0);
        EXPECT_EQ(t.settleLost(), std::vector<Cell>{});
        EXPECT_FALSE(t.storedIntact()); // what is written from it still lacks the lost cell
    }
    // The file lost, the cells kept in memory read as before.
    StoredAndFilled tables(true);
    tables.file->lost = true;
    EXPECT_EQ(tables.stored.settleLost(), (std::vector<Cell>{Cell{1, 0}, Cell{1, 1}}));
    EXPECT_EQ(cells(tables.stored),
              (QStringList{QStringLiteral("Title"), QString(), QString::fromUtf8("caf\u00E9"),
                           QString::fromUtf8("B\u00E9"), QString(), QString()}));
}

// Writers copy the bytes of an unused cell only when encoding its text gives them back.
TEST(TextTable2, StoredUtf8OnlyWhereItIsTheTextsOwn)
{
    for (const bool inFile : {false, true}) {
        SCOPED_TRACE(inFile ? "some cells in a file" : "all in memory");
        StoredAndFilled tables(inFile);
        QByteArray scratch;
        EXPECT_EQ(tables.stored.storedUtf8(0, 0, scratch), QByteArrayView("Title"));
        EXPECT_EQ(tables.stored.storedUtf8(1, 0, scratch), QByteArrayView("caf\xC3\xA9")); // UTF-8
        EXPECT_EQ(tables.stored.storedUtf8(2, 0, scratch), std::nullopt);                  // Mac Roman
        EXPECT_EQ(tables.stored.storedUtf8(2, 1, scratch), QByteArrayView(""));
        tables.stored(1, 0); // once used, the cell's text is what counts
        EXPECT_EQ(tables.stored.storedUtf8(1, 0, scratch), std::nullopt);
        EXPECT_EQ(tables.stored.storedUtf8(1, 1, scratch), QByteArrayView("x"));
    }
}

// A look at a cell, through a const table or peek, gives its text and leaves it as read: a search
// or a check over the whole library keeps no second copy of what it read.
TEST(TextTable2, ALookLeavesACellAsRead)
{
    StoredAndFilled tables;
    QByteArray scratch;
    const platform::TextTable2& look = tables.stored;
    EXPECT_EQ(look(1, 0), QString::fromUtf8("caf\u00E9"));
    EXPECT_EQ(tables.stored.peek(2, 0), QString::fromUtf8("caf\u00E9"));
    EXPECT_EQ(cells(look), cells(tables.filled));
    // Still as read: the bytes are there for a writer to copy.
    EXPECT_EQ(tables.stored.storedUtf8(0, 0, scratch), QByteArrayView("Title"));
    EXPECT_EQ(tables.stored.storedUtf8(1, 0, scratch), QByteArrayView("caf\xC3\xA9"));
    tables.stored(0, 1) = QStringLiteral("new"); // a cell changed is its own text
    EXPECT_EQ(look(0, 1), QStringLiteral("new"));
    EXPECT_EQ(tables.stored.peek(0, 1), QStringLiteral("new"));
}
