#include "transpose/TransposeEngine.h"

#include "platform/TextCodec.h"

#include <QStringView>
#include <algorithm>
#include <cmath>

namespace transpose {

namespace {

using platform::textcodec::kCr;

bool movesAnything(int amount)
{
    return amount >= 1 && amount <= 11;
}

int mod12(int n)
{
    return ((n % 12) + 12) % 12;
}

// Moves a root of the given letter and accidental; empty when there is nothing to move.
QString moved(int amount, QChar letter, int accidental, bool sharpkey)
{
    const int pitch = letterPitch(letter);
    if (pitch < 0 || !movesAnything(amount))
        return {};
    return pitchName(pitch + accidental + amount, sharpkey);
}

constexpr char16_t kSharpSign = u'\u266F'; // ♯
constexpr char16_t kFlatSign = u'\u266D';  // ♭

bool isSharp(QChar c)
{
    return c == u'#' || c == kSharpSign;
}

bool isSign(QChar c)
{
    // A capital B after a root letter is read as its flat too, as the program always has.
    return isSharp(c) || c == u'b' || c == u'B' || c == kFlatSign;
}

// The music signs are written back as the keyboard's "#" and "b".
QChar plainSign(QChar c)
{
    return c == kSharpSign ? QChar(u'#') : c == kFlatSign ? QChar(u'b') : c;
}

bool isSmallRootLetter(QChar c)
{
    return c >= u'a' && c <= u'g';
}

bool isCapitalRootLetter(QChar c)
{
    return c >= u'A' && c <= u'G';
}

// The letters that may follow a root directly in a chord symbol (Am, Cmaj7, Dsus4, Bdim, Gmmaj7,
// Cø, CΔ7, Chalfdim, Cdom7, Calt), before the next digit, sign or mark. "o" (Co7), "no" (Cno3) and
// "omit" stand last and only before a number, so that "Go", "Do" and "Coda" stay words. A root
// followed by other letters begins a word ("Bridge", "Chorus").
bool isChordLetters(QStringView letters, QChar after)
{
    struct Piece
    {
        QStringView text;
        bool beforeNumber;
    };
    static const Piece pieces[] = {
        {u"halfdim", false}, {u"maj", false}, {u"min", false}, {u"sus", false}, {u"dim", false},
        {u"aug", false},     {u"add", false}, {u"dom", false}, {u"alt", false}, {u"ma", false},
        {u"mi", false},      {u"m", false},   {u"ø", false},   {u"Δ", false},   {u"omit", true},
        {u"no", true},       {u"o", true},
    };
    const bool numberAfter = after.isDigit();
    // reachable[k]: the first k letters are a run of pieces.
    std::vector<bool> reachable(size_t(letters.size()) + 1, false);
    reachable[0] = true;
    for (qsizetype k = 0; k < letters.size(); ++k) {
        if (!reachable[size_t(k)])
            continue;
        for (const Piece& piece : pieces) {
            if (!letters.mid(k).startsWith(piece.text, Qt::CaseInsensitive))
                continue;
            const qsizetype end = k + piece.text.size();
            if (piece.beforeNumber && (end != letters.size() || !numberAfter))
                continue;
            reachable[size_t(end)] = true;
        }
    }
    return reachable.back();
}

// "N.C.", "D.S.", "D.C.": a letter joined by a dot to another letter is an abbreviation, not a
// chord; a chord followed by dots alone ("G...", "G.") is still a chord. `start` and `end` bound
// the root and the letters after it.
bool inAbbreviation(QStringView chord, qsizetype start, qsizetype end)
{
    const bool dotBefore = start >= 2 && chord[start - 1] == u'.' && chord[start - 2].isLetter();
    const bool dotAfter = end + 1 < chord.size() && chord[end] == u'.' && chord[end + 1].isLetter();
    return dotBefore || dotAfter;
}

// The length of the root that starts at `i` of a chord (its letter, and its sign when it has
// one), or 0 when the character there starts no root.
qsizetype rootAt(QStringView chord, qsizetype i)
{
    const QChar c = chord[i];
    const bool capital = isCapitalRootLetter(c);
    if (!capital && !isSmallRootLetter(c))
        return 0;
    if (i > 0 && chord[i - 1].isLetterOrNumber())
        return 0;
    qsizetype length = 1;
    if (i + 1 < chord.size() && isSign(chord[i + 1]))
        length = 2;
    else if (!capital)
        return 0; // a small letter alone is text, never a root
    qsizetype end = i + length;
    while (end < chord.size() && chord[end].isLetter())
        ++end;
    const QChar after = end < chord.size() ? chord[end] : QChar();
    if (!isChordLetters(chord.mid(i + length, end - i - length), after))
        return 0;
    if (inAbbreviation(chord, i, end))
        return 0;
    return length;
}

// One chord (a run of characters between blanks) with its roots moved and all else kept.
QString moveRoots(QStringView chord, int amount, bool sharpkey)
{
    QString out;
    out.reserve(chord.size() + 4);
    for (qsizetype i = 0; i < chord.size();) {
        const qsizetype length = rootAt(chord, i);
        if (length == 0) {
            out += plainSign(chord[i++]);
            continue;
        }
        const QChar letter = chord[i];
        if (length == 1)
            out += naturals(amount, letter, sharpkey);
        else if (isSharp(chord[i + 1]))
            out += sharps(amount, letter, sharpkey);
        else
            out += flats(amount, letter, sharpkey);
        i += length;
    }
    return out;
}

bool isRecognisedRoot(QStringView root)
{
    if (root.isEmpty() || root.size() > 2 || letterPitch(root[0]) < 0)
        return false;
    if (root.size() == 1)
        return true;
    // Every letter with either sign: Cb, Fb, E# and B# are keys too, read as B, E, F and C.
    return root[1] == u'#' || root[1] == u'b' || root[1] == u'B';
}

} // namespace

int letterPitch(QChar letter)
{
    switch (letter.unicode()) {
    case u'C':
    case u'c':
        return 0;
    case u'D':
    case u'd':
        return 2;
    case u'E':
    case u'e':
        return 4;
    case u'F':
    case u'f':
        return 5;
    case u'G':
    case u'g':
        return 7;
    case u'A':
    case u'a':
        return 9;
    case u'B':
    case u'b':
        return 11;
    default:
        return -1;
    }
}

QString pitchName(int pitch, bool sharpkey)
{
    const size_t index = size_t(mod12(pitch));
    return QString::fromLatin1(sharpkey ? sharpnames[index] : flatnames[index]);
}

QString naturals(int amount, QChar letter, bool sharpkey)
{
    return moved(amount, letter, 0, sharpkey);
}

QString sharps(int amount, QChar letter, bool sharpkey)
{
    if (sharpkey && movesAnything(amount)) {
        const int pitch = letterPitch(letter);
        if (pitch == 11 && amount == 5)
            return QStringLiteral("E#");
        if (pitch == 4 && amount == 7)
            return QStringLiteral("B#");
    }
    return moved(amount, letter, 1, sharpkey);
}

QString flats(int amount, QChar letter, bool sharpkey)
{
    return moved(amount, letter, -1, sharpkey);
}

std::vector<LinePair> splitLinePairs(const QString& chordVersion)
{
    const QString text = chordVersion + kCr;
    std::vector<LinePair> pairs;
    // Every line of `text` ends with a CR, the last one included.
    auto lineAt = [&text](qsizetype from) { return text.mid(from, text.indexOf(kCr, from) - from + 1); };
    for (qsizetype at = 0; at < text.size();) {
        LinePair pair;
        const QString line = lineAt(at);
        at += line.size();
        if (line.size() >= 2) {
            pair.chords = line;
            if (at < text.size()) {
                pair.songline = lineAt(at);
                at += pair.songline.size();
            }
        } else {
            pair.songline = line;
        }
        pairs.push_back(std::move(pair));
    }
    return pairs;
}

std::optional<Key> readKey(const QString& key)
{
    QString root = key.trimmed();
    root.replace(QChar(kSharpSign), u'#').replace(QChar(kFlatSign), u'b');
    const bool minor = root.endsWith(u'm', Qt::CaseInsensitive);
    if (minor)
        root.chop(1);
    if (!isRecognisedRoot(root))
        return std::nullopt;
    const int accidental = root.size() == 1 ? 0 : root[1] == u'#' ? 1 : -1;
    return Key{root, mod12(letterPitch(root[0]) + accidental), minor};
}

std::optional<QString> newKeyName(const QString& key, int amount)
{
    const std::optional<Key> current = readKey(key);
    if (!current || amount < 0 || amount > 11)
        return std::nullopt;
    QString name =
        amount == 0 ? current->root : QString::fromLatin1(keynames[size_t((current->pitch + amount) % 12)]);
    if (current->minor)
        name += u'm';
    return name;
}

std::optional<bool> spellingFor(const QString& keyName)
{
    const std::optional<Key> key = readKey(keyName);
    if (!key)
        return std::nullopt;
    if (key->root.size() == 2)
        return key->root[1] == u'#';
    switch (key->pitch) {
    case 4:
    case 9:
    case 11:
        return true; // E, A, B, major or minor
    case 5:
        return false; // F, major or minor
    default:
        return !key->minor; // C, D, G: sharps as major keys, flats as minor ones
    }
}

QString transposeChordLine(const QString& line, int amount, bool sharpkey)
{
    if (!movesAnything(amount))
        return line;
    QString out;
    qsizetype lastEnd = -1; // where the last chord ended on the old line
    for (qsizetype i = 0; i < line.size();) {
        if (line[i] == u' ') {
            ++i;
            continue;
        }
        const qsizetype start = i;
        while (i < line.size() && line[i] != u' ')
            ++i;
        const qsizetype column = lastEnd < 0 ? start : std::max(start, out.size() + 1);
        out += QString(column - out.size(), u' ');
        out += moveRoots(QStringView(line).mid(start, i - start), amount, sharpkey);
        lastEnd = i;
    }
    if (lastEnd < 0)
        return line;
    // Blanks at the end of the line are kept, less those a longer last chord took.
    const qsizetype trailing = line.size() - lastEnd;
    const qsizetype grown = std::max<qsizetype>(0, out.size() - lastEnd);
    out += QString(std::max<qsizetype>(0, trailing - grown), u' ');
    return out;
}

QString keychords(const std::vector<LinePair>& pairs, int amount, bool sharpkey)
{
    QString out;
    for (const LinePair& pair : pairs) {
        QString line = pair.chords;
        const bool ended = line.endsWith(kCr);
        if (ended)
            line.chop(1);
        out += transposeChordLine(line, amount, sharpkey);
        if (ended)
            out += kCr;
        out += pair.songline;
    }
    return out;
}

QString transposeText(const QString& chordVersion, int amount, bool sharpkey)
{
    return keychords(splitLinePairs(chordVersion), amount, sharpkey);
}

Transposition transposeSong(const QString& chordVersion, const QString& key, int amount, bool sharpkey)
{
    Transposition result;
    result.newKey = newKeyName(key, amount);
    const std::optional<bool> spelling = result.newKey ? spellingFor(*result.newKey) : std::nullopt;
    result.sharpkey = spelling.value_or(sharpkey);
    result.newText = transposeText(chordVersion, amount, result.sharpkey);
    return result;
}

int chordSheetSize(const QString& text)
{
    constexpr int largest = 22;
    const auto n = text.count(kCr);
    if (n == 0)
        return largest;
    const double size = n < 30 ? 300.0 / double(n) : n == 30 ? 500.0 / 30 : 685.0 / double(n);
    return std::min(largest, int(std::floor(size)));
}

} // namespace transpose
