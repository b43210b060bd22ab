#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QFileDialog;
class QWidget;

namespace vermilion {

// The two file dialogs of the template commands. Each is created at its
// first use and kept for the run, so that it offers the file chosen the time
// before. Types: "模版文件(*.cst)" first, then "所有文件(*)" (every file, with or without a dot); the save dialog
// suggests the name of the template the design came from (a built-in's
// name, or the file last opened or saved), else "新建图章模版", in the folder
// of the last save; it adds ".cst" to a name typed without extension and asks
// before overwriting a file.
class QtTemplateFileDialogs final {
public:
    explicit QtTemplateFileDialogs(QWidget* owner = nullptr);
    ~QtTemplateFileDialogs();
    QtTemplateFileDialogs(const QtTemplateFileDialogs&) = delete;
    QtTemplateFileDialogs& operator=(const QtTemplateFileDialogs&) = delete;

    // The full path chosen, or an empty string when the user cancelled.
    QString chooseTemplateToOpen();
    QString chooseTemplateToSave();
    // The name the next save suggests: the template the design came from
    // (empty: none).
    void setSuggestedName(const QString& name) { m_suggestedName = name; }

    // The dialogs, created now if they do not exist yet.
    QFileDialog* openDialog();
    QFileDialog* saveDialog();
    bool hasOpenDialog() const { return !m_open.isNull(); }
    bool hasSaveDialog() const { return !m_save.isNull(); }

    static const QStringList& nameFilters();
    static QString suggestedSaveName();

private:
    QString Run(QFileDialog* dialog, QString& previous);

    QWidget* m_owner;
    QPointer<QFileDialog> m_open;
    QPointer<QFileDialog> m_save;
    QString m_previousOpen;
    QString m_previousSave;
    QString m_suggestedName;
};

} // namespace vermilion
