#include "PdfSigner.h"

#include "AtomicFile.h"
#include "FileFailureText.h"
#include "PdfRevision.h"
#include "RevisionStamp.h"
#include "SigningIdentity.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDFObjectHandle.hh>

#include <exception>

namespace vermilion {

namespace {

StampResult Failure(const QString& message)
{
    return {false, false, message};
}

QPDFObjectHandle RectArray(const QRectF& r)
{
    return QPDFObjectHandle::newArray(std::vector<QPDFObjectHandle>{
        QPDFObjectHandle::newReal(r.left(), 4), QPDFObjectHandle::newReal(r.top(), 4),
        QPDFObjectHandle::newReal(r.right(), 4), QPDFObjectHandle::newReal(r.bottom(), 4)});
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

StampResult SignPdf(const SignRequest& request)
{
    const StampRequest& stamp = request.stamp;
    const QFileInfo source(stamp.sourcePath);
    const QFileInfo target(stamp.outputPath);
    if (target.exists() && source.exists() && target.canonicalFilePath() == source.canonicalFilePath())
        return Failure(QCoreApplication::translate("PdfStamper", "保存失败 %1：不能覆盖原文件").arg(stamp.outputPath));

    QString error;
    const std::unique_ptr<SigningIdentity> identity = SigningIdentity::load(request.p12, request.password, &error);
    if (!identity)
        return Failure(error);
    const QDateTime when = request.when.isValid() ? request.when.toUTC() : QDateTime::currentDateTimeUtc();
    if (!identity->usableAt(when, &error))
        return Failure(error);

    std::unique_ptr<PdfRevision> revision = PdfRevision::open(stamp.sourcePath, &error);
    if (!revision)
        return Failure(error);
    const qint64 reserved = 2 * (identity->certificateBytes() + 8192 + (request.timeStamp ? 16384 : 0));
    int sigNumber = 0;
    QByteArray sigBody;
    qsizetype byteRangeAt = 0;
    qsizetype contentsAt = 0;
    try {
        QPDF& pdf = revision->pdf();
        if (revision->repaired())
            return Failure(QCoreApplication::translate("PdfSigner", "无法签名：%1 已损坏，只能修复后读取；对修复后的文件签名，签下的就不是打开的文档")
                               .arg(stamp.sourcePath));
        const SignatureState state = ReadSignatureState(pdf);
        if (state.docMdp == 1)
            return Failure(QCoreApplication::translate("PdfStamper", "无法盖章：%1 已被认证签名锁定，不允许任何更改")
                               .arg(stamp.sourcePath));

        QPDFObjectHandle form;
        const std::optional<std::vector<RevisionStampPlace>> places
            = StampRevision(*revision, stamp, form, false, &error);
        if (!places)
            return {false, error.isEmpty(), error};
        const RevisionStampPlace& first = places->front();

        // The widget's appearance draws the seal's form exactly as a stamp
        // on that page would: laid on like ink (multiply blending), so the
        // page's text shows through the seal as it does under plain stamps.
        QPDFObjectHandle apDict = QPDFObjectHandle::newDictionary();
        apDict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
        apDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Form"));
        apDict.replaceKey("/BBox", RectArray(first.rect));
        QPDFObjectHandle xobjects = QPDFObjectHandle::newDictionary();
        xobjects.replaceKey("/Seal", form);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/XObject", xobjects);
        QPDFObjectHandle states = QPDFObjectHandle::newDictionary();
        states.replaceKey("/VmInk", revision->add(QPDFObjectHandle::parse("<< /Type /ExtGState /BM /Multiply >>")));
        resources.replaceKey("/ExtGState", states);
        apDict.replaceKey("/Resources", resources);
        QPDFObjectHandle appearance
            = revision->add(QPDFObjectHandle::newStream(&pdf, PlacedFormText("/Seal", first, "/VmInk")));
        appearance.getDict().replaceKey("/Type", apDict.getKey("/Type"));
        appearance.getDict().replaceKey("/Subtype", apDict.getKey("/Subtype"));
        appearance.getDict().replaceKey("/BBox", apDict.getKey("/BBox"));
        appearance.getDict().replaceKey("/Resources", resources);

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
        widget.replaceKey("/Rect", RectArray(first.rect));
        widget.replaceKey("/F", QPDFObjectHandle::newInteger(132)); // print, locked
        widget.replaceKey("/AP", ap);
        widget = revision->add(widget);

        QPDFObjectHandle page = first.page;
        QPDFObjectHandle annots = QPDFObjectHandle::newArray();
        QPDFObjectHandle oldAnnots = page.getKey("/Annots");
        for (int i = 0; oldAnnots.isArray() && i < oldAnnots.getArrayNItems(); ++i)
            annots.appendItem(oldAnnots.getArrayItem(i));
        annots.appendItem(widget);
        page.replaceKey("/Annots", annots);
        revision->markChanged(page);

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
        return Failure(QCoreApplication::translate("PdfSigner", "无法签名：%1").arg(QString::fromLocal8Bit(e.what())));
    }

    std::optional<AppendedUpdate> update = revision->write({{sigNumber, sigBody}}, &error);
    if (!update)
        return Failure(error);
    QByteArray& bytes = update->bytes;
    const qint64 object = OffsetOf(*update, sigNumber);
    if (object < 0)
        return Failure(QCoreApplication::translate("PdfSigner", "无法签名：签名字典未写出"));
    const qint64 body = object + QByteArray(QByteArray::number(sigNumber) + " 0 obj\n").size();
    const qint64 contentsStart = body + contentsAt;
    const qint64 contentsEnd = contentsStart + reserved + 2;
    const qint64 total = bytes.size();
    const QByteArray range = Padded(contentsStart) + ' ' + Padded(contentsEnd) + ' ' + Padded(total - contentsEnd);
    if (range.size() != 3 * ByteRangeDigits + 2)
        return Failure(QCoreApplication::translate("PdfSigner", "无法签名：文件过大"));
    bytes.replace(qsizetype(body + byteRangeAt), range.size(), range);

    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArrayView(bytes.constData(), qsizetype(contentsStart)));
    hash.addData(QByteArrayView(bytes.constData() + contentsEnd, qsizetype(total - contentsEnd)));
    const std::optional<QByteArray> cms = BuildCmsSignature(*identity, hash.result(), request.timeStamp, &error);
    if (!cms)
        return Failure(error);
    const QByteArray hex = cms->toHex().toUpper();
    if (hex.size() > reserved)
        return Failure(QCoreApplication::translate("PdfSigner", "无法签名：签名（%1 字节）超出预留的空间（%2 字节）").arg(cms->size()).arg(reserved / 2));
    bytes.replace(qsizetype(contentsStart + 1), hex.size(), hex);

    AtomicFile file(QFile::encodeName(stamp.outputPath).toStdString());
    if (!file.open() || !file.write(bytes.constData(), std::size_t(bytes.size())) || !file.commit())
        return Failure(FileFailureText(FileAction::Save, stamp.outputPath, file.error()));
    return {true, false, QString()};
}

} // namespace vermilion
