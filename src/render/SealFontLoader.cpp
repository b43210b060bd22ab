/*
 * Registers each of the two faces of the bundled seal font with Qt's font database at most once
 * per process, and hands out its family name. Each face holds its resource path, a once-flag
 * guarding its registration, the family found and a count of registrations. The public functions
 * differ only in which faces they register and which name they prefer.
 */
#include "SealFontLoader.h"

#include <QByteArray>
#include <QFontDatabase>
#include <QResource>
#include <QStringList>

#include <algorithm>
#include <atomic>
#include <mutex>

namespace vermilion {

namespace {

struct SealFontFace {
    const char* path;
    std::once_flag once;
    QString family;
    std::atomic<int> registrations {0};
};

SealFontFace g_regular {":/vermilion/fonts/VermilionSealSerif-Regular.otf", {}, {}, {}};
SealFontFace g_bold {":/vermilion/fonts/VermilionSealSerif-Bold.otf", {}, {}, {}};

// The face's bytes where they lie in the program (uncompressed resources),
// else unpacked.
QByteArray FaceData(const QResource& resource)
{
    if (resource.compressionAlgorithm() != QResource::NoCompression)
        return resource.uncompressedData();
    // Uncompressed data is wrapped without a copy and points into the resource itself. Compressed
    // data has to be unpacked into a buffer of its own.
    return QByteArray::fromRawData(reinterpret_cast<const char*>(resource.data()), qsizetype(resource.size()));
}

QString Register(const char* path)
{
    const QResource resource(QString::fromLatin1(path));
    if (!resource.isValid() || resource.size() <= 0)
        return QString();
    const int id = QFontDatabase::addApplicationFontFromData(FaceData(resource));
    if (id < 0)
        return QString();
    const QStringList families = QFontDatabase::applicationFontFamilies(id);
    // A face with several families gives the first. A missing, empty or rejected face gives an
    // empty name.
    return families.isEmpty() ? QString() : families.first();
}

const QString& Load(SealFontFace& face)
{
    // call_once runs the registration a single time even when it fails, so a face that could not
    // be had is never tried again. The family is written before the count rises.
    std::call_once(face.once, [&face] {
        face.family = Register(face.path);
        ++face.registrations;
    });
    return face.family;
}

} // namespace

QString LoadSealFontFace(bool bold)
{
    return Load(bold ? g_bold : g_regular);
}

QString LoadSealFontFamily()
{
    const QString& regular = Load(g_regular);
    const QString& bold = Load(g_bold);
    return regular.isEmpty() ? bold : regular;
}

QString SealFontFamilyName()
{
    for (SealFontFace* face : {&g_regular, &g_bold}) {
        // A face whose count is above zero has its family settled, so this answer needs no new
        // registration.
        if (face->registrations.load() > 0 && !face->family.isEmpty())
            return face->family;
    }
    const QString regular = LoadSealFontFace(false);
    return regular.isEmpty() ? LoadSealFontFace(true) : regular;
}

int SealFontLoadCount()
{
    // Each count only rises inside call_once, so it is 0 or 1.
    return std::max(g_regular.registrations.load(), g_bold.registrations.load());
}

} // namespace vermilion
