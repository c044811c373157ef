#include "shell/TypeAhead.h"

#include "platform/Seams.h"

namespace shell {

namespace {
bool isSmallLetter(const QString& typed)
{
    return typed.size() == 1 && typed.at(0) >= QLatin1Char('a') && typed.at(0) <= QLatin1Char('z');
}
} // namespace

QString TypeAhead::search(const QString& typed)
{
    if (typed.isEmpty())
        return typed;
    if (!isSmallLetter(typed)) {
        m_run.clear();
        return typed;
    }
    const qint64 now = platform::systemClock().msecsNow();
    if (m_run.isEmpty() || now - m_last > kPauseMs)
        m_run.clear();
    m_run += typed;
    m_last = now;
    return m_run;
}

} // namespace shell
