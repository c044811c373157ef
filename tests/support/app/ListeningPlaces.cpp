/*
 * Points XDG_RUNTIME_DIR and TMPDIR at fresh temporary folders while the object lives, then
 * restores both. A variable that was unset is told apart from one set to empty.
 */
#include "ListeningPlaces.h"

#include <QFile>
#include <unistd.h>

ListeningPlaces::ListeningPlaces(bool runtime)
    : m_oldRuntime(qgetenv("XDG_RUNTIME_DIR")), m_hadRuntime(qEnvironmentVariableIsSet("XDG_RUNTIME_DIR")),
      m_oldTemporary(qgetenv("TMPDIR")), m_hadTemporary(qEnvironmentVariableIsSet("TMPDIR"))
{
    // With runtime false, XDG_RUNTIME_DIR is removed and the runtime folder goes unnamed.
    setRuntime(runtime ? m_runtime.path() : QString());
    qputenv("TMPDIR", QFile::encodeName(m_temporary.path()));
}

ListeningPlaces::~ListeningPlaces()
{
    if (m_hadRuntime)
        qputenv("XDG_RUNTIME_DIR", m_oldRuntime);
    else
        qunsetenv("XDG_RUNTIME_DIR");
    if (m_hadTemporary)
        qputenv("TMPDIR", m_oldTemporary);
    else
        qunsetenv("TMPDIR");
}

void ListeningPlaces::setRuntime(const QString& path)
{
    if (path.isEmpty())
        qunsetenv("XDG_RUNTIME_DIR");
    else
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(path));
}

QString ListeningPlaces::ownTemporary() const
{
    // For user id 1000, this gives <temporary>/selvane-1000.
    return m_temporary.filePath(QStringLiteral("selvane-%1").arg(::getuid()));
}
