#include "MeetingTestSupport.h"

#include "platform/Numbers.h"
#include "platform/TextRules.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <QPushButton>

using namespace SVmodule;

namespace {

// A list saved against one library, loaded after the library changed: each slot names the song it
// named when it was saved, wherever that song now stands, or is empty when the song is gone.
class MeetingListSongsTest : public MeetingTest
{
protected:
    // The library as it was when tests/data/meetings/sunday.lst was saved, in title order as the
    // song file keeps it. Two songs share a title; each song's words and chords name it as it was
    // then, whatever its title and key are now.
    MeetingListSongsTest()
    {
        std::vector<testlib::Song> library;
        for (const auto& [title, key] : std::initializer_list<std::pair<const char*, const char*>>{
                 {"Amazing Grace", "G"},        // 0
                 {"Amazing Grace", "D"},        // 1
                 {"Be Still", "Eb"},            // 2
                 {"Blessed Be Your Name", "D"}, // 3
                 {"Here I Am To Worship", "E"}, // 4
                 {"How Great Thou Art", "Bb"},  // 5
                 {"Jesus Shall Reign", "C"},    // 6
             }) {
            testlib::Song song{QString::fromUtf8(title), QString::fromUtf8(key)};
            song.words = QStringLiteral("Words of ") + name(song.title, song.key);
            song.chords = QStringLiteral("Chords of ") + name(song.title, song.key);
            library.push_back(song);
        }
        testlib::setLibrary(library);
    }

    static QString name(const QString& title, const QString& key)
    {
        return title + QStringLiteral(" in ") + key;
    }

    // The song a slot's title or a desk row names, by its words.
    static QString songOf(const QString& reference)
    {
        const int song = platform::numbers::leadingInt(reference);
        return isSongIndex(song) ? lyrics(fWords, song).mid(9) : QStringLiteral("(no song)");
    }
    static int indexOf(const QString& title, const QString& key)
    {
        for (int i = 0; i <= lastSong(); ++i)
            if (lyrics(fTitle, i) == title && lyrics(fKey, i) == key)
                return i;
        return -1;
    }
    // The song window's Safe Mode after a title was typed: the library sorted by title.
    static void sortByTitle() { songsSorted(platform::textrules::sortRecords(lyrics, fTitle, lastSong())); }

    // The texts of one printout that begin so, in order.
    QStringList printed(meetings::meetingwindow& w, const char* item, const QString& start)
    {
        QStringList found = printedTexts([&] { w.chooseMenuItem(QLatin1String(item)); }, start);
        for (QString& text : found)
            text.remove(0, start.size());
        return found;
    }
};

// The slots of the list as it was saved: title, key, comment and count.
struct Saved
{
    const char* title;
    const char* key;
    const char* comment;
    const char* count;
};
const Saved kSaved[] = {
    {"How Great Thou Art", "Bb", "Opening", "7"},   {"Amazing Grace", "D", "second version", "2"},
    {"Blessed Be Your Name", "D", "?", "12"},       {"Amazing Grace", "G", "?", "4"},
    {"Here I Am To Worship", "E", "to close", "3"}, {"How Great Thou Art", "Bb", "reprise", "7"},
};

} // namespace

TEST_F(MeetingListSongsTest, ALoadedListNamesTheSongsItWasSavedWithHoweverTheLibraryChangedSince)
{
    const auto song = [](const char* title, const char* key) {
        return indexOf(QLatin1String(title), QLatin1String(key));
    };
    struct Case
    {
        const char* what;
        std::function<void()> change;
        // The song each saved slot names afterwards, as "title in key"; empty for a slot emptied.
        QStringList named;
    };
    const QStringList asSaved = {"How Great Thou Art in Bb",  "Amazing Grace in D",
                                 "Blessed Be Your Name in D", "Amazing Grace in G",
                                 "Here I Am To Worship in E", "How Great Thou Art in Bb"};
    const auto without = [&](int slot) {
        QStringList named = asSaved;
        named[slot].clear();
        return named;
    };
    const Case cases[] = {
        {"the library as it was", [] {}, asSaved},
        {"a new song that sorts before them",
         [] {
             lyrics(fTitle, addSong()) = QStringLiteral("Abide With Me");
             sortByTitle();
         },
         asSaved},
        {"a song among them deleted", [&] { removeSong(song("Be Still", "Eb")); }, asSaved},
        {"a planned song deleted", [&] { removeSong(song("Here I Am To Worship", "E")); }, without(4)},
        // Its index now names "Here I Am To Worship".
        {"a planned song renamed, sorting last",
         [&] {
             lyrics(fTitle, song("Blessed Be Your Name", "D")) = QStringLiteral("Your Name Is Blessed");
             sortByTitle();
         },
         without(2)},
        // The sort turns the two songs of one title.
        {"a planned title typed again in capitals",
         [&] {
             lyrics(fTitle, song("How Great Thou Art", "Bb")) = QStringLiteral("HOW GREAT THOU ART");
             sortByTitle();
         },
         asSaved},
        {"the second song of a repeated title deleted", [&] { removeSong(song("Amazing Grace", "D")); },
         without(1)},
        // The song of the title stands where it stood, in another key: the same hymn.
        {"the first song of a repeated title deleted",
         [&] { removeSong(song("Amazing Grace", "G")); },
         {"How Great Thou Art in Bb", "Amazing Grace in D", "Blessed Be Your Name in D", "Amazing Grace in D",
          "Here I Am To Worship in E", "How Great Thou Art in Bb"}},
        {"a planned song transposed",
         [&] { lyrics(fKey, song("Blessed Be Your Name", "D")) = QStringLiteral("E"); }, asSaved},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const platform::TextTable2 library = lyrics;
        const float last = songs;
        c.change();
        endPlanner();
        seams.messages->shown.clear();
        meetings::meetingwindow& w = planner();
        copyFixture(QStringLiteral("meetings/sunday.lst"), QStringLiteral("sunday.lst"));

        load(w, QStringLiteral("sunday.lst"));

        QStringList named; // the songs of the slots that hold one, in slot order
        QStringList goneTitles;
        for (int i = 0; i < int(std::size(kSaved)); ++i) {
            const Saved& s = kSaved[size_t(i)];
            if (c.named[i].isEmpty()) {
                EXPECT_EQ(slotTexts(w, i),
                          QStringList({QStringLiteral("Drop Title Here"), QStringLiteral("?"),
                                       QLatin1String(s.comment), QStringLiteral("?")}))
                    << i;
                goneTitles.append(QLatin1String(s.title));
                continue;
            }
            const QString reference = w.titledisplay(i)->text();
            EXPECT_EQ(songOf(reference), c.named[i]) << i;
            EXPECT_EQ(slotTexts(w, i),
                      QStringList({QString::number(platform::numbers::leadingInt(reference)) +
                                       QStringLiteral("...") + QLatin1String(s.title),
                                   QLatin1String(s.key), QLatin1String(s.comment), QLatin1String(s.count)}))
                << i;
            named.append(c.named[i]);
        }
        for (int i = int(std::size(kSaved)); i < 20; ++i)
            EXPECT_EQ(w.titledisplay(i)->text(), QStringLiteral("Drop Title Here")) << i;
        EXPECT_FALSE(w.planChanged());

        // The person is told once which songs the list names that the library no longer holds.
        if (goneTitles.isEmpty())
            EXPECT_TRUE(seams.messages->shown.isEmpty());
        else
            EXPECT_EQ(seams.messages->shown,
                      QStringList(QStringLiteral("Sorry, the library no longer holds these songs of the list "
                                                 "sunday.lst, so their slots are left empty:\n") +
                                  goneTitles.join(QLatin1Char('\n'))));

        // Printed and handed to the desk, the plan is of the very songs it names.
        EXPECT_EQ(printed(w, "printchords", QStringLiteral("Chords of ")), named);
        EXPECT_EQ(printed(w, "printohps", QStringLiteral("Words of ")), named);
        click(w.probutt);
        QStringList onTheDesk;
        for (const QString& row : projector::Pjwindow::get().ListBox1->rows())
            onTheDesk.append(songOf(row));
        EXPECT_EQ(onTheDesk, named);

        lyrics = library;
        songs = last;
    }
}
