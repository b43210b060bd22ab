// Drafts of unsaved designs: kept a while after the last change, removed
// once the design is clean, and those of a program that ended offered at
// the next start, restored unsaved and tied to their file.

#include "DesignDocument.h"
#include "DesignFile.h"
#include "DraftKeeper.h"
#include "DraftRecoveryDialog.h"
#include "DraftStore.h"
#include "MainFrame.h"
#include "ModalFixtures.h"
#include "SealDefaults.h"
#include "SealItem.h"
#include "TemplateHeader.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>

#include <cstdio>

#include <sys/stat.h>

using namespace vermilion;
using namespace vermilion::test;

namespace {

constexpr std::chrono::milliseconds ShortInterval {20};

int Mode(const QString& path)
{
    struct stat info {};
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return -1;
    return int(info.st_mode & 07777);
}

// The design as a template file holds it: with the header.
SealDesign AsSaved(SealDesign design)
{
    StampTemplateHeader(design.record);
    return design;
}

SealDesign DefaultDesign()
{
    SealDesign design;
    FillDefaultTemplate(design.record);
    return design;
}

// A main window keeping its drafts in `folder`, every dialog scripted: the
// drafts offered are recorded and answered with `answer`; warnings are kept.
struct Frame {
    CMainFrame frame;
    QList<DraftInfo> offered;
    int asked = 0;
    DraftChoice answer;
    QStringList warnings;
    QString suggestedSave;
    QString saveAnswer;

    explicit Frame(const QString& folder)
    {
        frame.InitDefaultRecord();
        frame.RefreshPreview(true);
        MainFrameDialogs dialogs;
        dialogs.askToRestoreDrafts = [this](const QList<DraftInfo>& drafts) {
            ++asked;
            offered = drafts;
            return answer;
        };
        dialogs.showWarning = [this](const QString& message) { warnings.append(message); };
        dialogs.showError = [](const QString& message) { QFAIL(qPrintable(message)); };
        dialogs.chooseTemplateToOpen = [this] { return saveAnswer; };
        dialogs.chooseTemplateToSave = [this](const QString& suggested) {
            suggestedSave = suggested;
            return saveAnswer;
        };
        dialogs.askToSaveChanges = [](const QString&) { return SaveChoice::Discard; };
        frame.setDialogs(std::move(dialogs));
        frame.KeepDrafts(folder);
        keeper().setInterval(ShortInterval);
    }

    DraftKeeper& keeper() { return *frame.drafts(); }
    void edit(int dx = 3) { frame.MoveSealItem(SealItemRef::text(0), QPoint(dx, 0)); }
    // Edits and waits for the draft of the edit.
    bool editAndKeep(int dx = 3)
    {
        QSignalSpy written(&keeper(), &DraftKeeper::draftWritten);
        edit(dx);
        if (!written.wait(5000) || !written.first().first().toBool())
            return false;
        keeper().waitForWrites();
        return true;
    }
};

// The program being edited in a process of its own (this test run again
// with VERMILION_DRAFTS_CHILD set to the drafts folder): it moves the first
// text by 11, says "kept" once the draft is written and runs until killed.
int RunEditingChild(int argc, char* argv[])
{
    QApplication app(argc, argv);
    CMainFrame frame;
    frame.InitDefaultRecord();
    frame.KeepDrafts(qEnvironmentVariable("VERMILION_DRAFTS_CHILD"));
    frame.drafts()->setInterval(ShortInterval);
    QObject::connect(frame.drafts(), &DraftKeeper::draftWritten, [](bool ok) {
        std::fputs(ok ? "kept\n" : "failed\n", stdout);
        std::fflush(stdout);
    });
    frame.MoveSealItem(SealItemRef::text(0), QPoint(11, 0));
    return QApplication::exec();
}

} // namespace

class TestDrafts : public QObject {
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_folder;

    DraftStore store() const { return DraftStore(m_folder); }
    // Drafts with their design and information in the folder.
    QStringList whole() const
    {
        QStringList found;
        for (const QString& id : store().ids()) {
            if (QFile::exists(store().designPath(id)) && QFile::exists(store().infoPath(id)))
                found.append(id);
        }
        return found;
    }
    // A draft left by a program that ended: written, its lock free.
    QString leave(const QString& name, const QString& path, const QDateTime& saved, int offset = 5)
    {
        DraftInfo info {DraftStore::NewId(), name, path, saved, 999999};
        SealDesign design = DefaultDesign();
        design.record.texts[0].offsetX += offset;
        if (!store().write(info, design))
            qWarning("draft not written");
        return info.id;
    }

private slots:
    void init()
    {
        QVERIFY(m_dir.isValid());
        m_folder = m_dir.filePath(QStringLiteral("state/vermilion/drafts"));
        QDir(m_dir.path()).removeRecursively();
        QVERIFY(QDir().mkpath(m_dir.path()));
    }

    void folderFollowsStateHome_data()
    {
        QTest::addColumn<QByteArray>("state");
        QTest::addColumn<QString>("expected");
        QTest::newRow("set") << QByteArray("/tmp/st") << QStringLiteral("/tmp/st/vermilion/drafts");
        QTest::newRow("unset") << QByteArray() << QDir::homePath() + QStringLiteral("/.local/state/vermilion/drafts");
        QTest::newRow("relative") << QByteArray("rel/state")
                                  << QDir::homePath() + QStringLiteral("/.local/state/vermilion/drafts");
    }
    void folderFollowsStateHome()
    {
        QFETCH(QByteArray, state);
        QFETCH(QString, expected);
        const QByteArray before = qgetenv("XDG_STATE_HOME");
        if (state.isNull())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", state);
        const QString folder = DraftFolder();
        qputenv("XDG_STATE_HOME", before);
        QCOMPARE(folder, expected);
    }

    // An edit is kept once the interval has passed since the last change,
    // privately, with what it belongs to; not before.
    void editIsKeptAfterTheInterval()
    {
        Frame f(m_folder);
        f.keeper().setInterval(std::chrono::hours(1));
        f.edit();
        QVERIFY(f.keeper().isWritePending());
        QTest::qWait(50);
        QVERIFY(store().ids().isEmpty());

        f.keeper().setInterval(ShortInterval);
        QVERIFY(f.editAndKeep(4));
        const QStringList ids = whole();
        QCOMPARE(ids.size(), 1);
        const QString id = ids.first();
        QCOMPARE(f.keeper().draftId(), id);
        QCOMPARE(Mode(m_folder), 0700);
        QCOMPARE(Mode(store().designPath(id)), 0600);
        QCOMPARE(Mode(store().infoPath(id)), 0600);
        const std::optional<DraftInfo> info = store().readInfo(id);
        QVERIFY(info);
        QCOMPARE(info->pid, QCoreApplication::applicationPid());
        QVERIFY(info->originalPath.isEmpty());
        QVERIFY(qAbs(info->saved.secsTo(QDateTime::currentDateTimeUtc())) < 60);
        const std::optional<SealDesign> kept = store().readDesign(id);
        QVERIFY(kept);
        QVERIFY(*kept == AsSaved(f.frame.document().design()));

        // The next change goes to the same draft.
        QVERIFY(f.editAndKeep(5));
        QCOMPARE(whole(), ids);
        QVERIFY(*store().readDesign(id) == AsSaved(f.frame.document().design()));
    }

    // Changes that keep coming, each within the interval of the last, do
    // not put the draft off for ever.
    void changesThatKeepComingAreKept()
    {
        Frame f(m_folder);
        f.keeper().setInterval(std::chrono::milliseconds(200));
        QSignalSpy written(&f.keeper(), &DraftKeeper::draftWritten);
        // At least 10 ms between edits, so 300 edits keep changes coming for
        // well over three intervals however busy the machine is.
        for (int i = 0; written.isEmpty() && i < 300; ++i) {
            f.edit(1 + i % 2);
            QTest::qWait(10);
        }
        QVERIFY(!written.isEmpty());
        f.keeper().waitForWrites();
        QCOMPARE(whole().size(), 1);
    }

    // A folder where no draft can be kept is said in the status bar.
    void unusableFolderIsSaid()
    {
        const QString blocker = m_dir.filePath(QStringLiteral("state"));
        QFile file(blocker);
        QVERIFY(file.open(QIODevice::WriteOnly)); // a file where a folder should be
        file.close();
        Frame f(m_folder);
        QSignalSpy written(&f.keeper(), &DraftKeeper::draftWritten);
        f.edit();
        QVERIFY(written.wait(5000));
        QCOMPARE(written.first().first().toBool(), false);
        QVERIFY2(f.frame.statusBar()->currentMessage().contains(QDir::toNativeSeparators(m_folder)),
                 qPrintable(f.frame.statusBar()->currentMessage()));
        QVERIFY(f.frame.isDesignModified());
    }

    // A design that becomes clean leaves no draft, and none is written for it.
    void cleanDesignHasNoDraft_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("saved") << QStringLiteral("save");
        QTest::newRow("undone to its saved state") << QStringLiteral("undo");
        QTest::newRow("window closed, changes dropped") << QStringLiteral("close");
        QTest::newRow("window closed, changes saved") << QStringLiteral("close-save");
    }
    void cleanDesignHasNoDraft()
    {
        QFETCH(QString, how);
        Frame f(m_folder);
        f.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&f.frame));
        f.saveAnswer = m_dir.filePath(QStringLiteral("saved.cst"));
        QVERIFY(f.editAndKeep());
        QCOMPARE(whole().size(), 1);
        if (how == QLatin1String("save")) {
            QVERIFY(f.frame.OnSaveTemplate());
        } else if (how == QLatin1String("undo")) {
            f.frame.document().undoStack()->undo();
        } else {
            MainFrameDialogs dialogs = f.frame.dialogs();
            const SaveChoice choice = how == QLatin1String("close") ? SaveChoice::Discard : SaveChoice::Save;
            dialogs.askToSaveChanges = [choice](const QString&) { return choice; };
            f.frame.setDialogs(dialogs);
            QVERIFY(f.frame.close());
        }
        if (how != QLatin1String("close")) {
            QVERIFY(!f.frame.isDesignModified());
            f.keeper().writeNow();
        }
        f.keeper().waitForWrites();
        QVERIFY(whole().isEmpty());
        QVERIFY(f.keeper().draftId().isEmpty());
        QCOMPARE(QFileInfo::exists(f.saveAnswer), how.contains(QLatin1String("save")));
    }

    // A window that ends without closing (a crash, a kill) leaves its draft;
    // the next start offers it and restores the design as it was edited,
    // unsaved and tied to its file, whose save then goes there.
    void leftDraftIsRestored()
    {
        const QString original = m_dir.filePath(QStringLiteral("公司章.cst"));
        QCOMPARE(WriteDesignFile(original, DefaultDesign()).status, TemplateFileStatus::Ok);
        SealDesign edited;
        {
            auto first = std::make_unique<Frame>(m_folder);
            QVERIFY(first->frame.OpenTemplateFile(original));
            QVERIFY(first->editAndKeep(7));
            edited = first->frame.document().design();
            first.reset(); // not closed: the draft stays, its lock is free
        }
        QCOMPARE(whole().size(), 1);

        Frame next(m_folder);
        next.answer = {DraftChoice::Restore, 0};
        next.frame.OfferDraftRecovery();
        QCOMPARE(next.asked, 1);
        QCOMPARE(next.offered.size(), 1);
        QCOMPARE(next.offered.first().name, QStringLiteral("公司章.cst"));
        QCOMPARE(next.offered.first().originalPath, QFileInfo(original).absoluteFilePath());
        QVERIFY(next.warnings.isEmpty());

        QVERIFY(next.frame.document().design() == edited);
        QVERIFY(next.frame.isDesignModified());
        QCOMPARE(next.frame.document().templateName(), QStringLiteral("公司章.cst"));
        QCOMPARE(next.frame.designPath(), QFileInfo(original).absoluteFilePath());
        // Undone, it is still not what the file holds.
        next.frame.document().undoStack()->undo();
        QVERIFY(next.frame.isDesignModified());
        next.frame.document().undoStack()->redo();

        // Its draft is this window's now: not offered to another start.
        Frame third(m_folder);
        third.frame.OfferDraftRecovery();
        QCOMPARE(third.asked, 0);

        // Saving suggests the original file; once saved, no draft is left.
        next.saveAnswer = original;
        QVERIFY(next.frame.OnSaveTemplate());
        QCOMPARE(next.suggestedSave, QFileInfo(original).absoluteFilePath());
        next.keeper().waitForWrites();
        QVERIFY(whole().isEmpty());
        const DesignFileResult saved = ReadDesignFile(original);
        QVERIFY(saved.record);
        QVERIFY((SealDesign {*saved.record, saved.extension}.record.texts[0].offsetX == edited.record.texts[0].offsetX));
    }

    // A draft names the file of the design it holds: none once the opening
    // of the file is undone.
    void draftNamesTheDesignsFile()
    {
        const QString original = m_dir.filePath(QStringLiteral("a.cst"));
        QCOMPARE(WriteDesignFile(original, DefaultDesign()).status, TemplateFileStatus::Ok);
        Frame f(m_folder);
        QVERIFY(f.frame.OpenTemplateFile(original));
        QVERIFY(f.editAndKeep());
        QCOMPARE(store().readInfo(f.keeper().draftId())->originalPath, QFileInfo(original).absoluteFilePath());

        QUndoStack* stack = f.frame.document().undoStack();
        stack->undo(); // the edit: clean again
        QVERIFY(whole().isEmpty() || (f.keeper().waitForWrites(), whole().isEmpty()));
        QSignalSpy written(&f.keeper(), &DraftKeeper::draftWritten);
        stack->undo(); // the opening
        QVERIFY(f.frame.isDesignModified());
        QVERIFY(written.wait(5000));
        f.keeper().waitForWrites();
        QVERIFY(f.frame.designPath().isEmpty());
        const std::optional<DraftInfo> info = store().readInfo(f.keeper().draftId());
        QVERIFY(info);
        QVERIFY(info->originalPath.isEmpty());
        f.saveAnswer = QString(); // cancelled
        QVERIFY(!f.frame.OnSaveTemplate());
        QCOMPARE(f.suggestedSave, f.frame.document().templateName());
    }

    // An untitled draft comes back untitled; 放弃 removes every draft
    // offered, 稍后 keeps them for the next start.
    void answersToTheOffer()
    {
        leave(QString(), QString(), QDateTime::currentDateTimeUtc().addSecs(-60), 9);
        leave(QStringLiteral("b.cst"), m_dir.filePath(QStringLiteral("b.cst")), QDateTime::currentDateTimeUtc().addSecs(-120));
        {
            Frame later(m_folder);
            later.answer = {DraftChoice::Later, 0};
            later.frame.OfferDraftRecovery();
            QCOMPARE(later.offered.size(), 2);
            QVERIFY(!later.frame.isDesignModified());
        }
        QCOMPARE(whole().size(), 2);
        {
            Frame restore(m_folder);
            restore.answer = {DraftChoice::Restore, 0};
            restore.frame.OfferDraftRecovery();
            QCOMPARE(restore.offered.size(), 2);
            QVERIFY(restore.offered.first().name.isEmpty()); // newest first
            QVERIFY(restore.frame.isDesignModified());
            QVERIFY(restore.frame.document().templateName().isEmpty());
            QVERIFY(restore.frame.designPath().isEmpty());
            QCOMPARE(restore.frame.document().design().record.texts[0].offsetX,
                     DefaultDesign().record.texts[0].offsetX + 9);
            // The other one waits for the next start.
            Frame other(m_folder);
            other.answer = {DraftChoice::Discard, 0};
            other.frame.OfferDraftRecovery();
            QCOMPARE(other.offered.size(), 1);
            QCOMPARE(other.offered.first().name, QStringLiteral("b.cst"));
            QCOMPARE(whole().size(), 1); // the restored one, still kept
        }
    }

    // A draft whose owner still runs, in this process or another, is never
    // offered; once its owner is gone it is.
    void runningOwnersDraftIsNotOffered()
    {
        Frame owner(m_folder);
        QVERIFY(owner.editAndKeep());
        Frame second(m_folder);
        second.frame.OfferDraftRecovery();
        QCOMPARE(second.asked, 0);
        QCOMPARE(whole().size(), 1);

        const QString id = leave(QStringLiteral("other.cst"), QString(), QDateTime::currentDateTimeUtc());
        // Another process that holds the lock as long as it runs.
        QProcess holder;
        holder.start(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("exec 9<>\"$0\" && flock -x 9 && exec sleep 60"),
                                            store().lockPath(id)});
        QVERIFY(holder.waitForStarted());
        QTRY_VERIFY(!DraftLock::take(m_folder, id));
        second.frame.OfferDraftRecovery();
        QCOMPARE(second.asked, 0);

        holder.kill();
        QVERIFY(holder.waitForFinished());
        second.frame.OfferDraftRecovery();
        QCOMPARE(second.asked, 1);
        QCOMPARE(second.offered.size(), 1);
        QCOMPARE(second.offered.first().id, id);
    }

    // A draft that cannot be read is named and put aside, never offered nor
    // deleted; the readable ones are still offered.
    void unreadableDraftIsSetAside_data()
    {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("named");
        QTest::newRow("design not a template") << QStringLiteral("design") << QStringLiteral("坏.cst");
        QTest::newRow("information not JSON") << QStringLiteral("info") << QString(); // named by its file
        QTest::newRow("design missing") << QStringLiteral("no design") << QStringLiteral("坏.cst");
    }
    void unreadableDraftIsSetAside()
    {
        QFETCH(QString, damage);
        QFETCH(QString, named);
        const QString good = leave(QStringLiteral("好.cst"), QString(), QDateTime::currentDateTimeUtc());
        const QString bad = leave(QStringLiteral("坏.cst"), QString(), QDateTime::currentDateTimeUtc().addSecs(-5));
        if (named.isEmpty())
            named = bad;
        if (damage == QLatin1String("design") || damage == QLatin1String("info")) {
            QFile file(damage == QLatin1String("design") ? store().designPath(bad) : store().infoPath(bad));
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("not what it should be");
        } else {
            QVERIFY(QFile::remove(store().designPath(bad)));
        }
        Frame f(m_folder);
        f.answer = {DraftChoice::Later, 0};
        f.frame.OfferDraftRecovery();
        QCOMPARE(f.warnings.size(), 1);
        QVERIFY2(f.warnings.first().contains(named), qPrintable(f.warnings.first()));
        QVERIFY(f.warnings.first().contains(QDir::toNativeSeparators(store().setAsideFolder())));
        QCOMPARE(f.offered.size(), 1);
        QCOMPARE(f.offered.first().id, good);
        QVERIFY(!store().ids().contains(bad));
        const QStringList aside = QDir(store().setAsideFolder()).entryList(QDir::Files);
        QVERIFY(!aside.isEmpty());
        for (const QString& file : aside)
            QVERIFY(file.startsWith(bad));
        QCOMPARE(Mode(store().setAsideFolder()), 0700);

        // Once put aside, it is not reported again.
        Frame again(m_folder);
        again.frame.OfferDraftRecovery();
        QVERIFY(again.warnings.isEmpty());
    }

    // Of more than five drafts the newest five are kept: at the start, and
    // as a window writes its own.
    void newestFiveAreKept()
    {
        const QDateTime now = QDateTime::currentDateTimeUtc();
        QStringList ids;
        for (int i = 0; i < 7; ++i) // the newest first
            ids.append(leave(QStringLiteral("%1.cst").arg(i), QString(), now.addSecs(-100 * (i + 1)), i));
        Frame f(m_folder);
        f.frame.OfferDraftRecovery();
        QCOMPARE(f.offered.size(), KeptDrafts);
        for (int i = 0; i < KeptDrafts; ++i)
            QCOMPARE(f.offered.at(i).id, ids.at(i));
        QCOMPARE(whole().size(), KeptDrafts);
        QVERIFY(!whole().contains(ids.at(5)) && !whole().contains(ids.at(6)));

        // The window's own draft is the newest: the oldest left one goes.
        QVERIFY(f.editAndKeep());
        const QStringList kept = whole();
        QCOMPARE(kept.size(), KeptDrafts);
        QVERIFY(kept.contains(f.keeper().draftId()));
        QVERIFY(!kept.contains(ids.at(4)));
    }

    // A program killed while editing leaves the draft of its last change;
    // while it runs its draft is not offered, once killed it is.
    void killedProgramsDraftIsRestored()
    {
        QProcess editor;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("VERMILION_DRAFTS_CHILD"), m_folder);
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        editor.setProcessEnvironment(environment);
        editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        editor.start(QCoreApplication::applicationFilePath(), {});
        QVERIFY(editor.waitForStarted());
        QByteArray said;
        while (!said.contains('\n') && editor.waitForReadyRead(20000))
            said += editor.readAllStandardOutput();
        QCOMPARE(said, QByteArray("kept\n"));

        Frame f(m_folder);
        f.answer = {DraftChoice::Restore, 0};
        f.frame.OfferDraftRecovery();
        QCOMPARE(f.asked, 0);

        const qint64 pid = editor.processId();
        editor.kill();
        QVERIFY(editor.waitForFinished());
        f.frame.OfferDraftRecovery();
        QCOMPARE(f.asked, 1);
        QCOMPARE(f.offered.size(), 1);
        QCOMPARE(f.offered.first().pid, pid);
        QVERIFY(f.frame.isDesignModified());
        QCOMPARE(f.frame.document().design().record.texts[0].offsetX, DefaultDesign().record.texts[0].offsetX + 11);
        QVERIFY(f.warnings.isEmpty());
    }

    // The standard dialog lists each draft and restores the one picked.
    void recoveryDialogListsAndRestoresThePickedDraft()
    {
        leave(QString(), QString(), QDateTime::currentDateTimeUtc(), 2);
        const QString path = m_dir.filePath(QStringLiteral("b.cst"));
        leave(QStringLiteral("b.cst"), path, QDateTime::currentDateTimeUtc().addSecs(-60), 6);
        Frame f(m_folder);
        MainFrameDialogs dialogs = f.frame.dialogs();
        dialogs.askToRestoreDrafts = nullptr;
        f.frame.setDialogs(dialogs);
        QStringList rows;
        WhenModal([&rows](QWidget* modal) {
            auto* dialog = qobject_cast<DraftRecoveryDialog*>(modal);
            QVERIFY(dialog);
            QTreeWidget* list = dialog->list();
            for (int i = 0; i < list->topLevelItemCount(); ++i)
                rows.append(list->topLevelItem(i)->text(0) + QLatin1Char('|') + list->topLevelItem(i)->text(1));
            list->setCurrentItem(list->topLevelItem(1));
            dialog->findChild<QPushButton*>(QStringLiteral("RestoreDraft"))->click();
        });
        f.frame.OfferDraftRecovery();
        QCOMPARE(rows, (QStringList {QStringLiteral("未命名|（无）"), QStringLiteral("b.cst|") + QDir::toNativeSeparators(path)}));
        QCOMPARE(f.frame.designPath(), path);
        QCOMPARE(f.frame.document().design().record.texts[0].offsetX, DefaultDesign().record.texts[0].offsetX + 6);
    }
};

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsSet("VERMILION_DRAFTS_CHILD"))
        return RunEditingChild(argc, argv);
    QApplication app(argc, argv);
    TestDrafts test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}
#include "test_drafts.moc"
