/*
 * Loads the built-in seal designs from the program's resources by identifier and gives each one
 * its display name. LoadBuiltinDesign parses the record first, then tries the bytes that follow it
 * as an extension block. LoadBuiltinTemplate keeps only the record. An unknown identifier yields
 * nothing, or an empty name.
 */
#include "BuiltinTemplates.h"

#include "ExtensionBlock.h"
#include "TemplateBytes.h"

#include <QCoreApplication>
#include <QFile>

#include <algorithm>

namespace vermilion {

namespace {

bool Known(int id)
{
    return std::find(BuiltinTemplateIds.begin(), BuiltinTemplateIds.end(), id) != BuiltinTemplateIds.end();
}

} // namespace

std::optional<BuiltinDesign> LoadBuiltinDesign(int id)
{
    // Only identifiers in BuiltinTemplateIds reach the resource path; any other number returns
    // nothing without touching the file system.
    if (!Known(id))
        return std::nullopt;
    QFile resource(QStringLiteral(":/vermilion/templates/%1.cst").arg(id));
    if (!resource.open(QIODevice::ReadOnly))
        return std::nullopt;
    // At most one record plus the largest possible extension block is read; any bytes beyond that
    // are ignored.
    const QByteArray bytes = resource.read(qint64(SealTemplateSize + ExtensionHeaderSize + MaxExtensionPayload));
    const auto* data = reinterpret_cast<const std::uint8_t*>(bytes.constData());
    const std::optional<SealTemplate> record = ReadTemplateBytes(data, std::size_t(bytes.size()));
    if (!record)
        return std::nullopt;
    BuiltinDesign design{*record, SealExtension{}};
    // A missing or unreadable extension block leaves the default extension in place instead of
    // failing the whole design.
    if (std::size_t(bytes.size()) > SealTemplateSize) {
        if (const std::optional<SealExtension> extension
            = ReadExtensionBlock(data + SealTemplateSize, std::size_t(bytes.size()) - SealTemplateSize))
            design.extension = *extension;
    }
    return design;
}

std::optional<SealTemplate> LoadBuiltinTemplate(int id)
{
    const std::optional<BuiltinDesign> design = LoadBuiltinDesign(id);
    if (!design)
        return std::nullopt;
    return design->record;
}

QString BuiltinTemplateName(int id)
{
    const auto found = std::find(BuiltinTemplateIds.begin(), BuiltinTemplateIds.end(), id);
    if (found == BuiltinTemplateIds.end())
        return {};
    // Used only by the default branch: identifier 325 sits at index 2 and is named with the number
    // 3.
    const int position = int(found - BuiltinTemplateIds.begin());
    switch (id) {
    case 401:
        return QCoreApplication::translate("BuiltinTemplates", "公章");
    case 402:
        return QCoreApplication::translate("BuiltinTemplates", "合同专用章");
    case 403:
        return QCoreApplication::translate("BuiltinTemplates", "财务专用章");
    case 404:
        return QCoreApplication::translate("BuiltinTemplates", "发票专用章");
    case 405:
        return QCoreApplication::translate("BuiltinTemplates", "法人章");
    default:
        return QCoreApplication::translate("BuiltinTemplates", "模版%1").arg(position + 1);
    }
}

} // namespace vermilion
