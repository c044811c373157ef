/*
 * Checks the desk's backdrop list: how the images folder is listed at start-up, how a chosen
 * picture is drawn on the output window's canvas, and which names are ever read from disk. The
 * fixture builds an Images folder in the test directory holding a real picture, a sub-folder and a
 * text file with a picture's name, after which SVmodule::loadimages fills the list. Choosing any
 * item sets the back colour to kPictureBack, and the presets and the list's first row take the
 * picture away again. A last test checks readPicture's memory limit on its own.
 */
#include "DeskTestSupport.h"

#include "projector/Backdrops.h"
#include "projector/ProjectorSetup.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRadioButton>

namespace {
// The back colour set whenever an item of the folder is chosen, whether it turns out to be a
// picture or not.
const QColor kPictureBack(0xFE, 0xFF, 0xF7);
// The back colour of the yellow on blue preset, expected once a picture has been refused or taken
// away.
const QColor kYellowOnBlue(0x10, 0x08, 0xAD);

// The fixture's four upright stripes, each a quarter of a picture twice as wide as it is high.
const QColor kStripes[] = {QColor(255, 0, 0), QColor(0, 160, 0), QColor(0, 0, 255), QColor(255, 255, 0)};

class BackdropTest : public DeskTest
{
protected:
    // An "Images" folder as a church keeps one: pictures, and other things put there.
    void makeImages()
    {
        // mkpath makes Images and the sub-folder in one step; the sub-folder is listed but must
        // show nothing.
        QDir(m_dir.path()).mkpath(QStringLiteral("Images/Old pictures"));
        copyFixture(QStringLiteral("projector/stripes.png"), QStringLiteral("Images/Stripes.png"));
        // A .png name holding plain text, so the listing goes by name alone and a failed read must
        // show nothing.
        writeFile(QStringLiteral("Images/notes.png"), "Not a picture at all");
    }

    static void choose(projector::Pjwindow& d, const QString& row)
    {
        d.backdrops->setCurrentText(row);
        // Asserted because setCurrentText leaves the list unchanged when no row matches, which
        // would otherwise hide a missing row.
        ASSERT_EQ(d.backdrops->currentText(), row);
    }

    // True while the canvas holds a non-null backdrop image.
    static bool pictureOnShow() { return !projector::Words::get().Canvas1->backdrop().isNull(); }
};
} // namespace

TEST_F(BackdropTest, LoadImagesListsEveryItemOfTheFolderAndHidesBothWindows)
{
    makeImages();
    // The output window is made first so the test can see loadimages hide it.
    projector::Words::get();
    SVmodule::loadimages();
    projector::Pjwindow& d = projector::Pjwindow::get();
    // Every item of the folder follows the fixed first row, the sub-folder and the text file
    // included.
    EXPECT_EQ(menuRows(d.backdrops),
              QStringList({"Select image", "notes.png", "Old pictures", "Stripes.png"}));
    EXPECT_EQ(d.backdrops->currentIndex(), 0);
    EXPECT_FALSE(d.isVisible());
    EXPECT_FALSE(projector::Words::get().isVisible());
    EXPECT_FALSE(pictureOnShow());
}

TEST_F(BackdropTest, AnEmptyFolderListsNothingButStillHidesBothWindows)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("Images"));
    projector::Words::get();
    SVmodule::loadimages();
    EXPECT_EQ(menuRows(projector::Pjwindow::get().backdrops), QStringList{"Select image"});
    EXPECT_FALSE(projector::Pjwindow::get().isVisible());
    EXPECT_FALSE(projector::Words::get().isVisible());
}

TEST_F(BackdropTest, AChosenPictureFillsTheCanvasWithoutDistortion)
{
    makeImages();
    SVmodule::loadimages();
    projector::Pjwindow& d = desk();
    choose(d, QStringLiteral("Stripes.png"));
    ASSERT_TRUE(pictureOnShow());
    EXPECT_EQ(projector::Words::get().backColour(), kPictureBack);

    // The canvas is 590 by 326: the 2:1 picture is scaled to its height, 652 wide, and centred,
    // so 31 points are cut from either side and each stripe is 163 wide. Stretched to the canvas,
    // the stripes would meet at 147 and 442 instead of 132 and 458.
    const QImage canvas = projector::Words::get().Canvas1->grab().toImage();
    // The stripe arithmetic above rests on this size; any other canvas would move every edge.
    ASSERT_EQ(canvas.size(), QSize(590, 326));
    // Pairs of x and the stripe expected there; the samples straddle the edges at 132, 295 and
    // 458, and 140 and 450 would fall in other stripes had the picture been stretched to 147 and
    // 442.
    const std::pair<int, int> at[] = {{0, 0},   {125, 0}, {140, 1}, {290, 1},
                                      {300, 2}, {450, 2}, {465, 3}, {589, 3}};
    for (const auto& [x, stripe] : at)
        for (int y : {0, 163, 325})
            EXPECT_EQ(canvas.pixelColor(x, y), kStripes[stripe]) << x << "," << y;
}

TEST_F(BackdropTest, WhatIsNotAPictureShowsNoneAndSaysNothing)
{
    makeImages();
    SVmodule::loadimages();
    projector::Pjwindow& d = desk();
    for (const char* row : {"notes.png", "Old pictures"}) {
        SCOPED_TRACE(row);
        // The preset first, so a back colour left from the last pass cannot hide a choice that
        // failed.
        click(d.yonbbutt);
        choose(d, QStringLiteral("Stripes.png"));
        ASSERT_TRUE(pictureOnShow());
        choose(d, QLatin1String(row));
        EXPECT_FALSE(pictureOnShow());
        EXPECT_EQ(projector::Words::get().backColour(), kPictureBack); // the item is there, though no picture
    }
    // Neither the text file nor the folder raises a message or a beep.
    EXPECT_TRUE(seams.messages->shown.isEmpty());
    EXPECT_EQ(seams.messages->beeps, 0);
}

TEST_F(BackdropTest, SelectImageAndThePresetsTakeThePictureAway)
{
    makeImages();
    SVmodule::loadimages();
    projector::Pjwindow& d = desk();
    click(d.yonbbutt);
    choose(d, QStringLiteral("Stripes.png"));
    ASSERT_TRUE(pictureOnShow());
    EXPECT_TRUE(d.yonbbutt->isChecked()); // a backdrop chosen by hand leaves the preset marked

    // "Select image" names no item: the picture goes, the back colour stays.
    choose(d, QStringLiteral("Select image"));
    EXPECT_FALSE(pictureOnShow());
    EXPECT_EQ(projector::Words::get().backColour(), kPictureBack);
    EXPECT_EQ(d.ptcolour->currentText(), QStringLiteral("yellow"));

    // Each preset, the one already marked included, must clear the picture and put the list back
    // on its first row.
    for (QRadioButton* preset : {d.bonwbutt, d.wonbbutt, d.yonbbutt, d.yonrbutt}) {
        choose(d, QStringLiteral("Stripes.png"));
        click(preset);
        EXPECT_FALSE(pictureOnShow()) << preset->text().toStdString();
        EXPECT_EQ(d.backdrops->currentText(), QStringLiteral("Select image"));
    }
    // The back colour is now that of the last preset clicked, yellow on red.
    EXPECT_EQ(projector::Words::get().backColour(), QColor(0x85, 0x08, 0x08));
}

TEST_F(BackdropTest, AnItemNamedSelectImageIsShownByTheFirstRowButNeverOverAPreset)
{
    makeImages();
    // A real picture named like the list's fixed first row, so the two rows differ only by
    // position.
    copyFixture(QStringLiteral("projector/stripes.png"), QStringLiteral("Images/Select image"));
    SVmodule::loadimages();
    projector::Pjwindow& d = desk();
    EXPECT_EQ(menuRows(d.backdrops),
              QStringList({"Select image", "notes.png", "Old pictures", "Select image", "Stripes.png"}));
    // Row 3 is the file of that name and row 0 the fixed first row, and both show the picture;
    // index 2 is set first so that each move to the row is a fresh change.
    for (int row : {3, 0}) {
        click(d.yonbbutt);
        d.backdrops->setCurrentIndex(2);
        d.backdrops->setCurrentIndex(row);
        EXPECT_TRUE(pictureOnShow()) << row;
        EXPECT_EQ(projector::Words::get().backColour(), kPictureBack) << row;
    }
    // After a preset click the picture goes and the list returns to row 0, without row 0 then
    // showing the file of the same name.
    for (int row : {0, 4}) {
        d.backdrops->setCurrentIndex(row);
        ASSERT_TRUE(pictureOnShow());
        click(d.yonbbutt);
        EXPECT_FALSE(pictureOnShow()) << row;
        EXPECT_EQ(projector::Words::get().backColour(), kYellowOnBlue) << row;
        EXPECT_EQ(d.backdrops->currentIndex(), 0);
    }
}

TEST_F(BackdropTest, OnlyANameListedFromImagesAndLyingInsideItIsEverRead)
{
    makeImages();
    copyFixture(QStringLiteral("projector/stripes.png"), QStringLiteral("Outside.png"));
    // One link leads outside the Images folder and a second, with a relative target, to the
    // picture inside it.
    ASSERT_TRUE(
        QFile::link(appPath(QStringLiteral("Outside.png")), appPath(QStringLiteral("Images/Link out.png"))));
    ASSERT_TRUE(QFile::link(QStringLiteral("Stripes.png"), appPath(QStringLiteral("Images/Link in.png"))));
    SVmodule::loadimages();
    // Put there after start-up: not listed.
    copyFixture(QStringLiteral("projector/stripes.png"), QStringLiteral("Images/Later.png"));
    projector::Pjwindow& d = desk();
    // The link leading out was listed at start-up, as row 2 after the first row and Link in.png.
    ASSERT_EQ(d.backdrops->findText(QStringLiteral("Link out.png")), 2);

    struct Case
    {
        const char* row;
        bool listed; // a row the start-up listed; the others are put in the list here
        bool shown;
    };
    const Case cases[] = {
        {"Link in.png", true, true},
        {"Link out.png", true, false},
        {"../Outside.png", false, false},
        {"Later.png", false, false},
        {"Images/../Stripes.png", false, false},
        {"/etc/hostname", false, false},
        {"Stripes.png", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        // Names the start-up did not list are added by hand, so the test sees that a row in the
        // list is not enough to be read.
        if (!c.listed)
            d.backdrops->addItem(QLatin1String(c.row));
        click(d.yonbbutt);
        choose(d, QLatin1String(c.row));
        EXPECT_EQ(pictureOnShow(), c.shown);
        // A refused name leaves the yellow on blue colour from the click before it; a picture
        // shown switches to kPictureBack.
        EXPECT_EQ(projector::Words::get().backColour(), c.shown ? kPictureBack : kYellowOnBlue);
    }
}

TEST(Pictures, APictureIsDecodedOnlyWithinTheMemoryLimit)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("large.png"));
    QImage large(1500, 1000, QImage::Format_ARGB32); // 6 MB decoded
    large.fill(Qt::darkBlue);
    ASSERT_TRUE(large.save(path));
    // 1500 by 1000 pixels at four bytes each is 6,000,000 bytes; the default limit reads it, a
    // limit of 4 returns a null image, and so does the path of a folder.
    EXPECT_EQ(projector::readPicture(path).size(), QSize(1500, 1000));
    EXPECT_TRUE(projector::readPicture(path, 4).isNull());
    EXPECT_TRUE(projector::readPicture(dir.path()).isNull());
}
