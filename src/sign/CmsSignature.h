#pragma once

#include "SignFailure.h"

#include <QByteArray>

#include <functional>
#include <optional>

namespace vermilion {

class SigningIdentity;

// Asks a time-stamp authority for a token over the SHA-256 digest of a
// signature value; the DER token, or nothing with `failure` set.
using TimeStampSource = std::function<std::optional<QByteArray>(const QByteArray& digest, SignFailure* failure)>;

// A detached CMS SignedData (DER) for PAdES baseline signatures over data
// whose SHA-256 digest is `digest`: the signer's certificate and chain, the
// signed attributes content-type, message-digest and ESS
// signing-certificate-v2 and no signing time (the PDF's /M carries it);
// with `timeStamp`, the authority's token as the unsigned
// signature-time-stamp attribute. Nothing with `failure` set on failure.
std::optional<QByteArray> BuildCmsSignature(const SigningIdentity& identity, const QByteArray& digest,
                                            const TimeStampSource& timeStamp, SignFailure* failure);

} // namespace vermilion
