/*
 * Fills the desk's backdrop and font lists at start-up. loadimages lists the picture names only
 * when the images folder is a directory, selects the first row, then hides the desk and the output
 * window, which Words::get shows when it first makes it.
 */
#include "projector/ProjectorSetup.h"

#include "projector/Backdrops.h"
#include "projector/Pjwindow.h"
#include "projector/Words.h"

#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>

namespace projector {

QStringList installedFonts()
{
    return QFontDatabase::families();
}

} // namespace projector

namespace SVmodule {

void loadimages()
{
    if (!QFileInfo(projector::imagesFolder()).isDir())
        return;
    projector::Pjwindow& desk = projector::Pjwindow::get();
    desk.listImages(projector::imageNames());
    desk.backdrops->setCurrentIndex(0);
    desk.hide();
    projector::Words::get().hide();
}

void getfonts()
{
    projector::Pjwindow::get().fontpopup->addItems(projector::installedFonts());
}

} // namespace SVmodule
