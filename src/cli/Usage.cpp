/*
 * Builds the text of --help and --version. UsageText writes the synopsis lines from Synopses, a
 * short description, each row of Options in two columns, and closing sections for exit status and
 * language; every description is translated through CliText when printed. WrapText breaks text
 * into lines no wider than a given number of terminal columns, counting each character IsWide
 * accepts as two, and AppendParagraph indents those lines. The build must define
 * VERMILION_VERSION, which VersionText places in its string.
 */
#include "Usage.h"

#include "CliLanguage.h"

#include <QStringList>

#include <algorithm>
#include <utility>

#ifndef VERMILION_VERSION
#error "VERMILION_VERSION is set by the build"
#endif

namespace vermilion {

namespace {

// How to call the program, one way a line; each fits a terminal line after
// "Usage: vermilion-render " (the options list the details).
constexpr const char* Synopses[] = {
    "[--builtin ID | TEMPLATE] [-o PICTURE] [OPTION]...",
    "[SOURCE] [PRODUCTION OPTION]... -o FACE",
    "[SOURCE] --stamp IN.pdf --at X,Y [OPTION]... -o OUT.pdf",
    "--stamp IN.pdf --keyword TEXT [OPTION]... -o OUT.pdf",
    "--batch TABLE [--template T] [OPTION]... -o PATTERN",
    "--job JOB.json",
    "--verify IN.pdf [--ca FILE]",
    "--extend IN.pdf [OPTION]... -o OUT.pdf",
    "--thumbnail SIZE TEMPLATE.cst OUT.png",
    "--list-builtins | --schema",
    "--help | --version",
};

// option is converted with fromLatin1 and measured by character count, so it must stay ASCII.
// QT_TRANSLATE_NOOP only marks description for extraction; UsageText translates it when printing.
struct OptionRow {
    const char* option;      // as typed, with its value
    const char* description; // a source text of the context CliText
};

// The options, in the order the usage lists them.
constexpr OptionRow Options[] = {
    {"--builtin ID", QT_TRANSLATE_NOOP("CliText", "按标识使用内置模版（见 --list-builtins），或用 1 到 5 表示前五个")},
    {"TEMPLATE", QT_TRANSLATE_NOOP("CliText", "模版文件：.cst 或 JSON 模版（.json）；没有 --builtin 和模版文件时使用默认图章")},
    {"-o PICTURE", QT_TRANSLATE_NOOP("CliText",
                                     "写出图章图片：扩展名决定格式，.png、.jpg、.gif、.bmp、.svg 或 .pdf，其他名称加上 .png")},
    {"--dpi N", QT_TRANSLATE_NOOP("CliText", "按实际尺寸以每英寸 N 点绘制图片（不给时按设计本身的像素）；SVG 和 PDF 总是实际尺寸")},
    {"--size-mm W[xH]", QT_TRANSLATE_NOOP("CliText", "本次使用的实际尺寸，单位毫米；不给 H 时按像素尺寸的比例；与 --save-template 一起时存入文件")},
    {"--aged STRENGTH[,SEED[,EDGE]]",
     QT_TRANSLATE_NOOP("CliText", "做旧效果：强度 0 到 100，种子 0 到 2147483647，毛边 0 到 100（不给种子或毛边时用模版的；"
                                  "“强度,,毛边”只改强度和毛边）")},
    {"--save-template FILE", QT_TRANSLATE_NOOP("CliText", "把设计保存为模版文件：名称以 .json 结尾时为 JSON 模版，否则为 .cst")},
    {"--json", QT_TRANSLATE_NOOP("CliText", "以 JSON 模版的格式输出设计的各项参数和实际尺寸")},
    {"-o FACE", QT_TRANSLATE_NOOP("CliText", "制作印章用的输出（白底黑墨，不给 --dpi 时为 1200 dpi）：.png、.bmp、.jpg、.gif、.svg、.dxf 或 .plt；"
                                            ".dxf 和 .plt 总是切割轮廓，.svg 在有任何制作选项时也是")},
    {"--mirror", QT_TRANSLATE_NOOP("CliText", "制作选项：左右翻转，如同印面")},
    {"--negative[=MARGIN_MM]", QT_TRANSLATE_NOOP("CliText", "制作选项：墨迹留空、印面涂黑，外轮廓外留 MARGIN_MM（0 到 100）毫米的边框")},
    {"--mono", QT_TRANSLATE_NOOP("CliText", "制作选项：1 位黑白图片")},
    {"--offset MM", QT_TRANSLATE_NOOP("CliText", "制作选项：墨迹向外扩展 0 到 1 毫米")},
    {"--stamp IN.pdf", QT_TRANSLATE_NOOP("CliText", "把图章盖到 PDF 文档上，写入 -o 给出的新文件；原文件不变")},
    {"--at X,Y", QT_TRANSLATE_NOOP("CliText", "图章中心的位置：距页面（按显示方向）左上角的毫米数")},
    {"--pages LIST", QT_TRANSLATE_NOOP("CliText", "要盖章的页面：“2”、“1,3-5”、“all”、“odd”、“even”、“last”或“3-last”，可用逗号组合"
                                                "（默认第 1 页；骑缝章和关键字默认全部）")},
    {"--keyword TEXT", QT_TRANSLATE_NOOP("CliText", "按关键字盖章：图章中心对准页面上 TEXT 的每一处（如“甲方（盖章）”）；"
                                                  "不计空格，全角半角视为相同；找不到时报错，什么也不写")},
    {"--occurrence WHICH", QT_TRANSLATE_NOOP("CliText", "与 --keyword 一起：first 只盖第一处，last 只盖最后一处，all 每处都盖（默认）")},
    {"--keyword-offset DX,DY", QT_TRANSLATE_NOOP("CliText", "与 --keyword 一起：图章中心从关键字中心向右、向下移动的毫米数（可为负）")},
    {"--ocr", QT_TRANSLATE_NOOP("CliText", "与 --keyword 一起：没有文字层的页面（扫描件）用 OCR 识别后查找关键字，括号（ ( 〈 视为相同；"
                                         "有文字层的页面从不识别；需要 tesseract-ocr-chi-sim 软件包")},
    {"--straddle", QT_TRANSLATE_NOOP("CliText", "骑缝章：图章的墨迹等分成竖条，每页边缘一条；高度由 --at ,Y 给出，不给时在页面高度的一半；"
                                              "竖条窄于 1 毫米时给出警告")},
    {"--straddle-edge EDGE", QT_TRANSLATE_NOOP("CliText", "骑缝章所在的边：right（默认，第 k 页是从左数第 k 条）或 left（从右数第 k 条）")},
    {"--jitter DEG,MM[,SEED]", QT_TRANSLATE_NOOP("CliText", "每个图章随机转动至多 DEG 度、移动至多 MM 毫米，看起来不像机器盖的；"
                                                          "同一种子（默认 0）每次结果相同；骑缝章各条转动相同")},
    {"--sign CERT.p12", QT_TRANSLATE_NOOP("CliText", "盖章的同时用证书数字签名（第一页上的图章就是签名的外观）；"
                                                   "密码是 --password-file 文件的第一行，或环境变量 VERMILION_P12_PASSWORD")},
    {"--password-file F", QT_TRANSLATE_NOOP("CliText", "证书密码所在的文件（只读第一行）")},
    {"--reason T", QT_TRANSLATE_NOOP("CliText", "写入签名的签名原因")},
    {"--location T", QT_TRANSLATE_NOOP("CliText", "写入签名的签名地点")},
    {"--tsa URL", QT_TRANSLATE_NOOP("CliText", "向 RFC 3161 时间戳服务器申请时间戳")},
    {"--pades-level L", QT_TRANSLATE_NOOP("CliText", "签名的 PAdES 级别：B-B（无时间戳）、B-T（有时间戳，给出 --tsa 时的默认）、"
                                                   "B-LT（另在签名之后加入证书链的验证数据：证书及其 OCSP 响应或证书吊销列表，"
                                                   "证书已被吊销时拒绝签名）、B-LTA（再加文档时间戳）；B-T 及以上需要 --tsa")},
    {"--revocation FILE", QT_TRANSLATE_NOOP("CliText", "与 B-LT 或 B-LTA 一起：用这个 OCSP 响应或证书吊销列表（DER）作验证数据，"
                                                     "不再联网获取；可给多次")},
    {"--certify N", QT_TRANSLATE_NOOP("CliText", "认证签名，锁定文档：1 之后不允许更改，2 只允许填写表单和签名，3 另允许注释；"
                                               "只能用于还没有签名的文件")},
    {"--invisible", QT_TRANSLATE_NOOP("CliText", "不可见签名：只签名，页面上不盖章（不用 --at）")},
    {"--job JOB.json", QT_TRANSLATE_NOOP("CliText", "运行 JSON 任务文件：多个图章（按关键字、位置或骑缝）盖到多个 PDF 上，可签名，"
                                                  "多核并行，写出报告；任务中的路径相对于任务文件（格式见随程序安装的 job.schema.json）；"
                                                  "有文件失败时退出码为 1，其他文件照常写出")},
    {"--verify IN.pdf", QT_TRANSLATE_NOOP("CliText", "列出文档的签名；全部通过时退出码为 0，有一个不通过或没有签名时为 1，文件无法读取、不是 PDF 或签名多于能检查的时为 2")},
    {"--extend IN.pdf", QT_TRANSLATE_NOOP("CliText", "让已签名文件的签名长期有效：在 -o 给出的新文件中加入所有签名和时间戳的证书链验证数据（B-LT），"
                                                   "再加 --pades-level B-LTA 和 --tsa 时另加文档时间戳；有签名未通过检查时拒绝")},
    {"--ca FILE", QT_TRANSLATE_NOOP("CliText", "与 --verify 或 --sign 一起：受信任的根证书（PEM），代替系统的证书库（--sign 时用来核验时间戳）")},
    {"--batch TABLE", QT_TRANSLATE_NOOP("CliText", "按表格（.csv、.tsv、.json，或按第一行以制表符或逗号分隔的 .txt 等文本）每行写出一个图章，多核并行：第一行是列名，"
                                                 "texts[0].content、texts[1].size、physicalSize.widthMm 等字段列（名称见 --schema）"
                                                 "像在属性表中一样修改设计，template 列给出该行的模版，其他列可在 -o 中以 {列名} 引用"
                                                 "（{row} 为行号）；-o 样式本身的扩展名决定输出（表格的值不能改变它），可与 --dpi、制作选项或 --stamp 一起使用；"
                                                 "出错的行报告行号和 id 列，其他行照常写出")},
    {"--template T", QT_TRANSLATE_NOOP("CliText", "与 --batch 一起：没有 template 列的行所用的模版（.cst 或 .json）；也可用 --builtin ID 给出内置模版")},
    {"--overwrite", QT_TRANSLATE_NOOP("CliText", "与 --batch 一起：替换输出文件夹中已有的同名文件；没有它时这样的行报告出错，"
                                               "其他行照常写出。符号链接从不经由写入")},
    {"--thumbnail SIZE", QT_TRANSLATE_NOOP("CliText",
                                           "供文件管理器使用：把模版画成长宽不超过 SIZE 像素（1 到 2048）的 PNG 缩略图；"
                                           "读不到的图片不画，出错时什么也不写")},
    {"--list-builtins", QT_TRANSLATE_NOOP("CliText", "列出内置模版：每行一个标识、一个制表符、名称")},
    {"--schema", QT_TRANSLATE_NOOP("CliText", "输出 JSON 模版的 JSON Schema（与随程序安装的 seal.schema.json 相同）")},
    {"-h, --help", QT_TRANSLATE_NOOP("CliText", "显示本帮助并退出")},
    {"--version", QT_TRANSLATE_NOOP("CliText", "显示版本并退出")},
};

// The wrap target for all help text; a single piece wider than this is never split, so its line
// can run longer.
constexpr int LineWidth = 79;
constexpr int OptionIndent = 2;
// Descriptions wrap at LineWidth - DescriptionColumn, which is 51 columns.
constexpr int DescriptionColumn = 28;

// Code points in these ranges take two terminal columns; every other character counts as one,
// combining marks and control characters included.
bool IsWide(char32_t c)
{
    return (c >= 0x1100 && c <= 0x115F) || (c >= 0x2E80 && c <= 0x303E) || (c >= 0x3041 && c <= 0x33FF)
        || (c >= 0x3400 && c <= 0x4DBF) || (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0xA000 && c <= 0xA4CF)
        || (c >= 0xAC00 && c <= 0xD7A3) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F)
        || (c >= 0xFF00 && c <= 0xFF60) || (c >= 0xFFE0 && c <= 0xFFE6) || (c >= 0x20000 && c <= 0x3FFFD);
}

// Appends a paragraph, its lines indented by `indent` columns.
void AppendParagraph(QString& out, const QString& text, int indent)
{
    // The wrap width shrinks by the indent, so an indented line aims at the same LineWidth.
    const QString margin(indent, QLatin1Char(' '));
    for (const QString& line : WrapText(text, LineWidth - indent))
        out += margin + line + QLatin1Char('\n');
}

} // namespace

// Sums columns per code point: "abc" is 3, while 用法： is three wide characters and so 6.
int TerminalWidth(const QString& text)
{
    int width = 0;
    // Going through toUcs4 makes a character outside the BMP count once, not as two UTF-16 units.
    for (const uint c : text.toUcs4())
        width += IsWide(c) ? 2 : 1;
    return width;
}

QStringList WrapText(const QString& text, int width)
{
    // Pieces that a line may end after: a word with the spaces after it, or
    // a wide character. No line starts with closing punctuation or ends with
    // opening punctuation.
    static const QString closing = QStringLiteral("，。、；：！？）」』”》");
    static const QString opening = QStringLiteral("（「『“《");
    QStringList pieces;
    QString piece;
    char32_t last = 0; // the last character of `piece`
    for (const uint unit : text.toUcs4()) {
        const char32_t c = unit;
        const QString character = QString::fromUcs4(&c, 1);
        // A break is allowed only between two characters of which at least one is wide, never
        // before closing or after opening punctuation. For example, 甲方（盖章） gives the pieces 甲, 方,
        // （盖 and 章）, so the brackets stay with their neighbours. Runs of narrow characters never
        // break here, so a Latin word stays whole.
        if (!piece.isEmpty() && last != U' ') {
            const bool mayBreak = (IsWide(c) || IsWide(last)) && !closing.contains(character)
                && !opening.contains(QString::fromUcs4(&last, 1));
            if (mayBreak)
                pieces << std::exchange(piece, QString());
        }
        // The character is appended after the break test, so a break always falls before it.
        piece += character;
        last = c;
        // A space ends its piece, so a word and the space after it form one piece and narrow text
        // breaks only after spaces.
        if (c == U' ')
            pieces << std::exchange(piece, QString());
    }
    if (!piece.isEmpty())
        pieces << piece;

    QStringList lines;
    QString line;
    for (const QString& next : pieces) {
        // Width is measured on trimmed text so the trailing space of the last piece does not force
        // a break. Because the test needs a non-empty line, a piece wider than `width` sits alone
        // on an over-long line.
        if (!line.isEmpty() && TerminalWidth((line + next).trimmed()) > width) {
            lines << line.trimmed();
            line.clear();
        }
        line += next;
    }
    // A remainder of only spaces is dropped; empty text yields an empty list.
    if (!line.trimmed().isEmpty())
        lines << line.trimmed();
    return lines;
}

QString UsageText()
{
    QString out;
    const QString program = QStringLiteral("vermilion-render ");
    const QString usage = CliText::tr("用法：");
    const QString orLine = CliText::tr("  或：");
    // Both heads pad to the wider of the two so the program names line up. In Chinese, 用法： and "
    // 或：" are both 6 columns wide, so no padding is added.
    const int indent = std::max(TerminalWidth(usage), TerminalWidth(orLine));
    bool first = true;
    for (const char* synopsis : Synopses) {
        QString head = first ? usage : orLine;
        // Padding is counted in terminal columns, not characters: a head 4 columns wide gets two
        // spaces when the indent is 6.
        head += QString(indent - TerminalWidth(head), QLatin1Char(' '));
        out += head + program + QString::fromLatin1(synopsis) + QLatin1Char('\n');
        first = false;
    }
    out += QLatin1Char('\n');
    AppendParagraph(out, CliText::tr("不需要显示器即可绘制印章模版：保存为图片或模版文件，或盖到 PDF 文档上。"), 0);
    out += QLatin1Char('\n') + CliText::tr("选项：") + QLatin1Char('\n');
    for (const OptionRow& row : Options) {
        const QString option = QString(OptionIndent, QLatin1Char(' ')) + QString::fromLatin1(row.option);
        const QStringList lines = WrapText(CliText::tr(row.description), LineWidth - DescriptionColumn);
        qsizetype i = 0;
        // The option shares a line with its first description line only when at least two spaces
        // can separate them. "  --aged STRENGTH[,SEED[,EDGE]]" is 31 characters, so its
        // description starts on the next line at column 28, while "  --dpi N" (9 characters) gets
        // 19 spaces of padding. An empty description prints just the option.
        if (option.size() + 2 <= DescriptionColumn && !lines.isEmpty()) {
            out += option + QString(DescriptionColumn - option.size(), QLatin1Char(' ')) + lines[0] + QLatin1Char('\n');
            i = 1;
        } else {
            out += option + QLatin1Char('\n');
        }
        // Continuation lines start at DescriptionColumn so the descriptions form one column.
        for (; i < lines.size(); ++i)
            out += QString(DescriptionColumn, QLatin1Char(' ')) + lines[i] + QLatin1Char('\n');
    }
    // Each closing part under a heading of its own (help2man makes sections of them).
    out += QLatin1Char('\n') + CliText::tr("退出状态：") + QLatin1Char('\n');
    AppendParagraph(out,
                    CliText::tr("成功时为 0；失败时为 1，并在标准错误输出一行说明（值无效时什么也不写，"
                                "任何失败都不改动已有的输出文件）；不带参数运行时显示用法，退出状态为 2。"),
                    OptionIndent);
    out += QLatin1Char('\n') + CliText::tr("语言：") + QLatin1Char('\n');
    AppendParagraph(out,
                    CliText::tr("消息和本帮助的语言跟随区域设置（LC_ALL、LC_MESSAGES、LANG）：中文区域为中文，其他为英文；"
                                "环境变量 VERMILION_LANG=zh 或 en 另行指定。"),
                    OptionIndent);
    return out;
}

QString VersionText()
{
    // Adjacent literals join at compile time, so VERMILION_VERSION must expand to a string
    // literal; without it, the #error above stops the build.
    return QStringLiteral("vermilion-render " VERMILION_VERSION "\n");
}

} // namespace vermilion
