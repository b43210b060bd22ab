#include "BuiltinTemplates.h"

#include "TemplateBytes.h"

#include <QFile>

#include <algorithm>

namespace vermilion {

std::optional<SealTemplate> LoadBuiltinTemplate(int id)
{
    if (std::find(BuiltinTemplateIds.begin(), BuiltinTemplateIds.end(), id) == BuiltinTemplateIds.end())
        return std::nullopt;
    QFile resource(QStringLiteral(":/vermilion/templates/%1.cst").arg(id));
    if (!resource.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = resource.read(qint64(SealTemplateSize));
    return ReadTemplateBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size()));
}

} // namespace vermilion
