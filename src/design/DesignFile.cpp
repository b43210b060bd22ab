/*
 * Reads and writes templates in either the record (.cst) form or the JSON form. ReadDesignFile
 * reads the file up to a size cap and passes the bytes to ReadDesignBytes. That function picks the
 * reader from the content, not the name: the record reader, or DesignFromJson laid over the
 * default seal. On success ReadDesignFile then points relative pictures at the file's folder.
 * WriteDesignFile picks the form from the name instead. A failure carries a status, the path and
 * an error number, and a failed JSON read also carries the DesignFailure that names the bad key.
 */
#include "DesignFile.h"

#include "AtomicFile.h"
#include "DesignJson.h"
#include "FileFailureText.h"
#include "ReadableFile.h"
#include "TemplateHeader.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vermilion {

namespace {

// Skips an optional UTF-8 byte order mark and JSON whitespace; only an opening brace counts. Empty
// or all-blank bytes are not JSON, so they go to the record reader.
bool LooksLikeJson(const QByteArray& bytes)
{
    qsizetype at = bytes.startsWith("\xEF\xBB\xBF") ? 3 : 0;
    while (at < bytes.size() && (bytes[at] == ' ' || bytes[at] == '\t' || bytes[at] == '\r' || bytes[at] == '\n'))
        ++at;
    return at < bytes.size() && bytes[at] == '{';
}

// Builds a result that carries only the failure's status, path and error number.
DesignFileResult Failure(TemplateFileStatus status, const std::string& path, int errorNumber)
{
    DesignFileResult result;
    result.status = status;
    result.path = path;
    result.errorNumber = errorNumber;
    return result;
}

DesignFileResult OpenFailure(const std::string& path, int errorNumber)
{
    return Failure(TemplateFileStatus::OpenFailed, path, errorNumber);
}

// Copies the record-file result into the base part of a DesignFileResult, leaving jsonError at its
// default.
DesignFileResult Of(const TemplateFileResult& file)
{
    DesignFileResult result;
    static_cast<TemplateFileResult&>(result) = file;
    return result;
}

} // namespace

bool IsJsonTemplatePath(const QString& path)
{
    return path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive);
}

DesignFileResult ReadDesignFile(const QString& path)
{
    const std::string name = QFile::encodeName(path).toStdString();
    // A record file is read as far as its reader takes it; a JSON one up to one byte past its limit.
    QByteArray bytes;
    int error = 0;
    // The one extra byte makes an oversized JSON file reach DesignFromJson with more than
    // MaxDesignJsonBytes, where it is refused as too large rather than parsed cut short.
    if (!ReadRegularFile(name, std::size_t(MaxDesignJsonBytes) + 1, bytes, error))
        return OpenFailure(name, error);
    // The path passed on is the one used in failure text, in the form the caller gave.
    DesignFileResult read = ReadDesignBytes(bytes, path);
    // Its pictures' relative paths are taken from its own folder (the file keeps them as written).
    if (read.status == TemplateFileStatus::Ok)
        read.extension.pictureFolder.path = QFileInfo(path).absolutePath().toStdU16String();
    return read;
}

DesignFileResult ReadDesignBytes(const QByteArray& bytes, const QString& path)
{
    // Bytes that do not open with "{" go to the record reader whole, with the byte order mark
    // check left to it.
    if (!LooksLikeJson(bytes)) {
        DesignFileResult result
            = Of(ReadTemplateFileBytes(reinterpret_cast<const std::uint8_t*>(bytes.constData()), std::size_t(bytes.size())));
        // A file that is no template is named in the words shown.
        if (result.status == TemplateFileStatus::InvalidTemplate)
            result.path = QFile::encodeName(path).toStdString();
        // Any other status keeps the path the record reader set.
        return result;
    }
    // The byte order mark is removed before parsing, since the sniffing above allowed one.
    const QByteArray json = bytes.startsWith("\xEF\xBB\xBF") ? bytes.mid(3) : bytes;
    // Keys the JSON leaves out keep the values of DefaultJsonBase, the default seal stamped with
    // the header.
    const DesignJsonResult read = DesignFromJson(json, DefaultJsonBase());
    DesignFileResult result;
    // A JSON failure keeps its key path and code in jsonError for DesignFileFailureText.
    if (!read.design) {
        result.status = TemplateFileStatus::InvalidTemplate;
        result.path = QFile::encodeName(path).toStdString();
        result.jsonError = read.error;
        return result;
    }
    result.record = read.design->record;
    result.extension = read.design->extension;
    return result;
}

DesignFileResult WriteDesignFile(const QString& path, const SealDesign& design)
{
    const std::string name = QFile::encodeName(path).toStdString();
    // Unlike reading, writing chooses the form by the name: any path not ending in ".json" is
    // written as a record file.
    if (!IsJsonTemplatePath(path))
        return Of(WriteTemplateFile(name, design.record, design.extension));
    // A copy is stamped so the caller's design is left as it was.
    SealDesign stamped = design;
    StampTemplateHeader(stamped.record);
    const QByteArray json = DesignToJsonTemplate(stamped);
    // A nonzero error number from the atomic write becomes SaveFailed; a default result means
    // success.
    if (const int error = WriteFileAtomically(name, json.constData(), std::size_t(json.size())))
        return Failure(TemplateFileStatus::SaveFailed, name, error);
    return {};
}

} // namespace vermilion
