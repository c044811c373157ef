#include "app/Quit.h"

#include "app/App.h"
#include "app/Prefs.h"
#include "app/goodbye.h"
#include "meetings/MeetingList.h"
#include "meetings/meetingwindow.h"
#include "platform/AppFolder.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platform/Seams.h"
#include "shell/TopHooks.h"
#include "songs/Songwindow.h"
#include "store/CalendarFile.h"
#include "store/MembersFile.h"
#include "store/SVmodule.h"
#include "store/SongFile.h"
#include "team/RotaFile.h"
#include "team/RotaWindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <exception>
#include <functional>

namespace app {

namespace {
DataSavers realSavers()
{
    return {&SVmodule::saveprefs,    &SVmodule::SaveMembers, &SVmodule::saveLyrics,
            &SVmodule::savecalendar, &keepUnsavedRota,       &keepUnsavedMeeting};
}

std::function<void()>& ender()
{
    static std::function<void()> e;
    return e;
}

// How many times the program was ended in this run: a message whose modal loop an ending left was
// not seen.
int& endings()
{
    static int count = 0;
    return count;
}
} // namespace

DataSavers& dataSavers()
{
    static DataSavers s = realSavers();
    return s;
}

void resetDataSavers()
{
    dataSavers() = realSavers();
}

void endProgram()
{
    // Leaves the event loop without asking the windows: one that only hides on its close box (the
    // output window, the desk) would refuse a quit that closes them, and the program would run on
    // with nothing on screen. Everything to save has been saved by now.
    ++endings();
    if (ender())
        ender()();
    else
        QCoreApplication::exit(0);
}

void setProgramEnder(std::function<void()> e)
{
    ender() = std::move(e);
}

bool rotaChanged()
{
    const team::RotaWindow* rota = shell::WindowAccessor<team::RotaWindow>::ifExists();
    return rota && rota->rotaChanged();
}

bool meetingChanged()
{
    const meetings::meetingwindow* meeting = shell::WindowAccessor<meetings::meetingwindow>::ifExists();
    return meeting && meeting->planChanged();
}

bool askToSaveWork()
{
    team::RotaWindow* rota = shell::WindowAccessor<team::RotaWindow>::ifExists();
    meetings::meetingwindow* meeting = shell::WindowAccessor<meetings::meetingwindow>::ifExists();
    if (rota && !rota->offerToSave(kQuitRotaQuestion))
        return false;
    if (meeting && !meeting->offerToSave(kQuitMeetingQuestion))
        return false;
    // Every question answered: what was not saved is let go.
    if (rota)
        rota->settleRota();
    if (meeting)
        meeting->settlePlan();
    return true;
}

void saveForTheEnd()
{
    if (!folderTakesNoSaves()) {
        SVmodule::saveChangedData();
        return;
    }
    // Tried all the same: the folder may have been made writable since the start. A failure is told,
    // but cannot keep the program open: no later Quit could save there either. What was not saved
    // is let go, as the start said it would be, so that the program's last save does not tell it
    // again.
    if (!platform::runHandler(&SVmodule::saveChangedData))
        SVmodule::prefshavechanged = SVmodule::TextHasChanged = SVmodule::SongHasChanged =
            SVmodule::calhaschanged = false;
}

namespace {
constexpr qint64 kMaxNoteBytes = 64 * 1024;

QStringList namesInNote(const QString& note)
{
    if (!QFileInfo(note).isFile())
        return {};
    try {
        return QString::fromUtf8(platform::files::readRegular(note, kMaxNoteBytes))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    } catch (const platform::NilObjectError&) {
        return {}; // not ours to read: begun anew
    }
}

// The message for the files kept (names in the application folder).
QString keptWorkMessage(const QStringList& names)
{
    QStringList lines = {
        QStringLiteral("Selvane was last ended without a chance to ask you about work you had "
                       "not saved, so it kept that work in its folder, %1:")
            .arg(QDir::toNativeSeparators(platform::AppFolder::path())),
        QString()};
    for (const QString& name : names) {
        if (name.endsWith(team::rotafile::kExtension, Qt::CaseInsensitive))
            lines.append(
                QStringLiteral("The rota is \"%1\": \"Load a Rota\" in the rota window opens it.").arg(name));
        else
            lines.append(
                QStringLiteral("The meeting list is \"%1\": \"Load List\" in the meeting window's File "
                               "menu opens it.")
                    .arg(name));
    }
    return lines.join(QLatin1Char('\n'));
}
} // namespace

void keepUnsaved(const QString& name, const QString& extension,
                 const std::function<void(const QString&)>& write)
{
    QString path = platform::AppFolder::child(name + extension);
    for (int n = 2; QFileInfo::exists(path) || QFileInfo(path).isSymLink(); ++n)
        path = platform::AppFolder::child(name + QStringLiteral(" %1").arg(n) + extension);
    // The note names the file before the file is written: an end that comes between the two (a
    // kill after the signal) leaves a name with no file, which the next start passes over, and
    // never a kept file no one is told of.
    const QString note = platform::AppFolder::child(kKeptNoteName);
    QStringList kept = namesInNote(note);
    kept.append(QFileInfo(path).fileName());
    platform::files::writeAtomically(note, kept.join(QLatin1Char('\n')).toUtf8() + '\n');
    write(path);
}

void keepUnsavedRota()
{
    team::RotaWindow& rota = team::RotaWindow::get();
    keepUnsaved(kUnsavedRotaName, team::rotafile::kExtension, [&rota](const QString& path) {
        team::rotafile::writeFile(path, rota.rota());
        rota.settleRota();
    });
}

void keepUnsavedMeeting()
{
    meetings::meetingwindow& meeting = meetings::meetingwindow::get();
    keepUnsaved(kUnsavedMeetingName, meetings::meetinglist::kExtension, [&meeting](const QString& path) {
        meetings::meetinglist::writeFile(path, meeting.plan());
        meeting.settlePlan();
    });
}

void tellKeptWork()
{
    const QString note = platform::AppFolder::child(kKeptNoteName);
    const QStringList listed = namesInNote(note);
    if (listed.isEmpty())
        return;
    QStringList kept;
    for (const QString& entry : listed) {
        const QString name = QFileInfo(entry).fileName(); // the note names items of the folder alone
        const bool known = name.endsWith(team::rotafile::kExtension, Qt::CaseInsensitive) ||
                           name.endsWith(meetings::meetinglist::kExtension, Qt::CaseInsensitive);
        if (known && QFileInfo(platform::AppFolder::child(name)).isFile() && !kept.contains(name))
            kept.append(name);
    }
    // The note is written anew with what is told before it is told: a start that cannot write it (a
    // folder that cannot be written) could never mark it told, and leaves it, unsaid, for one that can.
    try {
        if (kept.isEmpty()) {
            platform::fileSystemCalls().unlink(QFile::encodeName(note).constData());
            return;
        }
        platform::files::writeAtomically(note, kept.join(QLatin1Char('\n')).toUtf8() + '\n');
    } catch (const platform::NilObjectError&) {
        return;
    }
    const int endingsBefore = endings();
    platform::messages().show(keptWorkMessage(kept));
    // An ending while the message was up (a signal; a kill or the display lost never come back
    // here) leaves it unseen: the note stays, and the next start tells again.
    if (endings() != endingsBefore)
        return;
    // Seen: what it told comes out of the note. Work kept while it was up (the desktop session
    // saved) stays in the note for the next start.
    QStringList left = namesInNote(note);
    left.removeIf([&kept](const QString& name) { return kept.contains(name); });
    if (left.isEmpty())
        platform::fileSystemCalls().unlink(QFile::encodeName(note).constData());
    else
        platform::files::writeAtomically(note, left.join(QLatin1Char('\n')).toUtf8() + '\n');
}

} // namespace app

namespace SVmodule {

void saveChangedData()
{
    // A song still being edited is part of what is saved, and so is what is typed in an open cell
    // of the rota or row of the filter editor.
    if (songs::Songwindow* w = shell::WindowAccessor<songs::Songwindow>::ifExists())
        w->storeEdit();
    shell::navigation::commitOpenEditors();
    // Each file is tried whatever became of the one before it: a preferences file that cannot be
    // written must not cost the song library. The first failure travels on once all were tried.
    const app::DataSavers& save = app::dataSavers();
    std::exception_ptr failure;
    const auto attempt = [&failure](bool changed, const std::function<void()>& write) {
        if (!changed)
            return;
        try {
            write();
        } catch (...) {
            if (!failure)
                failure = std::current_exception();
        }
    };
    attempt(prefshavechanged, save.prefs);
    attempt(TextHasChanged, save.members);
    attempt(SongHasChanged, save.songs);
    attempt(calhaschanged, save.calendar);
    attempt(app::rotaChanged(), save.rota);
    attempt(app::meetingChanged(), save.meeting);
    if (failure)
        std::rethrow_exception(failure);
}

void quiting()
{
    // A signal that came while a question or a save's message was up has made the saves of its
    // ending and ended the program: the goodbye is this Quit's alone.
    const int endingsBefore = app::endings();
    if (!app::askToSaveWork() || app::endings() != endingsBefore)
        return;
    app::saveForTheEnd();
    if (app::endings() != endingsBefore)
        return;
    saybye();
}

void saybye()
{
    app::goodbye& window = app::goodbye::get();
    window.show();
    window.raise();
    window.activateWindow();
}

} // namespace SVmodule
