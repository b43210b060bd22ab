#pragma once

#include "RevisionChange.h"

#include <QByteArray>
#include <QString>

#include <qpdf/QPDFObjectHandle.hh>

#include <cstdint>
#include <vector>

namespace vermilion {

// What the revisions appended after each signature changed.
struct RevisionVerdict {
    // Per signature, in the order given: the changes made after it that no
    // rule allows (empty: every later change is allowed).
    std::vector<std::vector<RevisionChange>> changesAfter;
    // Per signature: the strictest certification (DocMDP permission 1, 2 or
    // 3; 0 for none) in force over the revisions after it, or over its own
    // when none follows.
    std::vector<int> certification;
    int revisions = 0; // how many the file has
};

// Compares each revision of the PDF `file` with the one before it, object by
// object, and explains every new or redefined object in use by a rule for
// what may change after a signature: new signature fields and their widgets,
// filled fields, validation data (/DSS) and document time stamps, other
// annotations where no certification forbids them, the catalog's /Version,
// /Extensions and /Metadata, the trailer's /Info. Whatever else a revision
// changes (page content, resources, the page tree, freed objects, deleted
// fields, /Perms, locked fields) is listed. `signedEnds` are where each
// signature's signed bytes end (the end of its /ByteRange's second range):
// the changes after a signature are those of the revisions past it.
RevisionVerdict AnalyseRevisions(const QByteArray& file, const std::vector<std::int64_t>& signedEnds);

// The same for the file at `path`, mapped rather than read; every signature
// gets the Unreadable change when the file cannot be mapped.
RevisionVerdict AnalyseRevisions(const QString& path, const std::vector<std::int64_t>& signedEnds);

// Where a signature dictionary's signed bytes end (the end of its
// /ByteRange's second range); -1 when it has no usable /ByteRange.
std::int64_t SignedRangeEnd(QPDFObjectHandle signature);

} // namespace vermilion
