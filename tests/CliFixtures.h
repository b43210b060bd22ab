#pragma once

// Running vermilion-render as a user or a file manager does.

#include <QElapsedTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

namespace vermilion::test {

struct CliRun {
    int exitCode = -1; // -1: crashed, killed or timed out
    QByteArray out;
    QByteArray err;
    qint64 milliseconds = 0;
};

// Runs vermilion-render without a display. `environment` is laid over the
// test's own (an empty value removes the variable); a run past `timeoutMs` is
// killed. `folder`: the working folder (empty: the test's own).
inline CliRun RunCli(const QStringList& args, const QList<QPair<QString, QString>>& environment = {},
                     int timeoutMs = 60000, const QString& folder = QString())
{
    QProcess process;
    if (!folder.isEmpty())
        process.setWorkingDirectory(folder);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    for (const auto& [name, value] : environment) {
        if (value.isEmpty())
            env.remove(name);
        else
            env.insert(name, value);
    }
    process.setProcessEnvironment(env);
    QElapsedTimer timer;
    timer.start();
    process.start(QStringLiteral(VERMILION_RENDER_EXE), args);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return {-1, {}, {}, timer.elapsed()};
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError(), timer.elapsed()};
}

} // namespace vermilion::test
