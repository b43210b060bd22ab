/*
 * Builds an incremental update over a PDF read by PdfInput: opening records the source's object
 * count and the position of its last cross-reference data, callers then add objects or mark
 * existing ones changed, and write serialises only those objects and hands them to AppendUpdate
 * with a trailer taken from the document. Open failures come back as a StampFailure through an
 * optional pointer, never as an exception. Separate helpers count filled signature fields, read
 * the document's DocMDP permission and collect form field names.
 */
#include "PdfRevision.h"

#include "FormFields.h"
#include "PdfInput.h"

#include <QFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFExc.hh>

#include <exception>
#include <functional>

namespace vermilion {

namespace {

StampFailure Unreadable(const QString& path)
{
    return FileStampFailure(StampError::NotReadablePdf, path);
}

// Gives 0 when there is no DocMDP reference, its /P when that is 1 to 3, and 2 when /P is missing
// or out of range; at most 64 references are looked at.
int DocMdpOf(QPDFObjectHandle signature)
{
    if (!signature.isDictionary())
        return 0;
    QPDFObjectHandle references = signature.getKey("/Reference");
    if (!references.isArray())
        return 0;
    for (int i = 0; i < references.getArrayNItems() && i < 64; ++i) {
        QPDFObjectHandle reference = references.getArrayItem(i);
        if (!reference.isDictionary())
            continue;
        QPDFObjectHandle method = reference.getKey("/TransformMethod");
        if (!method.isName() || method.getName() != "/DocMDP")
            continue;
        QPDFObjectHandle p = reference.getKey("/TransformParams").isDictionary()
            ? reference.getKey("/TransformParams").getKey("/P")
            : QPDFObjectHandle::newNull();
        if (p.isInteger() && p.getIntValue() >= 1 && p.getIntValue() <= 3)
            return int(p.getIntValue());
        // The first DocMDP reference decides, whatever follows it.
        return 2; // the default permission
    }
    return 0;
}

} // namespace

std::unique_ptr<PdfRevision> PdfRevision::open(const QString& path, StampFailure* failure)
{
    try {
        // A PdfProblem from reading passes on its own reason; any other exception counts as an
        // unreadable file, and nothing is returned.
        return over(std::make_unique<PdfInput>(path), path, failure);
    } catch (const PdfProblem& problem) {
        if (failure)
            *failure = problem.failure;
    } catch (const std::exception&) {
        if (failure)
            *failure = Unreadable(path);
    }
    return nullptr;
}

std::unique_ptr<PdfRevision> PdfRevision::over(std::unique_ptr<PdfInput> input, const QString& path,
                                               StampFailure* failure)
{
    auto fail = [&](const StampFailure& why) -> std::unique_ptr<PdfRevision> {
        if (failure)
            *failure = why;
        return nullptr;
    };
    std::unique_ptr<PdfRevision> revision(new PdfRevision);
    revision->m_input = std::move(input);
    QPDF& pdf = revision->pdf();
    try {
        QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
        // /Size counts only from 1 to 2^30 - 1, otherwise 0, and is then raised to one past the
        // highest object number in the cross-reference table: /Size 12 with object 15 listed gives
        // 16.
        revision->m_sourceSize = size.isInteger() && size.getIntValue() > 0 && size.getIntValue() < (1 << 30)
            ? int(size.getIntValue())
            : 0;
        for (const auto& [objGen, entry] : pdf.getXRefTable())
            revision->m_sourceSize = std::max(revision->m_sourceSize, objGen.getObj() + 1);
        // The root must be an indirect object so the appended trailer can refer to it.
        if (!pdf.getTrailer().getKey("/Root").isIndirect() || !pdf.getRoot().isDictionary())
            return fail(Unreadable(path));
    } catch (const std::exception&) {
        return fail(Unreadable(path));
    }
    const std::optional<PdfTail> tail = ReadPdfTail(revision->source());
    // An unreadable tail is kept as offset -1, which repaired() reports.
    revision->m_tail = tail ? *tail : PdfTail{-1, false};
    return revision;
}

bool PdfRevision::repaired() const
{
    // True when the tail could not be read or qpdf warned, whether at opening or at any time
    // since.
    return m_tail.lastXrefOffset < 0 || m_input->warned() || m_input->pdf().anyWarnings();
}

void PdfRevision::markChanged(QPDFObjectHandle object)
{
    // A direct object has no number of its own; the indirect object holding it must be marked
    // instead.
    if (object.isIndirect())
        m_changed.insert(object.getObjGen());
}

QPDFObjectHandle PdfRevision::add(QPDFObjectHandle object)
{
    // qpdf numbers new objects after the highest one it holds; numbers the
    // source lists as free at its end are skipped with placeholders.
    while (int(pdf().getObjectCount()) + 1 < m_sourceSize)
        pdf().makeIndirectObject(QPDFObjectHandle::newNull());
    QPDFObjectHandle added = pdf().makeIndirectObject(object);
    m_added.push_back(added);
    return added;
}

std::optional<AppendedUpdate> PdfRevision::write(const std::map<int, QByteArray>& customBodies,
                                                StampFailure* failure)
{
    try {
        // Objects brought in from elsewhere (the seal's form and what it
        // uses) are new too: everything numbered from the first new number.
        std::set<QPDFObjGen> written = m_changed;
        int first = m_sourceSize;
        for (const QPDFObjectHandle& added : m_added)
            first = std::min(first, added.getObjectID());
        const int last = int(pdf().getObjectCount());
        std::vector<UpdateObject> objects;
        for (QPDFObjGen objGen : m_changed)
            objects.push_back({objGen.getObj(), objGen.getGen(), {}});
        // Every number from the source's size up to the highest held is written, which covers
        // objects brought in by copying as well as those passed to add.
        for (int number = std::max(first, m_sourceSize); number <= last; ++number) {
            QPDFObjectHandle object = pdf().getObjectByID(number, 0);
            // Nulls are the padding from add and are skipped unless a custom body is given for
            // that number.
            if (object.isNull() && !customBodies.count(number))
                continue; // a placeholder for a free number
            objects.push_back({number, 0, {}});
        }
        for (UpdateObject& entry : objects) {
            const auto custom = customBodies.find(entry.number);
            // A custom body replaces the serialised object of that number, whether changed or new.
            if (custom != customBodies.end()) {
                entry.body = custom->second;
                continue;
            }
            QPDFObjectHandle object = pdf().getObjectByID(entry.number, entry.generation);
            // The stream's data is written as held (still encoded) with /Length set to its real
            // byte count, on a copy so the dictionary qpdf holds stays unchanged.
            if (object.isStream()) {
                std::shared_ptr<Buffer> data = object.getRawStreamData();
                QPDFObjectHandle dict = object.getDict().unsafeShallowCopy();
                dict.replaceKey("/Length", QPDFObjectHandle::newInteger(qint64(data->getSize())));
                entry.body = QByteArray::fromStdString(dict.unparse()) + "\nstream\n";
                entry.body.append(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
                entry.body.append("\nendstream");
            } else {
                // Writes the object's own content rather than a reference to it.
                entry.body = QByteArray::fromStdString(object.unparseResolved());
            }
        }
        UpdateTrailer trailer;
        QPDFObjectHandle t = pdf().getTrailer();
        trailer.root = QByteArray::fromStdString(t.getKey("/Root").unparse());
        // /Info is carried only when indirect and /ID only when it is an array; /Root is always
        // carried.
        if (t.getKey("/Info").isIndirect())
            trailer.info = QByteArray::fromStdString(t.getKey("/Info").unparse());
        if (t.getKey("/ID").isArray())
            trailer.id = QByteArray::fromStdString(t.getKey("/ID").unparse());
        trailer.size = m_sourceSize;
        return AppendUpdate(source(), m_tail, objects, trailer);
    } catch (const std::exception& e) {
        // Any exception while writing becomes a library failure with its message, and nothing is
        // returned.
        if (failure)
            *failure = LibraryStampFailure(e.what());
        return std::nullopt;
    }
}

SignatureState ReadSignatureState(QPDF& pdf)
{
    SignatureState state;
    WalkFormFields(pdf, [&state](const FormField& field) {
        // Only signature fields whose /V is a dictionary, that is, filled signatures, are counted.
        if (field.type == "/Sig" && field.dict.getKey("/V").isDictionary())
            ++state.signatures;
        return true;
    });
    // The permission comes from the signature in the catalog's /Perms /DocMDP; it stays 0 without
    // one.
    QPDFObjectHandle perms = pdf.getRoot().getKey("/Perms");
    if (perms.isDictionary())
        state.docMdp = DocMdpOf(perms.getKey("/DocMDP"));
    return state;
}

std::set<std::string> FormFieldNames(QPDF& pdf)
{
    std::set<std::string> names;
    WalkFormFields(pdf, [&names](const FormField& field) {
        // The set keeps each name once however many fields share it.
        names.insert(field.name);
        return true;
    });
    return names;
}

} // namespace vermilion
