#include "SignatureVerifier.h"

#include "OpenSslSupport.h"
#include "RevisionAnalysis.h"
#include "SigningIdentity.h"

#include <QCryptographicHash>
#include <QFile>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/pkcs7.h>
#include <openssl/ts.h>
#include <openssl/x509_vfy.h>

#include <exception>
#include <functional>
#include <set>

namespace vermilion {

namespace {

constexpr int MaxFieldDepth = 32;
constexpr int MaxSignatures = 1000;

void CollectSignatures(QPDFObjectHandle fields, const std::string& prefix, const std::string& inheritedType,
                       int depth, std::set<QPDFObjGen>& seen,
                       std::vector<std::pair<std::string, QPDFObjectHandle>>& out)
{
    if (!fields.isArray() || depth > MaxFieldDepth)
        return;
    for (int i = 0; i < fields.getArrayNItems() && int(out.size()) < MaxSignatures && seen.size() < 100000; ++i) {
        QPDFObjectHandle field = fields.getArrayItem(i);
        if (!field.isDictionary() || (field.isIndirect() && !seen.insert(field.getObjGen()).second))
            continue;
        QPDFObjectHandle t = field.getKey("/T");
        std::string name = prefix;
        if (t.isString())
            name = prefix.empty() ? t.getUTF8Value() : prefix + "." + t.getUTF8Value();
        QPDFObjectHandle ft = field.getKey("/FT");
        const std::string type = ft.isName() ? ft.getName() : inheritedType;
        if (type == "/Sig" && field.getKey("/V").isDictionary())
            out.push_back({name, field.getKey("/V")});
        CollectSignatures(field.getKey("/Kids"), name, type, depth + 1, seen, out);
    }
}

// The time of an RFC 3161 token and whether it is over `signature`.
void ReadTimeStamp(CMS_SignerInfo* signer, SignatureCheck& check)
{
    const int index = CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1);
    if (index < 0)
        return;
    ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(CMS_unsigned_get_attr(signer, index), 0);
    check.timeStampMatches = false;
    check.timeStampTime = QStringLiteral("?");
    if (!value || value->type != V_ASN1_SEQUENCE)
        return;
    const unsigned char* p = value->value.sequence->data;
    PKCS7* token = d2i_PKCS7(nullptr, &p, value->value.sequence->length);
    if (!token)
        return;
    TS_TST_INFO* info = PKCS7_to_TS_TST_INFO(token);
    if (info) {
        check.timeStampTime = AsnTimeText(TS_TST_INFO_get_time(info));
        ASN1_OCTET_STRING* imprint = TS_MSG_IMPRINT_get_msg(TS_TST_INFO_get_msg_imprint(info));
        ASN1_OCTET_STRING* signature = CMS_SignerInfo_get0_signature(signer);
        const QByteArray digest = QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(signature)), ASN1_STRING_length(signature)),
            QCryptographicHash::Sha256);
        check.timeStampMatches = imprint
            && QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(imprint)), ASN1_STRING_length(imprint))
                == digest;
        TS_TST_INFO_free(info);
    }
    PKCS7_free(token);
}

void CheckSignature(const QByteArray& file, QPDFObjectHandle dict, const QString& caFile, SignatureCheck& check)
{
    QPDFObjectHandle m = dict.getKey("/M");
    if (m.isString())
        check.signingTime = QString::fromStdString(m.getUTF8Value());
    QPDFObjectHandle range = dict.getKey("/ByteRange");
    QPDFObjectHandle contents = dict.getKey("/Contents");
    if (!contents.isString()) {
        check.problem = SignatureProblem::NoContents;
        return;
    }
    qint64 r[4] = {};
    bool rangeOk = range.isArray() && range.getArrayNItems() == 4;
    for (int i = 0; rangeOk && i < 4; ++i) {
        QPDFObjectHandle item = range.getArrayItem(i);
        rangeOk = item.isInteger() && item.getIntValue() >= 0 && item.getIntValue() <= file.size();
        if (rangeOk)
            r[i] = item.getIntValue();
    }
    rangeOk = rangeOk && r[0] == 0 && r[1] <= r[2] && r[2] + r[3] <= file.size();
    if (!rangeOk) {
        check.problem = SignatureProblem::BadByteRange;
        return;
    }
    const qint64 end = r[2] + r[3];
    check.coversWholeFile = end == file.size();
    check.appendedBytes = file.size() - end;

    LoadOpenSslProviders();
    const std::string der = contents.getStringValue();
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &p, long(der.size())));
    if (!cms) {
        check.problem = SignatureProblem::NotCms;
        ERR_clear_error();
        return;
    }
    STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms.get());
    if (!signers || sk_CMS_SignerInfo_num(signers) != 1) {
        check.problem = SignatureProblem::NotOneSigner;
        return;
    }
    QByteArray data = file.left(qsizetype(r[1]));
    data.append(file.constData() + r[2], qsizetype(r[3]));
    BioPtr in(BIO_new_mem_buf(data.constData(), int(data.size())));
    check.digestMatches = CMS_verify(cms.get(), nullptr, nullptr, in.get(), nullptr,
                                     CMS_BINARY | CMS_NO_SIGNER_CERT_VERIFY)
        == 1;
    ERR_clear_error();
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(signers, 0);
    STACK_OF(X509)* certificates = CMS_get1_certs(cms.get());
    X509* signerCert = nullptr;
    for (int i = 0; certificates && i < sk_X509_num(certificates); ++i) {
        if (CMS_SignerInfo_cert_cmp(signer, sk_X509_value(certificates, i)) == 0)
            signerCert = sk_X509_value(certificates, i);
    }
    check.signer = CertificateSubjectName(signerCert);
    ReadTimeStamp(signer, check);
    if (!signerCert) {
        check.trustProblem = TrustProblem::NoSignerCertificate;
    } else {
        X509StorePtr store(X509_STORE_new());
        const bool loaded = caFile.isEmpty()
            ? X509_STORE_set_default_paths(store.get()) == 1
            : X509_STORE_load_file(store.get(), QFile::encodeName(caFile).constData()) == 1;
        if (!loaded) {
            check.trustProblem = TrustProblem::TrustStoreUnreadable;
            check.trustDetail = caFile;
        } else {
            X509_STORE_CTX* context = X509_STORE_CTX_new();
            if (context && X509_STORE_CTX_init(context, store.get(), signerCert, certificates) == 1) {
                check.trusted = X509_verify_cert(context) == 1;
                if (!check.trusted) {
                    check.trustProblem = TrustProblem::Chain;
                    check.trustDetail
                        = QString::fromUtf8(X509_verify_cert_error_string(X509_STORE_CTX_get_error(context)));
                }
            }
            X509_STORE_CTX_free(context);
        }
    }
    sk_X509_pop_free(certificates, X509_free);
    ERR_clear_error();
}

} // namespace

VerifyResult VerifyPdfSignatures(const QString& path, const QString& caFile)
{
    VerifyResult result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.failure = PathSignFailure(SignError::VerifyUnreadable, path);
        return result;
    }
    const QByteArray bytes = file.readAll();
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processMemoryFile(QFile::encodeName(path).constData(), bytes.constData(), std::size_t(bytes.size()));
        result.isPdf = true;
        std::vector<std::pair<std::string, QPDFObjectHandle>> found;
        std::set<QPDFObjGen> seen;
        QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
        if (form.isDictionary())
            CollectSignatures(form.getKey("/Fields"), std::string(), std::string(), 0, seen, found);
        for (auto& [name, dict] : found) {
            SignatureCheck check;
            check.field = QString::fromStdString(name);
            try {
                CheckSignature(bytes, dict, caFile, check);
            } catch (const std::exception&) {
                check.problem = SignatureProblem::Unreadable;
            }
            result.signatures.push_back(check);
        }
        // What was appended after each signature, by the rules of what may change.
        std::vector<std::int64_t> signedEnds;
        for (auto& entry : found)
            signedEnds.push_back(SignedRangeEnd(entry.second));
        const RevisionVerdict verdict = AnalyseRevisions(path, signedEnds);
        for (std::size_t i = 0; i < result.signatures.size(); ++i) {
            result.signatures[i].laterChanges = verdict.changesAfter[i];
            result.signatures[i].certification = verdict.certification[i];
        }
    } catch (const std::exception&) {
        result.isPdf = false;
        result.failure = PathSignFailure(SignError::VerifyNotPdf, path);
    }
    return result;
}

bool AllSignaturesPass(const VerifyResult& result)
{
    if (result.signatures.empty())
        return false;
    for (const SignatureCheck& check : result.signatures) {
        if (!SignatureCheckPasses(check))
            return false;
    }
    return true;
}

} // namespace vermilion
