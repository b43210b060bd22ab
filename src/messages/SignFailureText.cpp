#include "SignFailureText.h"

#include "StampFailureText.h"

#include <QCoreApplication>

namespace vermilion {

QString SignFailureText(const SignFailure& f)
{
    switch (f.error) {
    case SignError::Stamping:
        return StampFailureText(f.stamp);
    case SignError::CertificateUnreadable:
        return QCoreApplication::translate("PdfSigner", "无法读取证书文件 %1").arg(f.path);
    case SignError::CertificateFileTooLarge:
        return QCoreApplication::translate("PdfSigner", "证书文件过大（超过 %1 KB）").arg(f.limit);
    case SignError::NotPkcs12:
        return QCoreApplication::translate("PdfSigner", "证书文件不是 PKCS#12 文件（.p12 或 .pfx）");
    case SignError::WrongPassword:
        return QCoreApplication::translate("PdfSigner", "证书密码错误");
    case SignError::Pkcs12Unreadable:
        return QCoreApplication::translate("PdfSigner", "无法读取证书文件：密码错误或使用了不支持的加密方式");
    case SignError::NoPrivateKey:
        return QCoreApplication::translate("PdfSigner", "证书文件中没有私钥，无法签名");
    case SignError::NoCertificate:
        return QCoreApplication::translate("PdfSigner", "证书文件中没有与私钥对应的证书");
    case SignError::ChainTooLarge:
        return QCoreApplication::translate("PdfSigner", "证书文件中的证书链过大（超过 %1 KB）").arg(f.limit);
    case SignError::NotYetValid:
        return QCoreApplication::translate("PdfSigner", "证书尚未生效（%1 起有效）").arg(f.time);
    case SignError::Expired:
        return QCoreApplication::translate("PdfSigner", "证书已过期（有效期至 %1）").arg(f.time);
    case SignError::NoSigningKeyUsage:
        return QCoreApplication::translate("PdfSigner",
                                           "证书的密钥用法不包括数字签名（digitalSignature 或 nonRepudiation）");
    case SignError::KeyMismatch:
        return QCoreApplication::translate("PdfSigner", "证书文件中的私钥与证书不符");
    case SignError::KeyCannotSign:
        return QCoreApplication::translate("PdfSigner", "证书的私钥不能用于签名");
    case SignError::InvalidDigest:
        return QCoreApplication::translate("PdfSigner", "签名失败：摘要无效");
    case SignError::CmsStructure:
        return QCoreApplication::translate("PdfSigner", "签名失败：无法创建签名结构");
    case SignError::CmsSigner:
        return QCoreApplication::translate("PdfSigner", "签名失败：证书或私钥不能用于 CMS 签名");
    case SignError::CmsChain:
        return QCoreApplication::translate("PdfSigner", "签名失败：无法加入证书链");
    case SignError::CmsAttributes:
        return QCoreApplication::translate("PdfSigner", "签名失败：无法加入签名属性");
    case SignError::CmsAttributeEncoding:
        return QCoreApplication::translate("PdfSigner", "签名失败：无法编码签名属性");
    case SignError::CmsTimeStamp:
        return QCoreApplication::translate("PdfSigner", "签名失败：无法加入时间戳");
    case SignError::CmsEncoding:
        return QCoreApplication::translate("PdfSigner", "签名失败：无法编码签名");
    case SignError::RepairedDocument:
        return QCoreApplication::translate(
                   "PdfSigner", "无法签名：%1 已损坏，只能修复后读取；对修复后的文件签名，签下的就不是打开的文档")
            .arg(f.path);
    case SignError::SignatureNotWritten:
        return QCoreApplication::translate("PdfSigner", "无法签名：签名字典未写出");
    case SignError::DocumentTooLarge:
        return QCoreApplication::translate("PdfSigner", "无法签名：文件过大");
    case SignError::SignatureTooLarge:
        return QCoreApplication::translate("PdfSigner", "无法签名：签名（%1 字节）超出预留的空间（%2 字节）")
            .arg(f.size)
            .arg(f.limit);
    case SignError::PdfLibrary:
        break;
    case SignError::TimeStampUrlInvalid:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器地址无效：%1").arg(f.path);
    case SignError::TimeStampRequest:
        return QCoreApplication::translate("PdfSigner", "无法生成时间戳请求");
    case SignError::TimeStampTimeout:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器 %1 在 %2 秒内没有回答").arg(f.path).arg(f.limit);
    case SignError::TimeStampHttp:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器 %1 出错（HTTP %2）").arg(f.path).arg(f.status);
    case SignError::TimeStampAnswerTooLarge:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器的回答过大");
    case SignError::TimeStampNotResponse:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器的回答不是时间戳响应");
    case SignError::TimeStampRejected:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器拒绝了请求（状态 %1）").arg(f.status);
    case SignError::TimeStampMissing:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器的回答中没有时间戳");
    case SignError::TimeStampWrongDigest:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器返回的时间戳不是对本签名的摘要");
    case SignError::TimeStampWrongNonce:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器返回的时间戳不是对本次请求的回答");
    case SignError::VerifyUnreadable:
        return QCoreApplication::translate("SignatureVerifier", "打开失败 %1：无法读取").arg(f.path);
    case SignError::VerifyNotPdf:
        return QCoreApplication::translate("SignatureVerifier", "打开失败 %1：不是可读的 PDF 文件").arg(f.path);
    }
    return QCoreApplication::translate("PdfSigner", "无法签名：%1").arg(f.detail);
}

} // namespace vermilion
