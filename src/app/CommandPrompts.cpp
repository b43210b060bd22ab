/*
 * Holds a fixed table of status-bar prompts and tooltips keyed by command id and applies them to a
 * command's action and its toolbar widget. Each text is translated at call time in the CMainFrame
 * context. The same code also answers which commands read the design, by a switch over their ids.
 */
#include "CommandPrompts.h"

#include "CommandIds.h"
#include "MainFrame.h"

#include <QAction>
#include <QWidget>

#include <array>

namespace vermilion {

namespace {

// Status-bar prompt and tooltip of each command, separated by "\n".
struct Prompt {
    int id;
    const char* text;
};
// The texts are only marked for translation here, and the context string must stay
// vermilion::CMainFrame, the one CMainFrame::tr looks them up in. The count in the type must be
// raised with each new entry, since more initializers than it will not compile.
constexpr std::array<Prompt, 29> Prompts = {{
    {ID_REFRESH, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "刷新显示\n刷新")},
    {ID_PRINT_PREVIEW, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "打印预览\n预览")},
    {ID_VISIT_WEBSITE, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "访问岚舟网络官方网站\n作者网站")},
    {ID_COPY_TO_CLIPBOARD, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "复制图片到剪贴板\n复制")},
    {ID_EDIT_UNDO, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "撤销上一步修改\n撤销")},
    {ID_EDIT_REDO, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "重做撤销的修改\n重做")},
    {ID_PREVIEW_BACKGROUND, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "预览区背景颜色\n背景")},
    {ID_PREVIEW_SCALE, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "预览比例\n比例")},
    {ID_RESTORE_COLORS, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "还原默认图章颜色\n还原颜色")},
    {ID_RESTORE_SETTINGS, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "还原所有设置\n还原设置")},
    {ID_SAVE_PICTURE, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "保存图片文件\n保存图片")},
    {ID_FILE_SAVE, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "保存图片文件\n保存")},
    {ID_FILE_PRINT, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "打印图章\n打印")},
    {ID_STAMP_PDF, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "按实际尺寸把图章盖到PDF文件上\n盖章到PDF")},
    {ID_APP_ABOUT, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "显示程序信息、版本号和版权信息\n关于")},
    {ID_USER_GUIDE, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "阅读随程序安装的用户指南\n用户指南")},
    {ID_APP_EXIT, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "退出应用程序；提示保存文档\n退出")},
    {ID_NEXT_PANE, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "切换到下一个窗格\n下一窗格")},
    {ID_PREV_PANE, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "切换回上一个窗格\n上一窗格")},
    {ID_VIEW_STATUS_BAR, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "显示或隐藏状态栏\n切换状态栏")},
    {ID_VIEW_TOOLBAR, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "显示或隐藏工具栏\n切换工具栏")},
    {ID_VIEW_PROPERTIESWND, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "显示或隐藏图章样式窗格\n图章样式")},
    {ID_VIEW_TEMPLATEWND, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "显示或隐藏模版窗格\n模版")},
    {ID_VIEW_CUSTOMIZE, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "选择工具栏上显示的按钮\n自定义")},
    {ID_FILE_NEW, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "新建文档\n新建")},
    {ID_FILE_OPEN, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "打开图章模版文件\n打开")},
    {ID_EDIT_CUT, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "剪切选中的内容到剪贴板\n剪切")},
    {ID_EDIT_COPY, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "复制选中的内容到剪贴板\n复制")},
    {ID_EDIT_PASTE, QT_TRANSLATE_NOOP("vermilion::CMainFrame", "粘贴剪贴板中的内容\n粘贴")},
}};

} // namespace

void ApplyCommandPrompt(QWidget* target, QAction* action, int id)
{
    // Scans the whole table without stopping at a match; an id absent from it, such as
    // ID_OPEN_TEMPLATE, changes nothing.
    for (const Prompt& prompt : Prompts) {
        if (prompt.id != id)
            continue;
        // Example: "刷新显示\n刷新" gives the status prompt 刷新显示 and the tooltip 刷新. A text without "\n"
        // would leave the tooltip empty, since value returns an empty string past the end.
        const QStringList parts = CMainFrame::tr(prompt.text).split(QLatin1Char('\n'));
        if (action) {
            action->setStatusTip(parts.value(0));
            action->setToolTip(parts.value(1));
        }
        if (target) {
            target->setStatusTip(parts.value(0));
            target->setToolTip(parts.value(1));
        }
    }
}

// True for the commands that save, copy, print, stamp or redraw the seal; every other id, undo and
// redo included, gives false.
bool CommandReadsDesign(int id)
{
    switch (id) {
    case ID_REFRESH:
    case ID_SAVE_PICTURE:
    case ID_FILE_SAVE:
    case ID_COPY_TO_CLIPBOARD:
    case ID_SAVE_TEMPLATE:
    case ID_FILE_PRINT:
    case ID_PRINT_PREVIEW:
    case ID_STAMP_PDF:
        return true;
    default:
        return false;
    }
}

} // namespace vermilion
