#pragma once

#include <gtest/gtest.h>

class QPushButton;

// Whether a button draws its caption whole inside its face, clear of the face's edges by a pixel
// or more, as the button is drawn: the caption's ink (the pixels of the caption's colour) is read
// from the button's own pixels.
::testing::AssertionResult captionWhole(QPushButton* button);
