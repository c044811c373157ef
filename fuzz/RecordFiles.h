#pragma once

#include <QByteArray>
#include <QString>

namespace fuzz {

// The input read as the song file `main` at start-up and as the backup `backup` on request.
void songFiles(const QByteArray& input, const QString& main, const QString& backup);

// The input read as the members file `main` at start-up and as the backup `backup` on request.
void memberFiles(const QByteArray& input, const QString& main, const QString& backup);

} // namespace fuzz
