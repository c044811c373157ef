/*
 * Maps font names kept from the original layout to families found on Linux. Times names go to
 * Liberation Serif, fixed-width names to Liberation Mono, and sans-serif names to Liberation Sans.
 * An empty or system name takes the application's font, and any other name passes through trimmed;
 * widgetFont then builds a QFont on that family.
 */
#include "platformgui/Fonts.h"

#include <QApplication>

namespace platform {

namespace fonts {

QString family(const QString& originalName)
{
    const QString n = originalName.trimmed();
    // Names are compared trimmed and with case ignored, so " times new roman" counts as Times New
    // Roman.
    if (n.compare(QLatin1String("Times"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("Times CE"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("Times New Roman"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Serif");
    if (n.compare(QLatin1String("Courier"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("Courier New"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("Andale Mono"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("Monaco"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Mono");
    if (n.compare(QLatin1String("Geneva"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("Helvetica"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("Arial"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("Lucida Grande"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("Liberation Sans");
    // These follow whatever family the application's default font has.
    if (n.isEmpty() || n.compare(QLatin1String("System"), Qt::CaseInsensitive) == 0 ||
        n.compare(QLatin1String("SmallSystem"), Qt::CaseInsensitive) == 0)
        return QApplication::font().family();
    return n;
}

QFont widgetFont(const QString& originalName, int pixelSize, bool bold, bool italic)
{
    QFont f(family(originalName));
    // A size of zero or less becomes 12 pixels.
    f.setPixelSize(pixelSize > 0 ? pixelSize : 12);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace fonts

} // namespace platform
