/*
 * Loads a signer's key, certificate and chain from PKCS#12 bytes with OpenSSL and checks whether
 * they can sign at a given time. load bounds the input size and the MAC iteration count before any
 * key derivation. It then verifies the MAC with a temporary copy of the password, parses the file
 * and cleanses the copy. Last, it checks that a key and a certificate came out and that
 * certificate plus chain fit MaxCertificateBytes. usableAt runs on a loaded identity and checks
 * the validity window, the document-signing use, the match between key and certificate, and a
 * trial signature.
 */
#include "SigningIdentity.h"

#include "CertificateUse.h"
#include "OpenSslSupport.h"

#include <openssl/bio.h>
#include <openssl/crypto.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace vermilion {

namespace {

// Returns the first entry with `nid`, converted to UTF-8 and then to QString. A missing entry or a
// failed conversion gives an empty string. The buffer allocated by ASN1_STRING_to_UTF8 is freed
// once it has been copied.
QString NameEntry(X509_NAME* name, int nid)
{
    const int index = X509_NAME_get_index_by_NID(name, nid, -1);
    if (index < 0)
        return {};
    ASN1_STRING* data = X509_NAME_ENTRY_get_data(X509_NAME_get_entry(name, index));
    unsigned char* utf8 = nullptr;
    const int length = ASN1_STRING_to_UTF8(&utf8, data);
    if (length < 0)
        return {};
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(utf8), length);
    OPENSSL_free(utf8);
    return text;
}

// Carries the certificate's boundary time as text, so the failure can say when the certificate
// becomes or stopped being valid.
SignFailure TimeFailure(SignError error, const ASN1_TIME* time)
{
    SignFailure failure(error);
    failure.time = AsnTimeText(time);
    return failure;
}

} // namespace

// Both parts present gives "CN, O"; otherwise the one present is returned. For example, CN
// "Signer" with no O gives "Signer". A null certificate, or a subject with neither entry, gives an
// empty string.
QString CertificateSubjectName(X509* certificate)
{
    if (!certificate)
        return {};
    X509_NAME* subject = X509_get_subject_name(certificate);
    const QString cn = NameEntry(subject, NID_commonName);
    const QString o = NameEntry(subject, NID_organizationName);
    if (!cn.isEmpty() && !o.isEmpty())
        return cn + QStringLiteral(", ") + o;
    return cn.isEmpty() ? o : cn;
}

// These free functions accept null, so an identity from a failed load, with only some members set,
// is released the same way.
SigningIdentity::~SigningIdentity()
{
    EVP_PKEY_free(m_key);
    X509_free(m_certificate);
    sk_X509_pop_free(reinterpret_cast<STACK_OF(X509)*>(m_chain), X509_free);
}

std::unique_ptr<SigningIdentity> SigningIdentity::load(const QByteArray& p12Bytes, const QByteArray& password,
                                                       SignFailure* failure)
{
    // Every failure goes through here. It stores the reason when `failure` is non-null and clears
    // OpenSSL's error queue, so later calls do not see stale errors.
    auto fail = [&](const SignFailure& why) -> std::unique_ptr<SigningIdentity> {
        if (failure)
            *failure = why;
        ERR_clear_error();
        return nullptr;
    };
    LoadOpenSslProviders();
    // Size is checked before any parsing, and empty bytes are refused as not PKCS#12 instead of
    // being handed to the parser.
    if (p12Bytes.size() > MaxPkcs12Bytes)
        return fail(LimitSignFailure(SignError::CertificateFileTooLarge, MaxPkcs12Bytes / 1024));
    if (p12Bytes.isEmpty())
        return fail(SignError::NotPkcs12);
    BioPtr in(BIO_new_mem_buf(p12Bytes.constData(), int(p12Bytes.size())));
    Pkcs12Ptr p12(d2i_PKCS12_bio(in.get(), nullptr));
    if (!p12)
        return fail(SignError::NotPkcs12);
    // A file may ask for any number of key-derivation rounds: beyond what
    // takes a few seconds it is refused before any round is run.
    const ASN1_INTEGER* iterations = nullptr;
    PKCS12_get0_mac(nullptr, nullptr, nullptr, &iterations, p12.get());
    // With no MAC, `iterations` stays null and no bound applies. A count that does not fit int64,
    // or that exceeds MaxPkcs12Iterations, is refused.
    int64_t rounds = 1;
    if (iterations && (ASN1_INTEGER_get_int64(&rounds, iterations) != 1 || rounds > MaxPkcs12Iterations))
        return fail(LimitSignFailure(SignError::TooManyIterations, MaxPkcs12Iterations));
    // The password is kept only as long as it is needed.
    QByteArray secret = password;
    // A file without a MAC skips this check and goes straight to parsing.
    const bool macOk = PKCS12_mac_present(p12.get())
        ? PKCS12_verify_mac(p12.get(), secret.constData(), int(secret.size())) == 1
        : true;
    if (!macOk) {
        OPENSSL_cleanse(secret.data(), std::size_t(secret.size()));
        return fail(SignError::WrongPassword);
    }
    EVP_PKEY* key = nullptr;
    X509* certificate = nullptr;
    STACK_OF(X509)* chain = nullptr;
    const int parsed = PKCS12_parse(p12.get(), secret.constData(), &key, &certificate, &chain);
    // The copy is cleansed right after parsing and before any result is checked, so it is cleared
    // on every path from here on.
    OPENSSL_cleanse(secret.data(), std::size_t(secret.size()));
    // The identity takes whatever PKCS12_parse returned before the checks run, so each early
    // return below frees key, certificate and chain through the destructor.
    std::unique_ptr<SigningIdentity> identity(new SigningIdentity);
    identity->m_key = key;
    identity->m_certificate = certificate;
    identity->m_chain = reinterpret_cast<STACK_OF_X509*>(chain);
    if (parsed != 1)
        return fail(SignError::Pkcs12Unreadable);
    if (!key)
        return fail(SignError::NoPrivateKey);
    if (!certificate)
        return fail(SignError::NoCertificate);
    // The DER size of certificate plus chain, summed by certificateBytes, must not exceed
    // MaxCertificateBytes; the limit is reported in KB.
    if (identity->certificateBytes() > MaxCertificateBytes)
        return fail(LimitSignFailure(SignError::ChainTooLarge, MaxCertificateBytes / 1024));
    ERR_clear_error();
    return identity;
}

qint64 SigningIdentity::certificateBytes() const
{
    // i2d_X509 with a null output only measures the DER length. A missing certificate or chain
    // adds nothing.
    qint64 total = m_certificate ? i2d_X509(m_certificate, nullptr) : 0;
    auto* chain = reinterpret_cast<STACK_OF(X509)*>(m_chain);
    for (int i = 0; chain && i < sk_X509_num(chain); ++i)
        total += i2d_X509(sk_X509_value(chain, i), nullptr);
    return total;
}

QString SigningIdentity::subjectName() const
{
    return CertificateSubjectName(m_certificate);
}

bool SigningIdentity::usableAt(const QDateTime& when, SignFailure* failure) const
{
    auto fail = [&](const SignFailure& why) {
        if (failure)
            *failure = why;
        ERR_clear_error();
        return false;
    };
    // X509_cmp_time is positive when the boundary lies after `now` and negative when it lies
    // before. For example, a notBefore one day after `when` gives NotYetValid, with that time in
    // the failure.
    time_t now = time_t(when.toSecsSinceEpoch());
    if (X509_cmp_time(X509_get0_notBefore(m_certificate), &now) > 0)
        return fail(TimeFailure(SignError::NotYetValid, X509_get0_notBefore(m_certificate)));
    if (X509_cmp_time(X509_get0_notAfter(m_certificate), &now) < 0)
        return fail(TimeFailure(SignError::Expired, X509_get0_notAfter(m_certificate)));
    // The same rule as for the signatures we check.
    switch (DocumentSigningUse(m_certificate)) {
    case CertificateUse::Allowed: break;
    case CertificateUse::NoSigningKeyUsage: return fail(SignError::NoSigningKeyUsage);
    case CertificateUse::NoDocumentSigningUsage: return fail(SignError::NoDocumentSigningUsage);
    }
    // This compares the key with the certificate's public key. The trial below also proves that
    // the key can produce a SHA-256 signature.
    if (X509_check_private_key(m_certificate, m_key) != 1)
        return fail(SignError::KeyMismatch);
    // A trial signature, checked with the certificate's public key.
    const unsigned char probe[] = "vermilion";
    MdCtxPtr sign(EVP_MD_CTX_new());
    std::size_t length = 0;
    // The first EVP_DigestSign, with a null buffer, only asks for the maximum length. The second
    // writes the signature and sets `length` to its real size, which the verify then uses. sizeof
    // probe counts the trailing NUL, so ten bytes are signed.
    if (!sign || EVP_DigestSignInit(sign.get(), nullptr, EVP_sha256(), nullptr, m_key) != 1
        || EVP_DigestSign(sign.get(), nullptr, &length, probe, sizeof probe) != 1)
        return fail(SignError::KeyCannotSign);
    std::vector<unsigned char> signature(length);
    if (EVP_DigestSign(sign.get(), signature.data(), &length, probe, sizeof probe) != 1)
        return fail(SignError::KeyCannotSign);
    MdCtxPtr verify(EVP_MD_CTX_new());
    // Verifying with the certificate's public key means a key that signs but belongs to another
    // certificate fails as KeyMismatch.
    if (!verify
        || EVP_DigestVerifyInit(verify.get(), nullptr, EVP_sha256(), nullptr, X509_get0_pubkey(m_certificate)) != 1
        || EVP_DigestVerify(verify.get(), signature.data(), length, probe, sizeof probe) != 1)
        return fail(SignError::KeyMismatch);
    ERR_clear_error();
    return true;
}

} // namespace vermilion
