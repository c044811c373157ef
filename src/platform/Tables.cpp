#include "platform/Tables.h"

#include "platform/Errors.h"
#include "platform/TextCodec.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {
[[noreturn]] void outOfBounds(int i)
{
    throw OutOfBoundsError(QStringLiteral("index %1 out of bounds").arg(i));
}
} // namespace

TextTable2::TextTable2(int ub1, int ub2) : m_ub1(ub1), m_ub2(ub2)
{
    m_cells.resize(size_t(std::max(0, ub1 + 1)) * size_t(std::max(0, ub2 + 1)));
}

int TextTable2::index(int i, int j) const
{
    if (i < 0 || i > m_ub1)
        outOfBounds(i);
    if (j < 0 || j > m_ub2)
        outOfBounds(j);
    return j * (m_ub1 + 1) + i;
}

bool TextTable2::isStored(int k) const
{
    return !m_slices.empty() && m_slices[size_t(k)].form == StoredSlice::Stored;
}

QString TextTable2::storedText(int k) const
{
    const StoredSlice& slice = m_slices[size_t(k)];
    return textcodec::decode(QByteArray::fromRawData(m_stored->constData() + slice.offset, slice.length));
}

QString& TextTable2::cell(int k)
{
    QString& text = m_cells[size_t(k)];
    if (isStored(k)) {
        text = storedText(k);
        m_slices[size_t(k)].form = StoredSlice::Text;
    }
    return text;
}

QString TextTable2::peek(int i, int j) const
{
    const int k = index(i, j);
    return isStored(k) ? storedText(k) : m_cells[size_t(k)];
}

QString& TextTable2::operator()(int i, int j)
{
    return cell(index(i, j));
}

void TextTable2::keepStored(std::shared_ptr<const QByteArray> bytes, StoredSlices slices)
{
    if (slices.size() != m_cells.size())
        outOfBounds(int(slices.size()));
    m_stored = std::move(bytes);
    m_slices = std::move(slices);
}

std::optional<QByteArrayView> TextTable2::storedUtf8(int i, int j) const
{
    const int k = index(i, j);
    if (!isStored(k))
        return std::nullopt;
    const StoredSlice& slice = m_slices[size_t(k)];
    const QByteArrayView bytes(m_stored->constData() + slice.offset, slice.length);
    if (textcodec::isValidUtf8(bytes))
        return bytes;
    return std::nullopt;
}

void TextTable2::takeAllStored()
{
    for (int k = 0; k < int(m_slices.size()); ++k)
        cell(k);
    m_slices.clear();
    m_stored.reset();
}

int TextTable2::ubound(int dimension) const
{
    return dimension == 1 ? m_ub1 : m_ub2;
}

void TextTable2::redim(int ub1, int ub2)
{
    ub1 = std::max(-1, ub1);
    ub2 = std::max(-1, ub2);
    if (ub1 == m_ub1) {
        // The common case: records added or removed at the end.
        m_cells.resize(size_t(ub1 + 1) * size_t(ub2 + 1));
        if (!m_slices.empty())
            m_slices.resize(m_cells.size());
        m_ub2 = ub2;
        return;
    }
    takeAllStored();
    Cells cells(size_t(ub1 + 1) * size_t(ub2 + 1));
    for (int j = 0; j <= std::min(ub2, m_ub2); ++j)
        for (int i = 0; i <= std::min(ub1, m_ub1); ++i)
            cells[size_t(j * (ub1 + 1) + i)] = std::move(m_cells[size_t(j * (m_ub1 + 1) + i)]);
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
    // Cells still as read move with their record, undecoded.
    Cells cells(order.size() * width);
    StoredSlices slices(m_slices.empty() ? 0 : cells.size());
    for (size_t k = 0; k < order.size(); ++k)
        for (size_t i = 0; i < width; ++i) {
            const size_t from = size_t(order[k]) * width + i;
            cells[k * width + i] = std::move(m_cells[from]);
            if (!slices.empty())
                slices[k * width + i] = m_slices[from];
        }
    std::move(cells.begin(), cells.end(), m_cells.begin());
    std::copy(slices.begin(), slices.end(), m_slices.begin());
}

void TextTable2::removeRecord(int j)
{
    index(0, j);
    const auto width = size_t(m_ub1 + 1);
    m_cells.erase(m_cells.begin() + ptrdiff_t(size_t(j) * width),
                  m_cells.begin() + ptrdiff_t(size_t(j + 1) * width));
    if (!m_slices.empty())
        m_slices.erase(m_slices.begin() + ptrdiff_t(size_t(j) * width),
                       m_slices.begin() + ptrdiff_t(size_t(j + 1) * width));
    --m_ub2;
}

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
    if (i > ubound())
        redim(i);
    return TextTable1::operator()(i);
}

} // namespace platform
