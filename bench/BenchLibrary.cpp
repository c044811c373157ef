/*
 * Fills the in-memory song store with a generated library for the benchmarks. makeSongLibrary
 * seeds one generator and passes it to lyricLine and chordLine in a fixed order, so the same songs
 * come out every run. Each song's word lines are drawn first and reused in its chord version, then
 * every field is written into SVmodule::lyrics.
 */
#include "BenchLibrary.h"

#include "platform/TextCodec.h"
#include "store/SVmodule.h"

#include <QRandomGenerator>
#include <QStringList>
#include <iterator>

namespace bench {

namespace {

QString lyricLine(QRandomGenerator& random)
{
    static const char* const words[] = {"grace",  "amazing", "how",    "sweet", "the",  "sound", "that",
                                        "saved",  "a",       "wretch", "like",  "me",   "once",  "lost",
                                        "now",    "found",   "blind",  "see",   "Herr", "König", "Ehre",
                                        "gloire", "à",       "toi",    "holy",  "is",   "Lord",  "forever"};
    QString line;
    // Five to eight words a line, since bounded(4) gives 0 to 3.
    const int count = 5 + int(random.bounded(4));
    for (int w = 0; w < count; ++w) {
        if (w > 0)
            line += QLatin1Char(' ');
        // Decoded as UTF-8 because some words carry accented letters.
        line += QString::fromUtf8(words[random.bounded(int(std::size(words)))]);
    }
    return line;
}

QString chordLine(QRandomGenerator& random)
{
    static const char* const chords[] = {"G", "D/F#", "Em", "C", "Am7", "Dsus4", "Bb", "F#m"};
    QString line;
    for (int c = 0; c < 4; ++c)
        line += QString::fromLatin1(chords[random.bounded(int(std::size(chords)))]).leftJustified(8);
    return line.trimmed();
}

} // namespace

void makeSongLibrary(int songs)
{
    // A fixed seed, so every run draws the same library and timings compare between runs.
    QRandomGenerator random(20240601);
    const QString cr(platform::textcodec::kCr);
    // The store keeps the last song's index, not the count: 10,000 songs give 9999. The table's
    // sizes are likewise last indexes, since field f and song i both start at 0.
    SVmodule::songs = float(songs - 1);
    SVmodule::lyrics = platform::TextTable2(SVmodule::kSongFields - 1, songs - 1);
    for (int i = 0; i < songs; ++i) {
        QStringList words;
        QStringList chordVersion;
        for (int l = 0; l < kWordLines; ++l)
            words.append(lyricLine(random));
        // Pairs a chord line with each of the first kChordLines / 2 word lines, 40 pairs for 80
        // lines; this needs kChordLines / 2 to be at most kWordLines.
        for (int l = 0; l < kChordLines / 2; ++l) {
            chordVersion.append(chordLine(random));
            chordVersion.append(words[l]);
        }
        // The order must follow the store's field index f. The song number in the title and in the
        // 100000 + i field tells each song apart.
        const QString fields[SVmodule::kSongFields] = {QStringLiteral("Song %1 ").arg(i) + lyricLine(random),
                                                       QStringLiteral("G"),
                                                       words.join(cr),
                                                       QStringLiteral("Author Unknown"),
                                                       chordVersion.join(cr),
                                                       QStringLiteral("A list"),
                                                       QStringLiteral("Worship"),
                                                       QString::number(100000 + i),
                                                       QString::number(i % 50),
                                                       QStringLiteral("40"),
                                                       QStringLiteral("10"),
                                                       QStringLiteral("10"),
                                                       QStringLiteral("20"),
                                                       QStringLiteral("10"),
                                                       QStringLiteral("10"),
                                                       QStringLiteral("20"),
                                                       QStringLiteral("0"),
                                                       QStringLiteral("0")};
        for (int f = 0; f < SVmodule::kSongFields; ++f)
            SVmodule::lyrics(f, i) = fields[f];
    }
}

} // namespace bench
