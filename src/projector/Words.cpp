#include "projector/Words.h"

Words::Words() : SvWindow(QStringLiteral("Words"))
{
    setWindowTitle(QStringLiteral("Selvane"));
}
