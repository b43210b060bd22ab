// Reading a file the user named: only regular files, never blocking on a
// FIFO or device, within a limit.

#include "ReadableFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <string>
#include <sys/stat.h>

using namespace vermilion;

// The fixture keeps one temporary folder for the whole run; initTestCase fills it once with a
// ten-byte file, an empty file, a folder, a FIFO and a link, and every later test reads from them.
class TestReadableFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // Turns a bare name into a path inside the temporary folder, encoded with the local file-name
    // encoding and returned as a std::string, the form ReadRegularFile and ReadableFile::open
    // take.
    std::string Path(const char* name) const { return QFile::encodeName(m_dir.filePath(QLatin1String(name))).toStdString(); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        QFile ten(m_dir.filePath(QStringLiteral("ten")));
        QVERIFY(ten.open(QIODevice::WriteOnly));
        ten.write("0123456789");
        ten.close();
        QFile empty(m_dir.filePath(QStringLiteral("empty")));
        QVERIFY(empty.open(QIODevice::WriteOnly));
        empty.close();
        QVERIFY(QDir(m_dir.path()).mkdir(QStringLiteral("folder")));
        // mkfifo needs the encoded path, and a return of 0 means the FIFO now exists. Nothing ever
        // opens its write end, so a reader that waited for a writer would hang the test.
        QCOMPARE(::mkfifo(Path("fifo").c_str(), 0600), 0);
        // "link" is a symbolic link to "ten", used by the row that reads through a link.
        QVERIFY(QFile::link(m_dir.filePath(QStringLiteral("ten")), m_dir.filePath(QStringLiteral("link"))));
    }

    void reads_data()
    {
        QTest::addColumn<QString>("name"); // a path of its own when it starts with '/'
        QTest::addColumn<int>("limit");
        QTest::addColumn<bool>("refuseLarger");
        // error is the errno value expected in why; 0 means the read must succeed.
        QTest::addColumn<int>("error"); // 0: read
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("whole") << "ten" << 100 << false << 0 << QByteArray("0123456789");
        // With refuseLarger set, a file exactly as long as the limit is still read whole; only a
        // longer one fails.
        QTest::newRow("exactly the limit") << "ten" << 10 << true << 0 << QByteArray("0123456789");
        QTest::newRow("cut at the limit") << "ten" << 4 << false << 0 << QByteArray("0123");
        // Ten bytes against a limit of 4 with refuseLarger set fail with EFBIG, where the row
        // above returns the first 4 bytes.
        QTest::newRow("larger refused") << "ten" << 4 << true << EFBIG << QByteArray();
        QTest::newRow("empty") << "empty" << 10 << false << 0 << QByteArray();
        QTest::newRow("through a link") << "link" << 100 << false << 0 << QByteArray("0123456789");
        QTest::newRow("missing") << "none" << 10 << false << ENOENT << QByteArray();
        QTest::newRow("the root folder") << "/" << 10 << false << EISDIR << QByteArray();
        QTest::newRow("folder") << "folder" << 10 << false << EISDIR << QByteArray();
        // Nobody writes to it: opening it must not wait for a writer.
        QTest::newRow("FIFO") << "fifo" << 10 << false << EINVAL << QByteArray();
        QTest::newRow("device") << "/dev/zero" << 10 << false << EINVAL << QByteArray();
    }

    void reads()
    {
        QFETCH(QString, name);
        QFETCH(int, limit);
        QFETCH(bool, refuseLarger);
        QFETCH(int, error);
        QFETCH(QByteArray, bytes);
        // Names starting with '/' are used as they stand (the root folder, /dev/zero); any other
        // name is resolved inside the temporary folder.
        const std::string path = name.startsWith(QLatin1Char('/')) ? name.toStdString() : Path(qPrintable(name));
        // read starts out non-empty, so a successful read must leave exactly the file's bytes in
        // it; for "empty" that means an empty array.
        QByteArray read("left over");
        int why = 0;
        const bool ok = ReadRegularFile(path, std::size_t(limit), read, why, refuseLarger);
        QCOMPARE(ok, error == 0);
        if (ok)
            QCOMPARE(read, bytes);
        else
            QCOMPARE(why, error);
        // The same into a standard container.
        std::string text;
        // The std::string overload must agree with the QByteArray one on success or failure, and
        // on the bytes when it succeeds.
        QCOMPARE(ReadRegularFile(path, std::size_t(limit), text, why, refuseLarger), ok);
        if (ok)
            QCOMPARE(QByteArray::fromStdString(text), bytes);
    }

    void readsAtAnOffset()
    {
        ReadableFile file;
        QVERIFY(file.open(Path("ten")));
        QCOMPARE(file.size(), std::int64_t(10));
        char buffer[8] = {};
        // Eight bytes are asked for at offset 6, but only 4 remain in the ten-byte file, so the
        // call returns the short count 4.
        QCOMPARE(file.readAt(6, buffer, 8), std::int64_t(4));
        QCOMPARE(QByteArray(buffer, 4), QByteArray("6789"));
        // The position is where it was.
        QCOMPARE(file.read(buffer, 3), std::int64_t(3));
        QCOMPARE(QByteArray(buffer, 3), QByteArray("012"));
        // An empty path fails with ENOENT and leaves the descriptor at -1, even though this object
        // had a file open just before.
        QVERIFY(!file.open(std::string()));
        QCOMPARE(file.error(), ENOENT);
        QCOMPARE(file.descriptor(), -1);
    }
};

// The tests only touch files, so a main without a GUI application is enough.
QTEST_GUILESS_MAIN(TestReadableFile)
#include "test_readable_file.moc"
