#pragma once

#include <QString>

namespace vermilion {

// A change made by a revision appended after a signature that no rule
// allows. Words: RevisionChangeText().
enum class RevisionChangeKind {
    Unreadable,           // the revision cannot be read as a whole PDF
    ObjectFreed,          // object: a number the revision marks free
    PageContent,          // page: its /Contents or what they draw
    PageResources,        // page: its /Resources, fonts and images
    PageEntry,            // page, name: another entry of the page
    PageAdded,            // the page tree gained pages
    PageRemoved,          // the page tree lost pages
    PageTree,             // the page tree changed otherwise
    AnnotationAdded,      // page: under a certification that forbids it
    AnnotationChanged,    // page: likewise
    AnnotationRemoved,    // page
    CertifiedNoChanges,   // a signature (or field value) under P=1
    VisibleSignatureField, // name: a new visible field after a certification
    FieldAdded,           // name: a form field that is not a signature's
    FieldDeleted,         // name
    FieldChanged,         // name: an entry other than /V /AS /AP, or a filled signature replaced
    FieldValueCertified,  // name: a value changed under P=1
    FieldLocked,          // name: a value changed in a field a signature locks
    NewPerms,             // the catalog's /Perms added or changed
    CatalogEntry,         // name: an entry of the catalog
    FormEntry,            // name: an entry of the form dictionary
    BadMetadata,          // /Metadata that is not an XML metadata stream
    BadDss,               // /DSS with keys other than the validation data's
    ObjectChanged,        // object: any other new or redefined object in use
};

struct RevisionChange {
    RevisionChangeKind kind = RevisionChangeKind::ObjectChanged;
    int revision = 0; // from 1, the original document being 1
    int page = 0;     // from 1
    int object = 0;   // an object number
    QString name;     // a field's full name or a dictionary key

    bool operator==(const RevisionChange& other) const
    {
        return kind == other.kind && revision == other.revision && page == other.page && object == other.object
            && name == other.name;
    }
};

} // namespace vermilion
