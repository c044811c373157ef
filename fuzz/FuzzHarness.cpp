/*
 * Keeps one process-wide harness for every input. The first run starts an offscreen QApplication,
 * makes a temporary folder (in /dev/shm when it exists) and installs test doubles for messages,
 * file dialogs, confirmation and file-system calls, keeping pointers to them. Each run then
 * empties the folder, points the application folder at it, resets the store and the doubles, wires
 * the window hooks only for Needs::Windows targets, and calls the target. Helpers put files in the
 * folder, queue dialog answers and drop files on widgets, and any failed check or unexpected
 * exception ends in an abort.
 */
#include "FuzzTarget.h"

#include "Offscreen.h"
#include "TestSeams.h"

#include "app/App.h"
#include "platform/AppFolder.h"
#include "platform/Errors.h"
#include "platform/Files.h"
#include "platformgui/Seams.h"
#include "shell/TopHooks.h"
#include "store/SVmodule.h"
#include "store/StoreHooks.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUrl>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace fuzz {

namespace {

// A save need not reach the disk here, and syncing would slow every input a hundredfold.
class UnsyncedCalls : public platform::FileSystemCalls
{
public:
    // Returns 0, the POSIX success value, for every descriptor without syncing anything.
    int fsync(int) override { return 0; }
};

struct Harness
{
    // Null until the first setUpOnce; once it is set, setup counts as done.
    std::unique_ptr<QTemporaryDir> dir;
    // These pointers refer to doubles whose ownership went to platform::install, and are kept so
    // each run can clear what they recorded.
    TestMessages* messages = nullptr;
    TestFileDialogs* dialogs = nullptr;       // gives the names a target queued
    TestConfirmation* confirmation = nullptr; // answers no
    app::AppStoreHooks storeHooks;
    app::AppTopHooks topHooks;
};

Harness& harness()
{
    // A function-local static is made on first use, so it does not depend on the order in which
    // other statics are set up.
    static Harness h;
    return h;
}

void setUpOnce()
{
    Harness& h = harness();
    if (h.dir)
        return;
    if (!QCoreApplication::instance()) {
        useOffscreenPlatform();
        SVmodule::initialise();
        SVmodule::registerFileTypes();
        // argc and argv are static because QApplication needs them to stay valid for as long as it
        // lives.
        static int argc = 1;
        static char name[] = "selvane-fuzz";
        static char* argv[] = {name, nullptr};
        new QApplication(argc, argv); // lives as long as the process
    }
    // In memory where the system offers it: every input writes and reads files.
    const QString base =
        QDir(QStringLiteral("/dev/shm")).exists() ? QStringLiteral("/dev/shm") : QDir::tempPath();
    // QTemporaryDir replaces the XXXXXX with a unique suffix.
    h.dir = std::make_unique<QTemporaryDir>(base + QStringLiteral("/selvane-fuzz-XXXXXX"));
    auto messages = std::make_unique<TestMessages>();
    h.messages = messages.get();
    platform::install(std::move(messages));
    auto dialogs = std::make_unique<TestFileDialogs>();
    h.dialogs = dialogs.get();
    platform::install(std::move(dialogs));
    auto confirmation = std::make_unique<TestConfirmation>();
    h.confirmation = confirmation.get();
    platform::install(std::move(confirmation));
    platform::install(std::make_unique<UnsyncedCalls>());
    // An error that leaves a handler is told as the program tells it.
    platform::setUnhandledErrorEvent(&app::App::Event_UnhandledException);
}

std::map<std::string, Registered>& registry()
{
    // SELVANE_FUZZ_TARGET registers targets from static initialisers, so the map is made on first
    // use, not as a global of its own.
    static std::map<std::string, Registered> targets;
    return targets;
}

} // namespace

void run(const uint8_t* data, size_t size, Target target, Needs needs)
{
    setUpOnce();
    Harness& h = harness();
    // The folder is emptied and made again so no file from an earlier input is seen by this one.
    QDir(h.dir->path()).removeRecursively();
    QDir().mkpath(h.dir->path());
    platform::AppFolder::setPath(h.dir->path());
    SVmodule::initialise();
    platform::files::forgetNotes();
    h.messages->shown.clear();
    h.dialogs->names.clear();
    h.dialogs->requests.clear(); // what earlier inputs asked, kept by the doubles, is let go
    h.confirmation->questions.clear();
    // Data targets run with null hooks, so their readers work with no window wiring.
    store::setStoreHooks(needs == Needs::Windows ? &h.storeHooks : nullptr);
    shell::setTopHooks(needs == Needs::Windows ? &h.topHooks : nullptr);
    // The target gets its own QByteArray built from libFuzzer's buffer.
    target(QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
}

bool registerTarget(const char* name, Target target, Needs needs)
{
    // A second registration under the same name replaces the first. It always returns true, so the
    // macro can use it to initialise a static bool.
    registry()[name] = {target, needs};
    return true;
}

const std::map<std::string, Registered>& targets()
{
    return registry();
}

QString folder()
{
    return harness().dir->path();
}

QString path(const QString& name)
{
    return QDir(folder()).filePath(name);
}

void put(const QString& name, const QByteArray& bytes)
{
    QFile file(path(name));
    // A short write is a fault too, because the target would then read other bytes than the input.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        faultFound("the input could not be written to its file");
}

void remove(const QString& name)
{
    QFile::remove(path(name));
}

void choose(const QString& name)
{
    // The name is queued as a full path inside this input's folder.
    harness().dialogs->names.push_back(path(name));
}

void dropFile(QWidget* onto, const QString& name)
{
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(path(name))});
    // The enter event goes first, so the widget can accept the drag. The drop is sent whatever
    // enter did, and only then is the acceptance checked.
    QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onto, &enter);
    QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(onto, &drop);
    check(enter.isAccepted(), "a text file was refused as a drop");
}

void faultFound(const char* what)
{
    std::fprintf(stderr, "\nFAULT: %s\n", what);
    // Flushed before abort, which does not flush stdio streams, so the message reaches the log.
    std::fflush(stderr);
    std::abort();
}

void checkSame(const QStringList& actual, const QStringList& expected, const char* what)
{
    if (actual == expected)
        return;
    // Finds the first index where the lists differ, up to the shorter length. When one list is a
    // prefix of the other, i is the shorter size and that side shows as (nothing).
    const qsizetype n = std::min(actual.size(), expected.size());
    qsizetype i = 0;
    while (i < n && actual[i] == expected[i])
        ++i;
    const auto shownAt = [i](const QStringList& list) {
        // Percent-encoding, with spaces left as they are, keeps control characters and non-ASCII
        // text readable: a CR shows as %0D.
        return i < list.size() ? QString::fromLatin1(list[i].toUtf8().toPercentEncoding(" ")).toStdString()
                               : std::string("(nothing)");
    };
    std::fprintf(stderr, "\nentry %lld of %lld/%lld:\n  was    %s\n  is now %s\n", qlonglong(i),
                 qlonglong(expected.size()), qlonglong(actual.size()), shownAt(expected).c_str(),
                 shownAt(actual).c_str());
    faultFound(what);
}

bool reads(const std::function<void()>& reader)
{
    try {
        reader();
        return true;
    } catch (const platform::NilObjectError&) {
        return false;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "\n%s\n", e.what());
        faultFound("an error other than the nil-object error left the reader");
    } catch (...) {
        faultFound("something other than an error left the reader");
    }
}

const QStringList& shown()
{
    return harness().messages->shown;
}

} // namespace fuzz
