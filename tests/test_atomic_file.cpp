// Saves that respect the file they replace: links, modes, owners, read-only
// files and folders, long names, and temporary files on signals.

#include "AtomicFile.h"
#include "SealDefaults.h"
#include "TemplateFile.h"
#include "TemporaryFileCleanup.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>

#include <cstring>

#include <csignal>
#include <functional>
#include <grp.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace vermilion;

Q_DECLARE_METATYPE(vermilion::ExistingTarget)

namespace {

constexpr uid_t Nobody = 65534;
constexpr int CannotReachFolder = 77;

std::string Native(const QString& path)
{
    return QFile::encodeName(path).toStdString();
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void WriteBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

SealTemplate Record()
{
    SealTemplate t;
    FillDefaultTemplate(t);
    return t;
}

struct stat StatOf(const QString& path, bool followLinks = true)
{
    struct stat info {};
    const QByteArray native = QFile::encodeName(path);
    if (followLinks)
        ::stat(native.constData(), &info);
    else
        ::lstat(native.constData(), &info);
    return info;
}

// Names in the folder other than the expected ones: leftovers of a save.
QStringList Leftovers(const QString& folder, const QStringList& expected)
{
    QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : expected)
        names.removeAll(name);
    return names;
}

// Runs `work` in a child process as an ordinary user (the "nobody" account
// when the tests run as root, who may write any file): its exit code, or
// CannotReachFolder when that user cannot reach `folder`.
int RunAsOrdinaryUser(const QString& folder, const std::function<int()>& work)
{
    const QByteArray native = QFile::encodeName(folder);
    const pid_t child = ::fork();
    if (child == 0) {
        if (::geteuid() == 0) {
            if (::setgroups(0, nullptr) != 0 || ::setgid(Nobody) != 0 || ::setuid(Nobody) != 0)
                ::_exit(CannotReachFolder);
        }
        if (::access(native.constData(), X_OK) != 0)
            ::_exit(CannotReachFolder);
        ::_exit(work());
    }
    int status = 0;
    if (child < 0 || ::waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    return WEXITSTATUS(status);
}

} // namespace

class TestAtomicFile : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

    // A fresh folder for each case, so leftovers are easy to see.
    QString Folder(const QString& name)
    {
        const QString path = m_dir.filePath(name);
        QDir(path).removeRecursively();
        QDir().mkpath(path);
        return path;
    }

private slots:
    // Saving through a link writes the file it names and leaves the link a link.
    void symbolicLinksAreFollowed_data()
    {
        QTest::addColumn<QString>("linkText");
        QTest::addColumn<bool>("fileExists");
        QTest::newRow("relative link") << QStringLiteral("real.cst") << true;
        QTest::newRow("absolute link") << QStringLiteral("<abs>") << true;
        QTest::newRow("link into a subfolder") << QStringLiteral("sub/real.cst") << true;
        QTest::newRow("dangling link makes the file") << QStringLiteral("real.cst") << false;
    }

    void symbolicLinksAreFollowed()
    {
        QFETCH(QString, linkText);
        QFETCH(bool, fileExists);
        const QString folder = Folder(QStringLiteral("links"));
        const QString realName = linkText.startsWith(QLatin1String("sub/")) ? linkText : QStringLiteral("real.cst");
        QDir(folder).mkpath(QStringLiteral("sub"));
        const QString real = folder + QLatin1Char('/') + realName;
        if (fileExists)
            WriteBytes(real, "old contents");
        if (linkText == QLatin1String("<abs>"))
            linkText = real;
        const QString link = folder + QStringLiteral("/link.cst");
        QVERIFY(QFile::link(linkText, link));

        const TemplateFileResult saved = WriteTemplateFile(Native(link), Record());
        QCOMPARE(int(saved.status), int(TemplateFileStatus::Ok));
        QVERIFY(S_ISLNK(StatOf(link, false).st_mode));
        QCOMPARE(QFileInfo(link).symLinkTarget(), QFileInfo(real).absoluteFilePath());
        QCOMPARE(QFileInfo(real).size(), qint64(5512));
        QCOMPARE(int(ReadTemplateFile(Native(link)).status), int(TemplateFileStatus::Ok));
        QCOMPARE(Leftovers(folder, {QStringLiteral("link.cst"), QStringLiteral("real.cst"), QStringLiteral("sub")}),
                 QStringList());
        QCOMPARE(Leftovers(folder + QStringLiteral("/sub"), {QStringLiteral("real.cst")}), QStringList());
    }

    // Files written one per row of a batch: with KeepExisting only a free
    // name is written, also when a file or a link turns up there between the
    // opening and the commit; with ReplaceNotThroughLinks a file is replaced,
    // a link never followed (one that turns up late is replaced, not written
    // through). Nothing is left behind either way.
    void existingTargetPolicies_data()
    {
        QTest::addColumn<ExistingTarget>("policy");
        QTest::addColumn<QString>("there");    // at the name before the opening: "", "file" or "link"
        QTest::addColumn<QString>("turnsUp");  // at the name before the commit: "", "file" or "link"
        QTest::addColumn<int>("error");        // 0: written
        const auto keep = ExistingTarget::KeepExisting;
        const auto replace = ExistingTarget::ReplaceNotThroughLinks;
        QTest::newRow("keep: a free name") << keep << "" << "" << 0;
        QTest::newRow("keep: a file") << keep << "file" << "" << EEXIST;
        QTest::newRow("keep: a link") << keep << "link" << "" << EEXIST;
        QTest::newRow("keep: a file turns up") << keep << "" << "file" << EEXIST;
        QTest::newRow("keep: a link turns up") << keep << "" << "link" << EEXIST;
        QTest::newRow("replace: a file") << replace << "file" << "" << 0;
        QTest::newRow("replace: a link") << replace << "link" << "" << ELOOP;
        QTest::newRow("replace: a link turns up") << replace << "" << "link" << 0;
    }

    void existingTargetPolicies()
    {
        QFETCH(ExistingTarget, policy);
        QFETCH(QString, there);
        QFETCH(QString, turnsUp);
        QFETCH(int, error);
        QTemporaryDir root;
        const QString folder = root.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(folder));
        const QString outside = root.filePath(QStringLiteral("outside.txt"));
        WriteBytes(outside, "outside");
        const QString name = folder + QStringLiteral("/a.png");
        const auto put = [&](const QString& what) {
            if (what == QLatin1String("file"))
                WriteBytes(name, "old");
            else if (what == QLatin1String("link"))
                QVERIFY(QFile::link(QStringLiteral("../outside.txt"), name));
        };
        put(there);
        bool written = false;
        int failure = 0;
        {
            const ExistingTargetScope scope(policy);
            AtomicFile file(Native(name));
            if (file.open()) {
                put(turnsUp);
                written = file.write("new", 3) && file.commit();
            }
            failure = file.error();
        }
        QCOMPARE(written, error == 0);
        if (error != 0)
            QCOMPARE(failure, error);
        QCOMPARE(ReadAll(outside), QByteArray("outside"));
        if (written) {
            QVERIFY(!S_ISLNK(StatOf(name, false).st_mode));
            QCOMPARE(ReadAll(name), QByteArray("new"));
        }
        QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("a.png")});
        // The thread's policy ends with its scope.
        AtomicFile later(Native(name));
        QVERIFY(later.open());
    }

    void linkLoopFails()
    {
        const QString folder = Folder(QStringLiteral("loop"));
        QVERIFY(QFile::link(QStringLiteral("b.cst"), folder + QStringLiteral("/a.cst")));
        QVERIFY(QFile::link(QStringLiteral("a.cst"), folder + QStringLiteral("/b.cst")));
        const TemplateFileResult saved = WriteTemplateFile(Native(folder + QStringLiteral("/a.cst")), Record());
        QCOMPARE(int(saved.status), int(TemplateFileStatus::SaveFailed));
        QVERIFY(S_ISLNK(StatOf(folder + QStringLiteral("/a.cst"), false).st_mode));
    }

    // Every name of a file with several hard links shows the new contents.
    void hardLinksStayJoined()
    {
        const QString folder = Folder(QStringLiteral("hard"));
        const QString first = folder + QStringLiteral("/first.cst");
        const QString second = folder + QStringLiteral("/second.cst");
        WriteBytes(first, QByteArray(9000, 'o'));
        QCOMPARE(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
        const ino_t inode = StatOf(first).st_ino;

        QCOMPARE(int(WriteTemplateFile(Native(second), Record()).status), int(TemplateFileStatus::Ok));
        QCOMPARE(StatOf(first).st_ino, inode);
        QCOMPARE(StatOf(second).st_ino, inode);
        QCOMPARE(StatOf(first).st_nlink, nlink_t(2));
        QCOMPARE(QFileInfo(first).size(), qint64(5512));
        QCOMPARE(int(ReadTemplateFile(Native(first)).status), int(TemplateFileStatus::Ok));
        QCOMPARE(Leftovers(folder, {QStringLiteral("first.cst"), QStringLiteral("second.cst")}), QStringList());
    }

    void modeAndOwnerAreKept_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("otherOwner");
        QTest::newRow("0600") << 0600 << false;
        QTest::newRow("0640") << 0640 << false;
        QTest::newRow("0664") << 0664 << false;
        QTest::newRow("another user's file (needs root)") << 0644 << true;
    }

    void modeAndOwnerAreKept()
    {
        QFETCH(int, mode);
        QFETCH(bool, otherOwner);
        if (otherOwner && ::geteuid() != 0)
            QSKIP("only root may give a file to another user");
        const QString folder = Folder(QStringLiteral("mode"));
        const QString path = folder + QStringLiteral("/kept.cst");
        WriteBytes(path, "old");
        const QByteArray native = QFile::encodeName(path);
        QCOMPARE(::chmod(native.constData(), mode_t(mode)), 0);
        if (otherOwner)
            QCOMPARE(::chown(native.constData(), Nobody, Nobody), 0);
        const struct stat before = StatOf(path);

        QCOMPARE(int(WriteTemplateFile(Native(path), Record()).status), int(TemplateFileStatus::Ok));
        const struct stat after = StatOf(path);
        QCOMPARE(QFileInfo(path).size(), qint64(5512));
        QCOMPARE(int(after.st_mode & 07777), mode);
        QCOMPARE(after.st_uid, before.st_uid);
        QCOMPARE(after.st_gid, before.st_gid);
    }

    // A file the user may not write is never replaced, even in a folder the
    // user may write; a file the user may write in a folder the user may not
    // is written in place. Run as an ordinary user: root may write anything.
    void writePermissionOfFileDecides_data()
    {
        QTest::addColumn<int>("folderMode");
        QTest::addColumn<int>("fileMode");
        QTest::addColumn<bool>("saves");
        QTest::newRow("read-only file, writable folder") << 0777 << 0444 << false;
        QTest::newRow("writable file, read-only folder") << 0555 << 0666 << true;
        QTest::newRow("read-only file, read-only folder") << 0555 << 0444 << false;
    }

    void writePermissionOfFileDecides()
    {
        QFETCH(int, folderMode);
        QFETCH(int, fileMode);
        QFETCH(bool, saves);
        const QString folder = Folder(QStringLiteral("perm"));
        const QString path = folder + QStringLiteral("/t.cst");
        const QByteArray old(7000, 'o');
        WriteBytes(path, old);
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), mode_t(fileMode)), 0);
        QCOMPARE(::chmod(QFile::encodeName(folder).constData(), mode_t(folderMode)), 0);
        const ino_t inode = StatOf(path).st_ino;
        // The ordinary user passes through the test's own folder.
        QCOMPARE(::chmod(QFile::encodeName(m_dir.path()).constData(), 0711), 0);

        const std::string target = Native(path);
        const int code = RunAsOrdinaryUser(folder, [&target]() {
            const TemplateFileResult saved = WriteTemplateFile(target, Record());
            if (saved.status == TemplateFileStatus::Ok)
                return 0;
            return saved.status == TemplateFileStatus::SaveFailed && saved.path == target
                           && (saved.errorNumber == EACCES || saved.errorNumber == EPERM)
                       ? 1
                       : 2;
        });
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
        if (code == CannotReachFolder)
            QSKIP("an ordinary user cannot reach the test folder");
        QCOMPARE(code, saves ? 0 : 1);
        QCOMPARE(StatOf(path).st_ino, inode);
        QCOMPARE(int(StatOf(path).st_mode & 07777), fileMode);
        if (saves)
            QCOMPARE(int(ReadTemplateFile(target).status), int(TemplateFileStatus::Ok));
        else
            QCOMPARE(ReadAll(path), old);
        QCOMPARE(Leftovers(folder, {QStringLiteral("t.cst")}), QStringList());
    }

    // Writing in place that fails half way (here: past a file-size limit)
    // writes the old contents back.
    void failedInPlaceWriteKeepsOldContents()
    {
        const QString folder = Folder(QStringLiteral("inplace"));
        const QString path = folder + QStringLiteral("/t.cst");
        const QString other = folder + QStringLiteral("/other.cst");
        const QByteArray old(3000, 'o');
        WriteBytes(path, old);
        // A second hard link makes the save write in place.
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);

        const std::string target = Native(path);
        const pid_t child = ::fork();
        if (child == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            AtomicFile file(target);
            const std::string bytes(9000, 'n');
            if (!file.open() || !file.writesInPlace() || !file.write(bytes.data(), bytes.size()))
                ::_exit(2);
            const struct rlimit limit {4096, 4096};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            if (file.commit())
                ::_exit(3);
            ::_exit(file.error() == EFBIG ? 0 : 4);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0);
        QCOMPARE(ReadAll(path), old);
        QCOMPARE(ReadAll(other), old);
    }

    // Names up to the longest a folder allows save; the temporary file takes a
    // shortened name.
    void longestNamesSave_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("249 bytes") << QString(245, QLatin1Char('a')) + QStringLiteral(".cst");
        QTest::newRow("255 bytes") << QString(251, QLatin1Char('b')) + QStringLiteral(".cst");
        // 83 three-byte characters and ".cst": 253 bytes, cut between characters.
        QTest::newRow("253 bytes of Chinese") << QString(83, QChar(0x5370)) + QStringLiteral(".cst");
    }

    void longestNamesSave()
    {
        QFETCH(QString, name);
        const QString folder = Folder(QStringLiteral("long"));
        const QString path = folder + QLatin1Char('/') + name;
        for (int round = 0; round < 2; ++round) { // a new file, then over it
            const TemplateFileResult saved = WriteTemplateFile(Native(path), Record());
            QVERIFY2(saved.status == TemplateFileStatus::Ok, std::strerror(saved.errorNumber));
        }
        QCOMPARE(QFileInfo(path).size(), qint64(5512));
        QCOMPARE(Leftovers(folder, {name}), QStringList());
    }

    // While the bytes are written nothing shows in the folder; a temporary
    // name, where there is one, is hidden and beside the target.
    void temporaryIsHidden()
    {
        const QString folder = Folder(QStringLiteral("hidden"));
        AtomicFile file(Native(folder + QStringLiteral("/name.cst")));
        QVERIFY(file.open());
        QVERIFY(file.write("bytes", 5));
        const QString temporary = QFileInfo(QFile::decodeName(file.temporaryPath().c_str())).fileName();
        QVERIFY2(temporary.isEmpty() || temporary.startsWith(QStringLiteral(".name.cst-")), qPrintable(temporary));
        QCOMPARE(Leftovers(folder, {}), temporary.isEmpty() ? QStringList() : QStringList{temporary});
        QVERIFY(file.commit());
        QCOMPARE(ReadAll(folder + QStringLiteral("/name.cst")), QByteArray("bytes"));
        QCOMPARE(Leftovers(folder, {QStringLiteral("name.cst")}), QStringList());
    }

    // A save killed half way (SIGKILL: no handler runs) leaves the old file
    // and nothing beside it.
    void killedSaveLeavesNothing()
    {
        const QString folder = Folder(QStringLiteral("killed"));
        const QString path = folder + QStringLiteral("/t.cst");
        WriteBytes(path, "old");
        const std::string target = Native(path);
        int ready[2];
        QCOMPARE(::pipe(ready), 0);
        const pid_t child = ::fork();
        if (child == 0) {
            ::close(ready[0]);
            AtomicFile file(target);
            const std::string chunk(1 << 20, 'x');
            if (!file.open() || !file.write(chunk.data(), chunk.size()))
                ::_exit(2);
            (void)::write(ready[1], "w", 1);
            ::pause();
            ::_exit(3);
        }
        ::close(ready[1]);
        char signal = 0;
        QCOMPARE(::read(ready[0], &signal, 1), ssize_t(1));
        ::close(ready[0]);
        ::kill(child, SIGKILL);
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY(WIFSIGNALED(status));
        QCOMPARE(ReadAll(path), QByteArray("old"));
        QCOMPARE(Leftovers(folder, {QStringLiteral("t.cst")}), QStringList());
    }

    // Two saves at once into a file written in place (it has a second hard
    // link): writers take turns, and the file is one of them whole, never
    // a mix.
    void inPlaceWritersTakeTurns()
    {
        const QString folder = Folder(QStringLiteral("turns"));
        const QString path = folder + QStringLiteral("/t.bin");
        WriteBytes(path, "old");
        QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(folder + QStringLiteral("/u.bin")).constData()), 0);
        const std::string target = Native(path);
        const std::size_t size = 48u << 20;
        QList<pid_t> children;
        for (const char fill : {'a', 'b'}) {
            const pid_t child = ::fork();
            if (child == 0) {
                AtomicFile file(target);
                const std::string bytes(size, fill);
                ::_exit(file.open() && file.writesInPlace() && file.write(bytes.data(), bytes.size()) && file.commit()
                            ? 0
                            : 2);
            }
            children << child;
        }
        for (const pid_t child : children) {
            int status = 0;
            QCOMPARE(::waitpid(child, &status, 0), child);
            QVERIFY(WIFEXITED(status));
            QCOMPARE(WEXITSTATUS(status), 0);
        }
        const QByteArray result = ReadAll(path);
        QCOMPARE(result.size(), qsizetype(size));
        QVERIFY(result == QByteArray(qsizetype(size), 'a') || result == QByteArray(qsizetype(size), 'b'));
    }

    // A save cut off by a signal leaves nothing beside the target.
    void signalRemovesTemporary_data()
    {
        QTest::addColumn<int>("signalNumber");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGINT") << int(SIGINT);
        QTest::newRow("SIGHUP") << int(SIGHUP);
    }

    void signalRemovesTemporary()
    {
        QFETCH(int, signalNumber);
        const QString folder = Folder(QStringLiteral("signal"));
        const QString path = folder + QStringLiteral("/t.cst");
        WriteBytes(path, "old");
        const std::string target = Native(path);
        const pid_t child = ::fork();
        if (child == 0) {
            // As a program started in the foreground finds them (a shell
            // may have had the tests ignore SIGINT).
            for (const int each : {SIGINT, SIGTERM, SIGHUP})
                ::signal(each, SIG_DFL);
            RemoveTemporaryFilesOnSignals();
            AtomicFile file(target);
            if (!file.open() || !file.write("partial", 7)
                || (!file.temporaryPath().empty() && ::access(file.temporaryPath().c_str(), F_OK) != 0))
                ::_exit(2);
            ::raise(signalNumber);
            ::_exit(3);
        }
        int status = 0;
        QCOMPARE(::waitpid(child, &status, 0), child);
        QVERIFY2(WIFSIGNALED(status), qPrintable(QString::number(status)));
        QCOMPARE(WTERMSIG(status), signalNumber);
        QCOMPARE(ReadAll(path), QByteArray("old"));
        QCOMPARE(Leftovers(folder, {QStringLiteral("t.cst")}), QStringList());
    }
};

QTEST_APPLESS_MAIN(TestAtomicFile)
#include "test_atomic_file.moc"
