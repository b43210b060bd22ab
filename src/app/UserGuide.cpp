/*
 * Finds the user guide file and shows it as Markdown in a standalone QTextBrowser window;
 * showGuide checks the file before handing its address to the browser.
 */
#include "UserGuide.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTextBrowser>
#include <QVBoxLayout>

#ifndef VERMILION_INSTALLED_GUIDE
#error "VERMILION_INSTALLED_GUIDE is set by the build"
#endif

namespace vermilion {

namespace {

// A guide larger than this is not ours.
constexpr qint64 MaxGuideBytes = 4 * 1024 * 1024;

} // namespace

QString UserGuideFile()
{
    // The installed guide is tried first, and the source-tree copy only when the installed one is
    // not a file; the result is empty when neither exists.
    for (const char* candidate : {VERMILION_INSTALLED_GUIDE, VERMILION_SOURCE_GUIDE}) {
        const QString path = QString::fromUtf8(candidate);
        if (QFileInfo(path).isFile())
            return path;
    }
    return {};
}

UserGuideWindow::UserGuideWindow(QWidget* parent)
    : QWidget(parent, Qt::Window)
    , m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("userGuide"));
    setWindowTitle(QCoreApplication::translate("UserGuide", "印艺工坊 用户指南"));
    m_browser->setObjectName(QStringLiteral("guideText"));
    m_browser->setOpenExternalLinks(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_browser);
    resize(760, 680);
}

bool UserGuideWindow::showGuide(const QString& path, QString* error)
{
    const QFileInfo info(path);
    QFile file(path);
    if (path.isEmpty() || !info.isFile()) {
        *error = QCoreApplication::translate("UserGuide", "找不到用户指南 %1").arg(path);
        return false;
    }
    // Files over 4 MiB, or ones that cannot be opened, are turned away before the browser loads
    // anything.
    if (info.size() > MaxGuideBytes || !file.open(QIODevice::ReadOnly)) {
        *error = QCoreApplication::translate("UserGuide", "无法读取用户指南 %1").arg(path);
        return false;
    }
    // The file is opened only to prove it readable; the browser reads it again itself through
    // setSource.
    file.close();
    // Read as the guide's own address, so that its pictures and links are
    // found beside it.
    m_browser->setSource(QUrl::fromLocalFile(info.absoluteFilePath()), QTextDocument::MarkdownResource);
    return true;
}

} // namespace vermilion
