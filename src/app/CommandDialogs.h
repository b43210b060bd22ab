#pragma once

#include "MainFrameDialogs.h"

#include <memory>

class QUrl;
class QWidget;

namespace vermilion {

class ErrorReporter;
class PictureSaveDialog;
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

    // The save-picture dialog and the error boxes, as SaveSealPicture takes them.
    PictureSaveDialog& pictureDialog();
    ErrorReporter& errors();
    // Releases the standard save-picture dialog kept since its first use.
    void releasePictureDialog();

    QString chooseTemplateToOpen();
    QString chooseTemplateToSave(const QString& suggestedName);
    bool choosePrinter(QPrinter& printer);
    QString choosePdf();
    void runWindow(QDialog& window);
    SaveChoice askToSaveChanges(const QString& templateName);
    bool askToDropForeignBlock();
    void showError(const QString& message);
    // False when the address could not be opened.
    bool openUrl(const QUrl& url);

private:
    class ChosenPicture;
    class Errors;

    QWidget* m_owner;
    MainFrameDialogs m_given;
    std::unique_ptr<SavePictureDialog> m_standardPicture;
    std::unique_ptr<QtTemplateFileDialogs> m_standardTemplates;
    std::unique_ptr<ChosenPicture> m_chosenPicture;
    std::unique_ptr<Errors> m_errors;
};

} // namespace vermilion
