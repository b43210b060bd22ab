#pragma once

#include <QByteArray>

#include <cstdint>
#include <vector>

namespace vermilion {

// Where each revision of a PDF ends, oldest first: the bytes up to an end
// are a complete PDF. The revisions are found by following the last
// "startxref" and the /Prev chain of the cross-reference sections, not the
// "%%EOF" markers (a linearized file has one near its start). A section
// ends its revision at the "startxref" that points at it (else at the first
// one after it), past that statement's "%%EOF" and end of line. Empty when
// the file has no usable chain.
std::vector<std::int64_t> RevisionEnds(const QByteArray& file);

} // namespace vermilion
