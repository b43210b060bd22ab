#pragma once

#include "MainFrameDialogs.h"

#include <memory>

class QUrl;
class QWidget;

namespace vermilion {

class QtTemplateFileDialogs;
class SavePictureDialog;

// The main window's dialogs as its commands use them: each step is the
// one given in MainFrameDialogs, or the standard dialog when that member is
// empty. The standard file dialogs are made at first use and kept, so that
// each offers the file chosen the time before.
class CommandDialogs {
public:
    explicit CommandDialogs(QWidget* owner);
    ~CommandDialogs();
    CommandDialogs(const CommandDialogs&) = delete;
    CommandDialogs& operator=(const CommandDialogs&) = delete;

    const MainFrameDialogs& given() const { return m_given; }
    void setGiven(MainFrameDialogs dialogs);

    // Where to save the seal picture; nothing when cancelled.
    // Suggests `suggestedName` (the open document's name without its
    // suffix; empty: none) as the file's name.
    std::optional<PictureChoice> choosePicture(const QString& suggestedName = {});
    // Releases the standard save-picture dialog kept since its first use.
    void releasePictureDialog();

    QString chooseTemplateToOpen();
    QString chooseTemplateToSave(const QString& suggestedName);
    bool choosePrinter(QPrinter& printer);
    QString choosePdf();
    void runWindow(QDialog& window);
    SaveChoice askToSaveChanges(const QString& templateName);
    bool askToDropForeignBlock();
    DraftChoice askToRestoreDrafts(const QList<DraftInfo>& drafts);
    void showError(const QString& message);
    void showWarning(const QString& message);
    // False when the address could not be opened.
    bool openUrl(const QUrl& url);

private:
    QWidget* m_owner;
    MainFrameDialogs m_given;
    std::unique_ptr<SavePictureDialog> m_standardPicture;
    std::unique_ptr<QtTemplateFileDialogs> m_standardTemplates;
};

} // namespace vermilion
