#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

// The folders where a copy of the program listens for later starts, the test's own while this
// lives: $XDG_RUNTIME_DIR (a fresh private folder, or none) and the system's temporary folder
// (TMPDIR), for the program in the test and the programs the test starts alike; put back as they
// were at the end.
class ListeningPlaces
{
public:
    explicit ListeningPlaces(bool runtime = true);
    ~ListeningPlaces();
    ListeningPlaces(const ListeningPlaces&) = delete;
    ListeningPlaces& operator=(const ListeningPlaces&) = delete;

    // The fresh runtime folder (mode 0700), whether or not $XDG_RUNTIME_DIR names it.
    QString runtime() const { return m_runtime.path(); }
    // $XDG_RUNTIME_DIR names another item from now on (none when empty).
    static void setRuntime(const QString& path);
    QString temporary() const { return m_temporary.path(); }
    // The folder the program makes in the temporary folder, where it listens without a runtime folder.
    QString ownTemporary() const;

private:
    QTemporaryDir m_runtime;
    QTemporaryDir m_temporary;
    QByteArray m_oldRuntime;
    bool m_hadRuntime;
    QByteArray m_oldTemporary;
    bool m_hadTemporary;
};
