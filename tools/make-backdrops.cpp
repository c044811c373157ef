// Draws the backdrop pictures that come with the program: plain colour gradients of our own making,
// 1024 x 768 JPEG files for the projector's "Images" folder.
//
//     make-backdrops FOLDER
//
// The folder is made when missing. A folder that already holds anything is refused, so the
// pictures never mix with a user's own; the staging script runs this on a new folder only.

#include <QCoreApplication>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <array>
#include <cstdio>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kQuality = 92; // high enough that the long gradients show no bands

struct Backdrop
{
    const char* name;
    std::array<QRgb, 3> stops; // top, middle and bottom colour
};

// Dark enough at the top for white words, light enough at the bottom to stay calm.
constexpr Backdrop kBackdrops[] = {
    {"Blue dawn.jpg", {qRgb(0x0b, 0x1d, 0x4a), qRgb(0x2f, 0x5f, 0xa8), qRgb(0xa9, 0xc6, 0xe8)}},
    {"Evening gold.jpg", {qRgb(0x3a, 0x1c, 0x4a), qRgb(0xb5, 0x52, 0x3b), qRgb(0xf2, 0xb4, 0x5a)}},
    {"Still green.jpg", {qRgb(0x0f, 0x3b, 0x2e), qRgb(0x2f, 0x7a, 0x55), qRgb(0xcf, 0xe3, 0xb0)}},
};

int blend(int a, int b, double t)
{
    return int(a + (b - a) * t + 0.5);
}

QRgb mix(QRgb a, QRgb b, double t)
{
    return qRgb(blend(qRed(a), qRed(b), t), blend(qGreen(a), qGreen(b), t), blend(qBlue(a), qBlue(b), t));
}

QImage draw(const Backdrop& backdrop)
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    const auto& [top, middle, bottom] = backdrop.stops;
    for (int y = 0; y < kHeight; ++y) {
        const double t = double(y) / (kHeight - 1);
        const QRgb row = t < 0.5 ? mix(top, middle, t * 2) : mix(middle, bottom, t * 2 - 1);
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            // A little shade towards the right keeps the picture from looking flat.
            line[x] = mix(row, qRgb(0, 0, 0), 0.15 * x / (kWidth - 1));
        }
    }
    return image;
}

int fail(const QString& message)
{
    std::fprintf(stderr, "make-backdrops: %s\n", qPrintable(message));
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv); // the JPEG writer is a plugin, found through the application
    if (argc != 2) {
        std::fprintf(stderr, "usage: make-backdrops FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    QDir dir(folder);
    if (!QDir().mkpath(folder))
        return fail(QStringLiteral("cannot make the folder ") + folder);
    if (!dir.isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
        return fail(QStringLiteral("the folder is not empty: ") + folder);

    for (const Backdrop& backdrop : kBackdrops) {
        const QString path = dir.filePath(QString::fromUtf8(backdrop.name));
        if (!draw(backdrop).save(path, "JPEG", kQuality))
            return fail(QStringLiteral("cannot write ") + path);
        // What ships must open: read the picture back before calling it done.
        if (QImageReader(path).size() != QSize(kWidth, kHeight) || QImage(path).isNull())
            return fail(QStringLiteral("cannot read back ") + path);
    }
    return 0;
}
