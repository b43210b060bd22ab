/*
 * Appends incremental updates to a PDF for long-term validation. One update writes a /DSS that
 * keeps earlier items and adds certificates, OCSP responses and CRLs, plus a /VRI entry for one
 * signature. The other adds an invisible document time-stamp field, reserves its gap, and fills
 * the gap with a token over the digest of the byte range. Both reopen the bytes through Reopen,
 * change objects in the PdfRevision and write an appended update; library exceptions become
 * SignError::PdfLibrary carrying the exception text.
 */
#include "LongTermUpdates.h"

#include "ByteRangeGap.h"
#include "PdfInput.h"
#include "PdfRevision.h"
#include "SignatureField.h"

#include <QCryptographicHash>

#include <qpdf/Buffer.hh>
#include <qpdf/QPDFObjectHandle.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>
#include <map>
#include <memory>
#include <string>

namespace vermilion {

namespace {

// The room for a document time stamp's token (its authority's chain
// included), in bytes.
constexpr qint64 DocumentTimeStampRoom = 24 * 1024;

// A PdfProblem carries its own failure. A null revision without an exception reports whatever
// PdfRevision::over put into stampFailure.
std::unique_ptr<PdfRevision> Reopen(QByteArray bytes, const QString& name, SignFailure* failure)
{
    StampFailure stampFailure;
    try {
        std::unique_ptr<PdfRevision> revision
            = PdfRevision::over(std::make_unique<PdfInput>(std::move(bytes), name), name, &stampFailure);
        if (revision)
            return revision;
    } catch (const PdfProblem& problem) {
        stampFailure = problem.failure;
    } catch (const std::exception& e) {
        SignFailure library(SignError::PdfLibrary);
        library.detail = QString::fromLocal8Bit(e.what());
        *failure = library;
        return nullptr;
    }
    *failure = stampFailure;
    return nullptr;
}

// The array `key` of an earlier /DSS (its items kept), with those of
// `items` it does not hold yet added as new streams; `refs` gets, for each
// of `items`, the stream that holds it.
QPDFObjectHandle Streams(PdfRevision& revision, QPDFObjectHandle earlier, const char* key,
                         const std::vector<QByteArray>& items, QPDFObjectHandle refs)
{
    // A new array is built. The earlier items keep their order at its front.
    QPDFObjectHandle array = QPDFObjectHandle::newArray();
    QPDFObjectHandle old = earlier.isDictionary() ? earlier.getKey(key) : QPDFObjectHandle::newNull();
    // This map is keyed by stream data, so an item already in the /DSS is referenced rather than
    // stored again. Duplicates within `items` also share one stream: items {A, A} give one new
    // stream and two references to it.
    std::map<std::string, QPDFObjectHandle> held;
    for (int i = 0; old.isArray() && i < old.getArrayNItems(); ++i) {
        QPDFObjectHandle item = old.getArrayItem(i);
        array.appendItem(item);
        if (item.isStream()) {
            try {
                // A stream that cannot be read stays in the array but is not matched, so an equal
                // item is added again.
                std::shared_ptr<Buffer> data = item.getStreamData();
                held.emplace(std::string(reinterpret_cast<const char*>(data->getBuffer()), data->getSize()), item);
            } catch (const std::exception&) {
            }
        }
    }
    for (const QByteArray& item : items) {
        std::string data(item.constData(), std::size_t(item.size()));
        auto found = held.find(data);
        if (found == held.end()) {
            QPDFObjectHandle stream = revision.add(QPDFObjectHandle::newStream(&revision.pdf(), data));
            array.appendItem(stream);
            found = held.emplace(std::move(data), stream).first;
        }
        // `refs` gets one reference per item, in the order of `items`, whether the stream was
        // found or newly added.
        refs.appendItem(found->second);
    }
    return array;
}

} // namespace

std::optional<QByteArray> AppendValidationData(QByteArray bytes, const ValidationData& data,
                                               const QByteArray& signatureContents, const QString& name,
                                               SignFailure* failure)
{
    std::unique_ptr<PdfRevision> revision = Reopen(std::move(bytes), name, failure);
    if (!revision)
        return std::nullopt;
    try {
        QPDFObjectHandle root = revision->pdf().getRoot();
        QPDFObjectHandle earlier = root.getKey("/DSS");
        // A fresh dictionary replaces the earlier /DSS. Only the three lists and /VRI are carried
        // over into it.
        QPDFObjectHandle dss = QPDFObjectHandle::newDictionary();
        dss.replaceKey("/Type", QPDFObjectHandle::newName("/DSS"));
        struct List {
            const char* key;      // of the /DSS
            const char* vriKey;   // of a /VRI entry
            const std::vector<QByteArray>* items;
        };
        const List lists[] = {{"/Certs", "/Cert", &data.certificates},
                              {"/OCSPs", "/OCSP", &data.ocspResponses},
                              {"/CRLs", "/CRL", &data.crls}};
        QPDFObjectHandle entry = QPDFObjectHandle::newDictionary();
        for (const List& list : lists) {
            QPDFObjectHandle refs = QPDFObjectHandle::newArray();
            QPDFObjectHandle array = Streams(*revision, earlier, list.key, *list.items, refs);
            // Empty lists are left out of the /DSS, and empty reference arrays are left out of the
            // /VRI entry.
            if (array.getArrayNItems() > 0)
                dss.replaceKey(list.key, array);
            if (refs.getArrayNItems() > 0)
                entry.replaceKey(list.vriKey, refs);
        }
        // The signature's own entry: the upper-case hex SHA-1 of its
        // /Contents string, naming the data that validates it.
        QPDFObjectHandle vri = QPDFObjectHandle::newDictionary();
        // Earlier /VRI entries are kept. An entry under the same key is replaced by the new one
        // below.
        QPDFObjectHandle oldVri = earlier.isDictionary() ? earlier.getKey("/VRI") : QPDFObjectHandle::newNull();
        if (oldVri.isDictionary()) {
            for (const std::string& key : oldVri.getKeys())
                vri.replaceKey(key, oldVri.getKey(key));
        }
        if (!signatureContents.isEmpty()) {
            // The key becomes a name of 40 upper-case hex digits after the slash.
            const QByteArray key = QCryptographicHash::hash(signatureContents, QCryptographicHash::Sha1).toHex().toUpper();
            vri.replaceKey("/" + key.toStdString(), entry);
        }
        if (!vri.getKeys().empty())
            dss.replaceKey("/VRI", vri);
        // The root is marked changed so that the update rewrites it with the new /DSS reference.
        root.replaceKey("/DSS", revision->add(dss));
        revision->markChanged(root);
    } catch (const std::exception& e) {
        SignFailure library(SignError::PdfLibrary);
        library.detail = QString::fromLocal8Bit(e.what());
        *failure = library;
        return std::nullopt;
    }
    StampFailure stampFailure;
    // This update has no signature placeholder to fill.
    std::optional<AppendedUpdate> update = revision->write({}, &stampFailure);
    if (!update) {
        *failure = stampFailure;
        return std::nullopt;
    }
    return std::move(update->bytes);
}

std::optional<QByteArray> AppendDocumentTimeStamp(QByteArray bytes, const TimeStampSource& timeStamp,
                                                  const QString& name, QByteArray* token, SignFailure* failure)
{
    std::unique_ptr<PdfRevision> revision = Reopen(std::move(bytes), name, failure);
    if (!revision)
        return std::nullopt;
    // The room passed is twice DocumentTimeStampRoom, which is 49152.
    const SignatureDictionaryText dictionary = DocumentTimeStampDictionary(2 * DocumentTimeStampRoom);
    int number = 0;
    try {
        std::vector<QPDFPageObjectHelper> pages = QPDFPageDocumentHelper(revision->pdf()).getAllPages();
        if (pages.empty()) {
            *failure = FileStampFailure(StampError::NoPageInDocument, name);
            return std::nullopt;
        }
        // The field goes on the first page. Its object number ties the placeholder dictionary to
        // it when the update is written.
        number = AddInvisibleSignatureField(*revision, pages.front().getObjectHandle(), false).getObjectID();
    } catch (const std::exception& e) {
        SignFailure library(SignError::PdfLibrary);
        library.detail = QString::fromLocal8Bit(e.what());
        *failure = library;
        return std::nullopt;
    }
    StampFailure stampFailure;
    std::optional<AppendedUpdate> update = revision->write({{number, dictionary.body}}, &stampFailure);
    if (!update) {
        *failure = stampFailure;
        return std::nullopt;
    }
    // ReserveGap takes the written update and locates the placeholder's gap for that object.
    std::optional<ByteRangeGap> gap = ReserveGap(std::move(*update), number, dictionary, failure);
    if (!gap)
        return std::nullopt;
    // The token is requested over the digest of the byte range outside the gap. The source's
    // failure reaches `failure` directly.
    const std::optional<QByteArray> answer = timeStamp(DigestByteRange(*gap), failure);
    if (!answer || !FillGap(*gap, *answer, failure))
        return std::nullopt;
    if (token)
        *token = *answer;
    return std::move(gap->bytes);
}

} // namespace vermilion
