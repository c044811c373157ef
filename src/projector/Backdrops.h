#pragma once

#include <QImage>
#include <QString>
#include <QStringList>
#include <optional>

namespace projector {

// The backdrop pictures: the items of the folder "Images" beside the program. Nothing is ever read
// from anywhere else.

QString imagesFolder();

// The items of "Images", in the folder's order (by name, letter case ignored).
QStringList imageNames();

// The file behind a backdrop row: only a name listed from "Images" at start-up, and only while it
// still resolves to an item inside that folder (a link that leads out of it does not). Nothing
// otherwise.
std::optional<QString> backdropFile(const QString& name, const QStringList& listed);

// A picture is decoded within this much memory: a file that claims a larger picture is refused.
inline constexpr int kPictureLimitMb = 256;

// The picture in a file; a null image when it holds none that can be decoded within the limit (a
// folder, a text, a damaged or an oversized picture).
QImage readPicture(const QString& path, int limitMb = kPictureLimitMb);

} // namespace projector
