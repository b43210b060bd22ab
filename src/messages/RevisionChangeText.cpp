/*
 * Turns a change appended after a signature into a sentence in the interface's language, and does
 * the same for a DocMDP certification permission. Every message is a literal marked with
 * QT_TRANSLATE_NOOP, so translation tools collect it. Tr then translates it at run time under the
 * same "SignatureVerifier" context. Only after that are the revision, object, page or name filled
 * into its markers. Each kind picks which of the change's fields it shows and ignores the rest.
 */
#include "RevisionChangeText.h"

#include <QCoreApplication>

namespace vermilion {

namespace {

// Translates under the fixed "SignatureVerifier" context, the one every QT_TRANSLATE_NOOP below
// names. If the two differed, a translation would be collected under one context and looked up
// under another, and the untranslated source text would show.
QString Tr(const char* text)
{
    return QCoreApplication::translate("SignatureVerifier", text);
}

} // namespace

QString RevisionChangeText(const RevisionChange& c)
{
    switch (c.kind) {
    case RevisionChangeKind::Unreadable:
        // A revision of 0 stands for the cross-reference chain as a whole, so no number is shown.
        // Revision 3, for example, gives instead the sentence that revision 3 cannot be read as a
        // complete PDF.
        if (c.revision == 0)
            return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "无法沿交叉引用链读出文件的各个版本"));
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版无法作为完整的 PDF 读取")).arg(c.revision);
    case RevisionChangeKind::ObjectFreed:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版释放了对象 %2")).arg(c.revision).arg(c.object);
    case RevisionChangeKind::PageContent:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了第 %2 页的内容")).arg(c.revision).arg(c.page);
    case RevisionChangeKind::PageResources:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了第 %2 页的资源（字体、图像等）"))
            .arg(c.revision)
            .arg(c.page);
    case RevisionChangeKind::PageEntry:
        // Each arg fills the lowest-numbered marker still left, so the call order revision, page,
        // name is what places them. Revision 2 and page 5 read as 第 2 版 … 第 2 页 only if the calls
        // are swapped.
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了第 %2 页的 %3"))
            .arg(c.revision)
            .arg(c.page)
            .arg(c.name);
    case RevisionChangeKind::PageAdded:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版增加了页面")).arg(c.revision);
    case RevisionChangeKind::PageRemoved:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版删除了页面")).arg(c.revision);
    case RevisionChangeKind::PageTree:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了页面树")).arg(c.revision);
    case RevisionChangeKind::AnnotationAdded:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版在第 %2 页加入了注释，认证签名不允许这样做"))
            .arg(c.revision)
            .arg(c.page);
    case RevisionChangeKind::AnnotationChanged:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了第 %2 页的注释，认证签名不允许这样做"))
            .arg(c.revision)
            .arg(c.page);
    case RevisionChangeKind::AnnotationRemoved:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版删除了第 %2 页的注释")).arg(c.revision).arg(c.page);
    case RevisionChangeKind::CertifiedNoChanges:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版在签名域 %2 中签名，而认证签名不允许任何更改"))
            .arg(c.revision)
            .arg(c.name);
    case RevisionChangeKind::VisibleSignatureField:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版在认证之后加入了可见的签名域 %2"))
            .arg(c.revision)
            .arg(c.name);
    case RevisionChangeKind::FieldAdded:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版加入了表单域 %2")).arg(c.revision).arg(c.name);
    case RevisionChangeKind::FieldDeleted:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版删除了表单域 %2")).arg(c.revision).arg(c.name);
    case RevisionChangeKind::FieldChanged:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了表单域 %2")).arg(c.revision).arg(c.name);
    case RevisionChangeKind::FieldValueCertified:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了表单域 %2 的值，而认证签名不允许任何更改"))
            .arg(c.revision)
            .arg(c.name);
    case RevisionChangeKind::FieldLocked:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了被签名锁定的表单域 %2"))
            .arg(c.revision)
            .arg(c.name);
    case RevisionChangeKind::NewPerms:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版加入或修改了文档的权限（/Perms）")).arg(c.revision);
    case RevisionChangeKind::CatalogEntry:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了文档目录的 %2")).arg(c.revision).arg(c.name);
    case RevisionChangeKind::FormEntry:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了表单的 %2")).arg(c.revision).arg(c.name);
    case RevisionChangeKind::BadMetadata:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版写入的元数据不是 XML 元数据流")).arg(c.revision);
    case RevisionChangeKind::BadDss:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版的验证数据（/DSS）含有不允许的条目")).arg(c.revision);
    case RevisionChangeKind::ObjectChanged:
        return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "第 %1 版修改了对象 %2")).arg(c.revision).arg(c.object);
    }
    // Reached only when c.kind matches no case above, for example a value cast into the enum; the
    // caller then gets an empty string, not a sentence.
    return {};
}

QString CertificationText(int permission)
{
    // Only permissions 1, 2 and 3 have words. 0, which SignatureCheck uses for no certification,
    // and any other number fall through to the empty string below.
    switch (permission) {
    case 1: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "认证：文档已被认证，不允许任何更改"));
    case 2: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "认证：文档已被认证，只允许填写表单和签名"));
    case 3: return Tr(QT_TRANSLATE_NOOP("SignatureVerifier", "认证：文档已被认证，允许填写表单、签名和加注释"));
    default: break;
    }
    return {};
}

} // namespace vermilion
