#pragma once

#include <QFont>
#include <QString>

namespace platform {

// The original font names stay in data and settings; this maps them to what Linux has.
namespace fonts {

QString family(const QString& originalName);

// A font for a widget: one point of the original layout is one device-independent pixel.
QFont widgetFont(const QString& originalName, int pixelSize, bool bold = false, bool italic = false);

} // namespace fonts

} // namespace platform
