#include "PdfRevision.h"

#include "PdfInput.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFExc.hh>

#include <exception>
#include <functional>

namespace vermilion {

namespace {

constexpr int MaxFieldDepth = 32;
constexpr int MaxFields = 100000;

StampFailure Unreadable(const QString& path)
{
    return FileStampFailure(StampError::NotReadablePdf, path);
}

// Visits each field of the form with its full name and inherited /FT.
void VisitFields(QPDFObjectHandle fields, const std::string& prefix, const std::string& inheritedType, int depth,
                 int& budget, std::set<QPDFObjGen>& seen,
                 const std::function<void(QPDFObjectHandle, const std::string&, const std::string&)>& visit)
{
    if (!fields.isArray() || depth > MaxFieldDepth)
        return;
    for (int i = 0; i < fields.getArrayNItems() && budget > 0; ++i) {
        QPDFObjectHandle field = fields.getArrayItem(i);
        if (!field.isDictionary())
            continue;
        if (field.isIndirect() && !seen.insert(field.getObjGen()).second)
            continue;
        --budget;
        QPDFObjectHandle t = field.getKey("/T");
        std::string name = prefix;
        if (t.isString())
            name = prefix.empty() ? t.getUTF8Value() : prefix + "." + t.getUTF8Value();
        QPDFObjectHandle ft = field.getKey("/FT");
        const std::string type = ft.isName() ? ft.getName() : inheritedType;
        visit(field, name, type);
        VisitFields(field.getKey("/Kids"), name, type, depth + 1, budget, seen, visit);
    }
}

void VisitForm(QPDF& pdf, const std::function<void(QPDFObjectHandle, const std::string&, const std::string&)>& visit)
{
    QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
    if (!form.isDictionary())
        return;
    int budget = MaxFields;
    std::set<QPDFObjGen> seen;
    VisitFields(form.getKey("/Fields"), std::string(), std::string(), 0, budget, seen, visit);
}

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
        return 2; // the default permission
    }
    return 0;
}

} // namespace

std::unique_ptr<PdfRevision> PdfRevision::open(const QString& path, StampFailure* failure)
{
    auto fail = [&](const StampFailure& why) -> std::unique_ptr<PdfRevision> {
        if (failure)
            *failure = why;
        return nullptr;
    };
    const QFileInfo info(path);
    if (!info.exists())
        return fail(FileStampFailure(StampError::FileMissing, path));
    if (!info.isFile())
        return fail(FileStampFailure(StampError::NotRegularFile, path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return fail(Unreadable(path));
    std::unique_ptr<PdfRevision> revision(new PdfRevision);
    revision->m_source = file.readAll();
    const std::optional<PdfTail> tail = ReadPdfTail(revision->m_source);
    try {
        // The checks every stamped document passes, before qpdf reads it.
        CheckDeclaredSizes(revision->m_source, path);
    } catch (const PdfProblem& problem) {
        return fail(problem.failure);
    }
    revision->m_pdf = std::make_unique<QPDF>();
    QPDF& pdf = *revision->m_pdf;
    pdf.setSuppressWarnings(true);
    try {
        pdf.processMemoryFile(QFile::encodeName(path).constData(), revision->m_source.constData(),
                              std::size_t(revision->m_source.size()));
        if (pdf.isEncrypted())
            return fail(FileStampFailure(StampError::Encrypted, path));
        QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
        revision->m_sourceSize = size.isInteger() && size.getIntValue() > 0 && size.getIntValue() < (1 << 30)
            ? int(size.getIntValue())
            : 0;
        for (const auto& [objGen, entry] : pdf.getXRefTable())
            revision->m_sourceSize = std::max(revision->m_sourceSize, objGen.getObj() + 1);
        if (!pdf.getTrailer().getKey("/Root").isIndirect() || !pdf.getRoot().isDictionary())
            return fail(Unreadable(path));
        CheckPageTree(pdf, path);
    } catch (const PdfProblem& problem) {
        return fail(problem.failure);
    } catch (const QPDFExc& e) {
        if (e.getErrorCode() == qpdf_e_password)
            return fail(FileStampFailure(StampError::Encrypted, path));
        return fail(Unreadable(path));
    } catch (const std::exception&) {
        return fail(Unreadable(path));
    }
    if (!tail)
        revision->m_tail = PdfTail{-1, false};
    else
        revision->m_tail = *tail;
    return revision;
}

bool PdfRevision::repaired() const
{
    return m_tail.lastXrefOffset < 0 || m_pdf->anyWarnings();
}

void PdfRevision::markChanged(QPDFObjectHandle object)
{
    if (object.isIndirect())
        m_changed.insert(object.getObjGen());
}

QPDFObjectHandle PdfRevision::add(QPDFObjectHandle object)
{
    // qpdf numbers new objects after the highest one it holds; numbers the
    // source lists as free at its end are skipped with placeholders.
    while (int(m_pdf->getObjectCount()) + 1 < m_sourceSize)
        m_pdf->makeIndirectObject(QPDFObjectHandle::newNull());
    QPDFObjectHandle added = m_pdf->makeIndirectObject(object);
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
        const int last = int(m_pdf->getObjectCount());
        std::vector<UpdateObject> objects;
        for (QPDFObjGen objGen : m_changed)
            objects.push_back({objGen.getObj(), objGen.getGen(), {}});
        for (int number = std::max(first, m_sourceSize); number <= last; ++number) {
            QPDFObjectHandle object = m_pdf->getObjectByID(number, 0);
            if (object.isNull() && !customBodies.count(number))
                continue; // a placeholder for a free number
            objects.push_back({number, 0, {}});
        }
        for (UpdateObject& entry : objects) {
            const auto custom = customBodies.find(entry.number);
            if (custom != customBodies.end()) {
                entry.body = custom->second;
                continue;
            }
            QPDFObjectHandle object = m_pdf->getObjectByID(entry.number, entry.generation);
            if (object.isStream()) {
                std::shared_ptr<Buffer> data = object.getRawStreamData();
                QPDFObjectHandle dict = object.getDict().unsafeShallowCopy();
                dict.replaceKey("/Length", QPDFObjectHandle::newInteger(qint64(data->getSize())));
                entry.body = QByteArray::fromStdString(dict.unparse()) + "\nstream\n";
                entry.body.append(reinterpret_cast<const char*>(data->getBuffer()), qsizetype(data->getSize()));
                entry.body.append("\nendstream");
            } else {
                entry.body = QByteArray::fromStdString(object.unparseResolved());
            }
        }
        UpdateTrailer trailer;
        QPDFObjectHandle t = m_pdf->getTrailer();
        trailer.root = QByteArray::fromStdString(t.getKey("/Root").unparse());
        if (t.getKey("/Info").isIndirect())
            trailer.info = QByteArray::fromStdString(t.getKey("/Info").unparse());
        if (t.getKey("/ID").isArray())
            trailer.id = QByteArray::fromStdString(t.getKey("/ID").unparse());
        trailer.size = m_sourceSize;
        return AppendUpdate(m_source, m_tail, objects, trailer);
    } catch (const std::exception& e) {
        if (failure)
            *failure = LibraryStampFailure(e.what());
        return std::nullopt;
    }
}

SignatureState ReadSignatureState(QPDF& pdf)
{
    SignatureState state;
    VisitForm(pdf, [&](QPDFObjectHandle field, const std::string&, const std::string& type) {
        if (type == "/Sig" && field.getKey("/V").isDictionary())
            ++state.signatures;
    });
    QPDFObjectHandle perms = pdf.getRoot().getKey("/Perms");
    if (perms.isDictionary())
        state.docMdp = DocMdpOf(perms.getKey("/DocMDP"));
    return state;
}

std::set<std::string> FormFieldNames(QPDF& pdf)
{
    std::set<std::string> names;
    VisitForm(pdf, [&](QPDFObjectHandle, const std::string& name, const std::string&) { names.insert(name); });
    return names;
}

} // namespace vermilion
