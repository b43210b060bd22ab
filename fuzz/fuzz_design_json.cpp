// The JSON template reader on any bytes, as a template file is read, and the
// batch column edits on the same bytes taken as a path and a value. A design
// it accepts must come back unchanged from its own JSON form.

#include "DesignFile.h"
#include "DesignJson.h"
#include "FieldPath.h"

#include <QCoreApplication>

#include <cstdlib>

using namespace vermilion;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    const DesignFileResult read = ReadDesignBytes(bytes, QStringLiteral("fuzz.json"));
    if (read.status == TemplateFileStatus::Ok) {
        const SealDesign design{*read.record, read.extension};
        const DesignJsonResult again = DesignFromJson(DesignToJson(design), DefaultJsonBase());
        if (!again.design || !(*again.design == design))
            std::abort();
    }
    // "path=value" as one batch cell.
    const QString text = QString::fromUtf8(bytes);
    const qsizetype equals = text.indexOf(QLatin1Char('='));
    if (equals > 0) {
        SealDesign design = DefaultJsonBase();
        (void)EditDesignField(design, text.left(equals), text.mid(equals + 1));
    }
    return 0;
}
