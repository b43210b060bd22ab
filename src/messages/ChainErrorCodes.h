#pragma once

// OpenSSL's codes for why a certificate chain does not verify
// (X509_V_ERR_*), those that SignatureFindingsText words itself. The
// values are OpenSSL's own, fixed by its interface; the messages are built
// without OpenSSL's headers, and a test compares the two.
namespace vermilion::chain_error {

inline constexpr int UnableToGetIssuerCert = 2;
inline constexpr int UnableToDecryptCertSignature = 4;
inline constexpr int UnableToDecodeIssuerPublicKey = 6;
inline constexpr int CertSignatureFailure = 7;
inline constexpr int CertNotYetValid = 9;
inline constexpr int CertHasExpired = 10;
inline constexpr int DepthZeroSelfSignedCert = 18;
inline constexpr int SelfSignedCertInChain = 19;
inline constexpr int UnableToGetIssuerCertLocally = 20;
inline constexpr int UnableToVerifyLeafSignature = 21;
inline constexpr int CertRevoked = 23;
inline constexpr int InvalidPurpose = 26;
inline constexpr int CertUntrusted = 27;
inline constexpr int CertRejected = 28;
inline constexpr int KeyUsageNoCertSign = 32;
inline constexpr int KeyUsageNoDigitalSignature = 39;
inline constexpr int InvalidCa = 79;

} // namespace vermilion::chain_error
