// Reading and writing template files, including files that are not templates.

#include "SealDefaults.h"
#include "TemplateBytes.h"
#include "TemplateFile.h"
#include "TemplateHeader.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <cstring>
#include <sys/stat.h>

using namespace vermilion;

namespace {

// Builds a well-formed template image in memory. Width is set to 321 so readFiles can tell the
// parsed record came from these bytes, and the header is stamped before the record is serialised.
QByteArray ValidImage()
{
    SealTemplate t;
    FillDefaultTemplate(t);
    t.width = 321;
    StampTemplateHeader(t);
    const TemplateImage image = WriteTemplateBytes(t);
    return QByteArray(reinterpret_cast<const char*>(image.data()), qsizetype(image.size()));
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // readFiles reuses one path, so without Truncate the 5511-byte row would keep the tail of the
    // earlier 6000-byte row and read as valid.
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// QFile::encodeName gives the file-system byte form of the path, so the std::string handed to the
// reader names the same file QFile wrote.
std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

} // namespace

// All slots share one temporary folder, so files left by earlier slots (read.cst, saved.cst,
// over.cst) are still there when later slots list it.
class TestTemplateFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void readFiles_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("status");
        const QByteArray valid = ValidImage();
        const auto Ok = int(TemplateFileStatus::Ok);
        const auto Invalid = int(TemplateFileStatus::InvalidTemplate);

        QTest::newRow("exactly 5512 bytes") << valid << Ok;
        // 5512 + 488 = 6000 bytes; anything after the first 5512 does not affect the result.
        QTest::newRow("6000 bytes with a valid start") << valid + QByteArray(488, '\x7f') << Ok;
        QTest::newRow("5511 bytes") << valid.left(5511) << Invalid;
        QTest::newRow("empty") << QByteArray() << Invalid;
        QByteArray v0 = valid;
        // Byte 0 is the version; this row and the next show that neither 0 nor 2 is accepted.
        v0[0] = 0;
        QTest::newRow("version 0") << v0 << Invalid;
        QByteArray v2 = valid;
        v2[0] = 2;
        QTest::newRow("version 2") << v2 << Invalid;
        QByteArray lower = valid;
        // Offsets 4 and 12 hold the first letters of the two words of the UTF-16 magic checked in
        // writeStampsAndRoundTrips, so the magic is compared case-sensitively.
        lower[4] = 's';
        lower[12] = 't';
        QTest::newRow("lower-case magic") << lower << Invalid;
        QByteArray junk = valid;
        // Bytes 30 and 34 lie in the eight bytes after the magic that a write fills with zeros;
        // the reader accepts other values there.
        junk[30] = 'x';
        junk[34] = 'y';
        QTest::newRow("magic followed by non-zero units") << junk << Ok;
        // The 8-byte PNG signature repeated 800 times makes 6400 bytes, enough to pass the length
        // check, so it must fail on the header.
        QTest::newRow("picture, not a template") << QByteArray("\x89PNG\r\n\x1a\n").repeated(800) << Invalid;
    }

    // A failed read must leave record empty; a successful one must carry the width ValidImage set.
    void readFiles()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(int, status);
        const QString path = m_dir.filePath(QStringLiteral("read.cst"));
        WriteBytes(path, bytes);
        const TemplateFileResult result = ReadTemplateFile(Native(path));
        QCOMPARE(int(result.status), status);
        if (status == int(TemplateFileStatus::Ok)) {
            QVERIFY(result.record.has_value());
            QCOMPARE(result.record->width, 321);
        } else {
            QVERIFY(!result.record.has_value());
        }
    }

    // Things that are not regular files must fail at once, never block or read forever.
    void unreadablePaths_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("errorNumber");
        QTest::newRow("missing") << m_dir.filePath(QStringLiteral("nope/none.cst")) << ENOENT;
        QTest::newRow("folder") << m_dir.path() << EISDIR;
        // /dev/zero opens without error and never ends, so this row passes only if the reader
        // rejects it with EINVAL instead of reading it.
        QTest::newRow("endless device") << QStringLiteral("/dev/zero") << EINVAL;
        QTest::newRow("empty path") << QString() << ENOENT;
    }

    void unreadablePaths()
    {
        QFETCH(QString, path);
        QFETCH(int, errorNumber);
        const TemplateFileResult result = ReadTemplateFile(Native(path));
        QCOMPARE(int(result.status), int(TemplateFileStatus::OpenFailed));
        QCOMPARE(QString::fromStdString(result.path), path);
        QCOMPARE(result.errorNumber, errorNumber);
    }

    // A blocking open of a FIFO for reading waits for a writer, so this slot hangs rather than
    // fails if the reader opens it that way.
    void fifoDoesNotBlock()
    {
        const QString path = m_dir.filePath(QStringLiteral("pipe.cst"));
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        const TemplateFileResult result = ReadTemplateFile(Native(path));
        QCOMPARE(int(result.status), int(TemplateFileStatus::OpenFailed));
    }

    // t's header is left unstamped, so the bytes checked below show the write stamps it: version 1
    // as a little-endian 32-bit value, UTF-16LE magic in bytes 4 to 27, zeros in 28 to 35.
    void writeStampsAndRoundTrips()
    {
        SealTemplate t;
        FillDefaultTemplate(t); // version 0, as taken from the editor
        t.borders[2].roundness = 42;
        const QString path = m_dir.filePath(QStringLiteral("saved.cst"));
        const TemplateFileResult saved = WriteTemplateFile(Native(path), t);
        QCOMPARE(int(saved.status), int(TemplateFileStatus::Ok));

        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        QCOMPARE(bytes.size(), qsizetype(5512));
        QCOMPARE(bytes.left(4), QByteArray("\x01\0\0\0", 4));
        QCOMPARE(bytes.mid(4, 24), QByteArray("S\0e\0a\0l\0T\0e\0m\0p\0l\0a\0t\0e\0", 24));
        QCOMPARE(bytes.mid(28, 8), QByteArray(8, '\0'));

        const TemplateFileResult back = ReadTemplateFile(Native(path));
        QCOMPARE(int(back.status), int(TemplateFileStatus::Ok));
        SealTemplate expected = t;
        StampTemplateHeader(expected);
        // Byte-equal to t once stamped, so writing changes nothing but the header; roundness 42
        // shows a field deep in the record survives.
        QVERIFY(std::memcmp(&*back.record, &expected, sizeof expected) == 0);
        // The filter keeps every name containing saved.cst, so a leftover temporary named after it
        // would make this list longer than one.
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden).filter(QStringLiteral("saved.cst")),
                 QStringList {QStringLiteral("saved.cst")});
    }

    void overwriteReplacesLongerFile()
    {
        const QString path = m_dir.filePath(QStringLiteral("over.cst"));
        WriteBytes(path, QByteArray(9000, 'x'));
        SealTemplate t;
        FillDefaultTemplate(t);
        QCOMPARE(int(WriteTemplateFile(Native(path), t).status), int(TemplateFileStatus::Ok));
        // The old 9000 bytes must not survive past the new 5512.
        QCOMPARE(QFileInfo(path).size(), qint64(5512));
    }

    void failedWriteKeepsWhatWasThere_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("existingFolder");
        QTest::newRow("folder does not exist") << QStringLiteral("missing/t.cst") << false;
        QTest::newRow("target is a folder") << QStringLiteral("folder.cst") << true;
    }

    void failedWriteKeepsWhatWasThere()
    {
        QFETCH(QString, path);
        QFETCH(bool, existingFolder);
        const QString full = m_dir.filePath(path);
        if (existingFolder) {
            QVERIFY(QDir(m_dir.path()).mkpath(path));
            WriteBytes(full + QStringLiteral("/keep.txt"), "precious");
        }
        SealTemplate t;
        FillDefaultTemplate(t);
        const TemplateFileResult result = WriteTemplateFile(Native(full), t);
        QCOMPARE(int(result.status), int(TemplateFileStatus::SaveFailed));
        QCOMPARE(QString::fromStdString(result.path), full);
        // A missing parent folder gives ENOENT, a folder at the target path EISDIR; the path is
        // echoed back as given.
        QCOMPARE(result.errorNumber, existingFolder ? EISDIR : ENOENT);
        if (existingFolder) {
            QFile keep(full + QStringLiteral("/keep.txt"));
            QVERIFY(keep.open(QIODevice::ReadOnly));
            QCOMPARE(keep.readAll(), QByteArray("precious"));
        }
        // No temporary file is left behind.
        const QStringList left = QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden);
        // Only the top level is listed; a name containing .cst. or .cst- counts as a temporary
        // left by a save.
        for (const QString& name : left)
            QVERIFY2(!name.contains(QStringLiteral(".cst.")) && !name.contains(QStringLiteral(".cst-")), qPrintable(name));
    }
};

QTEST_APPLESS_MAIN(TestTemplateFile)
#include "test_template_file.moc"
