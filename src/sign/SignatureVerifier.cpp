/*
 * Verifies every signature and document time stamp of a PDF. VerifyPdfSignatures opens the file
 * with a size cap, parses it with qpdf through a duplicate of the open descriptor, and collects
 * the values of the signature fields. Each value first goes through CheckRanges, which ties
 * /ByteRange to the bytes of that very dictionary. It then goes through CheckCms or
 * CheckDocumentTimeStamp, which hash the signed ranges and judge signer, time stamp, chain and
 * embedded revocation data. After that, CheckNesting, the revision analysis, JudgeRevocationTimes
 * and NameLevels run in that order over the whole list, each using fields the earlier steps filled
 * (appendedBytes, trustedTime, revocations, standings). AllSignaturesPass turns the result into
 * one verdict.
 */
#include "SignatureVerifier.h"

#include "CertificateUse.h"
#include "EmbeddedRevocation.h"
#include "OpenSslSupport.h"
#include "FormFields.h"
#include "PdfRevision.h"
#include "RegularFile.h"
#include "RevisionAnalysis.h"
#include "SigningIdentity.h"
#include "TimeStampToken.h"
#include "ValidationData.h"

#include <QFile>

#include <qpdf/BufferInputSource.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFTokenizer.hh>

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/ess.h>
#include <openssl/x509_vfy.h>

#include <algorithm>
#include <cstdio>
#include <exception>
#include <set>
#include <unistd.h>

namespace vermilion {

namespace {

// Collection stops at this count, and the result is then marked incomplete.
constexpr int MaxSignatures = 1000;
// What is verified: a file of at most 4 GiB.
constexpr qint64 MaxVerifiedBytes = qint64(4) << 30;
// The /Contents hex string of one signature, and the rest of its dictionary
// before and after it.
constexpr qint64 MaxContentsHex = qint64(16) << 20;
// Bounds how far before the '<' of /Contents the dictionary may start, and how far past the second
// range's start it is reread.
constexpr qint64 MaxDictionaryPart = qint64(1) << 20;

// One signature value found in the form, with the name of its field.
struct FoundSignature {
    std::string name;
    QPDFObjectHandle dict;
    // The value's own object when it is indirect, else its field's, else an empty QPDFObjGen
    // (object 0), which CheckRanges rejects.
    QPDFObjGen owner; // the indirect object the dictionary is written in
};

// Set when the walk was cut short, so callers know the list is not the whole form.
struct Limits {
    bool tooMany = false;
    bool tooDeep = false;
};

// The form's signature fields that carry a value, within the walk's
// bounds and MaxSignatures.
std::vector<FoundSignature> CollectSignatures(QPDF& pdf, Limits& limits)
{
    std::vector<FoundSignature> found;
    // The walk stops as soon as the callback returns false.
    const FormWalk walk = WalkFormFields(pdf, [&found, &limits](const FormField& field) {
        QPDFObjectHandle value = field.dict.getKey("/V");
        if (field.type != "/Sig" || !value.isDictionary())
            return true;
        // At most 1000 values are kept; the next signature field with a value sets `tooMany` and
        // stops the walk.
        if (int(found.size()) >= MaxSignatures) {
            limits.tooMany = true;
            return false;
        }
        const QPDFObjGen owner = value.isIndirect() ? value.getObjGen()
            : field.dict.isIndirect()               ? field.dict.getObjGen()
                                                    : QPDFObjGen();
        found.push_back({field.name, value, owner});
        return true;
    });
    // `tooMany` is set by either this cap or the walk's own limit.
    limits.tooMany = limits.tooMany || walk.tooMany;
    limits.tooDeep = walk.tooDeep;
    return found;
}

// A missing or non-string entry gives an empty string.
QString TextEntry(QPDFObjectHandle dict, const char* key)
{
    QPDFObjectHandle value = dict.getKey(key);
    return value.isString() ? QString::fromStdString(value.getUTF8Value()) : QString();
}

// Besides hex digits, PDF white space and NUL are accepted inside the gap; they are dropped before
// decoding.
bool IsHexOrSpace(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F') || c == ' ' || c == '\n'
        || c == '\r' || c == '\t' || c == '\f' || c == '\0';
}

// The signed ranges of one signature, once they are known to be sound.
struct SignedRanges {
    // Offset and length pairs: {start1, length1, start2, length2}. Because start1 must be 0, r[1]
    // is both the first length and the offset of the '<'.
    qint64 r[4] = {};
    // One past the last signed byte.
    qint64 end() const { return r[2] + r[3]; }
};

// Checks that /ByteRange is tied to this dictionary: the first range starts
// at 0 and ends at the '<' of its /Contents string, the second starts right
// after its '>', the gap holds that hex string and nothing else, and the
// dictionary itself lies inside the signed bytes.
SignatureProblem CheckRanges(const RegularFile& file, QPDF& pdf, FoundSignature& found,
                             const std::map<QPDFObjGen, QPDFXRefEntry>& xref, SignedRanges& ranges)
{
    QPDFObjectHandle dict = found.dict;
    QPDFObjectHandle range = dict.getKey("/ByteRange");
    QPDFObjectHandle contents = dict.getKey("/Contents");
    if (!contents.isString())
        return SignatureProblem::NoContents;
    qint64* r = ranges.r;
    if (!range.isArray() || range.getArrayNItems() != 4)
        return SignatureProblem::BadByteRange;
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle item = range.getArrayItem(i);
        // Each value must be a non-negative integer no larger than the file.
        if (!item.isInteger() || item.getIntValue() < 0 || item.getIntValue() > file.size())
            return SignatureProblem::BadByteRange;
        r[i] = item.getIntValue();
    }
    // Each value is at most the file's size (4 GiB): the sums cannot overflow.
    if (r[0] != 0 || r[1] + 2 > r[2] || r[2] + r[3] > file.size())
        return SignatureProblem::BadByteRange;

    // The dictionary is read from the file itself (not from a compressed
    // object stream), so its offsets are the file's.
    const auto entry = xref.find(found.owner);
    // Object 0 means no indirect object holds the dictionary. Only an xref entry of type 1, an
    // uncompressed object at a byte offset, is accepted; an object inside an object stream is
    // refused.
    if (found.owner.getObj() == 0 || entry == xref.end() || entry->second.getType() != 1)
        return SignatureProblem::RangeNotContents;
    // For example, /ByteRange [0 840 17224 500] needs the /Contents string to be parsed at offset
    // 840, its '<', with the '>' at 17223.
    if (contents.getParsedOffset() != r[1])
        return SignatureProblem::RangeNotContents;
    // The gap's length is capped before any read, at the hex limit plus the two delimiters, so the
    // read below is bounded.
    if (r[2] - r[1] > MaxContentsHex + 2)
        return SignatureProblem::GapNotContents;
    const QByteArray gap = file.readAt(r[1], r[2] - r[1]);
    // A short read, or a gap not framed by '<' and '>', means the ranges do not leave out exactly
    // this string.
    if (gap.size() != r[2] - r[1] || !gap.startsWith('<') || !gap.endsWith('>'))
        return SignatureProblem::RangeNotContents;
    for (qsizetype i = 1; i + 1 < gap.size(); ++i) {
        if (!IsHexOrSpace(gap[i]))
            return SignatureProblem::GapNotContents;
    }
    // White space is stripped, and an odd count gets a trailing '0' as PDF hex strings do. The
    // decoded bytes must then equal qpdf's parsed value, so the object read is exactly the bytes
    // in the gap.
    QByteArray digits = gap.mid(1, gap.size() - 2);
    digits.replace(' ', "").replace('\n', "").replace('\r', "").replace('\t', "").replace('\f', "").replace('\0', "");
    if (digits.size() % 2)
        digits.append('0');
    const std::string value = contents.getStringValue();
    if (QByteArray::fromHex(digits) != QByteArray(value.data(), qsizetype(value.size())))
        return SignatureProblem::GapNotContents;

    // The dictionary, from its "<<" to its ">>", lies in the signed bytes.
    const qint64 start = dict.getParsedOffset();
    // The dictionary must start before the '<' and no more than 1 MiB before it.
    if (start < 0 || start >= r[1] || r[1] - start > MaxDictionaryPart)
        return SignatureProblem::DictionaryNotSigned;
    // The window ends at the signed end, or 1 MiB past the second range's start, whichever comes
    // first.
    const qint64 windowEnd = std::min(ranges.end(), r[2] + MaxDictionaryPart);
    const QByteArray window = file.readAt(start, windowEnd - start);
    // The dictionary is parsed again from the file's bytes alone, so what qpdf resolved cannot
    // stand in for what is written there.
    auto input = std::make_shared<BufferInputSource>("signature dictionary", window.toStdString());
    QPDFTokenizer tokenizer;
    bool empty = false;
    QPDFObjectHandle reread;
    try {
        reread = QPDFObjectHandle::parse(input, "signature dictionary", tokenizer, empty, nullptr, &pdf);
    } catch (const std::exception&) {
        return SignatureProblem::DictionaryNotSigned;
    }
    // tell() after parsing is the offset just past the closing ">>". That end must lie past r[2],
    // so the dictionary's end is in the second signed range, and within the window. For example,
    // start 700 and end 17300 pass for r[2] 17224.
    const qint64 end = start + input->tell();
    if (empty || !reread.isDictionary() || !reread.getKey("/ByteRange").isArray() || end > windowEnd || end <= r[2])
        return SignatureProblem::DictionaryNotSigned;
    return SignatureProblem::None;
}

// The SignerInfo's signed attribute `nid` as the DER of its one value, or empty.
QByteArray SignedAttributeDer(CMS_SignerInfo* signer, int nid, int type)
{
    const int index = CMS_signed_get_attr_by_NID(signer, nid, -1);
    // A second attribute of the same type makes the result empty, as does an absent one.
    if (index < 0 || CMS_signed_get_attr_by_NID(signer, nid, index) >= 0)
        return {};
    X509_ATTRIBUTE* attribute = CMS_signed_get_attr(signer, index);
    if (X509_ATTRIBUTE_count(attribute) != 1)
        return {};
    ASN1_TYPE* value = X509_ATTRIBUTE_get0_type(attribute, 0);
    // The value must have the expected ASN.1 type, such as OCTET STRING for the message digest.
    if (!value || value->type != type)
        return {};
    const ASN1_STRING* string = value->value.asn1_string;
    return QByteArray(reinterpret_cast<const char*>(ASN1_STRING_get0_data(string)), ASN1_STRING_length(string));
}

// Whether the ESS signing-certificate attribute (v2, or v1) names `signer`.
SignerProblem CheckSigningCertificate(CMS_SignerInfo* info, X509* signer, STACK_OF(X509)* others)
{
    const QByteArray v2 = SignedAttributeDer(info, NID_id_smime_aa_signingCertificateV2, V_ASN1_SEQUENCE);
    const QByteArray v1 = SignedAttributeDer(info, NID_id_smime_aa_signingCertificate, V_ASN1_SEQUENCE);
    // With neither version present, the signer is not bound by any attribute.
    if (v2.isEmpty() && v1.isEmpty())
        return SignerProblem::NoSigningCertificateAttribute;
    ESS_SIGNING_CERT_V2* ssv2 = nullptr;
    ESS_SIGNING_CERT* ss = nullptr;
    // When an attribute is present but cannot be decoded, `readable` becomes false, and the result
    // is a mismatch without calling OpenSSL.
    bool readable = true;
    if (!v2.isEmpty()) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(v2.constData());
        ssv2 = d2i_ESS_SIGNING_CERT_V2(nullptr, &p, long(v2.size()));
        readable = ssv2 != nullptr;
    }
    if (!v1.isEmpty()) {
        const unsigned char* p = reinterpret_cast<const unsigned char*>(v1.constData());
        ss = d2i_ESS_SIGNING_CERT(nullptr, &p, long(v1.size()));
        readable = readable && ss != nullptr;
    }
    // The first certificate named must be the signer; others may be any of the chain.
    STACK_OF(X509)* chain = sk_X509_new_null();
    // The chain only borrows the certificates: the signer comes first, then the other carried
    // certificates without the signer's pointer again. sk_X509_free releases the stack alone.
    sk_X509_push(chain, signer);
    for (int i = 0; others && i < sk_X509_num(others); ++i) {
        if (sk_X509_value(others, i) != signer)
            sk_X509_push(chain, sk_X509_value(others, i));
    }
    // Only a result of 1 counts as a match.
    const bool names = readable && OSSL_ESS_check_signing_certs(ss, ssv2, chain, 1) == 1;
    sk_X509_free(chain);
    ESS_SIGNING_CERT_V2_free(ssv2);
    ESS_SIGNING_CERT_free(ss);
    // ESS parsing and checking can leave errors queued; they are cleared before returning.
    ERR_clear_error();
    return names ? SignerProblem::None : SignerProblem::SigningCertificateMismatch;
}

// The time-stamp token of the signature (an unsigned attribute), if any.
// The token's bytes (empty without one) are returned.
QByteArray CheckTimeStamp(CMS_SignerInfo* signer, X509_STORE* store, SignatureCheck& check, qint64* trustedTime)
{
    const int index = CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, -1);
    if (index < 0)
        return {};
    // Once a token attribute exists, the check starts at its worst: time "?", not matching,
    // Unreadable. These stand unless a verdict below replaces them.
    check.timeStampTime = QStringLiteral("?");
    check.timeStampMatches = false;
    check.timeStampProblem = TimeStampProblem::Unreadable;
    X509_ATTRIBUTE* attribute = CMS_unsigned_get_attr(signer, index);
    ASN1_TYPE* value = X509_ATTRIBUTE_count(attribute) == 1 ? X509_ATTRIBUTE_get0_type(attribute, 0) : nullptr;
    // A value that is not one SEQUENCE, or a second token attribute, leaves that worst state in
    // place. It also returns no token, so the authority's chain is not checked.
    if (!value || value->type != V_ASN1_SEQUENCE
        || CMS_unsigned_get_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, index) >= 0)
        return {};
    const QByteArray token(reinterpret_cast<const char*>(value->value.sequence->data), value->value.sequence->length);
    const ASN1_OCTET_STRING* signature = CMS_SignerInfo_get0_signature(signer);
    // The token's imprint is compared with this digest of the SignerInfo's signature value, made
    // with the digest the token names. A null digest or a failed hash gives an empty result.
    const TimeStampVerdict verdict = CheckTimeStampToken(token, store, [signature](const EVP_MD* md) {
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        if (!md
            || EVP_Digest(ASN1_STRING_get0_data(signature), std::size_t(ASN1_STRING_length(signature)), digest,
                          &length, md, nullptr)
                != 1)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char*>(digest), int(length));
    });
    if (!verdict.timeText.isEmpty())
        check.timeStampTime = verdict.timeText;
    check.timeStampProblem = verdict.problem;
    check.timeStampDetail = verdict.detail;
    // Other problems, such as an untrusted authority, still count as a token that belongs to this
    // signature.
    check.timeStampMatches = verdict.problem != TimeStampProblem::ImprintMismatch
        && verdict.problem != TimeStampProblem::Unreadable && verdict.problem != TimeStampProblem::WeakDigest;
    // The trusted time is set only for a token that fully passes; otherwise it stays -1.
    if (verdict.problem == TimeStampProblem::None)
        *trustedTime = verdict.seconds;
    return token;
}

// The revocation status of the chain of a time-stamp token's authority.
std::vector<CertificateRevocation> AuthorityRevocation(const QByteArray& token, X509_STORE* store, qint64 atTime,
                                                       const EmbeddedEvidence& evidence, CertificateRole role)
{
    X509* authority = nullptr;
    STACK_OF(X509)* carried = nullptr;
    std::vector<CertificateRevocation> statuses;
    // When the token's certificates cannot be read, no statuses are returned. The authority gets
    // `role`, and its issuers get AuthorityIssuer.
    if (TimeStampTokenCertificates(token, &authority, &carried))
        statuses = evidence.CheckChain(authority, carried, store, atTime, role, CertificateRole::AuthorityIssuer);
    X509_free(authority);
    sk_X509_pop_free(carried, X509_free);
    ERR_clear_error();
    return statuses;
}

void CheckCms(const RegularFile& file, const SignedRanges& ranges, const std::string& der, X509_STORE* store,
              const QString& caFile, const EmbeddedEvidence& evidence, SignatureCheck& check)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.data());
    CmsPtr cms(d2i_CMS_ContentInfo(nullptr, &p, long(der.size())));
    // Only CMS signedData is accepted.
    if (!cms || OBJ_obj2nid(CMS_get0_type(cms.get())) != NID_pkcs7_signed) {
        check.problem = SignatureProblem::NotCms;
        return;
    }
    STACK_OF(CMS_SignerInfo)* signers = CMS_get0_SignerInfos(cms.get());
    // Exactly one SignerInfo; zero or several are refused.
    if (!signers || sk_CMS_SignerInfo_num(signers) != 1) {
        check.problem = SignatureProblem::NotOneSigner;
        return;
    }
    CMS_SignerInfo* signer = sk_CMS_SignerInfo_value(signers, 0);
    X509_ALGOR* digestAlgorithm = nullptr;
    X509_ALGOR* signatureAlgorithm = nullptr;
    CMS_SignerInfo_get0_algs(signer, nullptr, nullptr, &digestAlgorithm, &signatureAlgorithm);
    const ASN1_OBJECT* object = nullptr;
    X509_ALGOR_get0(&object, nullptr, nullptr, digestAlgorithm);
    const int digestNid = OBJ_obj2nid(object);
    X509_ALGOR_get0(&object, nullptr, nullptr, signatureAlgorithm);
    // Both the digest algorithm and the signature algorithm must be on the accepted lists.
    if (!IsAcceptedDigest(digestNid) || !IsAcceptedSignatureAlgorithm(OBJ_obj2nid(object))) {
        check.problem = SignatureProblem::WeakDigest;
        return;
    }
    // Without signed attributes there is no message-digest attribute to tie the signature to the
    // bytes.
    if (CMS_signed_get_attr_count(signer) <= 0) {
        check.problem = SignatureProblem::NoSignedAttributes;
        return;
    }
    // This is empty when the attribute is absent, duplicated or of the wrong type, and then
    // `digestOk` below is false.
    const QByteArray messageDigest = SignedAttributeDer(signer, NID_pkcs9_messageDigest, V_ASN1_OCTET_STRING);

    // The signed bytes, hashed as they are read.
    const EVP_MD* md = EVP_get_digestbynid(digestNid);
    MdCtxPtr context(EVP_MD_CTX_new());
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int digestLength = 0;
    auto update = [&context](const char* data, qint64 n) { EVP_DigestUpdate(context.get(), data, std::size_t(n)); };
    // Both signed ranges are streamed into one digest. A missing digest, a failed read or a
    // hashing error makes the signature Unreadable.
    const bool hashed = md && context && EVP_DigestInit_ex(context.get(), md, nullptr) == 1
        && file.stream(ranges.r[0], ranges.r[1], update) && file.stream(ranges.r[2], ranges.r[3], update)
        && EVP_DigestFinal_ex(context.get(), digest, &digestLength) == 1;
    if (!hashed) {
        check.problem = SignatureProblem::Unreadable;
        return;
    }
    const bool digestOk = !messageDigest.isEmpty()
        && messageDigest == QByteArray(reinterpret_cast<const char*>(digest), int(digestLength));

    // The signer is the certificate the signature value verifies with, of
    // those the SignerIdentifier matches (not merely the first of them).
    STACK_OF(X509)* certificates = CMS_get1_certs(cms.get());
    X509* signerCert = nullptr;
    // Each carried certificate that matches the identifier is tried in turn, and the loop stops at
    // the first one whose key verifies the signature value.
    for (int i = 0; certificates && i < sk_X509_num(certificates) && !signerCert; ++i) {
        X509* candidate = sk_X509_value(certificates, i);
        if (CMS_SignerInfo_cert_cmp(signer, candidate) != 0)
            continue;
        CMS_SignerInfo_set1_signer_cert(signer, candidate);
        if (CMS_SignerInfo_verify(signer) == 1)
            signerCert = candidate;
    }
    // The SignerInfo is left holding no certificate, since the candidates are freed at the end of
    // this function.
    CMS_SignerInfo_set1_signer_cert(signer, nullptr);
    ERR_clear_error();
    // The digest counts as matching only when the message-digest attribute matches and the
    // signature value verifies.
    check.digestMatches = digestOk && signerCert;
    check.signer = CertificateSubjectName(signerCert);

    qint64 trustedTime = -1;
    // The time stamp is judged even without a signer certificate, so its result is shown either
    // way.
    const QByteArray token = CheckTimeStamp(signer, store, check, &trustedTime);
    check.trustedTime = trustedTime;
    // Without a signer there is no chain to build; the carried certificates are freed on this
    // early return.
    if (!signerCert) {
        check.trustProblem = TrustProblem::NoSignerCertificate;
        sk_X509_pop_free(certificates, X509_free);
        return;
    }
    check.signerProblem = CheckSigningCertificate(signer, signerCert, certificates);
    // Key usage is judged only when the signing-certificate attribute passed, so at most one
    // signer problem is recorded.
    if (check.signerProblem == SignerProblem::None) {
        switch (DocumentSigningUse(signerCert)) {
        case CertificateUse::Allowed: break;
        case CertificateUse::NoSigningKeyUsage: check.signerProblem = SignerProblem::KeyUsage; break;
        case CertificateUse::NoDocumentSigningUsage: check.signerProblem = SignerProblem::ExtendedKeyUsage; break;
        }
    }

    // The signer's chain, at the trusted time if there is one, else now.
    if (!store) {
        check.trustProblem = TrustProblem::TrustStoreUnreadable;
        check.trustDetail = caFile;
    } else {
        X509_STORE_CTX* chain = X509_STORE_CTX_new();
        // The carried certificates serve as untrusted intermediates for the chain.
        if (chain && X509_STORE_CTX_init(chain, store, signerCert, certificates) == 1) {
            if (trustedTime >= 0) {
                // A passing time stamp moves the verification time back to the stamped time.
                X509_STORE_CTX_set_time(chain, 0, time_t(trustedTime));
                check.trustedAtTimeStamp = true;
            }
            check.trusted = X509_verify_cert(chain) == 1;
            if (!check.trusted) {
                check.trustProblem = TrustProblem::Chain;
                check.chainError = X509_STORE_CTX_get_error(chain);
                // The chain error's text becomes the trust detail.
                check.trustDetail = QString::fromUtf8(X509_verify_cert_error_string(check.chainError));
            }
        }
        X509_STORE_CTX_free(chain);
    }
    // Whether a certificate of the signer's or the authority's chain was
    // revoked, by what the document keeps.
    check.revocations = evidence.CheckChain(signerCert, certificates, store, trustedTime, CertificateRole::Signer,
                                            CertificateRole::SignerIssuer);
    // The authority's chain is judged only for a token that belongs to this signature;
    // `trustedTime` may be -1 here.
    if (!token.isEmpty() && check.timeStampMatches) {
        const std::vector<CertificateRevocation> authority
            = AuthorityRevocation(token, store, check.trustedTime, evidence, CertificateRole::Authority);
        check.revocations.insert(check.revocations.end(), authority.begin(), authority.end());
    }
    sk_X509_pop_free(certificates, X509_free);
    ERR_clear_error();
}

bool IsDocumentTimeStamp(QPDFObjectHandle dict)
{
    QPDFObjectHandle type = dict.getKey("/Type");
    QPDFObjectHandle subFilter = dict.getKey("/SubFilter");
    // Either marker is enough to treat the value as a document time stamp.
    return (type.isName() && type.getName() == "/DocTimeStamp")
        || (subFilter.isName() && subFilter.getName() == "/ETSI.RFC3161");
}

// A document time stamp: its token's imprint is the digest of its byte
// range, its own signature verifies and its authority's chain reaches a
// trusted root (the check of a signature's own time stamp).
void CheckDocumentTimeStamp(const RegularFile& file, const SignedRanges& ranges, const std::string& der,
                            X509_STORE* store, const QString& caFile, const EmbeddedEvidence& evidence,
                            SignatureCheck& check)
{
    // Here /Contents is the RFC 3161 token itself, and its imprint must be the digest of the two
    // signed ranges.
    check.documentTimeStamp = true;
    const QByteArray token(der.data(), qsizetype(der.size()));
    const TimeStampVerdict verdict = CheckTimeStampToken(token, store, [&file, &ranges](const EVP_MD* md) {
        MdCtxPtr context(EVP_MD_CTX_new());
        unsigned char digest[EVP_MAX_MD_SIZE];
        unsigned int length = 0;
        auto update = [&context](const char* data, qint64 n) { EVP_DigestUpdate(context.get(), data, std::size_t(n)); };
        if (!md || !context || EVP_DigestInit_ex(context.get(), md, nullptr) != 1
            || !file.stream(ranges.r[0], ranges.r[1], update) || !file.stream(ranges.r[2], ranges.r[3], update)
            || EVP_DigestFinal_ex(context.get(), digest, &length) != 1)
            return QByteArray();
        return QByteArray(reinterpret_cast<const char*>(digest), int(length));
    });
    // A token that cannot be read, or uses a weak digest, fails as a signature, and nothing else
    // about it is recorded.
    if (verdict.problem == TimeStampProblem::Unreadable) {
        check.problem = SignatureProblem::NotCms;
        return;
    }
    if (verdict.problem == TimeStampProblem::WeakDigest) {
        check.problem = SignatureProblem::WeakDigest;
        return;
    }
    check.timeStampTime = verdict.timeText;
    check.timeStampProblem = verdict.problem;
    check.timeStampDetail = verdict.detail;
    // Only an imprint mismatch breaks the match to the bytes; a bad token signature also clears
    // `digestMatches`.
    check.timeStampMatches = verdict.problem != TimeStampProblem::ImprintMismatch;
    check.digestMatches = verdict.problem != TimeStampProblem::ImprintMismatch
        && verdict.problem != TimeStampProblem::BadSignature;
    // The time stamp is trusted, and its time used, only when the verdict has no problem at all.
    check.trusted = verdict.problem == TimeStampProblem::None;
    if (check.trusted)
        check.trustedTime = verdict.seconds;
    if (!check.trusted) {
        // The detail is the verdict's text, or the CA file path when the store could not be
        // loaded.
        check.trustProblem = store ? TrustProblem::Chain : TrustProblem::TrustStoreUnreadable;
        check.trustDetail = store ? verdict.detail : caFile;
    }
    X509* authority = nullptr;
    STACK_OF(X509)* carried = nullptr;
    if (TimeStampTokenCertificates(token, &authority, &carried))
        check.signer = CertificateSubjectName(authority);
    X509_free(authority);
    sk_X509_pop_free(carried, X509_free);
    // The authority's chain is judged in the Signer role, since it is this entry's signer.
    check.revocations = AuthorityRevocation(token, store, verdict.seconds, evidence, CertificateRole::Signer);
    ERR_clear_error();
}

// Each revoked certificate held against the trusted time that shows the
// signature (or document time stamp) existed: for the signer's chain the
// signature's own time stamp, else (and for an authority's chain) the
// earliest document time stamp after it that passes. Document time stamps
// are judged latest first, so that each may vouch for those before it.
void JudgeRevocationTimes(std::vector<SignatureCheck>& checks)
{
    // Only checks without a signature problem are judged.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < checks.size(); ++i) {
        if (checks[i].problem == SignatureProblem::None)
            order.push_back(i);
    }
    // Fewer appended bytes means a later revision, so this order runs from latest to earliest. A
    // document time stamp's own revocations are therefore judged before SignatureCheckPasses is
    // asked about it below. stable_sort keeps equal entries in field order.
    std::stable_sort(order.begin(), order.end(), [&checks](std::size_t a, std::size_t b) {
        return checks[a].appendedBytes < checks[b].appendedBytes;
    });
    for (const std::size_t index : order) {
        SignatureCheck& check = checks[index];
        qint64 later = -1;
        // `later` becomes the earliest trusted time among passing document time stamps that cover
        // more of the file than this entry does. It stays -1 when there are none.
        for (const SignatureCheck& other : checks) {
            if (other.documentTimeStamp && other.appendedBytes < check.appendedBytes && other.trustedTime >= 0
                && SignatureCheckPasses(other) && (later < 0 || other.trustedTime < later))
                later = other.trustedTime;
        }
        for (CertificateRevocation& certificate : check.revocations) {
            const bool signerChain = !check.documentTimeStamp
                && (certificate.role == CertificateRole::Signer || certificate.role == CertificateRole::SignerIssuer);
            // The signer's chain uses the signature's own trusted time when it has one. Authority
            // chains, and all chains of a document time stamp, use `later`.
            const qint64 at = signerChain && check.trustedTime >= 0 ? check.trustedTime : later;
            // Only revoked certificates are judged again; every other standing is kept.
            if (certificate.standing != RevocationStanding::Revoked
                && certificate.standing != RevocationStanding::RevokedLater)
                continue;
            certificate.judgedAt = at;
            // For example, a certificate revoked at 2000 and judged at 1500 is RevokedLater. With
            // no time (-1) it stays Revoked.
            certificate.standing = at >= 0 && certificate.revokedAt > at ? RevocationStanding::RevokedLater
                                                                         : RevocationStanding::Revoked;
        }
    }
}

// The PAdES level each signature shows (SignatureCheck::level).
void NameLevels(std::vector<SignatureCheck>& checks)
{
    for (std::size_t i = 0; i < checks.size(); ++i) {
        SignatureCheck& check = checks[i];
        // Document time stamps and failed signatures get no level.
        if (check.documentTimeStamp || check.problem != SignatureProblem::None)
            continue;
        // A time stamp must be present, belong to the signature and pass fully.
        const bool timed = !check.timeStampTime.isEmpty() && check.timeStampMatches
            && check.timeStampProblem == TimeStampProblem::None;
        // Validation data for every certificate of both chains, none
        // revoked in time.
        const bool lasting = !check.revocations.empty()
            && std::all_of(check.revocations.begin(), check.revocations.end(), [](const CertificateRevocation& c) {
                   // An empty list of revocations never counts as lasting, so such a signature
                   // stops at B-T.
                   return c.standing == RevocationStanding::Good || c.standing == RevocationStanding::RevokedLater;
               });
        // For example, a signature that is timed but has a certificate still Revoked gets B-T.
        check.level = !timed ? QStringLiteral("B-B") : lasting ? QStringLiteral("B-LT") : QStringLiteral("B-T");
        if (check.level != QLatin1String("B-LT"))
            continue;
        // A document time stamp that covers more of the file than the
        // signature does came after it.
        for (const SignatureCheck& other : checks) {
            // Any document time stamp with sound ranges and a matching digest that covers more of
            // the file raises B-LT to B-LTA.
            if (other.documentTimeStamp && other.problem == SignatureProblem::None && other.digestMatches
                && other.appendedBytes < check.appendedBytes)
                check.level = QStringLiteral("B-LTA");
        }
    }
}

// Ranges of different signatures nest in the order of the revisions they
// sign: each later signature's left-out string lies after every earlier
// signature's signed bytes.
void CheckNesting(std::vector<SignatureCheck>& checks, const std::vector<std::optional<SignedRanges>>& ranges)
{
    // Only signatures whose ranges passed CheckRanges take part.
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < ranges.size(); ++i) {
        if (ranges[i])
            order.push_back(i);
    }
    // Sorted by signed end, so each one is compared with the one just before it.
    std::sort(order.begin(), order.end(),
              [&ranges](std::size_t a, std::size_t b) { return ranges[a]->end() < ranges[b]->end(); });
    for (std::size_t k = 1; k < order.size(); ++k) {
        const SignedRanges& earlier = *ranges[order[k - 1]];
        const SignedRanges& later = *ranges[order[k]];
        // The later signature fails when it ends where the earlier one does, or when the earlier
        // end passes its '<'. For example, an earlier end of 5000 with a later r[1] of 4800 fails.
        // Equal ends mark both signatures.
        if (earlier.end() >= later.end() || earlier.end() > later.r[1]) {
            checks[order[k]].problem = SignatureProblem::RangesNotNested;
            if (earlier.end() == later.end())
                checks[order[k - 1]].problem = SignatureProblem::RangesNotNested;
        }
    }
}

SignFailure FileFailure(FileRefusal refusal, const QString& path)
{
    switch (refusal) {
    case FileRefusal::NotFile: return PathSignFailure(SignError::VerifyNotFile, path);
    case FileRefusal::TooLarge: {
        SignFailure failure = PathSignFailure(SignError::VerifyTooLarge, path);
        // The limit is reported in GiB, which here is 4.
        failure.limit = MaxVerifiedBytes >> 30;
        return failure;
    }
    case FileRefusal::None:
    // An unreadable file, and a refusal that was never set, both end as VerifyUnreadable.
    case FileRefusal::Unreadable: break;
    }
    return PathSignFailure(SignError::VerifyUnreadable, path);
}

} // namespace

VerifyResult VerifyPdfSignatures(const QString& path, const QString& caFile)
{
    VerifyResult result;
    RegularFile file;
    FileRefusal refusal = FileRefusal::None;
    // The file is opened with the size cap, and a refusal is mapped to a failure by FileFailure.
    if (!file.open(path, MaxVerifiedBytes, &refusal)) {
        result.failure = FileFailure(refusal, path);
        return result;
    }
    LoadOpenSslProviders();
    // The trusted roots are loaded once a signature's value is to be
    // checked: a file without one never pays for the system's store.
    X509StorePtr store;
    // The store is loaded at most once. A null store is passed on as it is, and the checks then
    // report TrustStoreUnreadable.
    bool storeLoaded = false;
    try {
        // qpdf reads the objects it needs from the open file, not a copy of it.
        const int copy = ::dup(file.descriptor());
        std::FILE* stream = copy >= 0 ? ::fdopen(copy, "rb") : nullptr;
        if (!stream) {
            if (copy >= 0)
                ::close(copy);
            result.failure = PathSignFailure(SignError::VerifyUnreadable, path);
            return result;
        }
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        // With `true`, qpdf closes the stream itself.
        pdf.processFile(QFile::encodeName(path).constData(), stream, true);
        // Parsing succeeded: from here on the file counts as a PDF.
        result.isPdf = true;
        Limits limits;
        std::vector<FoundSignature> found = CollectSignatures(pdf, limits);
        // A cut-short walk marks the result incomplete, but the signatures found are still
        // checked.
        if (limits.tooMany || limits.tooDeep) {
            result.incomplete = true;
            result.failure = limits.tooMany ? LimitSignFailure(SignError::VerifyTooManySignatures, MaxSignatures)
                                            : LimitSignFailure(SignError::VerifyFieldsTooDeep, MaxFormFieldDepth);
        }
        // CheckRanges uses the xref table to find where each dictionary's object is written.
        const std::map<QPDFObjGen, QPDFXRefEntry> xref = pdf.getXRefTable();
        // The document's embedded validation data is read once and shared by every check.
        const EmbeddedEvidence evidence(ReadDocumentValidationData(pdf));
        std::vector<std::optional<SignedRanges>> ranges;
        for (FoundSignature& signature : found) {
            SignatureCheck check;
            check.field = QString::fromStdString(signature.name);
            std::optional<SignedRanges> signedRanges;
            // Each signature has its own try, so an exception marks only that signature
            // Unreadable.
            try {
                check.signingTime = TextEntry(signature.dict, "/M");
                check.reason = TextEntry(signature.dict, "/Reason");
                check.location = TextEntry(signature.dict, "/Location");
                SignedRanges candidate;
                check.problem = CheckRanges(file, pdf, signature, xref, candidate);
                if (check.problem == SignatureProblem::None) {
                    signedRanges = candidate;
                    // `appendedBytes` counts the bytes after the signed end; it is 0 exactly when
                    // the signature covers the whole file.
                    check.coversWholeFile = candidate.end() == file.size();
                    check.appendedBytes = file.size() - candidate.end();
                    if (!storeLoaded) {
                        store = LoadTrustStore(caFile);
                        storeLoaded = true;
                    }
                    if (IsDocumentTimeStamp(signature.dict))
                        CheckDocumentTimeStamp(file, candidate, signature.dict.getKey("/Contents").getStringValue(),
                                               store.get(), caFile, evidence, check);
                    else
                        CheckCms(file, candidate, signature.dict.getKey("/Contents").getStringValue(), store.get(),
                                 caFile, evidence, check);
                }
            } catch (const std::exception&) {
                check.problem = SignatureProblem::Unreadable;
            }
            ERR_clear_error();
            // `ranges` is kept parallel to the signatures, with nullopt where the ranges failed.
            ranges.push_back(signedRanges);
            result.signatures.push_back(check);
        }
        CheckNesting(result.signatures, ranges);
        // What was appended after each signature, by the rules of what may change.
        std::vector<std::int64_t> signedEnds;
        // The signed end is taken from every found dictionary, including those whose checks
        // failed, so the indexes stay aligned.
        for (FoundSignature& signature : found)
            signedEnds.push_back(SignedRangeEnd(signature.dict));
        const bool nothingAppended = std::all_of(signedEnds.begin(), signedEnds.end(),
                                                 [&file](std::int64_t end) { return end == file.size(); });
        // With every signature ending at the file's end, no revision follows any of them.
        if (nothingAppended) {
            // No byte follows any signature: there is no later revision to
            // compare, and the certification in force is the file's own.
            const int docMdp = ReadSignatureState(pdf).docMdp;
            for (SignatureCheck& check : result.signatures)
                check.certification = docMdp;
        } else {
            // The analysis returns, per signature index, what changed after it and the
            // certification in force.
            const RevisionVerdict verdict = AnalyseRevisions(path, signedEnds);
            for (std::size_t i = 0; i < result.signatures.size(); ++i) {
                result.signatures[i].laterChanges = verdict.changesAfter[i];
                result.signatures[i].certification = verdict.certification[i];
            }
        }
        // This must run before NameLevels, which reads the judged standings.
        JudgeRevocationTimes(result.signatures);
        NameLevels(result.signatures);
    } catch (const std::exception&) {
        // A failure outside the per-signature checks discards everything found, and the file is
        // reported as not a PDF.
        result.isPdf = false;
        result.incomplete = false;
        result.signatures.clear();
        result.failure = PathSignFailure(SignError::VerifyNotPdf, path);
    }
    return result;
}

bool AllSignaturesPass(const VerifyResult& result)
{
    // An empty, incomplete or non-PDF result never passes.
    if (result.signatures.empty() || result.incomplete || !result.isPdf)
        return false;
    for (const SignatureCheck& check : result.signatures) {
        if (!SignatureCheckPasses(check))
            return false;
    }
    return true;
}

} // namespace vermilion
