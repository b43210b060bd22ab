// Saving a picture from the desktop program writes off the window's thread:
// the window's timers and repaints go on, the progress dialog's 取消 stops
// the export without a trace, and closing the window waits for the export.

#include "CommandIds.h"
#include "ExportRunner.h"
#include "MainFrame.h"
#include "VermilionView.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

using namespace vermilion;

namespace {

// The save-picture dialog answers `path`; errors are recorded in `shown`.
MainFrameDialogs OneAnswer(const QString& path, QStringList* shown)
{
    MainFrameDialogs dialogs;
    dialogs.choosePicture = [path] { return PictureChoice {path, 0, {}}; };
    dialogs.showError = [shown](const QString& message) { shown->append(message); };
    return dialogs;
}

// Holds the export at its first progress report until released, so that the
// window's thread can be watched meanwhile.
struct Gate {
    std::atomic<bool> reached {false};
    std::atomic<bool> open {false};
    void hold()
    {
        reached = true;
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!open && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
};

// Counts paint events of a widget.
struct PaintCounter : QObject {
    int paints = 0;
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

QStringList Entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

QByteArray ReadAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestExportRunner : public QObject {
    Q_OBJECT

    QTemporaryDir m_settingsDir;

private slots:
    void initTestCase()
    {
        // Closing the window saves its settings: here, not in the user's.
        QStandardPaths::setTestModeEnabled(true);
        QVERIFY(m_settingsDir.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
        QApplication::setQuitOnLastWindowClosed(false);
    }

    void cancelFromProgressDialog_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("png") << "seal.png";
        QTest::newRow("gif") << "seal.gif";
        QTest::newRow("jpg") << "seal.jpg";
        QTest::newRow("bmp") << "seal.bmp";
    }

    // While the export is held the window's timer fires and its view
    // repaints; 取消 in the progress dialog stops the export: the file being
    // replaced keeps its content, nothing else is left, no error is shown.
    void cancelFromProgressDialog()
    {
        QFETCH(QString, name);
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        {
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("before");
        }
        CMainFrame frame;
        frame.InitDefaultRecord();
        frame.RefreshPreview(true);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QStringList errors;
        frame.setDialogs(OneAnswer(path, &errors));
        ExportRunner& runner = frame.exportRunner();
        runner.setMinimumDuration(0);
        Gate gate;
        runner.setReportHook([&gate](double) {
            if (!gate.reached)
                gate.hold();
        });

        int ticks = 0;
        QTimer ticker;
        ticker.setInterval(10);
        connect(&ticker, &QTimer::timeout, this, [&ticks] { ++ticks; });
        ticker.start();
        PaintCounter counter;
        frame.view()->viewport()->installEventFilter(&counter);
        bool clicked = false;
        int ticksWhileHeld = 0;
        int paintsWhileHeld = 0;
        QTimer watcher;
        watcher.setInterval(20);
        connect(&watcher, &QTimer::timeout, this, [&] {
            QProgressDialog* dialog = runner.progressDialog();
            if (clicked || !gate.reached || !dialog || !dialog->isVisible())
                return;
            if (ticksWhileHeld == 0) {
                ticksWhileHeld = ticks;
                paintsWhileHeld = counter.paints;
                frame.view()->viewport()->update();
                return;
            }
            if (ticks < ticksWhileHeld + 5 || counter.paints == paintsWhileHeld)
                return;
            QCOMPARE(dialog->labelText(), QStringLiteral("正在保存图片…"));
            auto* cancel = dialog->findChild<QPushButton*>();
            QVERIFY(cancel);
            QCOMPARE(cancel->text(), QStringLiteral("取消"));
            QTest::mouseClick(cancel, Qt::LeftButton);
            clicked = true;
            gate.open = true;
        });
        watcher.start();
        QVERIFY(frame.RunCommand(ID_SAVE_PICTURE));
        gate.open = true;

        QVERIFY(clicked);
        QVERIFY(ticks > ticksWhileHeld);
        QVERIFY(counter.paints > paintsWhileHeld);
        QVERIFY(!runner.isRunning());
        QVERIFY(!runner.progressDialog());
        QVERIFY(errors.isEmpty());
        QCOMPARE(Entries(dir.path()), QStringList {name});
        QCOMPARE(ReadAll(path), QByteArray("before"));
    }

    // Closing the window during an export waits for it: the window stays
    // while the dialog says so, and closes once the picture is written.
    void closeDuringExportWaits()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("seal.png"));
        CMainFrame frame;
        frame.InitDefaultRecord();
        frame.RefreshPreview(true);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        QStringList errors;
        frame.setDialogs(OneAnswer(path, &errors));
        ExportRunner& runner = frame.exportRunner();
        Gate gate;
        runner.setReportHook([&gate](double) {
            if (!gate.reached)
                gate.hold();
        });
        bool closeAsked = false;
        bool stayedOpen = false;
        QString label;
        QTimer watcher;
        watcher.setInterval(20);
        connect(&watcher, &QTimer::timeout, this, [&] {
            if (!gate.reached || gate.open)
                return;
            if (!closeAsked) {
                closeAsked = true;
                frame.close();
                return;
            }
            stayedOpen = frame.isVisible();
            QProgressDialog* dialog = runner.progressDialog();
            label = dialog && dialog->isVisible() ? dialog->labelText() : QString();
            gate.open = true;
        });
        watcher.start();
        QVERIFY(frame.RunCommand(ID_SAVE_PICTURE));
        gate.open = true;

        QVERIFY(closeAsked);
        QVERIFY(stayedOpen);
        QVERIFY2(label.contains(QStringLiteral("关闭窗口")), qPrintable(label));
        QVERIFY(errors.isEmpty());
        QCOMPARE(QImage(path).size(), frame.renderer().sealBitmap().size());
        QTRY_VERIFY(!frame.isVisible());
    }
};

QTEST_MAIN(TestExportRunner)
#include "test_export_runner.moc"
