/*
 * Compares each revision that follows a signed one with the revision before it and reports what
 * changed, so a verifier can tell allowed updates from those that DocMDP, FieldMDP or /Lock
 * forbid. AnalyseRevisions opens each prefix that ends at a revision end with qpdf. Comparison
 * finds the changed objects by their xref entries and text and keeps those reachable from /Root or
 * /Info. It then runs the catalog, form, page-tree and page checks; each check marks the objects
 * it explains as covered, and any live changed object left uncovered is flagged. Each signature
 * then gets the changes of all later revisions and the strictest certification from its own
 * revision on.
 */
#include "RevisionAnalysis.h"

#include "FormFields.h"
#include "PdfRevision.h"
#include "RevisionChain.h"

#include <QFile>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFXRefEntry.hh>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <set>

namespace vermilion {

namespace {

// These bounds keep a deep or cyclic structure from recursing or walking without end.
constexpr int MaxDepth = 32;                  // page tree and field levels
constexpr std::size_t MaxVisits = 4'000'000;  // objects walked per revision

using ObjSet = std::set<QPDFObjGen>;

// One revision: the prefix of the file that ends it, opened.
struct Opened {
    std::unique_ptr<QPDF> pdf;
    std::map<QPDFObjGen, QPDFXRefEntry> xref;
    int certification = 0; // the DocMDP permission its catalog carries
};

// Only the first `end` bytes are parsed, so the revision seen is the one that ends there. Warnings
// are muted, and parse errors surface as exceptions that the caller catches.
std::unique_ptr<Opened> Open(const QByteArray& file, std::int64_t end)
{
    auto opened = std::make_unique<Opened>();
    opened->pdf = std::make_unique<QPDF>();
    opened->pdf->setSuppressWarnings(true);
    opened->pdf->processMemoryFile("revision", file.constData(), std::size_t(end));
    opened->xref = opened->pdf->getXRefTable();
    opened->certification = ReadSignatureState(*opened->pdf).docMdp;
    return opened;
}

// Two entries point at the same stored object: type 1 entries by file offset, type 2 entries by
// object stream and index, and any other type by its type alone.
bool SameEntry(const QPDFXRefEntry& a, const QPDFXRefEntry& b)
{
    if (a.getType() != b.getType())
        return false;
    if (a.getType() == 1)
        return a.getOffset() == b.getOffset();
    if (a.getType() == 2)
        return a.getObjStreamNumber() == b.getObjStreamNumber() && a.getObjStreamIndex() == b.getObjStreamIndex();
    return true;
}

// An object's whole text, a stream's raw data included.
std::string ObjectText(QPDF& pdf, QPDFObjGen objGen)
{
    // Used to recognise an object that was rewritten with identical content; for a stream, the raw
    // bytes are compared along with its dictionary.
    QPDFObjectHandle object = pdf.getObject(objGen);
    if (object.isStream()) {
        std::shared_ptr<Buffer> data = object.getRawStreamData();
        return object.getDict().unparse() + "\nstream\n"
            + std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
    }
    return object.unparseResolved();
}

std::string Text(QPDFObjectHandle object)
{
    return object.unparse();
}

bool IsName(QPDFObjectHandle object, const char* name)
{
    return object.isName() && object.getName() == name;
}

// Calls `visit` on every object reachable from `start` (a stream's
// dictionary included), once each; `enter` says whether to go on through an
// indirect object.
void Walk(QPDFObjectHandle start, ObjSet& visited, std::size_t& budget,
          const std::function<bool(QPDFObjectHandle)>& enter)
{
    // Depth-first, with an explicit stack. `visited` and `budget` are shared across calls, so an
    // object reached again is skipped and the total work stays bounded. Only indirect objects are
    // counted and offered to `enter`.
    std::vector<QPDFObjectHandle> stack{start};
    while (!stack.empty() && budget > 0) {
        QPDFObjectHandle object = stack.back();
        stack.pop_back();
        if (object.isIndirect()) {
            if (!visited.insert(object.getObjGen()).second)
                continue;
            --budget;
            if (!enter(object))
                continue;
        }
        if (object.isStream())
            object = object.getDict();
        if (object.isDictionary()) {
            for (auto& [key, value] : object.getDictAsMap())
                stack.push_back(value);
        } else if (object.isArray()) {
            for (QPDFObjectHandle& item : object.getArrayAsVector())
                stack.push_back(item);
        }
    }
}

struct PageTree {
    std::vector<QPDFObjectHandle> pages;
    ObjSet nodes; // the /Pages nodes
};

// A node with /Kids that is not typed /Page is an interior node; anything else, including a
// dictionary without /Kids, counts as a page. `seen` stops cycles and MaxDepth stops overly deep
// trees.
void CollectPages(QPDFObjectHandle node, int depth, PageTree& tree, ObjSet& seen)
{
    if (!node.isDictionary() || depth > MaxDepth)
        return;
    if (node.isIndirect() && !seen.insert(node.getObjGen()).second)
        return;
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (!IsName(node.getKey("/Type"), "/Page") && kids.isArray()) {
        if (node.isIndirect())
            tree.nodes.insert(node.getObjGen());
        for (QPDFObjectHandle& kid : kids.getArrayAsVector())
            CollectPages(kid, depth + 1, tree, seen);
    } else {
        tree.pages.push_back(node);
    }
}

PageTree ReadPageTree(QPDF& pdf)
{
    PageTree tree;
    ObjSet seen;
    CollectPages(pdf.getRoot().getKey("/Pages"), 0, tree, seen);
    return tree;
}

struct Field {
    std::string name;
    std::string type; // /FT, inherited
    mutable QPDFObjectHandle object; // qpdf reads through non-const handles
    bool atRoot = false;
};

struct Form {
    std::map<QPDFObjGen, Field> fields;
    // The widgets that are no field of their own, with their field.
    std::map<QPDFObjGen, QPDFObjGen> widgets;
};

bool IsWidget(QPDFObjectHandle object)
{
    return IsName(object.getKey("/Subtype"), "/Widget");
}

// The form's fields written as objects of their own, and the widgets that
// are kids of a field without being fields themselves.
Form ReadForm(QPDF& pdf)
{
    Form form;
    WalkFormFields(pdf, [&form](const FormField& kid) {
        // A field is kept only when it and every field above it are indirect objects. A kid
        // without /T that is a widget and has no /Kids belongs to its parent as a widget and is
        // not a field of its own.
        const bool atRoot = kid.parent.isNull();
        // A field written in its parent, and all below it, is none of these.
        if (!kid.dict.isIndirect() || (!atRoot && !form.fields.count(kid.parent.getObjGen())))
            return true;
        if (!atRoot && !kid.dict.getKey("/T").isString() && IsWidget(kid.dict) && !kid.dict.hasKey("/Kids")) {
            form.widgets[kid.dict.getObjGen()] = kid.parent.getObjGen();
            return true;
        }
        Field field;
        field.object = kid.dict;
        field.atRoot = atRoot;
        field.name = kid.name;
        field.type = kid.type;
        form.fields[kid.dict.getObjGen()] = field;
        return true;
    });
    return form;
}

// A widget the user sees: an area on the page, neither hidden nor unviewed.
bool Visible(QPDFObjectHandle widget)
{
    // A /Rect of zero width or height counts as not visible, which is how a widget of no size is
    // told apart.
    QPDFObjectHandle rect = widget.getKey("/Rect");
    if (!rect.isArray() || rect.getArrayNItems() != 4)
        return false;
    double r[4] = {};
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle item = rect.getArrayItem(i);
        if (!item.isNumber())
            return false;
        r[i] = item.getNumericValue();
    }
    QPDFObjectHandle flags = widget.getKey("/F");
    const long long f = flags.isInteger() ? flags.getIntValue() : 0;
    // Annotation flag 2 is Hidden and 32 is NoView; either one makes the widget not visible.
    const bool hidden = (f & 2) || (f & 32);
    return !hidden && std::abs(r[2] - r[0]) > 0 && std::abs(r[3] - r[1]) > 0;
}

// The fields that signatures lock (FieldMDP and /Lock).
struct Locks {
    bool all = false;
    std::vector<std::string> include;
    std::vector<std::vector<std::string>> exclude;

    // A name matches an entry exactly or as one of its descendants: the entry "a.b" matches "a.b"
    // and "a.b.c" but not "a.bc".
    static bool Names(const std::vector<std::string>& names, const std::string& name)
    {
        for (const std::string& n : names) {
            if (name == n || (name.size() > n.size() && name.compare(0, n.size(), n) == 0 && name[n.size()] == '.'))
                return true;
        }
        return false;
    }

    // /All locks every field and /Include locks the listed ones. Each /Exclude list locks every
    // field outside it. Locks from several signatures accumulate, so one signature's lock is
    // enough to lock a field.
    bool locked(const std::string& name) const
    {
        if (all || Names(include, name))
            return true;
        for (const std::vector<std::string>& names : exclude) {
            if (!Names(names, name))
                return true;
        }
        return false;
    }

    void add(QPDFObjectHandle params)
    {
        if (!params.isDictionary())
            return;
        QPDFObjectHandle action = params.getKey("/Action");
        std::vector<std::string> names;
        QPDFObjectHandle fields = params.getKey("/Fields");
        // At most 10,000 names are read from a list, and entries that are not strings are skipped.
        for (int i = 0; fields.isArray() && i < fields.getArrayNItems() && i < 10000; ++i) {
            if (fields.getArrayItem(i).isString())
                names.push_back(fields.getArrayItem(i).getUTF8Value());
        }
        if (IsName(action, "/All"))
            all = true;
        else if (IsName(action, "/Include"))
            include.insert(include.end(), names.begin(), names.end());
        else if (IsName(action, "/Exclude"))
            exclude.push_back(names);
    }
};

Locks ReadLocks(const Form& form)
{
    Locks locks;
    // Only signature fields that are signed (with a /V dictionary) contribute: the field's /Lock
    // and the FieldMDP references of its value, up to 64 references each.
    for (const auto& [objGen, field] : form.fields) {
        QPDFObjectHandle value = field.object.getKey("/V");
        if (field.type != "/Sig" || !value.isDictionary())
            continue;
        locks.add(field.object.getKey("/Lock"));
        QPDFObjectHandle references = value.getKey("/Reference");
        for (int i = 0; references.isArray() && i < references.getArrayNItems() && i < 64; ++i) {
            QPDFObjectHandle reference = references.getArrayItem(i);
            if (reference.isDictionary() && IsName(reference.getKey("/TransformMethod"), "/FieldMDP"))
                locks.add(reference.getKey("/TransformParams"));
        }
    }
    return locks;
}

// Either marker counts: a /DocTimeStamp type or the RFC 3161 subfilter.
bool IsTimeStamp(QPDFObjectHandle value)
{
    return value.isDictionary()
        && (IsName(value.getKey("/Type"), "/DocTimeStamp") || IsName(value.getKey("/SubFilter"), "/ETSI.RFC3161"));
}

// Validation data as ISO 32000-2 has it: /Certs, /OCSPs and /CRLs arrays
// of streams (DER), /VRI a dictionary of dictionaries, /Type /DSS; nothing
// else.
bool SoundDss(QPDFObjectHandle dss)
{
    // Any key other than these four, or a value of the wrong shape, makes the /DSS unsound; what
    // the streams and the VRI dictionaries hold is not examined.
    if (!dss.isDictionary())
        return false;
    for (const std::string& entry : dss.getKeys()) {
        QPDFObjectHandle value = dss.getKey(entry);
        if (entry == "/Type") {
            if (!IsName(value, "/DSS"))
                return false;
        } else if (entry == "/Certs" || entry == "/OCSPs" || entry == "/CRLs") {
            if (!value.isArray())
                return false;
            for (int i = 0; i < value.getArrayNItems(); ++i) {
                if (!value.getArrayItem(i).isStream())
                    return false;
            }
        } else if (entry == "/VRI") {
            if (!value.isDictionary())
                return false;
            for (const std::string& key : value.getKeys()) {
                if (!value.getKey(key).isDictionary())
                    return false;
            }
        } else {
            return false;
        }
    }
    return true;
}

QString Name(const std::string& text)
{
    return QString::fromStdString(text);
}

// One revision compared with the one before it.
class Comparison {
public:
    // The certification in force is the earlier revision's, since the permission already granted
    // governs what the new revision may change.
    Comparison(Opened& before, Opened& after, int revision)
        : m_before(before)
        , m_after(after)
        , m_revision(revision)
        , m_certification(before.certification)
    {
    }

    // The order of steps matters. Changes are found first, then only reachable ones are kept. Next
    // comes the structural set that cover walks must not enter, then the checks, and finally any
    // live change that no check explained is flagged.
    std::vector<RevisionChange> run()
    {
        findChanges();
        if (m_changed.empty())
            return m_flags;
        std::size_t budget = MaxVisits;
        ObjSet reachable;
        QPDFObjectHandle trailer = m_after.pdf->getTrailer();
        // Only objects reachable from the trailer's /Root and /Info count, so a changed object
        // that nothing points to is not reported.
        for (const char* key : {"/Root", "/Info"})
            Walk(trailer.getKey(key), reachable, budget, [](QPDFObjectHandle) { return true; });
        for (QPDFObjGen objGen : m_changed) {
            if (reachable.count(objGen))
                m_live.insert(objGen);
        }
        if (m_live.empty())
            return m_flags;

        // Both revisions are read in full only when some live change exists; the old form's
        // signatures supply the locks.
        m_oldTree = ReadPageTree(*m_before.pdf);
        m_newTree = ReadPageTree(*m_after.pdf);
        m_oldForm = ReadForm(*m_before.pdf);
        m_newForm = ReadForm(*m_after.pdf);
        m_locks = ReadLocks(m_oldForm);
        // Pages, page-tree nodes, the catalog and the old fields and widgets are structural. Cover
        // walks stop at them, so that reaching a page through an annotation's /P, for instance,
        // cannot explain a change to that page.
        m_structural = m_newTree.nodes;
        for (QPDFObjectHandle& page : m_newTree.pages) {
            if (page.isIndirect())
                m_structural.insert(page.getObjGen());
        }
        m_structural.insert(m_after.pdf->getRoot().getObjGen());
        for (const auto& [objGen, field] : m_oldForm.fields)
            m_structural.insert(objGen);
        for (const auto& [objGen, parent] : m_oldForm.widgets)
            m_structural.insert(objGen);

        // checkCatalog must run before checkPageTree because it may set m_treeChanged. checkForm
        // must run before checkPages because it fills m_fieldWidgets for checkAnnotations.
        checkCatalog();
        checkForm();
        checkPageTree();
        checkPages();
        QPDFObjectHandle info = trailer.getKey("/Info");
        // Changes under /Info are covered without a flag, so edits to document information are
        // allowed.
        cover(info);

        for (QPDFObjGen objGen : m_live) {
            if (!m_covered.count(objGen))
                flag(RevisionChangeKind::ObjectChanged, 0, objGen.getObj());
        }
        return m_flags;
    }

private:
    // Identical changes are recorded once, whichever check finds them first.
    void flag(RevisionChangeKind kind, int page = 0, int object = 0, const QString& name = QString())
    {
        RevisionChange change;
        change.kind = kind;
        change.revision = m_revision;
        change.page = page;
        change.object = object;
        change.name = name;
        if (std::find(m_flags.begin(), m_flags.end(), change) == m_flags.end())
            m_flags.push_back(change);
    }

    bool isChanged(QPDFObjectHandle object) const
    {
        return object.isIndirect() && m_changed.count(object.getObjGen());
    }

    // Whether an indirect object that `object` names directly (through
    // direct dictionaries and arrays) changed, `object` itself too unless
    // `inside`. The pages, the catalog and the fields that were there
    // before are left out: their own rules check them.
    bool touched(QPDFObjectHandle object, bool inside = false, int depth = 0) const
    {
        // An indirect value ends the descent: it counts only when it changed and no rule of its
        // own checks it.
        if (object.isIndirect() && !inside)
            return m_changed.count(object.getObjGen()) > 0 && !m_structural.count(object.getObjGen());
        if (depth > MaxDepth)
            return false;
        if (object.isStream())
            object = object.getDict();
        if (object.isDictionary()) {
            for (auto& [key, value] : object.getDictAsMap()) {
                if (touched(value, false, depth + 1))
                    return true;
            }
        } else if (object.isArray()) {
            for (QPDFObjectHandle& item : object.getArrayAsVector()) {
                if (touched(item, false, depth + 1))
                    return true;
            }
        }
        return false;
    }

    bool differs(QPDFObjectHandle before, QPDFObjectHandle after) const
    {
        // unparse writes an indirect object as its reference, so a change inside a referenced
        // object goes unseen in the text and is caught by touched instead.
        return Text(before) != Text(after) || touched(after);
    }

    // Marks what `start` brings in as explained: every changed object
    // reachable from it, not going through the pages, the page tree, the
    // catalog or the fields that were there before.
    void cover(QPDFObjectHandle start)
    {
        // The walk stops at structural objects, and m_coverVisited is shared by all cover calls,
        // so each object is walked at most once per comparison.
        if (start.isIndirect() && m_changed.count(start.getObjGen()))
            m_covered.insert(start.getObjGen());
        if (start.isIndirect())
            m_coverVisited.insert(start.getObjGen());
        QPDFObjectHandle from = start.isStream() ? start.getDict() : start;
        std::vector<QPDFObjectHandle> children;
        if (from.isDictionary()) {
            for (auto& [key, value] : from.getDictAsMap())
                children.push_back(value);
        } else if (from.isArray()) {
            children = from.getArrayAsVector();
        }
        for (QPDFObjectHandle& child : children) {
            Walk(child, m_coverVisited, m_coverBudget, [this](QPDFObjectHandle object) {
                if (m_structural.count(object.getObjGen()))
                    return false;
                if (m_changed.count(object.getObjGen()))
                    m_covered.insert(object.getObjGen());
                return true;
            });
        }
    }

    void findChanges()
    {
        // An object is changed when its entry is new or points elsewhere, unless both revisions
        // give the same text. An object in an object stream counts as unchanged only if that
        // stream's own entry is the same too.
        for (const auto& [objGen, entry] : m_after.xref) {
            const auto old = m_before.xref.find(objGen);
            bool same = old != m_before.xref.end() && SameEntry(old->second, entry);
            if (same && entry.getType() == 2) {
                // In an object stream: the same only if that stream is.
                const QPDFObjGen stream(entry.getObjStreamNumber(), 0);
                const auto oldStream = m_before.xref.find(stream);
                const auto newStream = m_after.xref.find(stream);
                same = oldStream != m_before.xref.end() && newStream != m_after.xref.end()
                    && SameEntry(oldStream->second, newStream->second);
            }
            if (same)
                continue;
            if (old != m_before.xref.end()) {
                try {
                    if (ObjectText(*m_before.pdf, objGen) == ObjectText(*m_after.pdf, objGen))
                        continue; // rewritten as it was
                } catch (const std::exception&) {
                }
            }
            m_changed.insert(objGen);
        }
        // Objects in the old xref that are missing from the new one are flagged as freed.
        for (const auto& [objGen, entry] : m_before.xref) {
            if (!m_after.xref.count(objGen))
                flag(RevisionChangeKind::ObjectFreed, 0, objGen.getObj());
        }
    }

    void checkCatalog()
    {
        QPDFObjectHandle oldRoot = m_before.pdf->getRoot();
        QPDFObjectHandle newRoot = m_after.pdf->getRoot();
        if (newRoot.isIndirect() && m_changed.count(newRoot.getObjGen()))
            m_covered.insert(newRoot.getObjGen());
        std::set<std::string> keys;
        for (const std::string& key : oldRoot.getKeys())
            keys.insert(key);
        for (const std::string& key : newRoot.getKeys())
            keys.insert(key);
        for (const std::string& key : keys) {
            QPDFObjectHandle before = oldRoot.getKey(key);
            QPDFObjectHandle after = newRoot.getKey(key);
            if (key == "/AcroForm")
                continue; // checkForm()
            // A changed /Pages reference only marks the tree as changed; checkPageTree decides
            // which flag that becomes.
            if (key == "/Pages") {
                if (Text(before) != Text(after))
                    m_treeChanged = true;
                continue;
            }
            if (!differs(before, after))
                continue;
            // /Version and /Extensions may change freely. /Metadata must stay an XML metadata
            // stream, /DSS must be sound, and a new /Perms or any other catalog entry is flagged.
            if (key == "/Version" || key == "/Extensions") {
            } else if (key == "/Metadata") {
                if (!after.isStream() || !IsName(after.getDict().getKey("/Type"), "/Metadata")
                    || !IsName(after.getDict().getKey("/Subtype"), "/XML"))
                    flag(RevisionChangeKind::BadMetadata);
            } else if (key == "/DSS") {
                if (!SoundDss(after))
                    flag(RevisionChangeKind::BadDss);
            } else if (key == "/Perms") {
                flag(RevisionChangeKind::NewPerms);
            } else {
                flag(RevisionChangeKind::CatalogEntry, 0, 0, Name(key));
            }
            // Whatever the verdict, the value is covered so its objects are not flagged again as
            // unexplained.
            cover(after);
        }
    }

    void checkForm()
    {
        QPDFObjectHandle oldForm = m_before.pdf->getRoot().getKey("/AcroForm");
        QPDFObjectHandle newForm = m_after.pdf->getRoot().getKey("/AcroForm");
        // Changes to /Fields, /SigFlags and /DR are allowed; the fields themselves are checked one
        // by one below, and any other AcroForm key is flagged.
        if (newForm.isDictionary()) {
            if (isChanged(newForm))
                m_covered.insert(newForm.getObjGen());
            std::set<std::string> keys;
            if (oldForm.isDictionary())
                keys = oldForm.getKeys();
            for (const std::string& key : newForm.getKeys())
                keys.insert(key);
            for (const std::string& key : keys) {
                QPDFObjectHandle before
                    = oldForm.isDictionary() ? oldForm.getKey(key) : QPDFObjectHandle::newNull();
                QPDFObjectHandle after = newForm.getKey(key);
                if (!differs(before, after))
                    continue;
                if (key == "/Fields") {
                    if (isChanged(after))
                        m_covered.insert(after.getObjGen());
                } else if (key == "/SigFlags" || key == "/DR") {
                    cover(after);
                } else {
                    flag(RevisionChangeKind::FormEntry, 0, 0, Name(key));
                    cover(after);
                }
            }
        }

        for (const auto& [objGen, field] : m_oldForm.fields) {
            if (!m_newForm.fields.count(objGen))
                flag(RevisionChangeKind::FieldDeleted, 0, 0, Name(field.name));
        }
        for (const auto& [objGen, field] : m_newForm.fields) {
            const auto old = m_oldForm.fields.find(objGen);
            if (old == m_oldForm.fields.end())
                checkNewField(field);
            else
                checkField(old->second, field);
        }
        for (const auto& [objGen, parent] : m_newForm.widgets) {
            const auto field = m_newForm.fields.find(parent);
            if (field == m_newForm.fields.end() || !m_oldForm.fields.count(parent))
                continue; // a new field's, checked with it
            QPDFObjectHandle widget = m_after.pdf->getObject(objGen);
            // A widget added to a field that already existed counts as a change to that field.
            if (!m_oldForm.widgets.count(objGen)) {
                flag(RevisionChangeKind::FieldChanged, 0, 0, Name(field->second.name));
                cover(widget);
                continue;
            }
            checkEntries(m_before.pdf->getObject(objGen), widget, field->second, true);
        }
    }

    // A field that is itself a widget (field and annotation in one dictionary) counts as its own
    // widget.
    std::vector<QPDFObjGen> widgetsOf(const Field& field) const
    {
        std::vector<QPDFObjGen> widgets;
        if (IsWidget(field.object))
            widgets.push_back(field.object.getObjGen());
        for (const auto& [objGen, parent] : m_newForm.widgets) {
            if (parent == field.object.getObjGen())
                widgets.push_back(objGen);
        }
        return widgets;
    }

    // A new field and its widgets are always covered, and a field that is not a signature field is
    // flagged as added. A new signature field passes unless the document is certified: at DocMDP 1
    // any such field is flagged, at 2 or 3 only a visible one. Document time stamps are exempt.
    void checkNewField(const Field& field)
    {
        const std::vector<QPDFObjGen> widgets = widgetsOf(field);
        cover(field.object);
        for (QPDFObjGen widget : widgets) {
            m_fieldWidgets.insert(widget);
            // The widget is remembered so checkAnnotations skips it when it appears in a page's
            // /Annots.
            cover(m_after.pdf->getObject(widget));
        }
        if (field.type != "/Sig") {
            flag(RevisionChangeKind::FieldAdded, 0, 0, Name(field.name));
            return;
        }
        if (IsTimeStamp(field.object.getKey("/V")))
            return;
        bool visible = false;
        for (QPDFObjGen widget : widgets)
            visible = visible || Visible(m_after.pdf->getObject(widget));
        if (m_certification == 1)
            flag(RevisionChangeKind::CertifiedNoChanges, 0, 0, Name(field.name));
        else if (m_certification > 0 && visible)
            flag(RevisionChangeKind::VisibleSignatureField, 0, 0, Name(field.name));
    }

    // A value, state or appearance changed in an existing field.
    void valueChanged(const Field& field)
    {
        // A lock from any earlier signature takes precedence; otherwise only DocMDP 1 forbids
        // filling a field.
        if (m_locks.locked(field.name))
            flag(RevisionChangeKind::FieldLocked, 0, 0, Name(field.name));
        else if (m_certification == 1)
            flag(RevisionChangeKind::FieldValueCertified, 0, 0, Name(field.name));
    }

    void checkField(const Field& old, const Field& field)
    {
        checkEntries(old.object, field.object, field, false);
    }

    // The entries of an existing field or widget: `widgetOnly` for a widget
    // that is no field of its own.
    void checkEntries(QPDFObjectHandle before, QPDFObjectHandle after, const Field& field, bool widgetOnly)
    {
        // Nothing is checked when the object and everything it names directly are unchanged.
        if (!touched(after, true) && !isChanged(after))
            return;
        if (isChanged(after))
            m_covered.insert(after.getObjGen());
        std::set<std::string> keys = before.getKeys();
        for (const std::string& key : after.getKeys())
            keys.insert(key);
        // wasEmpty tells signing an empty field apart from replacing a signature, which is always
        // flagged.
        const bool wasEmpty = !before.getKey("/V").isDictionary();
        for (const std::string& key : keys) {
            QPDFObjectHandle oldValue = before.getKey(key);
            QPDFObjectHandle value = after.getKey(key);
            if (!differs(oldValue, value))
                continue;
            if (key == "/Kids") {
                // New kids are checked as fields or widgets of their own.
                if (!widgetOnly && Text(oldValue) != Text(value))
                    flag(RevisionChangeKind::FieldChanged, 0, 0, Name(field.name));
                if (isChanged(value))
                    m_covered.insert(value.getObjGen());
                continue;
            }
            cover(value);
            // For a signature field, /V, /AP and /AS may change unless DocMDP is 1 (a document
            // time stamp is exempt for /V). Other fields' values and appearances go to
            // valueChanged, and any other key is flagged as a field change.
            if (field.type == "/Sig" && !widgetOnly && key == "/V") {
                if (!wasEmpty)
                    flag(RevisionChangeKind::FieldChanged, 0, 0, Name(field.name)); // a signature replaced
                else if (m_certification == 1 && !IsTimeStamp(value))
                    flag(RevisionChangeKind::CertifiedNoChanges, 0, 0, Name(field.name));
            } else if (field.type == "/Sig" && (key == "/AP" || key == "/AS")) {
                if (m_certification == 1)
                    flag(RevisionChangeKind::CertifiedNoChanges, 0, 0, Name(field.name));
            } else if (key == "/AP" || key == "/AS" || (key == "/V" && !widgetOnly)) {
                valueChanged(field);
            } else {
                flag(RevisionChangeKind::FieldChanged, 0, 0, Name(field.name));
            }
        }
    }

    void checkPageTree()
    {
        // Changed interior nodes are covered but mark the tree as changed; the page count then
        // picks between added, removed, or a rearranged tree.
        for (QPDFObjGen node : m_newTree.nodes) {
            if (m_changed.count(node)) {
                m_treeChanged = true;
                m_covered.insert(node);
            }
        }
        if (m_newTree.pages.size() > m_oldTree.pages.size())
            flag(RevisionChangeKind::PageAdded);
        else if (m_newTree.pages.size() < m_oldTree.pages.size())
            flag(RevisionChangeKind::PageRemoved);
        else if (m_treeChanged)
            flag(RevisionChangeKind::PageTree);
    }

    // DocMDP 1 and 2 forbid annotation changes; 3 and documents without certification allow them.
    bool annotationsAllowed() const { return m_certification == 0 || m_certification == 3; }

    void checkAnnotations(QPDFObjectHandle before, QPDFObjectHandle after, int page)
    {
        if (isChanged(after))
            m_covered.insert(after.getObjGen());
        // Annotations are matched by their unparsed text, which for indirect ones is their
        // reference, so an entry that still names the same object counts as kept even when its
        // content changed.
        std::set<std::string> old;
        for (int i = 0; before.isArray() && i < before.getArrayNItems(); ++i)
            old.insert(Text(before.getArrayItem(i)));
        std::set<std::string> kept;
        for (int i = 0; after.isArray() && i < after.getArrayNItems(); ++i) {
            QPDFObjectHandle annotation = after.getArrayItem(i);
            const std::string text = Text(annotation);
            const bool isField = annotation.isIndirect()
                && (m_newForm.fields.count(annotation.getObjGen()) || m_newForm.widgets.count(annotation.getObjGen()));
            // A kept annotation whose object changed is flagged unless annotations are allowed;
            // widgets of fields are left to the form checks.
            if (old.count(text)) {
                kept.insert(text);
                // Changed: a field's widget is checked with its field.
                if (!isField && (isChanged(annotation) || touched(annotation, true))) {
                    if (!annotationsAllowed())
                        flag(RevisionChangeKind::AnnotationChanged, page);
                    cover(annotation);
                }
                continue;
            }
            if (annotation.isIndirect() && m_fieldWidgets.count(annotation.getObjGen()))
                continue; // a new field's widget, checked with it
            if (isField) {
                // Moved from another page, or an old field's widget newly listed.
                flag(RevisionChangeKind::FieldChanged, 0, 0,
                     Name(m_newForm.fields.count(annotation.getObjGen())
                              ? m_newForm.fields[annotation.getObjGen()].name
                              : m_newForm.fields[m_newForm.widgets[annotation.getObjGen()]].name));
                continue;
            }
            if (!annotationsAllowed())
                flag(RevisionChangeKind::AnnotationAdded, page);
            cover(annotation);
        }
        // Fewer distinct old entries found than existed means at least one annotation was removed.
        if (kept.size() < old.size())
            flag(RevisionChangeKind::AnnotationRemoved, page);
    }

    void checkPages()
    {
        std::map<QPDFObjGen, int> oldPages;
        for (std::size_t i = 0; i < m_oldTree.pages.size(); ++i) {
            if (m_oldTree.pages[i].isIndirect())
                oldPages[m_oldTree.pages[i].getObjGen()] = int(i);
        }
        ObjSet contentVisited;
        ObjSet resourceVisited;
        std::size_t budget = MaxVisits;
        for (std::size_t i = 0; i < m_newTree.pages.size(); ++i) {
            QPDFObjectHandle page = m_newTree.pages[i];
            const int number = int(i) + 1;
            if (!page.isIndirect() || !oldPages.count(page.getObjGen())) {
                cover(page);
                continue; // a new page: the page tree says so
            }
            // Pages are matched by object number, so a page moved within the tree is still
            // compared with its own old version.
            QPDFObjectHandle oldPage = m_before.pdf->getObject(page.getObjGen());
            checkAnnotations(oldPage.getKey("/Annots"), page.getKey("/Annots"), number);
            // Only a rewritten page object has its own entries compared, /Annots excepted since
            // checkAnnotations handles it.
            if (isChanged(page)) {
                m_covered.insert(page.getObjGen());
                std::set<std::string> keys = oldPage.getKeys();
                for (const std::string& key : page.getKeys())
                    keys.insert(key);
                for (const std::string& key : keys) {
                    if (key == "/Annots" || Text(oldPage.getKey(key)) == Text(page.getKey(key)))
                        continue;
                    if (key == "/Contents")
                        flag(RevisionChangeKind::PageContent, number);
                    else if (key == "/Resources")
                        flag(RevisionChangeKind::PageResources, number);
                    else
                        flag(RevisionChangeKind::PageEntry, number, 0, Name(key));
                    cover(page.getKey(key));
                }
            }
            // What the page draws with: any changed object below.
            auto inside = [&](RevisionChangeKind kind) {
                // The callback flags the page once per kind, covers each changed object it meets
                // and stops at structural objects.
                return [this, kind, number](QPDFObjectHandle object) {
                    if (m_structural.count(object.getObjGen()))
                        return false;
                    if (m_changed.count(object.getObjGen())) {
                        flag(kind, number);
                        m_covered.insert(object.getObjGen());
                    }
                    return true;
                };
            };
            // The visited sets are shared across pages, so a changed object that several pages
            // draw with is flagged only on the first page that reaches it.
            Walk(page.getKey("/Contents"), contentVisited, budget, inside(RevisionChangeKind::PageContent));
            Walk(QPDFPageObjectHelper(page).getAttribute("/Resources", false), resourceVisited, budget,
                 inside(RevisionChangeKind::PageResources));
        }
    }

    Opened& m_before;
    Opened& m_after;
    const int m_revision;
    const int m_certification;
    ObjSet m_changed;   // new or redefined, not rewritten as they were
    ObjSet m_live;      // of those, the ones the document uses
    ObjSet m_covered;   // explained by a rule (allowed or listed)
    // The objects that cover walks stop at, filled in run().
    ObjSet m_structural;
    ObjSet m_coverVisited;
    ObjSet m_fieldWidgets; // the widgets of new fields
    // Shared by all cover calls, so the total cover work per comparison stays bounded.
    std::size_t m_coverBudget = MaxVisits;
    bool m_treeChanged = false;
    PageTree m_oldTree, m_newTree;
    Form m_oldForm, m_newForm;
    Locks m_locks;
    std::vector<RevisionChange> m_flags;
};

// A revision that could not be read or compared; revision 0 means the file as a whole.
RevisionChange Unreadable(int revision)
{
    RevisionChange change;
    change.kind = RevisionChangeKind::Unreadable;
    change.revision = revision;
    return change;
}

} // namespace

// Both result vectors have one entry per signed end even when there is nothing to analyse.
RevisionVerdict AnalyseRevisions(const QByteArray& file, const std::vector<std::int64_t>& signedEnds)
{
    RevisionVerdict verdict;
    verdict.changesAfter.resize(signedEnds.size());
    verdict.certification.resize(signedEnds.size());
    if (signedEnds.empty())
        return verdict;
    const std::vector<std::int64_t> ends = RevisionEnds(file);
    verdict.revisions = int(ends.size());
    // When no revision ends are found, each signature gets a single Unreadable with revision 0.
    if (ends.empty()) {
        for (std::vector<RevisionChange>& changes : verdict.changesAfter)
            changes.push_back(Unreadable(0));
        return verdict;
    }
    // The revision each signature's bytes end with.
    std::vector<int> own;
    // A signature's own revision is the first whose end is at or past its range end, else the
    // last. For example, ends 1000, 5000 and 9000 with a signed end of 5000 give index 1.
    for (std::int64_t end : signedEnds) {
        int index = int(ends.size()) - 1;
        for (std::size_t i = 0; i < ends.size(); ++i) {
            if (ends[i] >= end) {
                index = int(i);
                break;
            }
        }
        own.push_back(index);
    }
    // Revisions before the earliest signed one are never opened, since no signature has to answer
    // for them.
    const int first = *std::min_element(own.begin(), own.end());
    std::vector<std::vector<RevisionChange>> changes(ends.size());
    std::vector<int> certification(ends.size(), 0);
    std::unique_ptr<Opened> before;
    // Each revision is opened once and kept as `before` for the next. A revision that fails to
    // open is reported and skipped, so the following one is compared with the last readable one.
    // Revisions are reported from 1.
    for (int k = first; k < int(ends.size()); ++k) {
        std::unique_ptr<Opened> after;
        try {
            after = Open(file, ends[std::size_t(k)]);
            certification[std::size_t(k)] = after->certification;
        } catch (const std::exception&) {
            if (k > first)
                changes[std::size_t(k)].push_back(Unreadable(k + 1));
            continue;
        }
        if (k > first) {
            // The first signed revision could not be opened, so nothing later can be compared and
            // it is reported instead.
            if (!before) {
                changes[std::size_t(k)].push_back(Unreadable(first + 1));
            } else {
                try {
                    changes[std::size_t(k)] = Comparison(*before, *after, k + 1).run();
                } catch (const std::exception&) {
                    changes[std::size_t(k)].push_back(Unreadable(k + 1));
                }
            }
        }
        before = std::move(after);
    }
    // Each signature collects the changes of the revisions after its own and the smallest nonzero
    // DocMDP from its own revision on; for example, levels 0, 2 and 1 give 1.
    for (std::size_t i = 0; i < signedEnds.size(); ++i) {
        int strictest = 0;
        for (std::size_t k = std::size_t(own[i]); k < ends.size(); ++k) {
            if (k > std::size_t(own[i]))
                verdict.changesAfter[i].insert(verdict.changesAfter[i].end(), changes[k].begin(), changes[k].end());
            if (certification[k] > 0 && (strictest == 0 || certification[k] < strictest))
                strictest = certification[k];
        }
        verdict.certification[i] = strictest;
    }
    return verdict;
}

RevisionVerdict AnalyseRevisions(const QString& path, const std::vector<std::int64_t>& signedEnds)
{
    // The file is mapped rather than read. An empty or unmappable file gives each signature
    // Unreadable with revision 0. fromRawData wraps the mapping without copying, so the analysis
    // must finish before unmap.
    QFile file(path);
    uchar* mapped = nullptr;
    if (file.open(QIODevice::ReadOnly) && file.size() > 0)
        mapped = file.map(0, file.size());
    if (!mapped) {
        RevisionVerdict verdict;
        verdict.changesAfter.assign(signedEnds.size(), {Unreadable(0)});
        verdict.certification.resize(signedEnds.size());
        return verdict;
    }
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(mapped), qsizetype(file.size()));
    RevisionVerdict verdict = AnalyseRevisions(bytes, signedEnds);
    file.unmap(mapped);
    return verdict;
}

// The signed range ends at its second part's start plus length; for example, /ByteRange [0 840
// 20840 1500] gives 22340. Both values are bounded by 2^50 so the sum cannot overflow, and -1
// marks anything malformed.
std::int64_t SignedRangeEnd(QPDFObjectHandle signature)
{
    if (!signature.isDictionary())
        return -1;
    QPDFObjectHandle range = signature.getKey("/ByteRange");
    if (!range.isArray() || range.getArrayNItems() != 4)
        return -1;
    QPDFObjectHandle start = range.getArrayItem(2);
    QPDFObjectHandle length = range.getArrayItem(3);
    if (!start.isInteger() || !length.isInteger() || start.getIntValue() < 0 || length.getIntValue() < 0
        || start.getIntValue() > (std::int64_t(1) << 50) || length.getIntValue() > (std::int64_t(1) << 50))
        return -1;
    return start.getIntValue() + length.getIntValue();
}

} // namespace vermilion
