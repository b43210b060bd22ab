#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

namespace vermilion {

// The seals of a signed PDF that some viewers leave out: the appearances of
// its signature widgets, drawn on pages of their own so that they can be
// laid over the document's pages as drawn.
struct SignatureAppearances {
    // A PDF whose page i has the size, boxes and turn of the document's page
    // pages[i] and shows only the appearances of that page's visible
    // signature widgets, each at its place (the rest of the page is left
    // transparent). Empty when the document has no such widget.
    QByteArray pdf;
    QList<int> pages;

    // The page of `pdf` that lies over the document's page `page`, or -1.
    int overlayPage(int page) const { return int(pages.indexOf(page)); }
};

// Reads the PDF at `path` (with the stamping's checks) and gathers its
// signature widgets' normal appearances (/AP /N, or the state /AS names)
// from each page's /Annots: widgets of a field whose type, its own or
// inherited, is /Sig, neither hidden nor marked not to be viewed. Nothing
// (no pages) for a file that cannot be read.
SignatureAppearances ReadSignatureAppearances(const QString& path);

} // namespace vermilion
