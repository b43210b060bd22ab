/*
 * Maps each SignError to one user message, reading from the SignFailure only the fields that code
 * carries: path, limit, size, status, time or detail. Stamping failures are handed to
 * StampFailureText, so their wording stays with the stamp messages. Signing messages use the
 * "PdfSigner" translation context, and those about checking a document use "SignatureVerifier".
 * Several codes have two forms and choose between them by whether detail is empty. PdfLibrary, and
 * any code no case matches, reach the generic sentence at the end.
 */
#include "SignFailureText.h"

#include "StampFailureText.h"

#include <QCoreApplication>

namespace vermilion {

QString SignFailureText(const SignFailure& f)
{
    switch (f.error) {
    case SignError::Stamping:
        // f.stamp is only filled for Stamping; the constructor taking a StampFailure sets both it
        // and the code.
        return StampFailureText(f.stamp);
    case SignError::CertificateUnreadable:
        // Without the system's reason the shorter sentence is used; with it, the reason follows a
        // full-width colon. arg(path, detail) fills %1 and %2 in one pass, so text in the path
        // that looks like a marker is not filled by detail.
        if (!f.detail.isEmpty())
            return QCoreApplication::translate("PdfSigner", "无法读取证书文件 %1：%2").arg(f.path, f.detail);
        return QCoreApplication::translate("PdfSigner", "无法读取证书文件 %1").arg(f.path);
    case SignError::CertificateFileTooLarge:
        return QCoreApplication::translate("PdfSigner", "证书文件过大（超过 %1 KB）").arg(f.limit);
    case SignError::CertificateNotFile:
        return QCoreApplication::translate("PdfSigner", "证书文件 %1 不是普通文件").arg(f.path);
    case SignError::TooManyIterations:
        // limit is the largest number of key-derivation rounds accepted, shown as the bound the
        // file went over.
        return QCoreApplication::translate("PdfSigner", "证书文件的密钥派生轮数过多（超过 %1 轮），拒绝读取").arg(f.limit);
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
    case SignError::NoDocumentSigningUsage:
        return QCoreApplication::translate("PdfSigner", "证书的扩展密钥用法不包括文档签名");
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
    case SignError::CertifyAfterSignatures:
        return QCoreApplication::translate("PdfSigner", "无法认证：%1 已经签过名；认证签名只能是文件的第一个签名")
            .arg(f.path);
    case SignError::CertificationLevel:
        return QCoreApplication::translate("PdfSigner", "认证级别 %1 无效：只能是 1（不允许更改）、2（允许填写表单和签名）或 3（另允许注释）")
            .arg(f.limit);
    case SignError::SignatureNotWritten:
        return QCoreApplication::translate("PdfSigner", "无法签名：签名字典未写出");
    case SignError::DocumentTooLarge:
        return QCoreApplication::translate("PdfSigner", "无法签名：文件过大");
    case SignError::SignatureTooLarge:
        // size is the signature's length and limit the bytes reserved for it. Size 9000 and limit
        // 8192 read 签名（9000 字节）超出预留的空间（8192 字节）.
        return QCoreApplication::translate("PdfSigner", "无法签名：签名（%1 字节）超出预留的空间（%2 字节）")
            .arg(f.size)
            .arg(f.limit);
    case SignError::PdfLibrary:
        // PdfLibrary has no sentence of its own; it leaves the switch for the generic message at
        // the end, which carries qpdf's own words in detail.
        break;
    case SignError::TimeStampUrlInvalid:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器地址无效：%1").arg(f.path);
    case SignError::TimeStampRequest:
        return QCoreApplication::translate("PdfSigner", "无法生成时间戳请求");
    case SignError::TimeStampTimeout:
        // path is the authority's address and limit the seconds waited, so a limit of 30 reads 在
        // 30 秒内没有回答.
        return QCoreApplication::translate("PdfSigner", "时间戳服务器 %1 在 %2 秒内没有回答").arg(f.path).arg(f.limit);
    case SignError::TimeStampUnreachable:
        if (!f.detail.isEmpty())
            return QCoreApplication::translate("PdfSigner", "无法连接时间戳服务器 %1：%2").arg(f.path, f.detail);
        return QCoreApplication::translate("PdfSigner", "无法连接时间戳服务器 %1").arg(f.path);
    case SignError::TimeStampHttp:
        // status is the HTTP status the server answered; 503, for example, shows as HTTP 503.
        return QCoreApplication::translate("PdfSigner", "时间戳服务器 %1 出错（HTTP %2）").arg(f.path).arg(f.status);
    case SignError::TimeStampAnswerTooLarge:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器的回答过大");
    case SignError::TimeStampNotResponse:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器的回答不是时间戳响应");
    case SignError::TimeStampRejected:
        // Here status is the authority's own status in its reply, not an HTTP code.
        return QCoreApplication::translate("PdfSigner", "时间戳服务器拒绝了请求（状态 %1）").arg(f.status);
    case SignError::TimeStampMissing:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器的回答中没有时间戳");
    case SignError::TimeStampWrongDigest:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器返回的时间戳不是对本签名的摘要");
    case SignError::TimeStampWrongNonce:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器返回的时间戳不是对本次请求的回答");
    case SignError::TimeStampWeakDigest:
        return QCoreApplication::translate("PdfSigner", "时间戳使用了不安全的摘要算法（MD5 或 SHA-1）");
    case SignError::TimeStampBadSignature:
        return QCoreApplication::translate("PdfSigner", "时间戳的签名无效");
    case SignError::TimeStampNoTimeStampingUsage:
        return QCoreApplication::translate("PdfSigner", "时间戳服务器的证书不是时间戳专用证书（缺少关键的 timeStamping 用法）");
    case SignError::TimeStampUntrusted:
        // detail, why the authority's chain is not trusted, goes into the parentheses as it is.
        return QCoreApplication::translate("PdfSigner", "时间戳服务器的证书不可信（%1）").arg(f.detail);
    case SignError::TrustStoreUnreadable:
        return QCoreApplication::translate("PdfSigner", "无法读取受信任的根证书 %1").arg(f.path);
    case SignError::LevelNeedsTimeStamp:
        return QCoreApplication::translate("PdfSigner", "PAdES B-T、B-LT 和 B-LTA 需要时间戳服务器（--tsa）");
    case SignError::RevocationFileUnreadable:
        if (!f.detail.isEmpty())
            return QCoreApplication::translate("PdfSigner", "无法读取吊销信息文件 %1：%2").arg(f.path, f.detail);
        return QCoreApplication::translate("PdfSigner", "无法读取吊销信息文件 %1").arg(f.path);
    case SignError::RevocationFileNotData:
        return QCoreApplication::translate("PdfSigner", "%1 既不是 OCSP 响应也不是证书吊销列表（DER）").arg(f.path);
    case SignError::ValidationChain:
        // path holds the certificate's subject ("CN, O"), so it sits in quotation marks. detail,
        // when given, says why no chain reaches a trusted root.
        if (!f.detail.isEmpty())
            return QCoreApplication::translate("PdfSigner", "无法为“%1”建立到受信任根证书的证书链：%2").arg(f.path, f.detail);
        return QCoreApplication::translate("PdfSigner", "无法为“%1”建立到受信任根证书的证书链").arg(f.path);
    case SignError::NoRevocationSource:
        return QCoreApplication::translate("PdfSigner", "证书“%1”没有给出 OCSP 服务器或证书吊销列表的 http 地址；请用 --revocation 提供吊销信息")
            .arg(f.path);
    case SignError::NoRevocationData:
        return QCoreApplication::translate("PdfSigner", "给出的吊销信息文件中没有证书“%1”的吊销信息").arg(f.path);
    case SignError::RevocationUnreachable:
        if (!f.detail.isEmpty())
            return QCoreApplication::translate("PdfSigner", "无法从 %1 取得吊销信息：%2").arg(f.path, f.detail);
        return QCoreApplication::translate("PdfSigner", "无法从 %1 取得吊销信息").arg(f.path);
    case SignError::RevocationInvalid:
        // This code has a single form, which always shows detail after the colon.
        return QCoreApplication::translate("PdfSigner", "%1 的吊销信息无效：%2").arg(f.path, f.detail);
    case SignError::CertificateRevoked:
        // path is the revoked certificate's subject and time the moment it was revoked; both are
        // filled in one pass.
        return QCoreApplication::translate("PdfSigner", "证书“%1”已被吊销（%2 起），拒绝签名").arg(f.path, f.time);
    case SignError::RevocationUnknown:
        return QCoreApplication::translate("PdfSigner", "OCSP 服务器不知道证书“%1”的状态，拒绝签名").arg(f.path);
    case SignError::ExtendLevel:
        return QCoreApplication::translate("PdfSigner", "只能把签名延长到 B-LT 或 B-LTA");
    case SignError::ExtendNoSignature:
        return QCoreApplication::translate("PdfSigner", "%1 没有数字签名，无法延长").arg(f.path);
    case SignError::ExtendSignatureFails:
        return QCoreApplication::translate("PdfSigner", "%1 有未通过检查的签名（见 --verify），拒绝延长").arg(f.path);
    case SignError::VerifyUnreadable:
        // The checking codes use the "SignatureVerifier" context, the same one RevisionChangeText
        // uses, not the signer's.
        return QCoreApplication::translate("SignatureVerifier", "打开失败 %1：无法读取").arg(f.path);
    case SignError::VerifyNotPdf:
        return QCoreApplication::translate("SignatureVerifier", "打开失败 %1：不是可读的 PDF 文件").arg(f.path);
    case SignError::VerifyNotFile:
        return QCoreApplication::translate("SignatureVerifier", "打开失败 %1：不是普通文件").arg(f.path);
    case SignError::VerifyTooLarge:
        return QCoreApplication::translate("SignatureVerifier", "打开失败 %1：文件超过 %2 GiB").arg(f.path).arg(f.limit);
    case SignError::VerifyTooManySignatures:
        // These two report a partial check: limit is the count of signatures, or the depth of
        // field nesting, beyond which nothing was checked.
        return QCoreApplication::translate("SignatureVerifier", "文件的签名多于 %1 个，其余的未检查").arg(f.limit);
    case SignError::VerifyFieldsTooDeep:
        return QCoreApplication::translate("SignatureVerifier", "文件的表单域嵌套超过 %1 层，更深的未检查").arg(f.limit);
    }
    // Reached by PdfLibrary and by any code for which no case returns. detail is inserted as it
    // is, so an empty detail leaves only the 无法签名： prefix.
    return QCoreApplication::translate("PdfSigner", "无法签名：%1").arg(f.detail);
}

} // namespace vermilion
