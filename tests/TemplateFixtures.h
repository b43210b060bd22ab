#pragma once

// Helpers for tests that write template files.

#include "TemplateBytes.h"

#include <QByteArray>
#include <QFile>
#include <QTest>

namespace vermilion::test {

// A record's byte image, as a template file holds it.
inline QByteArray TemplateFileBytes(const SealTemplate& record)
{
    const TemplateImage image = WriteTemplateBytes(record);
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

inline void WriteFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

} // namespace vermilion::test
