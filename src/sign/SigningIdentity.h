#pragma once

#include "SignFailure.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <memory>

typedef struct evp_pkey_st EVP_PKEY;
typedef struct x509_st X509;
typedef struct stack_st_X509 STACK_OF_X509;

namespace vermilion {

// The signer's certificate, its private key and the other certificates of
// a PKCS#12 file (.p12, .pfx).
class SigningIdentity {
public:
    ~SigningIdentity();
    SigningIdentity(const SigningIdentity&) = delete;
    SigningIdentity& operator=(const SigningIdentity&) = delete;

    // Reads the file's bytes with the password; nothing with `failure` set
    // when it is not a PKCS#12 file, the password
    // is wrong, or it holds no certificate with its key. Files made by older
    // tools (RC2, 3DES) are read too.
    static std::unique_ptr<SigningIdentity> load(const QByteArray& p12, const QByteArray& password,
                                                 SignFailure* failure);

    // Whether the certificate may sign at `when`: valid then, key usage
    // allowing digital signatures (or no key usage given), and a key that
    // signs what the certificate's public key verifies. `failure` set
    // otherwise.
    bool usableAt(const QDateTime& when, SignFailure* failure) const;

    EVP_PKEY* key() const { return m_key; }
    X509* certificate() const { return m_certificate; }
    // The other certificates of the file (the chain), maybe none.
    STACK_OF_X509* chain() const { return m_chain; }
    // The DER size of the certificate and the chain.
    qint64 certificateBytes() const;
    // "CN, O" of the certificate's subject.
    QString subjectName() const;

private:
    SigningIdentity() = default;

    EVP_PKEY* m_key = nullptr;
    X509* m_certificate = nullptr;
    STACK_OF_X509* m_chain = nullptr;
};

// The certificate's subject as "CN, O" (either may be missing).
QString CertificateSubjectName(X509* certificate);

} // namespace vermilion
