// The stamping window's 批量盖章: its placements on every PDF of a folder.

#include "StampPdfDialog.h"

#include "AtomicFile.h"
#include "ProgressWork.h"
#include "SealDesign.h"
#include "SigningPanel.h"
#include "StampFailureText.h"

#include <QDir>
#include <QFileInfo>
#include <QLabel>

namespace vermilion {

// Stores the settings into the selected placement first, so the run uses what the window shows. It
// refuses while signing is chosen. An empty folder answer returns with nothing stamped and
// `cancelled` still false.
StampPdfDialog::FolderRunResult StampPdfDialog::StampFolder()
{
    FolderRunResult run;
    StoreControls();
    if (m_signing->isSigning()) {
        m_reportError(tr("批量盖章不签名：请先取消“数字签名”"));
        return run;
    }
    // The placements with their pages as lists, read against each file.
    std::vector<SealStamp> stamps;
    for (const Placement& p : m_placements) {
        SealStamp stamp = PlacedStamp(p);
        switch (p.mode) {
        // ThisPage keeps a 0-based page, while page lists count from 1: page 2 becomes "3".
        case ThisPage: stamp.pageList = QString::number(p.page + 1); break;
        case AllPages: stamp.pageList = QStringLiteral("all"); break;
        case ChosenPages: stamp.pageList = p.pagesText; break;
        case CrossPage:
        // An empty or blank list means every page, e.g. "  " becomes "all". A ChosenPages list is
        // passed on exactly as typed.
        case AtKeyword: stamp.pageList = p.pagesText.trimmed().isEmpty() ? QStringLiteral("all") : p.pagesText; break;
        }
        stamps.push_back(stamp);
    }
    // The first question starts in the source PDF's folder, the second in the folder just chosen.
    const QString from = m_chooseFolder(tr("要盖章的 PDF 所在的文件夹"), QFileInfo(m_source).absolutePath());
    if (from.isEmpty())
        return run;
    const QString to = m_chooseFolder(tr("盖章后的 PDF 保存到"), from);
    if (to.isEmpty())
        return run;
    const QDir source(from);
    QStringList files;
    for (const QFileInfo& file :
         source.entryInfoList({QStringLiteral("*.pdf"), QStringLiteral("*.PDF")}, QDir::Files, QDir::Name))
        files << file.absoluteFilePath();
    // A file matched by both patterns is listed only once.
    files.removeDuplicates();
    if (files.isEmpty()) {
        m_reportError(tr("%1 中没有 PDF 文件").arg(QDir::toNativeSeparators(from)));
        return run;
    }

    ProgressWork::Options options;
    options.title = tr("批量盖章");
    options.label = tr("正在盖章...");
    // Copied into locals for the working function, which captures by reference.
    const SealDesign design{m_record, m_extension};
    const PhysicalSize size = m_size;
    ProgressWork::Run(this, options, [&](const ProgressWork::Reporter& report) {
        // The seal drawn once for every file.
        const DrawnStampSeal seal = DrawStampSeal(design, size, true);
        // Never through a link at an output's name, never over a file there.
        const ExistingTargetScope keep(ExistingTarget::KeepExisting);
        for (int i = 0; i < files.size(); ++i) {
            // A false answer from report ends the run, keeping the files already written and the
            // counts so far.
            if (!report(i, int(files.size()))) {
                run.cancelled = true;
                return;
            }
            const QFileInfo input(files[i]);
            QString stem = input.fileName();
            // Drops the four-letter extension in either case: "合同.PDF" becomes "合同" and is written
            // as "合同-盖章.pdf".
            stem.chop(4);
            StampRequest request;
            request.sourcePath = input.absoluteFilePath();
            request.outputPath = QDir(to).filePath(stem + QStringLiteral("-盖章.pdf"));
            // The first placement fills the request's own seal fields; the rest follow as
            // moreSeals, in list order.
            static_cast<SealStamp&>(request) = stamps.front();
            request.moreSeals.assign(stamps.begin() + 1, stamps.end());
            seal.giveTo(request);
            // A failed file is recorded with its reason and the run goes on to the next one.
            const StampResult done = StampPdf(request);
            if (done.ok)
                ++run.stamped;
            else
                run.failures << tr("%1：%2").arg(input.fileName(),
                                                 StampFailureText(done.failure.value_or(StampFailure())));
        }
        report(int(files.size()), int(files.size()));
    });
    // At most five failures are listed. With 8, five lines follow the count, then "……另有 3 个失败".
    QString status = tr("批量盖章：已盖章 %1 个文件，%2 个失败").arg(run.stamped).arg(run.failures.size());
    if (run.cancelled)
        status += tr("（已取消）");
    for (const QString& failure : run.failures.mid(0, 5))
        status += QLatin1Char('\n') + failure;
    if (run.failures.size() > 5)
        status += QLatin1Char('\n') + tr("……另有 %1 个失败").arg(run.failures.size() - 5);
    m_status->setText(status);
    return run;
}

} // namespace vermilion
