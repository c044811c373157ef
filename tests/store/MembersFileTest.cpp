#include "Library.h"
#include "StoreTest.h"

#include "platform/BinaryStream.h"
#include "platform/Errors.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"

#include <QDir>
#include <QFile>

using namespace SVmodule;
using testlib::setCards;

namespace {

const QString kMissingMessage =
    QStringLiteral("Can't find the members file!\n"
                   "If you know where it is, please put it in the Selvane folder.\n"
                   "Else create a new one by entering some data in the members window.");

QStringList card(int i)
{
    QStringList fields;
    for (int f = 0; f < kMemberFields; ++f)
        fields.append(personel(f, i));
    return fields;
}

QByteArray texts(const QStringList& values)
{
    platform::BinaryWriter w;
    for (const QString& v : values)
        w.writeText(v);
    return w.bytes();
}

} // namespace

using MembersFileTest = StoreTest;

TEST_F(MembersFileTest, ReadsTheCurrentLayout)
{
    copyFixture(QStringLiteral("members4-two.svd"), QStringLiteral("members4.svd"));
    TextHasChanged = true;
    current = 5;
    loadmembers();

    EXPECT_EQ(records, 1.0f);
    EXPECT_EQ(personel.ubound(2), 1);
    EXPECT_EQ(card(0), (QStringList{"Ann", "1 High St\rTown", "0123", "Bass", "ann@x.org"}));
    EXPECT_EQ(card(1), (QStringList{"Zoë", "", "", "Drums", ""}));
    EXPECT_TRUE(TextHasChanged);
    EXPECT_EQ(current, 5);
    EXPECT_EQ(hooks.calls, QStringList{"createAndHideRotaWindow"});
    EXPECT_TRUE(seams.messages->shown.isEmpty());
}

TEST_F(MembersFileTest, OlderLayoutGetsNoEmailDataAndTheNextSaveWritesTheCurrentLayout)
{
    copyFixture(QStringLiteral("members-old.svd"), QStringLiteral("members.svd"));
    loadmembers();
    EXPECT_EQ(records, 0.0f);
    EXPECT_EQ(card(0), (QStringList{"Cy", "Addr", "555", "Keys", "No e-mail data"}));
    EXPECT_EQ(hooks.calls, QStringList{"createAndHideRotaWindow"});

    SaveMembers();
    EXPECT_EQ(readFile(QStringLiteral("members4.svd")),
              single(0) + texts({"Cy", "Addr", "555", "Keys", "No e-mail data"}));
    EXPECT_EQ(readFile(QStringLiteral("members.svd")), fixtureBytes(QStringLiteral("members-old.svd")));
}

TEST_F(MembersFileTest, TakesTheCurrentLayoutBeforeTheOlder)
{
    copyFixture(QStringLiteral("members4-two.svd"), QStringLiteral("members4.svd"));
    copyFixture(QStringLiteral("members-old.svd"), QStringLiteral("members.svd"));
    loadmembers();
    EXPECT_EQ(personel(0, 0), QStringLiteral("Ann"));

    copyFixture(QStringLiteral("members4-two.svd"), QStringLiteral("membak4.svd"));
    copyFixture(QStringLiteral("members-old.svd"), QStringLiteral("membak.svd"));
    setCards({{"x"}});
    Loadmembak();
    EXPECT_EQ(personel(0, 0), QStringLiteral("Ann"));

    QFile::remove(appPath(QStringLiteral("membak4.svd")));
    Loadmembak();
    EXPECT_EQ(card(0), (QStringList{"Cy", "Addr", "555", "Keys", "No e-mail data"}));
}

TEST_F(MembersFileTest, MissingFilesAreAnnouncedAndTheCardsStay)
{
    setCards({{"Mine", "", "", "", ""}});
    loadmembers();
    EXPECT_EQ(seams.messages->shown, QStringList{kMissingMessage});
    EXPECT_TRUE(hooks.calls.isEmpty()); // no rota window without a members file
    EXPECT_EQ(personel(0, 0), QStringLiteral("Mine"));

    Loadmembak();
    EXPECT_EQ(seams.messages->shown.last(), QStringLiteral("Can't find a backup file!"));
    EXPECT_EQ(personel(0, 0), QStringLiteral("Mine"));
    EXPECT_FALSE(TextHasChanged);
}

TEST_F(MembersFileTest, StoredLastIndexGivesThatManyCardsPlusOne)
{
    const QStringList fields = {"n", "a", "p", "r", "e"};
    for (const int last : {0, 2}) {
        SCOPED_TRACE(last);
        QByteArray file = single(float(last));
        for (int i = 0; i <= last; ++i)
            file += texts(fields);
        writeFile(QStringLiteral("members4.svd"), file);
        loadmembers();
        EXPECT_EQ(records, float(last));
        EXPECT_EQ(personel.ubound(2), last);
    }
}

// The one empty card the program starts with is no card of the person's: a file written while it
// is the only card holds none, and a file of no card gives it back, so the members window still
// has a card to type into and the first card added takes its place. A file's own empty card is
// the person's, and is written back as it was.
TEST_F(MembersFileTest, TheEmptyCardOfTheStartIsWrittenAsNoCardAndReadBackAsIt)
{
    SaveMembers();
    BakupMembers();
    EXPECT_EQ(readFile(QStringLiteral("members4.svd")), single(-1));
    EXPECT_EQ(readFile(QStringLiteral("membak4.svd")), single(-1));

    setCards({{"Someone"}});
    loadmembers();
    EXPECT_EQ(records, 0.0f);
    EXPECT_EQ(card(0), QStringList(5, QString()));
    EXPECT_TRUE(isPlaceholder(Records::Cards));
    EXPECT_EQ(hooks.calls, QStringList{"createAndHideRotaWindow"});
    setCards({{"Someone"}});
    Loadmembak();
    EXPECT_TRUE(isPlaceholder(Records::Cards));

    const QByteArray oneEmptyCard = single(0) + texts(QStringList(5, QString()));
    writeFile(QStringLiteral("members4.svd"), oneEmptyCard);
    loadmembers();
    EXPECT_EQ(card(0), QStringList(5, QString()));
    EXPECT_FALSE(isPlaceholder(Records::Cards));
    QFile::remove(appPath(QStringLiteral("members4.svd")));
    SaveMembers();
    EXPECT_EQ(readFile(QStringLiteral("members4.svd")), oneEmptyCard);
}

TEST_F(MembersFileTest, RoundTripKeepsEveryField)
{
    const QString longest(255, QChar('a'));
    const QString address = QStringLiteral("Flat 2\r12 Rue de l'Église\rParis");
    setCards({{"Ann", address, "+33 1", "Guitar", "ann@example.org"},
              {"", "", "", "", ""},
              {longest, longest, "ü", "✝", longest}});
    SaveMembers();
    setCards({{"other"}});
    loadmembers();
    ASSERT_EQ(records, 2.0f);
    EXPECT_EQ(card(0), (QStringList{"Ann", address, "+33 1", "Guitar", "ann@example.org"}));
    EXPECT_EQ(card(1), QStringList(5, QString()));
    EXPECT_EQ(card(2), (QStringList{longest, longest, "ü", "✝", longest}));
}

TEST_F(MembersFileTest, LongTextIsCutAtACharacterBoundary)
{
    // 200 ASCII bytes, then two-byte characters: 255 would split one.
    setCards({{QString(200, QChar('a')) + QString(40, QChar(0x00e9))}});
    SaveMembers();
    loadmembers();
    EXPECT_EQ(personel(0, 0), QString(200, QChar('a')) + QString(27, QChar(0x00e9)));
}

TEST_F(MembersFileTest, ChangeFlagAcrossWritesAndReads)
{
    copyFixture(QStringLiteral("members4-two.svd"), QStringLiteral("members4.svd"));
    setCards({{"a"}});

    TextHasChanged = true;
    BakupMembers();
    EXPECT_TRUE(TextHasChanged);
    SaveMembers();
    EXPECT_FALSE(TextHasChanged);
    loadmembers();
    EXPECT_FALSE(TextHasChanged);

    // Restored cards have to reach the members file at the next save.
    Loadmembak();
    EXPECT_TRUE(TextHasChanged);
}

TEST_F(MembersFileTest, BackupIsWrittenOnlyWhileAutoBackupIsOn)
{
    setCards({{"a", "b", "c", "d", "e"}});
    hooks.autoBackupOff = true;
    BakupMembers();
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("membak4.svd"))));

    hooks.autoBackupOff = false;
    BakupMembers();
    EXPECT_EQ(readFile(QStringLiteral("membak4.svd")), single(0) + texts({"a", "b", "c", "d", "e"}));
}

TEST_F(MembersFileTest, DamagedFileChangesNothingAndIsKeptAside)
{
    const QStringList card5 = {"n", "a", "p", "r", "e"};
    const std::vector<QByteArray> damaged = {
        QByteArray::fromHex("7fc00000") + texts(card5), // not a number
        QByteArray::fromHex("7f800000") + texts(card5), // infinite
        single(0.5f) + texts(card5),                    // not whole
        single(-2) + texts(card5),                      // below -1
        single(1000) + texts(card5),                    // more cards than the bytes hold
        single(1) + texts(card5) + texts({"n", "a"}),   // second card short
        single(0) + QByteArray::fromHex("05") + "abc",  // a text cut short
        QByteArray::fromHex("3f80"),                    // not even the number
        single(-1) + texts(card5),                      // a card after a count of none
        single(0) + texts(card5) + texts(card5),        // more cards than the count
        single(0) + texts(card5) + QByteArray(1, '\0'), // a byte left over
    };
    for (const QByteArray& bytes : damaged) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        setCards({{"Mine", "1", "2", "3", "4"}});
        writeFile(QStringLiteral("members4.svd"), bytes);
        EXPECT_THROW(loadmembers(), platform::NilObjectError);
        EXPECT_EQ(records, 0.0f);
        EXPECT_EQ(card(0), (QStringList{"Mine", "1", "2", "3", "4"}));
        EXPECT_TRUE(hooks.calls.isEmpty());

        SaveMembers();
        EXPECT_EQ(readFile(QStringLiteral("members4.svd.unreadable")), bytes);
        QFile::remove(appPath(QStringLiteral("members4.svd.unreadable")));
    }
}

// A card from the old Mac: each text, and each line of the address, is read in its own encoding.
// Its name grows past what the file holds in UTF-8: before the save that shortens it, the file is
// kept as it was, and the person is told once.
TEST_F(MembersFileTest, AnOldMacRomanCardIsKeptAsideBeforeTheSaveThatShortensIt)
{
    copyFixture(QStringLiteral("members4-macroman.svd"), QStringLiteral("members4.svd"));
    loadmembers();
    EXPECT_EQ(card(0), (QStringList{QString(200, QChar(0xe9)), "Rue de l'Église\rCafé", "0123", "Chœur",
                                    "ann@example.org"}));
    EXPECT_TRUE(seams.messages->shown.isEmpty());

    SaveMembers();
    EXPECT_EQ(seams.messages->shown,
              QStringList{"Some texts were longer than the file members4.svd can hold, and were shortened "
                          "when it was saved:\nthe name on card 1\nThe file as it was is kept beside it as "
                          "\"members4.svd.unshortened\"."});
    EXPECT_EQ(readFile(QStringLiteral("members4.svd.unshortened")),
              fixtureBytes(QStringLiteral("members4-macroman.svd")));
    setCards({{"other"}});
    loadmembers();
    EXPECT_EQ(personel(0, 0), QString(127, QChar(0xe9)));
    EXPECT_EQ(personel(1, 0), QStringLiteral("Rue de l'Église\rCafé"));

    // Once: the copy is of the file as the old system left it, and the person was told.
    personel(0, 0) = QString(200, QChar(0xe9));
    personel(1, 0) = QString(200, QChar(0xe9));
    SaveMembers();
    EXPECT_EQ(seams.messages->shown.size(), 1);
    EXPECT_EQ(readFile(QStringLiteral("members4.svd.unshortened")),
              fixtureBytes(QStringLiteral("members4-macroman.svd")));
    EXPECT_FALSE(QFile::exists(appPath(QStringLiteral("members4.svd.unshortened-2"))));

    // The backup is another file: kept and told of on its own, naming each text by its card.
    hooks.autoBackupOff = false;
    copyFixture(QStringLiteral("members4-macroman.svd"), QStringLiteral("membak4.svd"));
    BakupMembers();
    EXPECT_EQ(seams.messages->shown.last(),
              "Some texts were longer than the file membak4.svd can hold, and were shortened when it was "
              "saved:\nthe name on card 1\nthe address on the card of \"" +
                  QString(30, QChar(0xe9)) +
                  "…\"\nThe file as it was is kept beside it as \"membak4.svd.unshortened\".");
    EXPECT_EQ(readFile(QStringLiteral("membak4.svd.unshortened")),
              fixtureBytes(QStringLiteral("members4-macroman.svd")));
}

// A card of the older layout whose Mac Roman name grows past what the newer file holds: the save
// writes the newer file, so the older one the name was read from is what is kept aside, and named.
TEST_F(MembersFileTest, TheOlderFileAShortenedTextCameFromIsKeptAside)
{
    const QByteArray older =
        single(0) + QByteArray(1, char(200)) + QByteArray(200, char(0x8e)) + texts({"1", "2", "3"});
    struct Set
    {
        const char* older;
        const char* written;
        void (*load)();
        void (*save)();
    };
    const Set sets[] = {
        {"members.svd", "members4.svd", loadmembers, SaveMembers},
        {"membak.svd", "membak4.svd", Loadmembak, BakupMembers},
    };
    hooks.autoBackupOff = false;
    for (const Set& set : sets) {
        SCOPED_TRACE(set.older);
        const QString olderName = QLatin1String(set.older);
        writeFile(olderName, older);
        set.load();
        ASSERT_EQ(personel(0, 0), QString(200, QChar(0xe9)));
        seams.messages->shown.clear();

        set.save();
        EXPECT_EQ(
            seams.messages->shown,
            QStringList{QStringLiteral("Some texts were longer than the file %1 can hold, and were shortened "
                                       "when it was saved:\nthe name on card 1\nThe file they were read "
                                       "from is kept as \"%2.unshortened\".")
                            .arg(QLatin1String(set.written), olderName)});
        EXPECT_EQ(readFile(olderName + QStringLiteral(".unshortened")), older);
        EXPECT_EQ(readFile(olderName), older); // the older file itself is never written
    }
}

TEST_F(MembersFileTest, FailedWriteKeepsTheOldFileAndTheFlag)
{
    setCards({{"Old"}});
    SaveMembers();
    BakupMembers();
    const QByteArray old = readFile(QStringLiteral("members4.svd"));
    setCards({{"New person with a long name"}, {"and another"}});
    TextHasChanged = true;
    {
        ScopedFileSizeLimit limit(12);
        EXPECT_THROW(SaveMembers(), platform::NilObjectError);
        EXPECT_THROW(BakupMembers(), platform::NilObjectError);
    }
    EXPECT_TRUE(TextHasChanged);
    EXPECT_EQ(readFile(QStringLiteral("members4.svd")), old);
    EXPECT_EQ(readFile(QStringLiteral("membak4.svd")), old);
    EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).size(), 2);
}
