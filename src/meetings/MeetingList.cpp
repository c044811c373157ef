#include "meetings/MeetingList.h"

#include "platform/BinaryStream.h"
#include "platform/Files.h"
#include "platform/TextRules.h"
#include "store/SVmodule.h"
#include "store/SongLibrary.h"

#include <algorithm>
#include <iterator>

namespace meetings {

namespace meetinglist {

QByteArray encode(const Plan& plan, QStringList* shortened)
{
    platform::BinaryWriter w;
    const auto text = [&](const QString& value, const char* what, int slot) {
        if (w.writeText(value) && shortened)
            shortened->append(QStringLiteral("the %1 of song %2").arg(QLatin1String(what)).arg(slot + 1));
    };
    if (w.writeText(plan.info) && shortened)
        shortened->append(QStringLiteral("the meeting info"));
    for (int i = 0; i < meetinglogic::kSlots; ++i) {
        const Slot& slot = plan.rows[size_t(i)];
        text(slot.title, "title", i);
        text(slot.key, "key", i);
        text(slot.comment, "comment", i);
        text(slot.count, "count", i);
    }
    return w.bytes();
}

namespace {
// The next text as far as the file holds it; `missing` when the file holds none of it.
QString nextText(platform::BinaryReader& r, const QString& missing)
{
    if (!r.holdsNextText()) {
        r.readTextAsHeld(); // a length byte alone at the end
        return missing;
    }
    return r.readTextAsHeld();
}
} // namespace

Plan decode(const QByteArray& bytes)
{
    platform::BinaryReader r(bytes);
    Plan plan;
    plan.info = nextText(r, QString());
    for (Slot& slot : plan.rows) {
        slot.title = nextText(r, meetinglogic::kEmptyTitle);
        slot.key = nextText(r, meetinglogic::kEmptyText);
        slot.comment = nextText(r, meetinglogic::kEmptyText);
        slot.count = nextText(r, meetinglogic::kEmptyText);
    }
    return plan;
}

namespace {
// A slot whose song is gone: empty again, but its comment stays for the song dropped there next.
void songGone(Slot& slot)
{
    slot.title = meetinglogic::kEmptyTitle;
    slot.key = meetinglogic::kEmptyText;
    slot.count = meetinglogic::kEmptyText;
}
} // namespace

Plan followSongs(Plan plan, const SVmodule::SongMoves& moves)
{
    for (Slot& slot : plan.rows) {
        if (!meetinglogic::holdsSong(slot.title))
            continue;
        if (const std::optional<QString> title = SVmodule::followSong(slot.title, moves))
            slot.title = *title;
        else
            songGone(slot);
    }
    return plan;
}

Plan findSongs(Plan plan, QStringList* missing)
{
    struct Planned
    {
        Slot* slot;
        meetinglogic::SlotSong song; // as saved
        QString key;                 // as saved
    };
    std::vector<Planned> planned;
    for (Slot& slot : plan.rows)
        if (meetinglogic::holdsSong(slot.title))
            if (const std::optional<meetinglogic::SlotSong> song = meetinglogic::slotSong(slot.title))
                planned.push_back({&slot, *song, slot.key});

    using platform::textrules::compare;
    const SVmodule::SongsByTitle library;
    const auto keyOf = [](int song) { return SVmodule::lyrics.peek(SVmodule::fKey, song); };
    for (const Planned& p : planned) {
        const std::vector<int>& titled = library.songs(p.song.title);
        std::vector<int> keyed; // of those, the songs in the key the slot was saved with
        std::copy_if(titled.begin(), titled.end(), std::back_inserter(keyed),
                     [&](int song) { return compare(keyOf(song), p.key) == 0; });
        const std::vector<int>& songs = keyed.empty() ? titled : keyed;
        if (std::find(songs.begin(), songs.end(), p.song.index) != songs.end())
            continue; // the index still names a song of the title, and of the key where one has it
        // Of several songs of the title, the slots take them in the order of the indices they
        // were saved with; one index, one song.
        std::vector<int> saved;
        for (const Planned& other : planned)
            if (compare(other.song.title, p.song.title) == 0 &&
                (keyed.empty() || compare(other.key, p.key) == 0))
                saved.push_back(other.song.index);
        std::sort(saved.begin(), saved.end());
        saved.erase(std::unique(saved.begin(), saved.end()), saved.end());
        const size_t nth = size_t(std::lower_bound(saved.begin(), saved.end(), p.song.index) - saved.begin());
        if (nth < songs.size()) {
            p.slot->title = meetinglogic::slotTitle(songs[nth], p.song.title);
        } else {
            songGone(*p.slot);
            if (missing && !missing->contains(p.song.title))
                missing->append(p.song.title);
        }
    }
    return plan;
}

Plan readFile(const QString& path)
{
    return decode(platform::files::readRegular(path, platform::files::kMaxOpenedBytes));
}

void writeFile(const QString& path, const Plan& plan)
{
    QStringList shortened;
    const QByteArray bytes = encode(plan, &shortened);
    platform::files::writeAtomically(path, bytes, shortened, QStringLiteral("The meeting list"));
}

} // namespace meetinglist

} // namespace meetings
