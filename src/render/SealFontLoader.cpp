#include "SealFontLoader.h"

#include <QFile>
#include <QFontDatabase>
#include <QStringList>

namespace vermilion {

namespace {

int g_loadCount = 0;

QString RegisterFromResources()
{
    ++g_loadCount;
    QString family;
    for (const char* name : {":/vermilion/fonts/VermilionSealSerif-Regular.otf",
                             ":/vermilion/fonts/VermilionSealSerif-Bold.otf"}) {
        QFile file(QString::fromLatin1(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const int id = QFontDatabase::addApplicationFontFromData(file.readAll());
        if (id < 0)
            continue;
        const QStringList families = QFontDatabase::applicationFontFamilies(id);
        if (family.isEmpty() && !families.isEmpty())
            family = families.first();
    }
    return family;
}

} // namespace

QString LoadSealFontFamily()
{
    static const QString family = RegisterFromResources();
    return family;
}

int SealFontLoadCount()
{
    return g_loadCount;
}

} // namespace vermilion
