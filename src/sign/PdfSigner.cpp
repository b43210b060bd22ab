#include "PdfSigner.h"

#include "AtomicFile.h"
#include "PdfRevision.h"
#include "RevisionStamp.h"
#include "SigningIdentity.h"

#include <QCryptographicHash>
#include <QFile>

#include <qpdf/QPDFObjectHandle.hh>

#include <exception>

namespace vermilion {

namespace {

SignResult Failure(const SignFailure& failure)
{
    SignResult result;
    result.failure = failure;
    return result;
}

QByteArray PdfText(const QString& text)
{
    return QByteArray::fromStdString(QPDFObjectHandle::newUnicodeString(text.toStdString()).unparse());
}

// A version name ("1.4") as a comparable number (14).
int VersionNumber(const std::string& text)
{
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 >= text.size())
        return 0;
    return std::atoi(text.substr(0, dot).c_str()) * 10 + std::atoi(text.substr(dot + 1, 1).c_str());
}

// A field name not yet in the form.
std::string FreeFieldName(QPDF& pdf)
{
    const std::set<std::string> names = FormFieldNames(pdf);
    for (int n = 1;; ++n) {
        const std::string name = "Signature" + std::to_string(n);
        if (!names.count(name))
            return name;
    }
}

constexpr int ByteRangeDigits = 10;

QByteArray Padded(qint64 value)
{
    return QByteArray::number(value).leftJustified(ByteRangeDigits, ' ');
}

} // namespace

SignResult SignPdf(const SignRequest& request)
{
    const StampRequest& stamp = request.stamp;
    // What a plain stamp refuses, signing refuses by the same check.
    if (const std::optional<StampFailure> refused = RefusedStampRequest(stamp))
        return Failure(*refused);

    SignFailure failure;
    const std::unique_ptr<SigningIdentity> identity = SigningIdentity::load(request.p12, request.password, &failure);
    if (!identity)
        return Failure(failure);
    const QDateTime when = request.when.isValid() ? request.when.toUTC() : QDateTime::currentDateTimeUtc();
    if (!identity->usableAt(when, &failure))
        return Failure(failure);

    StampFailure stampFailure;
    std::unique_ptr<PdfRevision> revision = PdfRevision::open(stamp.sourcePath, &stampFailure);
    if (!revision)
        return Failure(stampFailure);
    const qint64 reserved = 2 * (identity->certificateBytes() + 8192 + (request.timeStamp ? 16384 : 0));
    int sigNumber = 0;
    QByteArray sigBody;
    qsizetype byteRangeAt = 0;
    qsizetype contentsAt = 0;
    try {
        QPDF& pdf = revision->pdf();
        if (revision->repaired())
            return Failure(PathSignFailure(SignError::RepairedDocument, stamp.sourcePath));
        const SignatureState state = ReadSignatureState(pdf);
        if (state.docMdp == 1)
            return Failure(FileStampFailure(StampError::CertifiedNoChanges, stamp.sourcePath));
        // A certified document may gain invisible signatures or fill its
        // empty fields, never a new visible signature field.
        if (state.docMdp > 1)
            return Failure(FileStampFailure(StampError::CertifiedVisibleSignature, stamp.sourcePath));

        QPDFObjectHandle form;
        bool cancelled = false;
        const std::optional<std::vector<RevisionStampPlace>> places
            = StampRevision(*revision, stamp, form, false, &stampFailure, &cancelled);
        if (!places) {
            if (!cancelled)
                return Failure(stampFailure);
            SignResult result;
            result.cancelled = true;
            return result;
        }
        const RevisionStampPlace& first = places->front();

        // The widget's appearance draws the seal's form exactly as a stamp
        // on that page would: laid on like ink (multiply blending), so the
        // page's text shows through the seal as it does under plain stamps.
        QPDFObjectHandle ink = revision->add(QPDFObjectHandle::parse("<< /Type /ExtGState /BM /Multiply >>"));
        QPDFObjectHandle appearance = SealAppearance(*revision, form, ink, first);

        QPDFObjectHandle signature = revision->add(QPDFObjectHandle::newDictionary());
        sigNumber = signature.getObjectID();

        QPDFObjectHandle ap = QPDFObjectHandle::newDictionary();
        ap.replaceKey("/N", appearance);
        QPDFObjectHandle widget = QPDFObjectHandle::newDictionary();
        widget.replaceKey("/Type", QPDFObjectHandle::newName("/Annot"));
        widget.replaceKey("/Subtype", QPDFObjectHandle::newName("/Widget"));
        widget.replaceKey("/FT", QPDFObjectHandle::newName("/Sig"));
        widget.replaceKey("/T", QPDFObjectHandle::newUnicodeString(FreeFieldName(pdf)));
        widget.replaceKey("/V", signature);
        widget.replaceKey("/P", first.page);
        widget.replaceKey("/Rect", PdfRectArray(first.rect));
        widget.replaceKey("/F", QPDFObjectHandle::newInteger(AnnotationPrintLocked));
        widget.replaceKey("/AP", ap);
        widget = revision->add(widget);

        AddAnnotation(*revision, first.page, widget);

        QPDFObjectHandle root = pdf.getRoot();
        QPDFObjectHandle acroForm = root.getKey("/AcroForm");
        QPDFObjectHandle fields = QPDFObjectHandle::newArray();
        if (acroForm.isDictionary()) {
            QPDFObjectHandle oldFields = acroForm.getKey("/Fields");
            for (int i = 0; oldFields.isArray() && i < oldFields.getArrayNItems(); ++i)
                fields.appendItem(oldFields.getArrayItem(i));
        }
        fields.appendItem(widget);
        if (acroForm.isDictionary() && acroForm.isIndirect()) {
            revision->markChanged(acroForm);
        } else {
            acroForm = acroForm.isDictionary() ? acroForm.unsafeShallowCopy() : QPDFObjectHandle::newDictionary();
            root.replaceKey("/AcroForm", acroForm);
        }
        acroForm.replaceKey("/Fields", fields);
        acroForm.replaceKey("/SigFlags", QPDFObjectHandle::newInteger(3));

        // ETSI.CAdES.detached signatures came with PDF 1.7's extensions;
        // the raise goes into the catalog, never the header.
        QPDFObjectHandle version = root.getKey("/Version");
        const int current = std::max(VersionNumber(pdf.getPDFVersion()),
                                     version.isName() ? VersionNumber(version.getName().substr(1)) : 0);
        if (current < 17)
            root.replaceKey("/Version", QPDFObjectHandle::newName("/1.7"));
        revision->markChanged(root);

        sigBody = "<< /Type /Sig /Filter /Adobe.PPKLite /SubFilter /ETSI.CAdES.detached /ByteRange [0 ";
        byteRangeAt = sigBody.size();
        sigBody += Padded(0) + ' ' + Padded(0) + ' ' + Padded(0) + "] /Contents ";
        contentsAt = sigBody.size();
        sigBody += '<' + QByteArray(reserved, '0') + '>';
        sigBody += " /M " + PdfText(QStringLiteral("D:") + when.toString(QStringLiteral("yyyyMMddhhmmss"))
                                    + QStringLiteral("+00'00'"));
        if (!request.reason.isEmpty())
            sigBody += " /Reason " + PdfText(request.reason);
        if (!request.location.isEmpty())
            sigBody += " /Location " + PdfText(request.location);
        if (!request.contactInfo.isEmpty())
            sigBody += " /ContactInfo " + PdfText(request.contactInfo);
        sigBody += " >>";
    } catch (const std::exception& e) {
        SignFailure library(SignError::PdfLibrary);
        library.detail = QString::fromLocal8Bit(e.what());
        return Failure(library);
    }

    std::optional<AppendedUpdate> update = revision->write({{sigNumber, sigBody}}, &stampFailure);
    if (!update)
        return Failure(stampFailure);
    QByteArray& bytes = update->bytes;
    const qint64 object = OffsetOf(*update, sigNumber);
    if (object < 0)
        return Failure(SignError::SignatureNotWritten);
    const qint64 body = object + QByteArray(QByteArray::number(sigNumber) + " 0 obj\n").size();
    const qint64 contentsStart = body + contentsAt;
    const qint64 contentsEnd = contentsStart + reserved + 2;
    const qint64 total = bytes.size();
    const QByteArray range = Padded(contentsStart) + ' ' + Padded(contentsEnd) + ' ' + Padded(total - contentsEnd);
    if (range.size() != 3 * ByteRangeDigits + 2)
        return Failure(SignError::DocumentTooLarge);
    bytes.replace(qsizetype(body + byteRangeAt), range.size(), range);

    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(bytes.constData(), qsizetype(contentsStart)));
    hash.addData(QByteArrayView(bytes.constData() + contentsEnd, qsizetype(total - contentsEnd)));
    const std::optional<QByteArray> cms = BuildCmsSignature(*identity, hash.result(), request.timeStamp, &failure);
    if (!cms)
        return Failure(failure);
    const QByteArray hex = cms->toHex().toUpper();
    if (hex.size() > reserved)
        return Failure(LimitSignFailure(SignError::SignatureTooLarge, reserved / 2, cms->size()));
    bytes.replace(qsizetype(contentsStart + 1), hex.size(), hex);

    AtomicFile file(QFile::encodeName(stamp.outputPath).toStdString());
    if (!file.open() || !file.write(bytes.constData(), std::size_t(bytes.size())) || !file.commit())
        return Failure(FileStampFailure(StampError::SaveFailed, stamp.outputPath, file.error()));
    SignResult result;
    result.ok = true;
    return result;
}

} // namespace vermilion
