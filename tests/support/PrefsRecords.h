/*
 * Compares two preference records field by field, each with its own EXPECT_EQ, so a mismatch names
 * the differing field and the checks go on past the first difference.
 */
#pragma once

#include "store/PrefsFile.h"

#include <gtest/gtest.h>

// Every value of two preference records alike.
inline void expectSamePrefs(const store::PrefsRecord& a, const store::PrefsRecord& b)
{
    EXPECT_EQ(a.myname, b.myname);
    EXPECT_EQ(a.myrole, b.myrole);
    EXPECT_EQ(a.mychurch, b.mychurch);
    EXPECT_EQ(a.headings, b.headings);
    EXPECT_EQ(a.lyricsFont, b.lyricsFont);
    EXPECT_EQ(a.lyricsSize, b.lyricsSize);
    EXPECT_EQ(a.songTypes, b.songTypes);
    EXPECT_EQ(a.listNames, b.listNames);
    EXPECT_EQ(a.paperA4, b.paperA4);
    EXPECT_EQ(a.top, b.top);
    EXPECT_EQ(a.left, b.left);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
}
