#include "TemplateCommands.h"

#include "BuiltinTemplates.h"
#include "CommandDialogs.h"
#include "DesignDocument.h"
#include "DesignFile.h"
#include "FileFailureText.h"
#include "MainFrame.h"
#include "TemplateFile.h"

#include <QFileInfo>

namespace vermilion {

bool OpenTemplateInto(DesignDocument& document, CommandDialogs& dialogs, const QString& path)
{
    if (path.isEmpty())
        return false;
    const DesignFileResult read = ReadDesignFile(path);
    if (read.status != TemplateFileStatus::Ok) {
        dialogs.showError(DesignFileFailureText(read));
        return false;
    }
    const QString name = QFileInfo(path).fileName();
    document.replace(SealDesign{*read.record, read.extension}, CMainFrame::tr("打开模版 ") + name, name);
    document.markClean(name);
    return true;
}

bool SaveTemplateFrom(DesignDocument& document, CommandDialogs& dialogs, QString* savedPath,
                      const QString& designPath)
{
    const QString path = dialogs.chooseTemplateToSave(designPath.isEmpty() ? document.templateName() : designPath);
    if (path.isEmpty())
        return false;
    // The file holds the document's design, every field as it was read or
    // set; it replaces an existing file only once it is completely written.
    const SealDesign& design = document.design();
    if (design.extension.foreignBlockWouldBeLost() && !dialogs.askToDropForeignBlock())
        return false;
    // A name ending in .json saves the JSON template, any other the .cst record.
    const DesignFileResult saved = WriteDesignFile(path, design);
    if (saved.status != TemplateFileStatus::Ok) {
        dialogs.showError(DesignFileFailureText(saved));
        return false;
    }
    document.markClean(QFileInfo(path).fileName());
    if (savedPath)
        *savedPath = path;
    return true;
}

bool LoadBuiltinTemplateInto(DesignDocument& document, int id)
{
    if (id == 0)
        return false;
    const std::optional<BuiltinDesign> design = LoadBuiltinDesign(id);
    if (!design)
        return false;
    const QString name = BuiltinTemplateName(id);
    document.replace(SealDesign{design->record, design->extension}, CMainFrame::tr("载入模版 ") + name, name);
    document.markClean(name);
    return true;
}

} // namespace vermilion
