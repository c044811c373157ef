#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace team {

// A rota as its file holds it, and the rota file itself: no header; the headings of grid columns
// 1 to 5, the info and date texts, the last row index and the column count as singles, then every
// cell row by row. Texts are length-prefixed (BinaryStream.h).
namespace rotafile {

inline constexpr int kColumns = 7; // name, role, four dates, note

struct Rota
{
    std::array<QString, 5> headings; // of grid columns 1 to 5
    QString info;
    QString date;
    std::vector<QStringList> rows; // kColumns cells each
};

// Texts are cut to 255 bytes; each text that had to be shortened is named to `shortened`.
QByteArray encode(const Rota& rota, QStringList* shortened = nullptr);

// The rota a file holds, read and checked whole: its two numbers finite whole numbers, a last
// row of at least -1, seven columns, every cell within the bytes and nothing after the last one.
// Nothing when the bytes are no rota file.
std::optional<Rota> decode(const QByteArray& bytes);
// The rota file chosen: only a regular file of a bounded size is read (files::readRegular); any
// other raises NilObjectError. Nothing when it is no rota file, which is then noted unreadable, so
// that a rota saved over it keeps it aside first.
std::optional<Rota> readFile(const QString& path);
// Writes the rota file; a save that shortens texts tells so (files::commitShortening). One that
// fails raises WriteError, told as the rota's.
void writeFile(const QString& path, const Rota& rota);

// The extension of rota files, added to a name chosen without it (letter case ignored).
inline const QString kExtension = QStringLiteral(".Rta");

} // namespace rotafile

} // namespace team
