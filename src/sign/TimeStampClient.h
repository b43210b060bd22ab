#pragma once

#include "CmsSignature.h"

#include <QString>

namespace vermilion {

// Asks the RFC 3161 time-stamp authority at `url` over HTTP (POST,
// application/timestamp-query) for a token over the digest, with a nonce;
// the token must answer this request (digest and nonce), within
// `timeoutMs`. Runs a local event loop while it waits.
TimeStampSource HttpTimeStampSource(const QString& url, int timeoutMs = 10000);

} // namespace vermilion
