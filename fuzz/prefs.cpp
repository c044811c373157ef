#include "DataFiles.h"
#include "FuzzTarget.h"

#include "app/Prefs.h"
#include "store/PrefsFile.h"
#include "store/SVmodule.h"

namespace {

store::PrefsRecord known()
{
    store::PrefsRecord r;
    r.myname = QStringLiteral("Known Name");
    r.myrole = QStringLiteral("Known role");
    r.mychurch = QStringLiteral("Known church");
    r.headings = {QStringLiteral("k1"), QStringLiteral("k2"), QStringLiteral("k3"), QStringLiteral("k4"),
                  QStringLiteral("k5")};
    r.lyricsFont = QStringLiteral("Times");
    r.lyricsSize = 17;
    r.songTypes = {QStringLiteral("Any"), QStringLiteral("Known type")};
    r.listNames = {QStringLiteral("Every song"), QStringLiteral("Known list")};
    r.paperA4 = false;
    r.top = 111;
    r.left = 122;
    r.width = 433;
    r.height = 244;
    return r;
}

// The values the controls hold, as texts in the file's order: what a save may shorten, and where
// a record read back first differs. (The controls hold no unusable bound: collect() gives every
// bound as usable.)
QStringList described(const store::PrefsRecord& r)
{
    return QStringList{r.myname, r.myrole, r.mychurch} + QStringList(r.headings.begin(), r.headings.end()) +
           QStringList{r.lyricsFont, QString::number(r.lyricsSize)} + r.songTypes + QStringList{"|"} +
           r.listNames +
           QStringList{QString::number(r.paperA4), QString::number(r.top), QString::number(r.left),
                       QString::number(r.width), QString::number(r.height)};
}

} // namespace

// The preferences file, read into the controls of six windows and written back from them.
SELVANE_FUZZ_TARGET(prefs, fuzz::Needs::Windows)
{
    app::prefs::apply(known());
    SVmodule::prefshavechanged = true;
    const store::PrefsRecord before = app::prefs::collect();
    fuzz::put(store::kPrefsFileName, input);
    SVmodule::loadprefs();
    if (fuzz::shown() == QStringList{app::prefs::kNilInPrefsLoad}) {
        fuzz::check(app::prefs::collect() == before && SVmodule::prefshavechanged,
                    "a damaged preferences file changed the controls");
        return;
    }
    fuzz::check(fuzz::shown().isEmpty(), "reading the preferences showed a message");
    const QStringList read = described(app::prefs::collect());
    fuzz::check(fuzz::reads(SVmodule::saveprefs), "preferences read well could not be saved");
    fuzz::checkShortenedKept(store::kPrefsFileName, input, read, fuzz::asBinaryTexts(read), 0);
    const qsizetype told = fuzz::shown().size();
    app::prefs::apply(known());
    SVmodule::loadprefs();
    fuzz::check(fuzz::shown().size() == told, "preferences just saved could not be read back");
    fuzz::checkSame(described(app::prefs::collect()), fuzz::asBinaryTexts(read),
                    "saved and read back, the preferences are not the same");
}
