#pragma once

typedef struct x509_st X509;

namespace vermilion {

// Whether a certificate may sign documents.
enum class CertificateUse {
    Allowed,
    NoSigningKeyUsage,      // key usage allows neither digitalSignature nor nonRepudiation
    NoDocumentSigningUsage, // an extended key usage that allows no document signing
};

// Key usage, when given, allows digitalSignature or nonRepudiation; an
// extended key usage, when given, allows document signing
// (1.3.6.1.5.5.7.3.36), e-mail protection, the two common vendor
// document-signing usages or any usage. The same rule for signing and for
// checking signatures.
CertificateUse DocumentSigningUse(X509* certificate);

// Whether a digest (by OpenSSL NID) is strong enough for signatures: the
// SHA-2 and SHA-3 families. MD5 and SHA-1 are not.
bool IsAcceptedDigest(int nid);

// Whether a signature algorithm (by NID) is acceptable: a public-key
// algorithm alone, or one combined with an accepted digest.
bool IsAcceptedSignatureAlgorithm(int nid);

} // namespace vermilion
