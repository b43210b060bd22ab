/*
 * Walks a PDF's AcroForm field tree depth first, calling `visit` on each field dictionary with its
 * dotted full name and its field type. The type is taken from the nearest ancestor with /FT. The
 * walk is bounded: indirect dictionaries already seen are skipped so cycles end, more than
 * MaxFormFields fields sets tooMany, and levels past MaxFormFieldDepth set tooDeep. When `visit`
 * returns false, stopped is set, and tooMany or stopped ends the whole walk.
 */
#include "FormFields.h"

#include <set>

namespace vermilion {

namespace {

struct Walk {
    const std::function<bool(const FormField&)>& visit;
    std::set<QPDFObjGen> seen;
    int visited = 0;
    FormWalk result;

    bool ended() const { return result.tooMany || result.stopped; }

    void fields(QPDFObjectHandle array, QPDFObjectHandle parent, const std::string& prefix,
                const std::string& inheritedType, int depth)
    {
        if (!array.isArray())
            return;
        if (depth > MaxFormFieldDepth) {
            // tooDeep is set only when a too-deep array actually has items, so an empty /Kids past
            // the limit is not reported.
            result.tooDeep = result.tooDeep || array.getArrayNItems() > 0;
            return;
        }
        for (int i = 0; i < array.getArrayNItems() && !ended(); ++i) {
            QPDFObjectHandle dict = array.getArrayItem(i);
            if (!dict.isDictionary() || (dict.isIndirect() && !seen.insert(dict.getObjGen()).second))
                continue;
            if (++visited > MaxFormFields) {
                result.tooMany = true;
                return;
            }
            FormField field;
            field.dict = dict;
            field.parent = parent;
            QPDFObjectHandle t = dict.getKey("/T");
            field.name = prefix;
            // The parent name "a" with /T "b" gives "a.b". A kid without /T keeps its parent's
            // name unchanged.
            if (t.isString())
                field.name = prefix.empty() ? t.getUTF8Value() : prefix + "." + t.getUTF8Value();
            QPDFObjectHandle ft = dict.getKey("/FT");
            field.type = ft.isName() ? ft.getName() : inheritedType;
            if (!visit(field)) {
                result.stopped = true;
                return;
            }
            // Recursion passes this field's name and type down as the children's prefix and
            // inherited type.
            fields(dict.getKey("/Kids"), dict, field.name, field.type, depth + 1);
        }
    }
};

} // namespace

FormWalk WalkFormFields(QPDF& pdf, const std::function<bool(const FormField& field)>& visit)
{
    Walk walk {visit, {}, 0, {}};
    QPDFObjectHandle form = pdf.getRoot().getKey("/AcroForm");
    if (form.isDictionary())
        walk.fields(form.getKey("/Fields"), QPDFObjectHandle::newNull(), std::string(), std::string(), 0);
    return walk.result;
}

} // namespace vermilion
