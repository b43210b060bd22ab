#include "CertificateUse.h"

#include <openssl/objects.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <cstring>

namespace vermilion {

namespace {

// Extended key usages that allow signing documents, as dotted numbers.
constexpr const char* DocumentSigningUsages[] = {
    "1.3.6.1.5.5.7.3.36",     // id-kp-documentSigning
    "1.3.6.1.5.5.7.3.4",      // emailProtection
    "1.2.840.113583.1.1.5",   // a common document-signing usage of PDF software
    "1.3.6.1.4.1.311.10.3.12", // the same of an office suite
    "2.5.29.37.0",            // anyExtendedKeyUsage
};

} // namespace

CertificateUse DocumentSigningUse(X509* certificate)
{
    if (!certificate)
        return CertificateUse::NoSigningKeyUsage;
    // With no key usage the certificate may be used for anything.
    if ((X509_get_extension_flags(certificate) & EXFLAG_KUSAGE)
        && !(X509_get_key_usage(certificate) & (KU_DIGITAL_SIGNATURE | KU_NON_REPUDIATION)))
        return CertificateUse::NoSigningKeyUsage;
    int critical = -1;
    auto* usages = static_cast<EXTENDED_KEY_USAGE*>(
        X509_get_ext_d2i(certificate, NID_ext_key_usage, &critical, nullptr));
    if (!usages)
        // Absent (critical -1) allows all; present but unreadable allows nothing.
        return critical == -1 ? CertificateUse::Allowed : CertificateUse::NoDocumentSigningUsage;
    bool allowed = false;
    for (int i = 0; !allowed && i < sk_ASN1_OBJECT_num(usages); ++i) {
        char text[96] = {};
        if (OBJ_obj2txt(text, sizeof text, sk_ASN1_OBJECT_value(usages, i), 1) <= 0)
            continue;
        for (const char* usage : DocumentSigningUsages)
            allowed = allowed || std::strcmp(text, usage) == 0;
    }
    sk_ASN1_OBJECT_pop_free(usages, ASN1_OBJECT_free);
    return allowed ? CertificateUse::Allowed : CertificateUse::NoDocumentSigningUsage;
}

bool IsAcceptedDigest(int nid)
{
    switch (nid) {
    case NID_sha224:
    case NID_sha256:
    case NID_sha384:
    case NID_sha512:
    case NID_sha512_224:
    case NID_sha512_256:
    case NID_sha3_224:
    case NID_sha3_256:
    case NID_sha3_384:
    case NID_sha3_512:
        return true;
    default:
        return false;
    }
}

bool IsAcceptedSignatureAlgorithm(int nid)
{
    int digest = NID_undef;
    int key = NID_undef;
    if (!OBJ_find_sigid_algs(nid, &digest, &key))
        // A bare public-key algorithm (rsaEncryption, id-ecPublicKey):
        // the digest algorithm of the signer says which digest.
        return nid == NID_rsaEncryption || nid == NID_X9_62_id_ecPublicKey || nid == NID_rsassaPss
            || nid == NID_ED25519 || nid == NID_ED448;
    // Ed25519 and RSASSA-PSS carry no digest of their own here.
    return digest == NID_undef || IsAcceptedDigest(digest);
}

} // namespace vermilion
