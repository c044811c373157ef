#pragma once

#include "platform/BulkMemory.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

// Where a table cell's text still lies in the bytes a file was read into, until the cell is first
// used: a large library needs its titles at once, but not every song's words in memory twice. One
// slice per cell of a large library: eight bytes, so a field of more than kMostLength bytes, or
// one lying beyond kMostOffset, is kept as text instead.
struct StoredSlice
{
    enum Form : quint8 {
        Text,   // the cell holds its text; nothing is pending
        Stored, // the cell's text as bytes: UTF-8 when valid, Mac Roman otherwise, cell by cell
    };
    static constexpr qint64 kMostOffset = (qint64(1) << 39) - 1;
    static constexpr quint32 kMostLength = (quint32(1) << 23) - 1;
    // A slice from this offset on lies in the table's stored file (TextTable2::keepStored), at
    // offset - kInFile; one below it, in the table's stored bytes.
    static constexpr qint64 kInFile = qint64(1) << 38;
    // The length of a cell in Text form whose stored bytes were lost (StoredFile::bytesAt): it was
    // taken for empty, and what the person types into it since is theirs. Other Text cells have 0.
    static constexpr quint64 kLost = 1;
    qint64 offset : 40 = 0;
    quint64 length : 23 = 0;
    quint64 form : 1 = Text;
};
static_assert(sizeof(StoredSlice) == 8);

// One slice for every cell of a large table, filled as it is taken.
using StoredSlices = std::vector<StoredSlice, bulk::Allocator<StoredSlice>>;

// Where the cells still as read that lie in a file, not in memory, are read (a large song file's
// words and chord versions, while the file is kept open: platform::LeasedFile).
class StoredFile
{
public:
    virtual ~StoredFile() = default;
    // Into `out`, the bytes a cell's text is decoded from, of the slice of `length` bytes at
    // `offset` in the file, only when they are proved to be those read there at first. False, with
    // `out` empty, when they cannot be had or are no longer those: the slice is lost then, for good.
    virtual bool bytesAt(qint64 offset, qint64 length, QByteArray& out) const = 0;
    // Whether the slice at `offset` is known to be lost, without reading it.
    virtual bool isLost(qint64 offset) const = 0;
};

// Tables of text with a lower bound of 0 and an upper bound in each dimension, as the program's
// records are kept. Every index is checked: one outside the bounds raises OutOfBoundsError.
class TextTable2
{
public:
    TextTable2(int ub1, int ub2);
    // A cell to use: one still as read is decoded now, and keeps its text from then on.
    QString& operator()(int i, int j);
    // A look at a cell: one still as read stays so, and its text is not kept in memory twice (a
    // search or a check over the whole library reads every song's fields once).
    QString operator()(int i, int j) const { return peek(i, j); }
    QString peek(int i, int j) const;
    int ubound(int dimension) const; // 1 or 2; -1 when that dimension is empty
    // Keeps the first dimension's bound, sets the second's and keeps every entry within both;
    // new entries are empty. An upper bound of -1 empties the table.
    void redim(int ub1, int ub2);
    void removeRecord(int j); // shifts the records after j down and shortens the table
    // Record k takes what record order[k] held, for k from 0 to order's last: a sort's moves, each
    // record taken once.
    void reorderRecords(const std::vector<int>& order);

    // Leaves cells as read, one slice per cell in record-major order, to be decoded when first
    // used (through operator() alone, so no reader can tell): in `bytes`, or from kInFile on in
    // `file`.
    void keepStored(std::shared_ptr<const QByteArray> bytes, StoredSlices slices,
                    std::shared_ptr<const StoredFile> file = nullptr);
    // The UTF-8 bytes of a cell that is still as read, when they are exactly what encoding its
    // text would give: writers copy them instead of decoding and encoding again. They lie in
    // `scratch` when the cell's slice is in the stored file.
    std::optional<QByteArrayView> storedUtf8(int i, int j, QByteArray& scratch) const;
    // False once a cell's stored bytes were lost (the stored file could not give them as they were
    // read): its text was taken for empty, and what is written from the table lacks them.
    bool storedIntact() const { return !m_storedLost; }
    // Every cell whose stored bytes are lost (the stored file says so, or a read found it) becomes
    // empty text marked lost (StoredSlice::kLost), no longer read from the file; returns every cell
    // so marked, as field and record, those marked before too. A cell keeps its mark while it
    // lives, whatever is typed into it since.
    struct Cell
    {
        int field;
        int record;
        bool operator==(const Cell&) const = default;
    };
    std::vector<Cell> settleLost();
    // The file cells still as read are read from, if any.
    const StoredFile* storedFile() const { return m_file.get(); }

private:
    int index(int i, int j) const;
    size_t cellCount() const;
    QString& cell(int k);
    bool isStored(int k) const;
    // The stored bytes of cell k, or nothing when they are lost.
    std::optional<QByteArrayView> storedBytes(int k, QByteArray& scratch) const;
    QString storedText(int k) const;
    QString& newText(StoredSlice& slice);
    void dropText(const StoredSlice& slice);
    void takeAllStored();
    int m_ub1;
    int m_ub2;
    // Record-major: record j holds cells j*(ub1+1) ..; made when a cell is first written, so a
    // table about to keep what a file holds never makes them.
    using Cells = std::vector<QString, bulk::Allocator<QString>>;
    Cells m_cells; // while no cell is kept as read: empty, or one per cell
    // While cells are kept as read: one slice per cell, and no m_cells. A cell in Text form holds
    // at `offset` the index of its text in m_texts, or kNoText while it is empty; a large library
    // then holds a text only for the cells used, not an empty one for every field of every song.
    StoredSlices m_slices;
    std::deque<QString> m_texts;
    std::vector<qint64> m_freeTexts; // entries of m_texts no cell uses, to be used again
    std::shared_ptr<const QByteArray> m_stored;
    std::shared_ptr<const StoredFile> m_file;
    mutable bool m_storedLost = false;
};

class TextTable1
{
public:
    explicit TextTable1(int ub = -1);
    QString& operator()(int i);
    const QString& operator()(int i) const;
    int ubound() const { return int(m_items.size()) - 1; }
    void redim(int ub);
    void append(const QString& text) { m_items.push_back(text); }
    void insert(int i, const QString& text);
    void remove(int i);

protected:
    std::vector<QString> m_items;
};

// Shared working space: an index beyond the end grows the table instead of overflowing it.
// A negative index is still an error.
class ScratchTable : public TextTable1
{
public:
    explicit ScratchTable(int ub) : TextTable1(ub) {}
    QString& operator()(int i);
    const QString& operator()(int i) const { return TextTable1::operator()(i); }
};

} // namespace platform
