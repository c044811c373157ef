#pragma once

#include <QString>
#include <vector>

// Tables of text with a lower bound of 0 and an upper bound in each dimension, as the program's
// records are kept. Every index is checked: one outside the bounds raises OutOfBoundsError.
class TextTable2
{
public:
    TextTable2(int ub1, int ub2);
    QString& operator()(int i, int j);
    const QString& operator()(int i, int j) const;
    int ubound(int dimension) const; // 1 or 2; -1 when that dimension is empty
    // Keeps the first dimension's bound, sets the second's and keeps every entry within both;
    // new entries are empty. An upper bound of -1 empties the table.
    void redim(int ub1, int ub2);
    // Swaps two records (the second index), as the sorts do.
    void swapRecords(int a, int b);
    void removeRecord(int j); // shifts the records after j down and shortens the table

private:
    int index(int i, int j) const;
    int m_ub1;
    int m_ub2;
    std::vector<QString> m_cells; // record-major: record j holds cells j*(ub1+1) ..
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
