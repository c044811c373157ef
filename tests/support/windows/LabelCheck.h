#pragma once

#include "shell/FittedLabel.h"

#include <gtest/gtest.h>

// Whether every letter of the lines, drawn as the layout places them, lies whole inside a box of
// `size`, clear of the letters of the lines beside it: the glyphs measured by the font's metrics.
::testing::AssertionResult lettersInside(const shell::LinesLayout& layout, const QStringList& lines,
                                         const QSize& size);

// The same for a label's own text and box, as it draws them.
::testing::AssertionResult lettersInside(const QLabel* label);
