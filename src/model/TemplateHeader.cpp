/*
 * Writes and checks the version number and magic text that mark a seal record as a template.
 */
#include "TemplateHeader.h"

#include "FieldText.h"

namespace vermilion {

void StampTemplateHeader(SealTemplate& record)
{
    record.version = TemplateVersion;
    SetFieldText(record.magic, TemplateMagic);
}

bool HasValidTemplateHeader(const SealTemplate& record)
{
    return record.version == TemplateVersion && FieldText(record.magic) == TemplateMagic;
}

} // namespace vermilion
