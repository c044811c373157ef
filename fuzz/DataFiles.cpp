/*
 * Puts each data file through one round trip: known data goes into memory, the input is written as
 * the file and read, and a failed read must leave memory exactly as it was. A good read is saved,
 * overwritten with known data, read back and compared, then saved and read a second time. Where
 * the layout shortens texts, the message count taken before the save shows whether the save told
 * of shortening and left an .unshortened copy of the input.
 */
#include "DataFiles.h"

#include "platform/BinaryStream.h"
#include "platform/Tables.h"

#include <QDir>
#include <QFile>

namespace fuzz {

QStringList cells(const platform::TextTable2& table)
{
    // The two bounds come first, so tables of different shapes differ at the start; bounds 1 and 2
    // (two fields, three records) give 2 + 6 entries.
    QStringList all = {QString::number(table.ubound(1)), QString::number(table.ubound(2))};
    // Records are the outer loop, so every field of record 0 comes before any field of record 1.
    for (int j = 0; j <= table.ubound(2); ++j)
        for (int i = 0; i <= table.ubound(1); ++i)
            all.append(table(i, j));
    return all;
}

QStringList asBinaryTexts(const QStringList& texts)
{
    QStringList kept;
    for (const QString& text : texts) {
        // Each text is written and read back through the binary stream, so what is kept is what
        // the stream's own limit leaves of it.
        platform::BinaryWriter out;
        out.writeText(text);
        kept.append(platform::BinaryReader(out.bytes()).readText());
    }
    return kept;
}

void checkReadAndSaveBack(const QByteArray& input, const DataFile& file)
{
    file.fillKnown();
    const QStringList known = file.memory();
    put(file.name, input);
    if (!reads(file.load)) {
        checkSame(file.memory(), known, "a damaged file changed the data in memory");
        return;
    }
    check(file.holdsTogether(), "the data read does not agree with its own counts");
    // Saved before any field is looked at, so that fields still as read are written from their bytes.
    const qsizetype messages = shown().size();
    check(reads(file.save), "data read well could not be saved");
    const QStringList read = file.data();
    // Only layouts that cut texts are checked for the message and the kept copy; for the rest,
    // comparing back with kept(read) tests that nothing was lost.
    if (file.shortensTexts)
        checkShortenedKept(file.name, input, read, file.kept(read), messages);
    // Known data goes back before each load, so a load that reads nothing cannot pass by leaving
    // the earlier data in place.
    file.fillKnown();
    check(reads(file.load), "a file just saved could not be read back");
    const QStringList back = file.data();
    checkSame(back, file.kept(read), "saved and read back, the data is not the same");
    check(reads(file.save), "data read back could not be saved again");
    file.fillKnown();
    check(reads(file.load), "a file saved twice could not be read back");
    checkSame(file.data(), back, "saved a second time and read back, the data is not the same");
}

void checkToldOfShortened(const QStringList& read, const QStringList& kept, qsizetype messages)
{
    // Exactly one new message, and it must be the shortening one; any other message makes told
    // false.
    const bool told =
        shown().size() == messages + 1 && shown().last().startsWith(QLatin1String("Some texts were longer"));
    if (kept == read)
        check(shown().size() == messages, "a save that shortened nothing said something");
    else
        check(told, "a save that shortened texts did not say so");
}

void checkShortenedKept(const QString& name, const QByteArray& asRead, const QStringList& read,
                        const QStringList& kept, qsizetype messages)
{
    checkToldOfShortened(read, kept, messages);
    const QString copy = path(name + QStringLiteral(".unshortened"));
    if (kept == read) {
        check(!QFile::exists(copy), "a save that shortened nothing kept a copy");
        return;
    }
    QFile file(copy);
    check(file.open(QIODevice::ReadOnly) && file.readAll() == asRead,
          "a save that shortened texts did not keep the file as it was read");
}

void emptyFolder()
{
    // The folder is removed and then made again, so it is empty but still there for later puts and
    // saves.
    QDir(folder()).removeRecursively();
    QDir().mkpath(folder());
}

} // namespace fuzz
