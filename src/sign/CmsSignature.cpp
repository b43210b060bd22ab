/*
 * Builds a detached CMS SignedData over a digest the caller already computed, without letting
 * OpenSSL finish the structure. A partial SignedData gets one CAdES signer, the identity's chain
 * and the content-type and message-digest attributes. DerSet then encodes the signed attributes as
 * a DER SET OF, which is signed directly with the identity's key. With a time-stamp source, a
 * token over the signature value becomes an unsigned attribute before the ContentInfo is encoded.
 */
#include "CmsSignature.h"

#include "OpenSslSupport.h"
#include "SigningIdentity.h"

#include <QCryptographicHash>

#include <openssl/cms.h>
#include <openssl/err.h>
#include <openssl/objects.h>

#include <algorithm>
#include <string>
#include <vector>

namespace vermilion {

namespace {

// The DER of a SET OF: the members' encodings sorted, as DER asks.
std::string DerSet(std::vector<std::string> members)
{
    // std::string compares byte by byte as unsigned char, which gives the order DER asks for.
    std::sort(members.begin(), members.end());
    std::string content;
    for (const std::string& member : members)
        content += member;
    // 0x31 is the universal constructed SET tag.
    std::string out(1, char(0x31));
    const std::size_t length = content.size();
    // Short form for lengths below 128. Otherwise 0x80 is combined with the count of length bytes,
    // followed by the length in big-endian order: 300 gives 0x82 0x01 0x2C.
    if (length < 0x80) {
        out += char(length);
    } else {
        std::string bytes;
        for (std::size_t n = length; n > 0; n >>= 8)
            bytes.insert(bytes.begin(), char(n & 0xff));
        out += char(0x80 | bytes.size());
        out += bytes;
    }
    return out + content;
}

} // namespace

std::optional<QByteArray> BuildCmsSignature(const SigningIdentity& identity, const QByteArray& digest,
                                            const TimeStampSource& timeStamp, SignFailure* failure)
{
    // Emptying the error queue on every failure keeps stale OpenSSL errors out of later calls.
    // `failure` may be null.
    auto fail = [&](const SignFailure& why) -> std::optional<QByteArray> {
        if (failure)
            *failure = why;
        ERR_clear_error();
        return std::nullopt;
    };
    LoadOpenSslProviders();
    // The signer is declared with SHA-256, so the message-digest attribute must be a 32-byte
    // SHA-256 value.
    if (digest.size() != 32)
        return fail(SignError::InvalidDigest);
    // No data is given. CMS_PARTIAL leaves the structure open for a signer, and CMS_DETACHED keeps
    // the content out of it.
    CmsPtr cms(CMS_sign(nullptr, nullptr, nullptr, nullptr, CMS_PARTIAL | CMS_DETACHED | CMS_BINARY));
    if (!cms)
        return fail(SignError::CmsStructure);
    // CMS_CADES adds ESS signing-certificate-v2; CMS_PARTIAL leaves the
    // signing to us, so no signing time is added.
    CMS_SignerInfo* signer = CMS_add1_signer(cms.get(), identity.certificate(), identity.key(), EVP_sha256(),
                                             CMS_PARTIAL | CMS_CADES | CMS_NOSMIMECAP | CMS_BINARY);
    if (!signer)
        return fail(SignError::CmsSigner);
    auto* chain = identity.chain();
    for (int i = 0; chain && i < sk_X509_num(chain); ++i) {
        if (CMS_add1_cert(cms.get(), sk_X509_value(chain, i)) != 1)
            return fail(SignError::CmsChain);
    }
    if (CMS_signed_add1_attr_by_NID(signer, NID_pkcs9_contentType, V_ASN1_OBJECT, OBJ_nid2obj(NID_pkcs7_data), -1)
            != 1
        || CMS_signed_add1_attr_by_NID(signer, NID_pkcs9_messageDigest, V_ASN1_OCTET_STRING, digest.constData(),
                                       int(digest.size()))
            != 1)
        return fail(SignError::CmsAttributes);

    // Sign the DER of the signed attributes ourselves (CMS_final would add a
    // signing time, which this kind of signature must not carry).
    std::vector<std::string> members;
    // Each attribute is encoded on its own so that DerSet can sort the encodings.
    for (int i = 0; i < CMS_signed_get_attr_count(signer); ++i) {
        X509_ATTRIBUTE* attribute = CMS_signed_get_attr(signer, i);
        unsigned char* der = nullptr;
        const int length = i2d_X509_ATTRIBUTE(attribute, &der);
        if (length <= 0)
            return fail(SignError::CmsAttributeEncoding);
        members.emplace_back(reinterpret_cast<const char*>(der), std::size_t(length));
        OPENSSL_free(der);
    }
    // The signature covers the SET OF encoding of the attributes (tag 0x31), not the implicitly
    // tagged form stored in the SignerInfo.
    const std::string signedAttributes = DerSet(members);
    MdCtxPtr context(EVP_MD_CTX_new());
    std::size_t length = 0;
    const auto* data = reinterpret_cast<const unsigned char*>(signedAttributes.data());
    // The first EVP_DigestSign call, with no buffer, only reports the largest possible signature
    // length. The second call writes the signature and lowers the length to the real one.
    if (!context || EVP_DigestSignInit(context.get(), nullptr, EVP_sha256(), nullptr, identity.key()) != 1
        || EVP_DigestSign(context.get(), nullptr, &length, data, signedAttributes.size()) != 1)
        return fail(SignError::KeyCannotSign);
    auto* value = static_cast<unsigned char*>(OPENSSL_malloc(length));
    if (!value || EVP_DigestSign(context.get(), value, &length, data, signedAttributes.size()) != 1) {
        OPENSSL_free(value);
        return fail(SignError::KeyCannotSign);
    }
    // ASN1_STRING_set0 takes ownership of `value`, so it stays valid below for as long as `cms`
    // lives.
    ASN1_STRING_set0(CMS_SignerInfo_get0_signature(signer), value, int(length));

    // An empty std::function means no time stamp is requested.
    if (timeStamp) {
        const QByteArray imprint = QCryptographicHash::hash(
            QByteArray(reinterpret_cast<const char*>(value), qsizetype(length)), QCryptographicHash::Sha256);
        // The source's own reason is reported as it stands.
        SignFailure problem;
        const std::optional<QByteArray> token = timeStamp(imprint, &problem);
        if (!token)
            return fail(problem);
        if (CMS_unsigned_add1_attr_by_NID(signer, NID_id_smime_aa_timeStampToken, V_ASN1_SEQUENCE,
                                          token->constData(), int(token->size()))
            != 1)
            return fail(SignError::CmsTimeStamp);
    }

    unsigned char* der = nullptr;
    const int size = i2d_CMS_ContentInfo(cms.get(), &der);
    if (size <= 0)
        return fail(SignError::CmsEncoding);
    QByteArray out(reinterpret_cast<const char*>(der), size);
    OPENSSL_free(der);
    // The error queue is emptied on success too.
    ERR_clear_error();
    return out;
}

} // namespace vermilion
