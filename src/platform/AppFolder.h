#pragma once

#include <QDir>
#include <QString>

namespace platform {

// The application's folder: where the data files, the help folder and "Images" live.
// It is the executable's folder unless a test has set another, known before the application object
// exists too.
class AppFolder
{
public:
    static QString path();
    static QDir dir();
    static QString child(const QString& name); // full path of an item directly inside
    static bool exists(const QString& name);
    static void setPath(const QString& path); // empty restores the executable's folder

    // The folder is held while the program runs, by a lock (flock) on the lock file kLockName in it,
    // so that a second copy started on the same folder does not load the same data and write over
    // the first one's saves. The file stays when the lock is let go: only its lock says that a copy
    // runs, so one left by a crash, a kill or a power cut, or copied with the folder, is simply
    // locked again; every user of the folder may open it for writing, as a network disk (NFS) locks
    // a file only through a descriptor open for writing. Whatever else stands at the lock's name that
    // no process holds is taken over: a lock of another user or one this user may not open for
    // writing, an empty folder of that name, a link, a pipe.
    // Starts take the guard kGuardName in turn while they look at the lock's name and act on what
    // they find there, so that what one start removes can never be another's new lock, however many
    // start together. Taking the lock never waits longer than a start takes to look (a few seconds
    // at most, else Busy).
    enum class Lock {
        Held,           // by this process, now or already
        Taken,          // by another copy of the program, which runs
        Unusable,       // the folder cannot be written (lockError() says why): nothing is held
        Unlockable,     // the disk keeps no locks (lockError()): nothing is held, no second copy kept out
        NotMade,        // a lock file could not be made (a full disk, a failing device: lockError())
        NotRemovable,   // a lock no process holds, which cannot be removed (lockError())
        FolderInTheWay, // a folder of the lock's name, with items in it
        Unknowable,     // a lock that cannot be read, nor asked after, so whether a copy holds it cannot
                        // be told (lockError())
        Busy,           // another start kept the guard, or the lock's name kept changing, for longer
                        // than a start takes: nothing is held
        InTheWay,       // what stands at the guard's name cannot be used (lockError()): a folder, a link,
                        // a pipe, a file this user may not write
    };
    static Lock lock();
    static int lockError();    // the system's error number behind the last lock() that failed
    static QString lockItem(); // the item the last lock() that failed is about: the lock file or the guard
    static void unlock();      // lets the folder go (the file stays); nothing when it is not held
    static const QString kLockName;
    static const QString kGuardName;
};

} // namespace platform
