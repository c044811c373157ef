#include "app/Prefs.h"

#include "app/mainwindow.h"
#include "platform/Seams.h"
#include "printing/pwindow.h"
#include "projector/Words.h"
#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "store/SVmodule.h"
#include "store/UserProfile.h"
#include "team/RotaWindow.h"
#include "team/TeamServices.h"
#include "team/personelwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace prefs {
namespace {
int g_loading = 0;

PrefsRecord& lastLoaded()
{
    static PrefsRecord rec = defaults();
    return rec;
}

// Setting the output window's bounds reports moves; the file must not be rewritten from
// half-filled controls while it is being read.
struct LoadingGuard
{
    LoadingGuard() { ++g_loading; }
    ~LoadingGuard() { --g_loading; }
    LoadingGuard(const LoadingGuard&) = delete;
    LoadingGuard& operator=(const LoadingGuard&) = delete;
};

void hideWindows()
{
    Songwindow::get().hide();
    Filters::get().hide();
    RotaWindow::get().hide();
    personelwindow::get().hide();
    pwindow::get().hide();
}
} // namespace

PrefsRecord defaults()
{
    PrefsRecord r;
    r.mychurch = kNewPrefsChurch;
    r.headings = team::defaultRotaHeadings();
    r.lyricsFont = QStringLiteral("Courier");
    r.lyricsSize = 14;
    r.songTypes = {QStringLiteral("Any"),   QStringLiteral("Praise"),   QStringLiteral("Worship"),
                   QStringLiteral("Hymns"), QStringLiteral("Ministry"), QStringLiteral("Solos")};
    r.listNames = {QStringLiteral("Every song"), QStringLiteral("A list"), QStringLiteral("B list"),
                   QStringLiteral("C list")};
    r.paperA4 = true;
    const QRect output = Words::firstPlace();
    r.top = output.top();
    r.left = output.left();
    r.width = output.width();
    r.height = output.height();
    return r;
}

bool loading()
{
    return g_loading;
}

void forgetLoaded()
{
    lastLoaded() = defaults();
    userprofile::setProfile({lastLoaded().myname, lastLoaded().myrole, lastLoaded().mychurch});
    team::setRotaHeadings(lastLoaded().headings);
}

namespace {
// What the file and the defaults both set: the rota headings, the lyrics font and the filter lists.
void applyHeadingsFontAndLists(const PrefsRecord& rec)
{
    team::setRotaHeadings(rec.headings); // they outlive the rota window, as the profile does

    Songwindow& song = Songwindow::get();
    song.setLyricsFont(rec.lyricsFont);
    song.setLyricsSize(rec.lyricsSize);

    Filters& filters = Filters::get();
    filters.songtypes->setRows(rec.songTypes);
    filters.Listnames->setRows(rec.listNames);
    song.setFilterMenus(rec.songTypes, rec.listNames);
}
} // namespace

void apply(const PrefsRecord& rec)
{
    LoadingGuard guard;
    personelwindow& members = personelwindow::get();
    members.myname->setText(rec.myname);
    members.myrole->setText(rec.myrole);
    members.mychurch->setText(rec.mychurch);

    applyHeadingsFontAndLists(rec);

    pwindow& preview = pwindow::get();
    if (rec.paperA4)
        preview.ukbutt->setChecked(true);
    else
        preview.usabutt->setChecked(true);

    // A bound that is no usable number leaves the window's own.
    Words& out = Words::get();
    const auto& usable = rec.boundsUsable;
    if (usable[0])
        out.setTop(rec.top);
    if (usable[1])
        out.setLeft(rec.left);
    if (usable[2])
        out.setWidth(rec.width);
    if (usable[3])
        out.setHeight(rec.height);

    mainwindow& welcome = mainwindow::get();
    welcome.myname->setText(members.myname->text());
    welcome.mychurch->setText(members.mychurch->text());
}

void applyDefaults()
{
    LoadingGuard guard;
    const PrefsRecord d = defaults();
    personelwindow::get().mychurch->setText(d.mychurch);

    applyHeadingsFontAndLists(d);

    pwindow::get().ukbutt->setChecked(true);

    Words& out = Words::get();
    if (out.Top() < 20)
        out.setTop(30);
}

PrefsRecord collect()
{
    PrefsRecord r = lastLoaded();
    const userprofile::Profile& profile = userprofile::profile(); // it outlives the members window
    r.myname = profile.name;
    r.myrole = profile.role;
    r.mychurch = profile.church;
    r.headings = team::rotaHeadings(); // the rota grid's, which it writes through
    if (Songwindow* song = WindowAccessor<Songwindow>::ifExists()) {
        r.lyricsFont = song->lyricsFont();
        r.lyricsSize = song->lyricsSize();
    }
    if (Filters* filters = WindowAccessor<Filters>::ifExists()) {
        r.songTypes = filters->songtypes->rows();
        r.listNames = filters->Listnames->rows();
    }
    if (pwindow* preview = WindowAccessor<pwindow>::ifExists())
        r.paperA4 = preview->ukbutt->isChecked();
    if (Words* out = WindowAccessor<Words>::ifExists()) {
        r.top = out->Top();
        r.left = out->Left();
        r.width = out->Width();
        r.height = out->Height();
    }
    return r;
}

} // namespace prefs

namespace SVmodule {

void loadprefs()
{
    prefs::LoadingGuard guard;
    try {
        if (const std::optional<PrefsRecord> rec = readPrefsFile()) {
            prefs::lastLoaded() = *rec;
            prefs::apply(*rec);
        } else {
            prefs::applyDefaults();
            prefs::lastLoaded() = prefs::collect();
        }
        prefshavechanged = false;
        prefs::hideWindows();
    } catch (...) {
        messages().show(prefs::kNilInPrefsLoad);
    }
}

void saveprefs()
{
    if (prefs::loading())
        return;
    const PrefsRecord rec = prefs::collect();
    writePrefsFile(rec);
    prefs::lastLoaded() = rec;
    prefshavechanged = false;
}

} // namespace SVmodule
