#pragma once

#include "CmsSignature.h"

#include <QString>

namespace vermilion {

// Asks the RFC 3161 time-stamp authority at `url` over HTTP (POST,
// application/timestamp-query) for a token over the digest, with a nonce;
// the token must answer this request (digest and nonce), within
// `timeoutMs`, and be a trusted one: its own signature verifies and its
// authority's certificate (critical timeStamping usage) chains to a root of
// `caFile` (PEM), or of the system's store when empty. Answers are read
// as they arrive and cut off past 1 MiB. Runs a local event loop while it
// waits.
TimeStampSource HttpTimeStampSource(const QString& url, int timeoutMs = 10000, const QString& caFile = QString());

} // namespace vermilion
