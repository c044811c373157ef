#include "app/Prefs.h"

#include "app/mainwindow.h"
#include "platform/Seams.h"
#include "printing/pwindow.h"
#include "projector/Words.h"
#include "songs/Filters.h"
#include "songs/Songwindow.h"
#include "store/FirstStart.h"
#include "store/HeldFiles.h"
#include "store/SVmodule.h"
#include "store/UserProfile.h"
#include "team/RotaWindow.h"
#include "team/TeamServices.h"
#include "team/personelwindow.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace app {

namespace prefs {
namespace {
int g_loading = 0;

store::PrefsRecord& lastLoaded()
{
    static store::PrefsRecord rec = defaults();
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
    songs::Songwindow::get().hide();
    songs::Filters::get().hide();
    team::RotaWindow::get().hide();
    team::personelwindow::get().hide();
    printing::pwindow::get().hide();
}
} // namespace

store::PrefsRecord defaults()
{
    store::PrefsRecord r;
    // The church asks for the profile again where the preferences were lost; a first start has
    // none to lose, and its printouts carry no church until the person enters one.
    if (!store::firststart::isFirstStart())
        r.mychurch = kNewPrefsChurch;
    r.headings = team::defaultRotaHeadings();
    r.lyricsFont = QStringLiteral("Courier");
    r.lyricsSize = 14;
    r.songTypes = {QStringLiteral("Any"),   QStringLiteral("Praise"),   QStringLiteral("Worship"),
                   QStringLiteral("Hymns"), QStringLiteral("Ministry"), QStringLiteral("Solos")};
    r.listNames = {QStringLiteral("Every song"), QStringLiteral("A list"), QStringLiteral("B list"),
                   QStringLiteral("C list")};
    r.paperA4 = true;
    const QRect output = projector::Words::firstPlace();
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
    store::userprofile::setProfile({lastLoaded().myname, lastLoaded().myrole, lastLoaded().mychurch});
    team::setRotaHeadings(lastLoaded().headings);
}

namespace {
// What the file and the defaults both set: the rota headings, the lyrics font and the filter lists.
void applyHeadingsFontAndLists(const store::PrefsRecord& rec)
{
    team::setRotaHeadings(rec.headings); // they outlive the rota window, as the profile does

    songs::Songwindow& song = songs::Songwindow::get();
    song.setLyricsFont(rec.lyricsFont);
    song.setLyricsSize(rec.lyricsSize);

    songs::Filters& filters = songs::Filters::get();
    filters.songtypes->setRows(rec.songTypes);
    filters.Listnames->setRows(rec.listNames);
    song.setFilterMenus(rec.songTypes, rec.listNames);
}
} // namespace

void apply(const store::PrefsRecord& rec)
{
    LoadingGuard guard;
    team::personelwindow& members = team::personelwindow::get();
    members.myname->setText(rec.myname);
    members.myrole->setText(rec.myrole);
    members.mychurch->setText(rec.mychurch);

    applyHeadingsFontAndLists(rec);

    printing::pwindow& preview = printing::pwindow::get();
    if (rec.paperA4)
        preview.ukbutt->setChecked(true);
    else
        preview.usabutt->setChecked(true);

    // A bound that is no usable number leaves the window's own.
    projector::Words& out = projector::Words::get();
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
    const store::PrefsRecord d = defaults();
    team::personelwindow::get().mychurch->setText(d.mychurch);

    applyHeadingsFontAndLists(d);

    printing::pwindow::get().ukbutt->setChecked(true);

    projector::Words& out = projector::Words::get();
    if (out.Top() < 20)
        out.setTop(30);
}

store::PrefsRecord collect()
{
    store::PrefsRecord r = lastLoaded();
    const store::userprofile::Profile& profile =
        store::userprofile::profile(); // it outlives the members window
    r.myname = profile.name;
    r.myrole = profile.role;
    r.mychurch = profile.church;
    r.headings = team::rotaHeadings(); // the rota grid's, which it writes through
    if (songs::Songwindow* song = shell::WindowAccessor<songs::Songwindow>::ifExists()) {
        r.lyricsFont = song->lyricsFont();
        r.lyricsSize = song->lyricsSize();
    }
    if (songs::Filters* filters = shell::WindowAccessor<songs::Filters>::ifExists()) {
        r.songTypes = filters->songtypes->rows();
        r.listNames = filters->Listnames->rows();
    }
    if (printing::pwindow* preview = shell::WindowAccessor<printing::pwindow>::ifExists())
        r.paperA4 = preview->ukbutt->isChecked();
    if (projector::Words* out = shell::WindowAccessor<projector::Words>::ifExists()) {
        r.top = out->Top();
        r.left = out->Left();
        r.width = out->Width();
        r.height = out->Height();
    }
    return r;
}

} // namespace prefs
} // namespace app
  // namespace prefs

namespace SVmodule {

void loadprefs()
{
    app::prefs::LoadingGuard guard;
    try {
        const std::optional<store::PrefsRecord> rec = store::readPrefsFile();
        if (rec) {
            app::prefs::lastLoaded() = *rec;
            app::prefs::apply(*rec);
        } else {
            app::prefs::applyDefaults();
            app::prefs::lastLoaded() = app::prefs::collect();
        }
        // A first start has no preferences file yet: what it starts with is marked for saving, so
        // that the end of the first run makes the file, and the next start does not take it for
        // lost (and ask for the profile again) when the person entered none.
        prefshavechanged = !rec && store::firststart::isFirstStart();
        app::prefs::hideWindows();
    } catch (const store::heldfiles::HeldFileError& held) {
        // The file is sound, only not read this time (no memory to hold it): said in plain words,
        // as for the other data files, and it is left as it is.
        platform::messages().show(held.message());
    } catch (...) {
        platform::messages().show(app::prefs::kNilInPrefsLoad);
    }
}

void saveprefs()
{
    if (app::prefs::loading())
        return;
    // A row of the filter editor still being renamed is part of the lists written.
    if (songs::Filters* filters = shell::WindowAccessor<songs::Filters>::ifExists())
        filters->commitOpenEditors();
    const store::PrefsRecord rec = app::prefs::collect();
    store::writePrefsFile(rec);
    app::prefs::lastLoaded() = rec;
    prefshavechanged = false;
}

} // namespace SVmodule
