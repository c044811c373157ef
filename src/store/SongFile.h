#pragma once

// The song library's text files: "lyrics6.svd" and its backup "lybak6.svd", with the older
// "lyrics5.svd"/"lybak5.svd" and "lyrics4.svd"/"lybak4.svd" read when the newer are missing.
namespace SVmodule {

void loadsongs();
void saveLyrics();
void BakupLyrics();
void LoadLybak();
void stripcr();
void addcr();

} // namespace SVmodule
