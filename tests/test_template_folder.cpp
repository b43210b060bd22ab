// The user's template folder in the template pane: its files grouped by
// sub-folder, kept up to date, with thumbnails drawn in the background.

#include "SealDefaults.h"
#include "TemplateFixtures.h"
#include "TemplateFolder.h"
#include "TemplateHeader.h"
#include "TemplatePane.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTreeWidget>

using namespace vermilion;
using namespace vermilion::test;

namespace {

QByteArray SealFile(int width = 300, int height = 300)
{
    SealTemplate t;
    FillDefaultTemplate(t);
    StampTemplateHeader(t);
    t.width = width;
    t.height = height;
    return TemplateFileBytes(t);
}

QStringList Paths(const TemplateFolder& folder)
{
    QStringList paths;
    for (const TemplateFolder::Entry& entry : folder.entries())
        paths << QDir(folder.root()).relativeFilePath(entry.path);
    return paths;
}

// The tree as text: "name" at the top level, "group/name" below a group.
QStringList Shown(const QTreeWidget* tree)
{
    QStringList shown;
    for (int i = 0; i < tree->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* top = tree->topLevelItem(i);
        if (top->childCount() == 0)
            shown << top->text(0);
        for (int j = 0; j < top->childCount(); ++j)
            shown << top->text(0) + QLatin1Char('/') + top->child(j)->text(0);
    }
    return shown;
}

} // namespace

class TestTemplateFolder : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

private slots:
    void listedByGroupAndName()
    {
        const QString root = m_dir.filePath(QStringLiteral("listed"));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/分公司/财务")));
        QVERIFY(QDir().mkpath(root + QStringLiteral("/部门")));
        WriteFile(root + QStringLiteral("/公章.cst"), SealFile());
        WriteFile(root + QStringLiteral("/B.CST"), SealFile());
        WriteFile(root + QStringLiteral("/部门/人事.cst"), SealFile());
        WriteFile(root + QStringLiteral("/分公司/财务/发票.json"), "{}");
        WriteFile(root + QStringLiteral("/说明.txt"), "not a template");
        WriteFile(root + QStringLiteral("/部门/.cst.bak"), SealFile());

        TemplateFolder folder(root);
        // Groups and names by pinyin (bu before fen), not by code point;
        // Chinese names before Latin ones.
        QCOMPARE(Paths(folder), (QStringList{"公章.cst", "B.CST", "部门/人事.cst", "分公司/财务/发票.json"}));
        QCOMPARE(folder.entries().at(3).group, QStringLiteral("分公司/财务"));
        QCOMPARE(folder.entries().at(3).name, QStringLiteral("发票"));

        QStringList opened;
        CTemplatePane pane([](int) {}, [&opened](const QString& path) { opened << path; }, root);
        QCOMPARE(Shown(pane.userTemplateList()), (QStringList{"公章", "B", "部门/人事", "分公司/财务/发票"}));
        // Choosing a file opens it; a group is not a template.
        QTreeWidgetItem* group = pane.userTemplateList()->topLevelItem(3);
        pane.userTemplateList()->setCurrentItem(group);
        QVERIFY(opened.isEmpty());
        pane.userTemplateList()->setCurrentItem(group->child(0));
        QCOMPARE(opened, QStringList{root + QStringLiteral("/分公司/财务/发票.json")});
    }

    // Names as a Chinese dictionary orders them, whatever the locale;
    // numbers by value.
    void namesInPinyinOrder()
    {
        const QString root = m_dir.filePath(QStringLiteral("pinyin"));
        QVERIFY(QDir().mkpath(root));
        for (const char* name : {"张.cst", "李.cst", "王.cst", "陈.cst", "印10.cst", "印2.cst"})
            WriteFile(root + QLatin1Char('/') + QString::fromUtf8(name), SealFile());
        TemplateFolder folder(root);
        QCOMPARE(Paths(folder), (QStringList{"陈.cst", "李.cst", "王.cst", "印2.cst", "印10.cst", "张.cst"}));
    }

    void followsTheFolder()
    {
        const QString root = m_dir.filePath(QStringLiteral("followed"));
        // A folder that is not there yet is made.
        CTemplatePane pane([](int) {}, [](const QString&) {}, root);
        QVERIFY(QFileInfo(root).isDir());
        QCOMPARE(pane.userTemplateList()->topLevelItemCount(), 1); // the hint
        QCOMPARE(pane.userTemplateList()->topLevelItem(0)->flags(), Qt::NoItemFlags);

        WriteFile(root + QStringLiteral("/新.cst"), SealFile());
        QTRY_COMPARE_WITH_TIMEOUT(Shown(pane.userTemplateList()), QStringList{"新"}, 10000);
        QVERIFY(QDir().mkpath(root + QStringLiteral("/子")));
        WriteFile(root + QStringLiteral("/子/旧.cst"), SealFile());
        QTRY_COMPARE_WITH_TIMEOUT(Shown(pane.userTemplateList()), (QStringList{"新", "子/旧"}), 10000);
        QVERIFY(QFile::remove(root + QStringLiteral("/新.cst")));
        QTRY_COMPARE_WITH_TIMEOUT(Shown(pane.userTemplateList()), QStringList{"子/旧"}, 10000);
    }

    // Drawn on another thread at the thumbnail's size, whatever the design's
    // own size; a file that is not a template gets no thumbnail and breaks
    // nothing.
    void thumbnailsInTheBackground()
    {
        const QString root = m_dir.filePath(QStringLiteral("thumbnails"));
        QVERIFY(QDir().mkpath(root));
        WriteFile(root + QStringLiteral("/a.cst"), SealFile());
        WriteFile(root + QStringLiteral("/huge.cst"), SealFile(30000, 20000));
        WriteFile(root + QStringLiteral("/broken.cst"), "short");
        WriteFile(root + QStringLiteral("/empty.cst"), SealFile(0, 0));

        TemplateFolder folder(root);
        QSignalSpy ready(&folder, &TemplateFolder::thumbnailReady);
        for (const char* name : {"a.cst", "huge.cst", "broken.cst", "empty.cst"}) {
            const QString path = root + QLatin1Char('/') + QLatin1String(name);
            QTRY_VERIFY_WITH_TIMEOUT(folder.thumbnailTried(path), 20000);
        }
        const QImage a = folder.thumbnail(root + QStringLiteral("/a.cst"));
        QCOMPARE(a.size(), QSize(120, 120));
        QCOMPARE(a.pixel(60, 60), 0xFFC80000u); // the star, in the middle
        const QImage huge = folder.thumbnail(root + QStringLiteral("/huge.cst"));
        QCOMPARE(huge.size(), QSize(120, 120)); // not drawn at 30000 x 20000 first
        QVERIFY(folder.thumbnail(root + QStringLiteral("/broken.cst")).isNull());
        QVERIFY(folder.thumbnail(root + QStringLiteral("/empty.cst")).isNull());

        // A changed file is drawn again.
        ready.clear();
        WriteFile(root + QStringLiteral("/a.cst"), SealFile(300, 150));
        QTRY_VERIFY_WITH_TIMEOUT(!ready.isEmpty(), 20000);
        QTRY_COMPARE_WITH_TIMEOUT(folder.thumbnail(root + QStringLiteral("/a.cst")).pixel(60, 20), 0xFFFFFFFFu, 20000);
    }
};

QTEST_MAIN(TestTemplateFolder)
#include "test_template_folder.moc"
