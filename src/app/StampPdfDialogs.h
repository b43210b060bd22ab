#pragma once

#include <QByteArray>
#include <QString>

#include <functional>
#include <optional>

namespace vermilion {

// The modal steps of the stamping window (StampPdfDialog). Each member may
// be left empty: the standard dialog is used then. Tests put their own
// answers here so that nobody has to click.
struct StampPdfDialogs {
    // Where the stamped file goes: the suggested path in, a path or nothing out.
    std::function<QString(const QString& suggested)> chooseOutput;
    // Asked before an existing file (not the source) is replaced; true: replace.
    std::function<bool(const QString& path)> confirmReplace;
    // Tells that something failed (a box captioned "错误").
    std::function<void(const QString& message)> showError;
    // The password of the certificate file named (UTF-8 bytes, or nothing
    // when the user cancels). The caller wipes what it returns.
    std::function<std::optional<QByteArray>(const QString& certificate)> askPassword;
    // A folder (批量盖章: the PDFs to stamp, then where the stamped ones
    // go): the question and the folder to start from in, a folder or
    // nothing out.
    std::function<QString(const QString& question, const QString& start)> chooseFolder;
};

} // namespace vermilion
