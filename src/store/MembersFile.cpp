#include "store/MembersFile.h"

#include "platform/AppFolder.h"
#include "platform/BinaryStream.h"
#include "platform/Seams.h"
#include "store/DataFileIo.h"
#include "store/FirstStart.h"
#include "store/HeldFiles.h"
#include "store/SVmodule.h"
#include "store/StoreHooks.h"

#include <optional>
#include <utility>

namespace SVmodule {

namespace {

struct MemberFileNames
{
    QString current; // five fields a card
    QString older;   // four, without the e-mail
};

const MemberFileNames& mainFiles()
{
    static const MemberFileNames names{kMembersFileName, QStringLiteral("members.svd")};
    return names;
}

const MemberFileNames& backupFiles()
{
    static const MemberFileNames names{QStringLiteral("membak4.svd"), QStringLiteral("membak.svd")};
    return names;
}

constexpr int kOlderFields = 4;

struct Cards
{
    platform::TextTable2 table{kMemberFields - 1, 0};
    float last = 0;
    QString readFrom; // the file's name
};

// The file the cards in memory were read from: a save that must shorten their texts keeps it aside.
QString& cardsReadFrom()
{
    static QString name;
    return name;
}

// Reads the cards into a table of their own, so that a damaged file changes nothing.
Cards parseMembers(const QString& name, const QByteArray& bytes, int fields)
{
    platform::BinaryReader in(bytes);
    Cards cards;
    cards.last = in.readSingle();
    if (!store::datafiles::isLastIndex(cards.last))
        store::datafiles::damaged(name, "card count");
    if (cards.last == 0)
        cards.last = 0; // never "-0"
    // Every text takes at least its length byte.
    if ((double(cards.last) + 1) * fields > double(in.remaining()))
        store::datafiles::damaged(name, "more cards than the file holds");
    const int last = int(cards.last);
    cards.table = platform::TextTable2(kMemberFields - 1, last);
    for (int i = 0; i <= last; ++i) {
        for (int f = 0; f < fields; ++f)
            cards.table(f, i) = in.readText();
        if (fields == kOlderFields)
            cards.table(4, i) = QStringLiteral("No e-mail data");
    }
    // Bytes after the last card: the count does not say how many cards the file holds.
    if (!in.atEnd())
        store::datafiles::damaged(name, "more cards than its count");
    return cards;
}

// The cards of the newer file of a set, or of the older one when it is missing; nothing when
// neither exists. A read that fails for want of memory or by an error holds the file read and
// `savedTo`, the files the cards are written to (heldfiles::HeldFileError).
std::optional<Cards> readMemberFiles(const MemberFileNames& names, const QStringList& savedTo)
{
    const bool current = platform::AppFolder::exists(names.current);
    const QString& name = current ? names.current : names.older;
    if (!current && !platform::AppFolder::exists(name))
        return std::nullopt;
    std::optional<Cards> cards = store::heldfiles::read(name, savedTo, [&] {
        return store::datafiles::readWith(name, [&](const QByteArray& bytes) {
            return parseMembers(name, bytes, current ? kMemberFields : kOlderFields);
        });
    });
    if (cards)
        cards->readFrom = name;
    return cards;
}

void commit(Cards& cards)
{
    cardsReadFrom() = cards.readFrom;
    // A card file of no card (as a start without one writes it) gives the one empty card the
    // program starts with: the members window always has a card on show to type into.
    if (cards.last < 0) {
        startAfresh(Records::Cards);
        return;
    }
    records = cards.last;
    personel = std::move(cards.table);
    filledFromFile(Records::Cards);
}

// A card's field in plain words, for the message about texts too long for the file.
QString describeField(int field, int card)
{
    static const char* const kNames[kMemberFields] = {"name", "address", "phone number", "role", "e-mail"};
    const QString& name = personel(0, card);
    if (field == 0 || name.isEmpty())
        return QStringLiteral("the %1 on card %2").arg(QLatin1String(kNames[field])).arg(card + 1);
    return QStringLiteral("the %1 on the card of %2")
        .arg(QLatin1String(kNames[field]), platform::files::quoted(name));
}

// The file's bytes, and the texts that had to be shortened to fit.
std::pair<QByteArray, QStringList> encodeMembers()
{
    platform::BinaryWriter out;
    QStringList shortened;
    // The placeholder is no card: the file holds none.
    const float counter = isPlaceholder(Records::Cards) ? -1.0f : records;
    out.writeSingle(counter);
    const int last = recordCount(counter) - 1;
    for (int i = 0; i <= last; ++i)
        for (int f = 0; f < kMemberFields; ++f)
            if (out.writeText(personel(f, i)))
                shortened.append(describeField(f, i));
    return {out.bytes(), shortened};
}

// Nothing, with the person told why, when the file is left as it is after a failed read.
void writeMembers(const QString& name)
{
    if (!store::heldfiles::mayWrite(name))
        return;
    const auto [bytes, shortened] = encodeMembers();
    store::datafiles::write(name, bytes, shortened, cardsReadFrom());
}

} // namespace

void loadmembers()
{
    std::optional<Cards> cards;
    if (!store::heldfiles::loadOrTell([&] {
            cards = readMemberFiles(mainFiles(), {mainFiles().current, backupFiles().current});
        }))
        return;
    if (!cards) {
        if (store::firststart::isFirstStart()) {
            // There is no members file yet: nothing went missing. The empty card file is marked for
            // saving, so that the end of this first run makes the file the next start looks for.
            TextHasChanged = true;
            return;
        }
        platform::messages().show(
            QStringLiteral("Can't find the members file!\n"
                           "If you know where it is, please put it in the Selvane folder.\n"
                           "Else create a new one by entering some data in the members window."));
        return;
    }
    commit(*cards);
    store::storeHooks().createAndHideRotaWindow();
}

// A members file left as it is after a failed read: told, and the flag cleared as after a save, as
// for the song file.
void SaveMembers()
{
    writeMembers(mainFiles().current);
    TextHasChanged = false;
}

void BakupMembers()
{
    if (store::storeHooks().membersAutoBackupOff())
        return;
    writeMembers(backupFiles().current);
}

void Loadmembak()
{
    std::optional<Cards> cards;
    if (!store::heldfiles::loadOrTell(
            [&] { cards = readMemberFiles(backupFiles(), {backupFiles().current}); }))
        return;
    if (!cards) {
        platform::messages().show(QStringLiteral("Can't find a backup file!"));
        return;
    }
    commit(*cards);
    // The cards now differ from the members file; the next save must write them.
    TextHasChanged = true;
}

QStringList membersFileNames()
{
    return {mainFiles().current, mainFiles().older, backupFiles().current, backupFiles().older};
}

} // namespace SVmodule
