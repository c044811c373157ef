#include "projector/ProjectorSetup.h"

#include "platform/AppFolder.h"
#include "projector/Pjwindow.h"
#include "projector/Words.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>

namespace projector {

QStringList imageNames()
{
    const QDir images(AppFolder::child(QStringLiteral("Images")));
    return images.entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
}

QStringList installedFonts()
{
    return QFontDatabase::families();
}

} // namespace projector

namespace SVmodule {

void loadimages()
{
    if (!QFileInfo(AppFolder::child(QStringLiteral("Images"))).isDir())
        return;
    Pjwindow& desk = Pjwindow::get();
    for (const QString& name : projector::imageNames())
        desk.backdrops->addItem(name);
    if (desk.backdrops->count() > 0)
        desk.backdrops->setCurrentIndex(0);
    desk.hide();
    Words::get().hide();
}

void getfonts()
{
    const QStringList families = projector::installedFonts();
    if (families.size() < 2)
        return;
    Pjwindow& desk = Pjwindow::get();
    for (qsizetype i = 1; i < families.size(); ++i)
        desk.fontpopup->addItem(families[i]);
}

} // namespace SVmodule
