/*
 * Turns a StampFailure record into one translated sentence. The error code picks the message and
 * the fields that fill it, so whoever raises a failure must set the fields its code reads.
 * PageRanges shortens the page list for the keyword message. UnsignedChangeNoticeText words the
 * notice given when a signed file is stamped. Page-list messages are looked up in the
 * "PageSelection" context and the rest in "PdfStamper".
 */
#include "StampFailureText.h"

#include "FileFailureText.h"
#include "SignatureFindingsText.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstring>

namespace vermilion {

namespace {

// Pages from 1, ascending, as a list: runs of pages as ranges ("1–3、5").
QString PageRanges(const std::vector<int>& pages)
{
    QStringList parts;
    // From page i, end advances while the next page is exactly one more. A run of one prints the
    // number alone, and a longer run prints first–last with an en dash: {2,4,5,6} gives "2、4–6". A
    // repeated page breaks a run, so {3,3} gives "3、3", and an empty list gives an empty string.
    for (std::size_t i = 0; i < pages.size();) {
        std::size_t end = i;
        while (end + 1 < pages.size() && pages[end + 1] == pages[end] + 1)
            ++end;
        parts << (end == i ? QString::number(pages[i])
                           : QStringLiteral("%1\u2013%2").arg(pages[i]).arg(pages[end]));
        i = end + 1;
    }
    // The separator has its own disambiguating comment, so a translator can choose how a page list
    // is joined.
    return parts.join(QCoreApplication::translate("PdfStamper", "、", "between the page numbers of a list"));
}

} // namespace

QString StampFailureText(const StampFailure& f)
{
    switch (f.error) {
    case StampError::NoPageInDocument:
        return QCoreApplication::translate("PageSelection", "文档没有页面");
    case StampError::NoPageList:
        return QCoreApplication::translate("PageSelection", "没有指定页码");
    case StampError::InvalidPageList:
        // input holds only the part of the list that was refused, not the whole list as typed.
        return QCoreApplication::translate("PageSelection", "页码“%1”无效").arg(f.input);
    case StampError::PageMissing:
        return QCoreApplication::translate("PdfStamper", "第 %1 页不存在（文档共 %2 页）").arg(f.page).arg(f.pageCount);
    case StampError::NoPageInList:
        return QCoreApplication::translate("PageSelection", "页码“%1”在这份 %2 页的文档中没有页面")
            .arg(f.input)
            .arg(f.pageCount);
    case StampError::FileMissing:
        return QCoreApplication::translate("PdfStamper", "打开失败 %1：文件不存在").arg(f.path);
    case StampError::OpenFailed:
        // errorNumber is the operating system's error number; strerror words it, and the text is
        // decoded in the local 8-bit encoding.
        return QCoreApplication::translate("PdfStamper", "打开失败 %1：%2")
            .arg(f.path, QString::fromLocal8Bit(std::strerror(f.errorNumber)));
    case StampError::NotRegularFile:
        return QCoreApplication::translate("PdfStamper", "打开失败 %1：不是普通文件").arg(f.path);
    case StampError::FileTooLarge:
        // limit is read in a different unit per code: gigabytes here, declared objects for
        // TooManyObjects, levels for PageTreeTooDeep and square centimetres for OcrPageTooLarge.
        return QCoreApplication::translate("PdfStamper", "打开失败 %1：文件太大（最多 %2 GB）").arg(f.path).arg(f.limit);
    case StampError::TooManyObjects:
        return QCoreApplication::translate("PdfStamper", "打开失败 %1：文件声明了 %2 个对象，"
                                                         "比文件本身能容纳的多得多，可能是损坏或恶意的文件")
            .arg(f.path)
            .arg(f.limit);
    case StampError::PageUnreadable:
        return QCoreApplication::translate("PdfStamper", "打开失败 %1：第 %2 页无法读取").arg(f.path).arg(f.page);
    case StampError::PageTreeLoop:
        return QCoreApplication::translate("PdfStamper", "打开失败 %1：页面树中有循环").arg(f.path);
    case StampError::PageTreeTooDeep:
        return QCoreApplication::translate("PdfStamper", "打开失败 %1：页面树超过 %2 层，无法处理").arg(f.path).arg(f.limit);
    case StampError::NotReadablePdf:
        return QCoreApplication::translate("PdfStamper", "打开失败 %1：不是可读的 PDF 文件").arg(f.path);
    case StampError::Encrypted:
        return QCoreApplication::translate("PdfStamper", "无法盖章：%1 已加密").arg(f.path);
    case StampError::NoPagesChosen:
        return QCoreApplication::translate("PdfStamper", "没有要盖章的页面");
    case StampError::InvalidSealSize:
        return QCoreApplication::translate("PdfStamper", "图章的实际尺寸无效");
    case StampError::InvalidCentre:
        return QCoreApplication::translate("PdfStamper", "图章中心的位置无效");
    case StampError::OutputNotPdf:
        return QCoreApplication::translate("PdfStamper", "保存失败 %1：盖章后的文档只能保存为 .pdf 文件").arg(f.path);
    case StampError::OverwritesSource:
        return QCoreApplication::translate("PdfStamper", "保存失败 %1：不能覆盖原文件").arg(f.path);
    case StampError::InvalidSealPdf:
        return QCoreApplication::translate("PdfStamper", "图章 PDF 无效");
    case StampError::InvalidPageSize:
        return QCoreApplication::translate("PdfStamper", "第 %1 页的页面尺寸无效，无法盖章").arg(f.page);
    case StampError::CrossPageSealOffPage:
        // The doubles go through QString::arg(double) with its default format, so a millimetre
        // value prints with no fixed number of decimals.
        return QCoreApplication::translate("PdfStamper", "骑缝章的高度 %1 毫米不在第 %2 页上").arg(f.centreYMm).arg(f.page);
    case StampError::CentreOffPage:
        return QCoreApplication::translate("PdfStamper", "图章中心 (%1, %2) 毫米不在第 %3 页上")
            .arg(f.centreXMm)
            .arg(f.centreYMm)
            .arg(f.page);
    case StampError::EmptyKeyword:
        return QCoreApplication::translate("PdfStamper", "没有指定要查找的关键字");
    case StampError::KeywordNotFound:
        // The page list is shortened into runs, and the keyword passes through EscapeControls.
        return QCoreApplication::translate("PdfStamper", "在第 %1 页找不到关键字“%2”")
            .arg(PageRanges(f.pages), EscapeControls(f.input));
    case StampError::OcrDataMissing:
        // Here input holds the name of the package that carries the OCR data, not text the user
        // typed.
        return QCoreApplication::translate("PdfStamper", "无法识别扫描页：没有 Tesseract 的简体中文数据（chi_sim），请安装 %1 软件包")
            .arg(f.input);
    case StampError::OcrPageTooLarge:
        return QCoreApplication::translate("PdfStamper", "第 %1 页太大，无法识别文字（最大约 %2 平方厘米）")
            .arg(f.page)
            .arg(f.limit);
    case StampError::OcrFailed:
        return QCoreApplication::translate("PdfStamper", "无法识别第 %1 页的文字").arg(f.page);
    case StampError::CertifiedNoChanges:
        return QCoreApplication::translate("PdfStamper", "无法盖章：%1 已被认证签名锁定，不允许任何更改").arg(f.path);
    case StampError::CertifiedSigningOnly:
        return QCoreApplication::translate("PdfStamper", "无法盖章：%1 的认证签名只允许填写表单和签名，不允许加注释或其他更改")
            .arg(f.path);
    case StampError::CertifiedVisibleSignature:
        return QCoreApplication::translate("PdfStamper", "无法签名：%1 已被认证，认证之后不能再加入可见的签名")
            .arg(f.path);
    case StampError::RepairedSignedDocument:
        return QCoreApplication::translate(
                   "PdfStamper", "无法盖章：%1 已损坏，只能修复后读取；在修复后的文件上盖章会使原有签名失效")
            .arg(f.path);
    case StampError::PdfLibrary:
        return QCoreApplication::translate("PdfStamper", "无法盖章：%1").arg(f.detail);
    case StampError::SaveFailed:
        // Save failures are worded by FileFailureText with FileAction::Save, the shared wording
        // for file failures.
        return FileFailureText(FileAction::Save, f.path, f.errorNumber);
    }
    // Reached only for a code outside the enum, and worded as PdfLibrary is, from detail.
    return QCoreApplication::translate("PdfStamper", "无法盖章：%1").arg(f.detail);
}

QString UnsignedChangeNoticeText(const QString& path)
{
    // This is a notice, not a failure. It tells the user that the new stamp is an unsigned change
    // made after signing and that the existing signatures stay valid; the path is inserted as
    // given.
    return QCoreApplication::translate("PdfStamper",
                                       "注意：%1 带有数字签名；新盖的章是签名之后未经签名的更改，原有签名仍然有效")
        .arg(path);
}

} // namespace vermilion
