#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QWidget;

namespace vermilion {

// Asks for a password in a small modal dialog whose field shows dots, never
// the characters typed. The password as UTF-8, or nothing when cancelled.
// The field is emptied before the dialog goes; the caller wipes the bytes
// once it has used them.
std::optional<QByteArray> AskPassword(QWidget* parent, const QString& title, const QString& label);

} // namespace vermilion
