/*
 * Keeps text tables. TextTable2 is a record-major grid that holds QStrings in m_cells or, after
 * keepStored, one StoredSlice per cell pointing into stored bytes or a StoredFile. A cell is
 * decoded only when taken through the non-const operator(); it then moves to Text form with an
 * entry in m_texts, and that entry is reused through m_freeTexts once the cell is gone. Changing
 * the first bound turns the table back into plain m_cells. TextTable1 is a bounds-checked list,
 * and ScratchTable is one that grows on demand.
 */
#include "platform/Tables.h"

#include "platform/Errors.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
// Every bounds check in this file reports through here, naming the offending index.
[[noreturn]] void outOfBounds(int i)
{
    throw OutOfBoundsError(QStringLiteral("index %1 out of bounds").arg(i));
}
} // namespace

namespace {
// The offset of a cell in Text form that holds no text yet: an empty cell.
constexpr qint64 kNoText = -1;
// Each Text slice becomes this when slices are taken in, and so do new records on redim: empty,
// with no entry in m_texts.
constexpr StoredSlice kEmptyCell{kNoText, 0, StoredSlice::Text};
} // namespace

TextTable2::TextTable2(int ub1, int ub2) : m_ub1(ub1), m_ub2(ub2) {}

int TextTable2::index(int i, int j) const
{
    if (i < 0 || i > m_ub1)
        outOfBounds(i);
    if (j < 0 || j > m_ub2)
        outOfBounds(j);
    // Cell (i, j) lies at j*(ub1+1)+i. For example, with ub1 = 2, cell (1, 3) is at 3*3+1 = 10.
    return j * (m_ub1 + 1) + i;
}

size_t TextTable2::cellCount() const
{
    // A bound of -1 counts as no cells in that dimension, so an empty table has a cellCount of 0.
    return size_t(std::max(0, m_ub1 + 1)) * size_t(std::max(0, m_ub2 + 1));
}

bool TextTable2::isStored(int k) const
{
    return !m_slices.empty() && m_slices[size_t(k)].form == StoredSlice::Stored;
}

std::optional<QByteArrayView> TextTable2::storedBytes(int k, QByteArray& scratch) const
{
    const StoredSlice& slice = m_slices[size_t(k)];
    // Offsets below kInFile index m_stored directly, and the view points into those bytes.
    if (slice.offset < StoredSlice::kInFile)
        return QByteArrayView(m_stored->constData() + slice.offset, qsizetype(slice.length));
    // The one way to a cell's bytes in the stored file, each time proved by it.
    if (!m_file || !m_file->bytesAt(slice.offset - StoredSlice::kInFile, qint64(slice.length), scratch)) {
        // A failed read leaves scratch empty and marks the table as having lost bytes;
        // m_storedLost is mutable so that the const readers can set it.
        scratch.clear();
        m_storedLost = true;
        return std::nullopt;
    }
    return scratch;
}

QString TextTable2::storedText(int k) const
{
    QByteArray scratch;
    const std::optional<QByteArrayView> bytes = storedBytes(k, scratch);
    return bytes ? textcodec::decode(*bytes) : QString();
}

// An entry of m_texts for a cell that had none, the cell's slice pointing to it.
QString& TextTable2::newText(StoredSlice& slice)
{
    qint64 at;
    // A freed entry is used before the deque grows. Growing a deque at its end keeps references
    // handed out earlier valid.
    if (!m_freeTexts.empty()) {
        at = m_freeTexts.back();
        m_freeTexts.pop_back();
    } else {
        at = qint64(m_texts.size());
        m_texts.emplace_back();
    }
    slice = {at, 0, StoredSlice::Text};
    return m_texts[size_t(at)];
}

// A cell that is gone gives back its text.
void TextTable2::dropText(const StoredSlice& slice)
{
    if (slice.form == StoredSlice::Text && slice.offset != kNoText) {
        // Emptying the entry releases its text, and its index is queued for the next newText.
        m_texts[size_t(slice.offset)] = QString();
        m_freeTexts.push_back(slice.offset);
    }
}

QString& TextTable2::cell(int k)
{
    // In plain form, m_cells is made at the first write access, sized for the whole table.
    if (m_slices.empty()) {
        if (m_cells.empty())
            m_cells.resize(cellCount());
        return m_cells[size_t(k)];
    }
    StoredSlice& slice = m_slices[size_t(k)];
    if (slice.form == StoredSlice::Stored) {
        QByteArray scratch;
        const std::optional<QByteArrayView> bytes = storedBytes(k, scratch);
        // A stored cell is decoded once into a new entry, and its slice switches to Text form, so
        // later reads and writes use that text. Lost bytes leave it empty with length kLost.
        QString& text = newText(slice) = bytes ? textcodec::decode(*bytes) : QString();
        if (!bytes)
            slice.length = StoredSlice::kLost;
        return text;
    }
    if (slice.offset == kNoText)
        return newText(slice);
    return m_texts[size_t(slice.offset)];
}

QString TextTable2::peek(int i, int j) const
{
    const int k = index(i, j);
    if (m_slices.empty())
        return m_cells.empty() ? QString() : m_cells[size_t(k)];
    const StoredSlice& slice = m_slices[size_t(k)];
    // A stored cell is decoded again on each peek, and nothing is kept.
    if (slice.form == StoredSlice::Stored)
        return storedText(k);
    return slice.offset == kNoText ? QString() : m_texts[size_t(slice.offset)];
}

QString& TextTable2::operator()(int i, int j)
{
    return cell(index(i, j));
}

void TextTable2::keepStored(std::shared_ptr<const QByteArray> bytes, StoredSlices slices,
                            std::shared_ptr<const StoredFile> file)
{
    // The slices must cover every cell exactly; otherwise the slice count is reported as out of
    // bounds.
    if (slices.size() != cellCount())
        outOfBounds(int(slices.size()));
    // A cell in Text form keeps the text it holds (a table just made holds none).
    std::vector<std::pair<size_t, QString>> texts;
    // Before the old storage is dropped, the texts of cells the new slices leave in Text form are
    // read with peek; k maps back to (k mod width, k div width).
    if (!m_cells.empty() || !m_slices.empty())
        for (size_t k = 0; k < slices.size(); ++k)
            if (slices[k].form == StoredSlice::Text)
                texts.emplace_back(k, peek(int(k % size_t(m_ub1 + 1)), int(k / size_t(m_ub1 + 1))));
    m_cells = Cells();
    m_texts.clear();
    m_freeTexts.clear();
    m_stored = std::move(bytes);
    m_file = std::move(file);
    m_slices = std::move(slices);
    // Each Text slice is reset to empty. Only the non-null texts gathered above get fresh entries,
    // so m_texts is rebuilt from index 0.
    for (StoredSlice& slice : m_slices)
        if (slice.form == StoredSlice::Text)
            slice = kEmptyCell;
    for (auto& [k, text] : texts)
        if (!text.isNull())
            newText(m_slices[k]) = std::move(text);
}

std::optional<QByteArrayView> TextTable2::storedUtf8(int i, int j, QByteArray& scratch) const
{
    const int k = index(i, j);
    // Only cells still in Stored form qualify, since a decoded cell's text may have changed.
    if (!isStored(k))
        return std::nullopt;
    const std::optional<QByteArrayView> bytes = storedBytes(k, scratch);
    // Bytes that are not valid UTF-8 were decoded as Mac Roman, so they cannot be copied out as
    // UTF-8.
    if (bytes && textcodec::isValidUtf8(*bytes))
        return bytes;
    return std::nullopt;
}

std::vector<TextTable2::Cell> TextTable2::settleLost()
{
    std::vector<Cell> lost;
    const auto width = size_t(m_ub1 + 1);
    for (size_t k = 0; k < m_slices.size(); ++k) {
        StoredSlice& slice = m_slices[k];
        // Only slices in the file can be lost this way. The file is asked through isLost, not
        // read, and a table with no file counts its file slices as lost.
        if (slice.form == StoredSlice::Stored && slice.offset >= StoredSlice::kInFile &&
            (!m_file || m_file->isLost(slice.offset - StoredSlice::kInFile))) {
            newText(slice);
            slice.length = StoredSlice::kLost;
            m_storedLost = true;
        }
        // Cells marked earlier, by cell() or an earlier settleLost, are reported too, as (field,
        // record).
        if (slice.form == StoredSlice::Text && slice.length == StoredSlice::kLost)
            lost.push_back({int(k % width), int(k / width)});
    }
    return lost;
}

void TextTable2::takeAllStored()
{
    if (m_slices.empty())
        return;
    // Each cell is taken through cell(), so every stored slice is decoded once, and lost ones come
    // out empty.
    Cells cells(m_slices.size());
    for (int k = 0; k < int(m_slices.size()); ++k)
        cells[size_t(k)] = std::move(cell(k));
    m_cells = std::move(cells);
    m_slices.clear();
    m_texts.clear();
    m_freeTexts.clear();
    m_stored.reset();
    m_file.reset();
}

int TextTable2::ubound(int dimension) const
{
    return dimension == 1 ? m_ub1 : m_ub2;
}

void TextTable2::redim(int ub1, int ub2)
{
    // Bounds below -1 become -1, an empty dimension.
    ub1 = std::max(-1, ub1);
    ub2 = std::max(-1, ub2);
    // With the same first bound, every cell keeps its index, so only the tail is cut or grown;
    // slices cut off give back their texts first.
    if (ub1 == m_ub1) {
        // The common case: records added or removed at the end.
        m_ub2 = ub2;
        if (!m_slices.empty()) {
            for (size_t k = cellCount(); k < m_slices.size(); ++k)
                dropText(m_slices[k]);
            m_slices.resize(cellCount(), kEmptyCell);
        } else if (!m_cells.empty()) {
            m_cells.resize(cellCount());
        }
        return;
    }
    // A new first bound changes every cell's index, so stored cells are first decoded into m_cells
    // and then copied by (i, j). For example, with ub1 going from 2 to 1, cell (1, 3) moves from
    // 10 to 3*2+1 = 7.
    takeAllStored();
    Cells cells;
    // A table never written stays without m_cells.
    if (!m_cells.empty()) {
        cells.resize(size_t(ub1 + 1) * size_t(ub2 + 1));
        for (int j = 0; j <= std::min(ub2, m_ub2); ++j)
            for (int i = 0; i <= std::min(ub1, m_ub1); ++i)
                cells[size_t(j * (ub1 + 1) + i)] = std::move(m_cells[size_t(j * (m_ub1 + 1) + i)]);
    }
    m_cells = std::move(cells);
    m_ub1 = ub1;
    m_ub2 = ub2;
}

void TextTable2::reorderRecords(const std::vector<int>& order)
{
    const auto width = size_t(m_ub1 + 1);
    for (const int j : order)
        if (j < 0 || j > m_ub2 || int(order.size()) > m_ub2 + 1)
            outOfBounds(j);
    // Cells still as read move with their record, undecoded; a text kept for a cell moves with it
    // by its index.
    if (!m_slices.empty()) {
        // Slices are copied to a buffer first, because a record's source may already be
        // overwritten; the entries of m_texts stay where they are.
        StoredSlices slices(order.size() * width);
        for (size_t k = 0; k < order.size(); ++k)
            for (size_t i = 0; i < width; ++i)
                slices[k * width + i] = m_slices[size_t(order[k]) * width + i];
        std::copy(slices.begin(), slices.end(), m_slices.begin());
        return;
    }
    if (m_cells.empty())
        return;
    Cells cells(order.size() * width);
    for (size_t k = 0; k < order.size(); ++k)
        for (size_t i = 0; i < width; ++i)
            cells[k * width + i] = std::move(m_cells[size_t(order[k]) * width + i]);
    std::move(cells.begin(), cells.end(), m_cells.begin());
}

void TextTable2::removeRecord(int j)
{
    // Checks j against the record bound, raising OutOfBoundsError when it lies outside.
    index(0, j);
    const auto width = size_t(m_ub1 + 1);
    const auto from = ptrdiff_t(size_t(j) * width);
    const auto to = ptrdiff_t(size_t(j + 1) * width);
    if (!m_slices.empty()) {
        for (ptrdiff_t k = from; k < to; ++k)
            dropText(m_slices[size_t(k)]);
        m_slices.erase(m_slices.begin() + from, m_slices.begin() + to);
    } else if (!m_cells.empty()) {
        m_cells.erase(m_cells.begin() + from, m_cells.begin() + to);
    }
    --m_ub2;
}

// Any bound below -1 gives an empty list, as -1 does.
TextTable1::TextTable1(int ub) : m_items(size_t(std::max(0, ub + 1))) {}

QString& TextTable1::operator()(int i)
{
    if (i < 0 || i > ubound())
        outOfBounds(i);
    return m_items[size_t(i)];
}

const QString& TextTable1::operator()(int i) const
{
    if (i < 0 || i > ubound())
        outOfBounds(i);
    return m_items[size_t(i)];
}

void TextTable1::redim(int ub)
{
    m_items.resize(size_t(std::max(0, ub + 1)));
}

void TextTable1::insert(int i, const QString& text)
{
    // i may equal ubound()+1, which appends.
    if (i < 0 || i > ubound() + 1)
        outOfBounds(i);
    m_items.insert(m_items.begin() + i, text);
}

void TextTable1::remove(int i)
{
    (*this)(i);
    m_items.erase(m_items.begin() + i);
}

QString& ScratchTable::operator()(int i)
{
    // Growing sets ubound to i, so the index then passes the check; a negative i reaches the check
    // and throws.
    if (i > ubound())
        redim(i);
    return TextTable1::operator()(i);
}

} // namespace platform
