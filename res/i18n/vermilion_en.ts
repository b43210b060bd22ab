<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>BuiltinTemplates</name>
    <message>
        <source>公章</source>
        <translation>Official seal</translation>
    </message>
    <message>
        <source>合同专用章</source>
        <translation>Contract seal</translation>
    </message>
    <message>
        <source>财务专用章</source>
        <translation>Finance seal</translation>
    </message>
    <message>
        <source>发票专用章</source>
        <translation>Invoice seal</translation>
    </message>
    <message>
        <source>法人章</source>
        <translation>Legal representative seal</translation>
    </message>
    <message>
        <source>模版%1</source>
        <translation>Template %1</translation>
    </message>
</context>
<context>
    <name>CliText</name>
    <message>
        <source>--builtin 需要一个内置模版的标识</source>
        <translation>--builtin needs the identifier of a built-in template</translation>
    </message>
    <message>
        <source>没有这个内置模版：%1（可用 1 到 %2，或 %3）</source>
        <translation>unknown built-in template: %1 (1 to %2, or %3)</translation>
    </message>
    <message>
        <source>-o 需要图片的路径</source>
        <translation>-o needs a picture path</translation>
    </message>
    <message>
        <source>--save-template 需要文件路径</source>
        <translation>--save-template needs a file path</translation>
    </message>
    <message>
        <source>--dpi 需要每英寸点数</source>
        <translation>--dpi needs a density in dots per inch</translation>
    </message>
    <message>
        <source>--dpi 的值无效：%1（应为大于 0 的每英寸点数）</source>
        <translation>bad --dpi value: %1 (a density above 0 dots per inch)</translation>
    </message>
    <message>
        <source>--size-mm 需要宽度或“宽x高”，单位毫米</source>
        <translation>--size-mm needs a width or WIDTHxHEIGHT in millimetres</translation>
    </message>
    <message>
        <source>--size-mm 的值无效：%1（W 或 WxH，每项 0.1 到 10000 毫米）</source>
        <translation>bad --size-mm value: %1 (W or WxH, each from 0.1 to 10000 mm)</translation>
    </message>
    <message>
        <source>--stamp 需要一个 PDF 文件</source>
        <translation>--stamp needs a PDF file</translation>
    </message>
    <message>
        <source>--at 需要“X,Y”，单位毫米</source>
        <translation>--at needs X,Y in millimetres</translation>
    </message>
    <message>
        <source>--at 的值无效：%1（距页面左上角的 X,Y，单位毫米）</source>
        <translation>bad --at value: %1 (X,Y in millimetres from the page&apos;s top-left corner)</translation>
    </message>
    <message>
        <source>--pages 需要页码列表，如 2、1,3-5 或 all</source>
        <translation>--pages needs a list such as 2, 1,3-5 or all</translation>
    </message>
    <message>
        <source>未知选项：%1</source>
        <translation>unknown option: %1</translation>
    </message>
    <message>
        <source>一次只能绘制一个模版</source>
        <translation>only one template can be rendered at a time</translation>
    </message>
    <message>
        <source>--builtin 和模版文件只能给一个</source>
        <translation>give either --builtin or a template file, not both</translation>
    </message>
    <message>
        <source>--stamp 需要 -o OUT.pdf</source>
        <translation>--stamp needs -o OUT.pdf</translation>
    </message>
    <message>
        <source>没有图章图片：图章的宽度和高度至少为 1</source>
        <translation>no seal picture: the seal&apos;s width and height must be at least 1</translation>
    </message>
    <message>
        <source>（vermilion-render --help 显示用法）</source>
        <translation> (vermilion-render --help shows the usage)</translation>
    </message>
    <message>
        <source>%1 dpi 下的图片（%2 x %3 毫米）不在 1 到 2^28 像素之间</source>
        <translation>the picture at %1 dpi (%2 x %3 mm) would not be 1 to 2^28 pixels</translation>
    </message>
    <message>
        <source>没有图章图片：图章的宽度和高度至少为 1，总像素不超过 2^28</source>
        <translation>no seal picture: the seal&apos;s width and height must be at least 1 and at most 2^28 pixels in all</translation>
    </message>
    <message>
        <source>缩略图大小无效：%1（1 到 %2 像素）</source>
        <translation>bad thumbnail size: %1 (1 to %2 pixels)</translation>
    </message>
    <message>
        <source>缩略图需要输出文件</source>
        <translation>the thumbnail needs an output file</translation>
    </message>
    <message>
        <source>无法生成缩略图：%1</source>
        <translation>could not make the thumbnail: %1</translation>
    </message>
    <message>
        <source>按标识使用内置模版（见 --list-builtins），或用 1 到 5 表示前五个</source>
        <translation>a built-in template by its identifier (see --list-builtins), or 1 to 5 for the first five</translation>
    </message>
    <message>
        <source>写出图章图片：扩展名决定格式，.png、.jpg、.gif、.bmp、.svg 或 .pdf，其他名称加上 .png</source>
        <translation>write the seal picture; its extension chooses the format: .png, .jpg, .gif, .bmp, .svg or .pdf (any other name gets .png)</translation>
    </message>
    <message>
        <source>按实际尺寸以每英寸 N 点绘制图片（不给时按设计本身的像素）；SVG 和 PDF 总是实际尺寸</source>
        <translation>draw the picture at its physical size at N dots per inch (without it, at the design&apos;s own pixels); SVG and PDF are always of the physical size</translation>
    </message>
    <message>
        <source>本次使用的实际尺寸，单位毫米；不给 H 时按像素尺寸的比例；与 --save-template 一起时存入文件</source>
        <translation>the physical size in millimetres for this run; H follows the aspect of the pixel size when left out; stored with --save-template</translation>
    </message>
    <message>
        <source>把图章盖到 PDF 文档上，写入 -o 给出的新文件；原文件不变</source>
        <translation>stamp the seal on a PDF document, written to the new file given by -o; the source stays as it is</translation>
    </message>
    <message>
        <source>图章中心的位置：距页面（按显示方向）左上角的毫米数</source>
        <translation>the seal&apos;s centre in millimetres from the top-left corner of the page as shown</translation>
    </message>
    <message>
        <source>供文件管理器使用：把模版画成长宽不超过 SIZE 像素（1 到 2048）的 PNG 缩略图；读不到的图片不画，出错时什么也不写</source>
        <translation>for file managers: draw the template as a PNG thumbnail at most SIZE pixels (1 to 2048) wide and high; pictures that cannot be read are left out, and nothing is written on a failure</translation>
    </message>
    <message>
        <source>列出内置模版：每行一个标识、一个制表符、名称</source>
        <translation>list the built-in templates: one line each, its identifier, a tab, its name</translation>
    </message>
    <message>
        <source>显示本帮助并退出</source>
        <translation>show this help and exit</translation>
    </message>
    <message>
        <source>显示版本并退出</source>
        <translation>show the version and exit</translation>
    </message>
    <message>
        <source>用法：</source>
        <translation>Usage: </translation>
    </message>
    <message>
        <source>  或：</source>
        <translation>  or:  </translation>
    </message>
    <message>
        <source>不需要显示器即可绘制印章模版：保存为图片或模版文件，或盖到 PDF 文档上。</source>
        <translation>Draws a seal template without a display: as a picture or a template file, or stamped on a PDF document.</translation>
    </message>
    <message>
        <source>选项：</source>
        <translation>Options:</translation>
    </message>
    <message>
        <source>消息和本帮助的语言跟随区域设置（LC_ALL、LC_MESSAGES、LANG）：中文区域为中文，其他为英文；环境变量 VERMILION_LANG=zh 或 en 另行指定。</source>
        <translation>The messages and this help follow the locale (LC_ALL, LC_MESSAGES, LANG): Chinese in a Chinese locale, English in any other; the environment variable VERMILION_LANG=zh or en chooses instead.</translation>
    </message>
    <message>
        <source>退出状态：</source>
        <translation>Exit status:</translation>
    </message>
    <message>
        <source>成功时为 0；失败时为 1，并在标准错误输出一行说明（值无效时什么也不写，任何失败都不改动已有的输出文件）；不带参数运行时显示用法，退出状态为 2。</source>
        <translation>0 on success; 1 on a failure, with a one-line message on standard error (nothing is written when a value is bad, and no failure changes an existing output file); 2 when run without arguments, after showing the usage.</translation>
    </message>
    <message>
        <source>语言：</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>--negative 的边框无效：%1（0 到 100 毫米）</source>
        <translation>bad --negative margin: %1 (0 to 100 mm)</translation>
    </message>
    <message>
        <source>--offset 需要以毫米计的宽度</source>
        <translation>--offset needs a width in millimetres</translation>
    </message>
    <message>
        <source>--offset 的值无效：%1（0 到 1 毫米）</source>
        <translation>bad --offset value: %1 (0 to 1 mm)</translation>
    </message>
    <message>
        <source>制作印章用的输出（白底黑墨，不给 --dpi 时为 1200 dpi）：.png、.bmp、.jpg、.gif、.svg、.dxf 或 .plt；.dxf 和 .plt 总是切割轮廓，.svg 在有任何制作选项时也是</source>
        <translation>production output for seal makers (black ink on white, 1200 dpi unless --dpi): .png, .bmp, .jpg, .gif, .svg, .dxf or .plt; .dxf and .plt always hold cut outlines, .svg holds them with any production option</translation>
    </message>
    <message>
        <source>制作选项：左右翻转，如同印面</source>
        <translation>production: left and right exchanged, as on the stamp&apos;s face</translation>
    </message>
    <message>
        <source>制作选项：墨迹留空、印面涂黑，外轮廓外留 MARGIN_MM（0 到 100）毫米的边框</source>
        <translation>production: the ink left empty and the seal&apos;s face black, with a frame of MARGIN_MM (0 to 100) around its outer outline</translation>
    </message>
    <message>
        <source>制作选项：1 位黑白图片</source>
        <translation>production: a 1-bit picture</translation>
    </message>
    <message>
        <source>制作选项：墨迹向外扩展 0 到 1 毫米</source>
        <translation>production: the ink grown outward by 0 to 1 mm</translation>
    </message>
    <message>
        <source>--sign 需要 PKCS#12 文件（.p12 或 .pfx）</source>
        <translation>--sign needs a PKCS#12 file (.p12 or .pfx)</translation>
    </message>
    <message>
        <source>--password-file 需要一个文件</source>
        <translation>--password-file needs a file</translation>
    </message>
    <message>
        <source>--reason 需要一段文字</source>
        <translation>--reason needs a text</translation>
    </message>
    <message>
        <source>--location 需要一段文字</source>
        <translation>--location needs a text</translation>
    </message>
    <message>
        <source>--tsa 需要时间戳服务器的网址</source>
        <translation>--tsa needs the time-stamp authority&apos;s URL</translation>
    </message>
    <message>
        <source>--verify 需要一个 PDF 文件</source>
        <translation>--verify needs a PDF file</translation>
    </message>
    <message>
        <source>--ca 需要受信任证书的文件（PEM）</source>
        <translation>--ca needs a file of trusted certificates (PEM)</translation>
    </message>
    <message>
        <source>--password-file、--reason、--location 和 --tsa 要与 --sign 一起使用</source>
        <translation>--password-file, --reason, --location and --tsa go with --sign</translation>
    </message>
    <message>
        <source>--sign 要与 --stamp 一起使用</source>
        <translation>--sign goes with --stamp</translation>
    </message>
    <message>
        <source>--verify 单独使用（可加 --ca）</source>
        <translation>--verify is used on its own (with --ca)</translation>
    </message>
    <message>
        <source>盖章的同时用证书数字签名（第一页上的图章就是签名的外观）；密码是 --password-file 文件的第一行，或环境变量 VERMILION_P12_PASSWORD</source>
        <translation>also sign the document with the certificate (the seal on the first page is the signature&apos;s appearance); the password is the first line of --password-file, or the environment variable VERMILION_P12_PASSWORD</translation>
    </message>
    <message>
        <source>证书密码所在的文件（只读第一行）</source>
        <translation>the file holding the certificate&apos;s password (its first line only)</translation>
    </message>
    <message>
        <source>写入签名的签名原因</source>
        <translation>the reason written into the signature</translation>
    </message>
    <message>
        <source>写入签名的签名地点</source>
        <translation>the location written into the signature</translation>
    </message>
    <message>
        <source>向 RFC 3161 时间戳服务器申请时间戳</source>
        <translation>ask an RFC 3161 time-stamp authority for a time stamp</translation>
    </message>
    <message>
        <source>无法创建文件夹 %1</source>
        <translation>cannot create the folder %1</translation>
    </message>
    <message>
        <source>表格 %1：%2</source>
        <translation>table %1: %2</translation>
    </message>
    <message>
        <source>表格 %1：列名 %2 不是设计的字段（字段名见 vermilion-render --schema）</source>
        <translation>table %1: the column %2 is not a field of the design (vermilion-render --schema lists the names)</translation>
    </message>
    <message>
        <source>-o 中的 {%1} 不是表格的列</source>
        <translation>{%1} in -o is not a column of the table</translation>
    </message>
    <message>
        <source>输出文件与第 %1 行相同：%2</source>
        <translation>the same output file as row %1: %2</translation>
    </message>
    <message>
        <source>第 %1 行</source>
        <translation>row %1</translation>
    </message>
    <message>
        <source>第 %1 行（%2）</source>
        <translation>row %1 (%2)</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>写出 %1 个，失败 %2 个，共 %3 行</source>
        <translation>%1 written, %2 failed, %3 rows</translation>
    </message>
    <message>
        <source>--batch 需要表格文件（.csv、.tsv 或 .json）</source>
        <translation>--batch needs a table file (.csv, .tsv or .json)</translation>
    </message>
    <message>
        <source>--template 需要模版文件</source>
        <translation>--template needs a template file</translation>
    </message>
    <message>
        <source>--template 要与 --batch 一起使用</source>
        <translation>--template goes with --batch</translation>
    </message>
    <message>
        <source>--batch 需要 -o 给出输出文件名的样式，如 out/{id}.png</source>
        <translation>--batch needs -o with a pattern of output names, such as out/{id}.png</translation>
    </message>
    <message>
        <source>--batch 不能与 --json、--save-template、--sign 或 --verify 一起使用</source>
        <translation>--batch does not go with --json, --save-template, --sign or --verify</translation>
    </message>
    <message>
        <source>模版文件：.cst 或 JSON 模版（.json）；没有 --builtin 和模版文件时使用默认图章</source>
        <translation>a template file: .cst or a JSON template (.json); without --builtin and a template file, the default seal</translation>
    </message>
    <message>
        <source>把设计保存为模版文件：名称以 .json 结尾时为 JSON 模版，否则为 .cst</source>
        <translation>save the design as a template file: a JSON template when the name ends in .json, else .cst</translation>
    </message>
    <message>
        <source>以 JSON 模版的格式输出设计的各项参数和实际尺寸</source>
        <translation>print the design&apos;s values and physical size in the JSON template form</translation>
    </message>
    <message>
        <source>输出 JSON 模版的 JSON Schema（与随程序安装的 seal.schema.json 相同）</source>
        <translation>print the JSON Schema of JSON templates (the seal.schema.json installed with the program)</translation>
    </message>
    <message>
        <source>--ca 要与 --verify 或 --sign 一起使用</source>
        <translation>--ca goes with --verify or --sign</translation>
    </message>
    <message>
        <source>列出文档的签名；全部通过时退出码为 0，有一个不通过或没有签名时为 1，文件无法读取、不是 PDF 或签名多于能检查的时为 2</source>
        <translation>list the document&apos;s signatures; exit status 0 when every one passes, 1 when one does not or there is none, 2 when the file cannot be read, is not a PDF or holds more signatures than are checked</translation>
    </message>
    <message>
        <source>与 --verify 或 --sign 一起：受信任的根证书（PEM），代替系统的证书库（--sign 时用来核验时间戳）</source>
        <translation>with --verify or --sign: the trusted roots (PEM), in place of the system&apos;s store (with --sign, to check the time stamp)</translation>
    </message>
    <message>
        <source>文件名太长：%1 有 %2 字节，而文件系统每个名称最多 %3 字节</source>
        <translation>file name too long: %1 has %2 bytes, and the file system allows at most %3 bytes a name</translation>
    </message>
    <message>
        <source>路径太长：%1 字节，最多 %2 字节</source>
        <translation>path too long: %1 bytes, at most %2 bytes</translation>
    </message>
    <message>
        <source>%1 是符号链接：不经它写入</source>
        <translation>%1 is a symbolic link: nothing is written through it</translation>
    </message>
    <message>
        <source>%1 已存在：加 --overwrite 才替换</source>
        <translation>%1 already exists: add --overwrite to replace it</translation>
    </message>
    <message>
        <source>已完成 %1 行</source>
        <translation>done %1 rows</translation>
    </message>
    <message>
        <source>--overwrite 要与 --batch 一起使用（单个 -o 总是替换它的文件）</source>
        <translation>--overwrite goes with --batch (a single -o always replaces its file)</translation>
    </message>
    <message>
        <source>与 --batch 一起：替换输出文件夹中已有的同名文件；没有它时这样的行报告出错，其他行照常写出。符号链接从不经由写入</source>
        <translation>with --batch: replace a file of the same name already in the output folder; without it such a row is reported as failed and the other rows are written. Nothing is ever written through a symbolic link</translation>
    </message>
    <message>
        <source>任务不是有效的 JSON：%1</source>
        <translation>the job is not valid JSON: %1</translation>
    </message>
    <message>
        <source>任务不是 JSON 对象</source>
        <translation>the job is not a JSON object</translation>
    </message>
    <message>
        <source>任务的 %1 应为文字或数</source>
        <translation>the job&apos;s %1 should be text or a number</translation>
    </message>
    <message>
        <source>任务的 source 不能以 - 开头：%1</source>
        <translation>the job&apos;s source cannot start with -: %1</translation>
    </message>
    <message>
        <source>任务的 %1 应为 true 或 false</source>
        <translation>the job&apos;s %1 should be true or false</translation>
    </message>
    <message>
        <source>任务中没有 %1 这一项</source>
        <translation>the job has no item %1</translation>
    </message>
    <message>
        <source>--certify 需要认证级别 1、2 或 3</source>
        <translation>--certify needs a certification level: 1, 2 or 3</translation>
    </message>
    <message>
        <source>--certify 的值无效：%1（1 不允许更改，2 允许填写表单和签名，3 另允许注释）</source>
        <translation>invalid --certify value: %1 (1 no changes, 2 filling in forms and signing, 3 annotations too)</translation>
    </message>
    <message>
        <source>--certify 和 --invisible 要与 --sign 一起使用</source>
        <translation>--certify and --invisible need --sign</translation>
    </message>
    <message>
        <source>认证签名，锁定文档：1 之后不允许更改，2 只允许填写表单和签名，3 另允许注释；只能用于还没有签名的文件</source>
        <translation>a certifying signature that locks the document: 1 no changes after it, 2 only filling in forms and signing, 3 annotations too; only for a file without signatures</translation>
    </message>
    <message>
        <source>不可见签名：只签名，页面上不盖章（不用 --at）</source>
        <translation>an invisible signature: signs without a seal on any page (no --at)</translation>
    </message>
    <message>
        <source>--batch 的模版由 --template、--builtin 或表格的 template 列给出</source>
        <translation>with --batch, the template is given by --template, --builtin or the table&apos;s template column</translation>
    </message>
    <message>
        <source>--template 和 --builtin 只能给一个</source>
        <translation>give either --template or --builtin, not both</translation>
    </message>
    <message>
        <source>按表格（.csv、.tsv、.json，或按第一行以制表符或逗号分隔的 .txt 等文本）每行写出一个图章，多核并行：第一行是列名，texts[0].content、texts[1].size、physicalSize.widthMm 等字段列（名称见 --schema）像在属性表中一样修改设计，template 列给出该行的模版，其他列可在 -o 中以 {列名} 引用（{row} 为行号）；-o 样式本身的扩展名决定输出（表格的值不能改变它），可与 --dpi、制作选项或 --stamp 一起使用；出错的行报告行号和 id 列，其他行照常写出</source>
        <translation>write one seal per row of a table (.csv, .tsv, .json, or text such as .txt separated by tabs or commas as its first line shows), in parallel on all cores: the first row names the columns; field columns such as texts[0].content, texts[1].size or physicalSize.widthMm (names in --schema) edit the design as the property grid does, a template column gives the row&apos;s template, and any other column can be used in -o as {name} ({row}: the row&apos;s number); the extension of the -o pattern itself chooses the output (no value of the table can change it), with --dpi, production options or --stamp as usual; a row that fails is reported with its number and id column, and the other rows are written</translation>
    </message>
    <message>
        <source>与 --batch 一起：没有 template 列的行所用的模版（.cst 或 .json）；也可用 --builtin ID 给出内置模版</source>
        <translation>with --batch: the template (.cst or .json) of rows without a template column; --builtin ID gives a built-in one instead</translation>
    </message>
    <message>
        <source>用法：vermilion-render --thumbnail SIZE TEMPLATE OUT.png（TEMPLATE 为 .cst 或 .json）</source>
        <translation>usage: vermilion-render --thumbnail SIZE TEMPLATE OUT.png (TEMPLATE: .cst or .json)</translation>
    </message>
    <message>
        <source>--keyword 需要要查找的文字，如“甲方（盖章）”</source>
        <translation>--keyword needs the text to look for, such as the words by a contract&apos;s signature line</translation>
    </message>
    <message>
        <source>--occurrence 需要 first、last 或 all</source>
        <translation>--occurrence needs first, last or all</translation>
    </message>
    <message>
        <source>--occurrence 的值无效：%1（first、last 或 all）</source>
        <translation>Invalid --occurrence: %1 (first, last or all)</translation>
    </message>
    <message>
        <source>--keyword-offset 需要“DX,DY”，单位毫米</source>
        <translation>--keyword-offset needs “DX,DY” in millimetres</translation>
    </message>
    <message>
        <source>--keyword-offset 的值无效：%1（向右、向下的毫米数，各在 -1000 到 1000 之间）</source>
        <translation>Invalid --keyword-offset: %1 (millimetres right and down, each from -1000 to 1000)</translation>
    </message>
    <message>
        <source>--straddle-edge 需要 right 或 left</source>
        <translation>--straddle-edge needs right or left</translation>
    </message>
    <message>
        <source>--straddle-edge 的值无效：%1（right 或 left）</source>
        <translation>Invalid --straddle-edge: %1 (right or left)</translation>
    </message>
    <message>
        <source>--jitter 需要“角度,毫米”或“角度,毫米,种子”</source>
        <translation>--jitter needs “DEG,MM” or “DEG,MM,SEED”</translation>
    </message>
    <message>
        <source>--jitter 的值无效：%1（角度 0 到 180，毫米 0 到 100，种子为非负整数）</source>
        <translation>Invalid --jitter: %1 (degrees 0 to 180, millimetres 0 to 100, the seed a whole number from 0)</translation>
    </message>
    <message>
        <source>--invisible 不盖章：不能与 --at、--pages、--straddle、--keyword 或 --jitter 一起使用</source>
        <translation>--invisible places no seal: it cannot be used with --at, --pages, --straddle, --keyword or --jitter</translation>
    </message>
    <message>
        <source>--keyword 自己决定图章的位置：不能与 --at 或 --straddle 一起使用</source>
        <translation>--keyword places the seal itself: it cannot be used with --at or --straddle</translation>
    </message>
    <message>
        <source>--at 只给高度（,Y）时要与 --straddle 一起使用</source>
        <translation>--at with only a height (,Y) needs --straddle</translation>
    </message>
    <message>
        <source>--stamp 需要 --at X,Y、--keyword 文字或 --straddle</source>
        <translation>--stamp needs --at X,Y, --keyword TEXT or --straddle</translation>
    </message>
    <message>
        <source>--at、--pages、--straddle、--keyword 和 --jitter 只能与 --stamp 一起使用</source>
        <translation>--at, --pages, --straddle, --keyword and --jitter can only be used with --stamp</translation>
    </message>
    <message>
        <source>--occurrence 和 --keyword-offset 要与 --keyword 一起使用</source>
        <translation>--occurrence and --keyword-offset need --keyword</translation>
    </message>
    <message>
        <source>--straddle-edge 要与 --straddle 一起使用</source>
        <translation>--straddle-edge needs --straddle</translation>
    </message>
    <message>
        <source>注意：骑缝章的竖条只有 %1 毫米宽，拼对时不易看清</source>
        <translation>Note: the cross-page seal&apos;s strips are only %1 mm wide and hard to match up</translation>
    </message>
    <message>
        <source>要盖章的页面：“2”、“1,3-5”、“all”、“odd”、“even”、“last”或“3-last”，可用逗号组合（默认第 1 页；骑缝章和关键字默认全部）</source>
        <translation>the pages to stamp: “2”, “1,3-5”, “all”, “odd”, “even”, “last” or “3-last”, joined by commas (default page 1; all for a cross-page seal or a keyword)</translation>
    </message>
    <message>
        <source>按关键字盖章：图章中心对准页面上 TEXT 的每一处（如“甲方（盖章）”）；不计空格，全角半角视为相同；找不到时报错，什么也不写</source>
        <translation>stamp by keyword: the seal&apos;s centre on each occurrence of TEXT on the pages (such as the words by a contract&apos;s signature line); spaces are ignored, full-width and half-width forms are alike; not found is an error and nothing is written</translation>
    </message>
    <message>
        <source>与 --keyword 一起：first 只盖第一处，last 只盖最后一处，all 每处都盖（默认）</source>
        <translation>with --keyword: first stamps only the first occurrence, last only the last, all every one (default)</translation>
    </message>
    <message>
        <source>与 --keyword 一起：图章中心从关键字中心向右、向下移动的毫米数（可为负）</source>
        <translation>with --keyword: millimetres the seal&apos;s centre moves right and down from the keyword&apos;s centre (may be negative)</translation>
    </message>
    <message>
        <source>骑缝章：图章的墨迹等分成竖条，每页边缘一条；高度由 --at ,Y 给出，不给时在页面高度的一半；竖条窄于 1 毫米时给出警告</source>
        <translation>cross-page seal: the seal&apos;s ink cut into equal strips, one at the edge of each page; the height from --at ,Y, else half the page&apos;s height; a warning for strips narrower than 1 mm</translation>
    </message>
    <message>
        <source>骑缝章所在的边：right（默认，第 k 页是从左数第 k 条）或 left（从右数第 k 条）</source>
        <translation>the edge of the cross-page seal: right (default; page k carries the k-th strip from the left) or left (the k-th from the right)</translation>
    </message>
    <message>
        <source>每个图章随机转动至多 DEG 度、移动至多 MM 毫米，看起来不像机器盖的；同一种子（默认 0）每次结果相同；骑缝章各条转动相同</source>
        <translation>turns each seal at random by up to DEG degrees and moves it by up to MM millimetres so that it does not look machine-made; the same seed (default 0) gives the same every time; a cross-page seal&apos;s strips turn alike</translation>
    </message>
    <message>
        <source>--job 需要任务文件（JSON）</source>
        <translation>--job needs a job file (JSON)</translation>
    </message>
    <message>
        <source>--job 单独使用：任务文件给出要做的一切</source>
        <translation>--job is used on its own: the job file says everything to do</translation>
    </message>
    <message>
        <source>任务的 %1 应为%2</source>
        <translation>the job&apos;s %1 should be %2</translation>
    </message>
    <message>
        <source>任务缺少 %1</source>
        <translation>the job has no %1</translation>
    </message>
    <message>
        <source>文字</source>
        <translation>a text</translation>
    </message>
    <message>
        <source> true 或 false</source>
        <translation>true or false</translation>
    </message>
    <message>
        <source>任务的 %1 应为两个 %2 到 %3 之间的数（毫米）</source>
        <translation>the job&apos;s %1 should be two numbers from %2 to %3 (millimetres)</translation>
    </message>
    <message>
        <source>任务的 %1 应为 [角度, 毫米] 或 [角度, 毫米, 种子]：角度 0 到 180，毫米 0 到 100</source>
        <translation>the job&apos;s %1 should be [degrees, mm] or [degrees, mm, seed]: degrees 0 to 180, mm 0 to 100</translation>
    </message>
    <message>
        <source>任务的 %1 应为 JSON 对象</source>
        <translation>the job&apos;s %1 should be a JSON object</translation>
    </message>
    <message>
        <source>页码列表，如 &quot;1,3-5&quot;、&quot;last&quot; 或 &quot;odd&quot;</source>
        <translation>a page list such as &quot;1,3-5&quot;, &quot;last&quot; or &quot;odd&quot;</translation>
    </message>
    <message>
        <source>任务的 %1 应为 &quot;right&quot; 或 &quot;left&quot;</source>
        <translation>the job&apos;s %1 should be &quot;right&quot; or &quot;left&quot;</translation>
    </message>
    <message>
        <source> true 或 {&quot;pages&quot;: …, &quot;edge&quot;: …}</source>
        <translation>true or {&quot;pages&quot;: …, &quot;edge&quot;: …}</translation>
    </message>
    <message>
        <source>任务的 %1 是空的</source>
        <translation>the job&apos;s %1 is empty</translation>
    </message>
    <message>
        <source>任务的 %1 要且只能用 keyword、atMm 或 straddle 中的一种方式放置图章</source>
        <translation>the job&apos;s %1 must place its seal one way: keyword, atMm or straddle</translation>
    </message>
    <message>
        <source>任务的 %1：occurrence 和 offsetMm 只能与 keyword 一起使用</source>
        <translation>the job&apos;s %1: occurrence and offsetMm go only with keyword</translation>
    </message>
    <message>
        <source>任务的 %1 应为 &quot;first&quot;、&quot;last&quot; 或 &quot;all&quot;</source>
        <translation>the job&apos;s %1 should be &quot;first&quot;, &quot;last&quot; or &quot;all&quot;</translation>
    </message>
    <message>
        <source>任务的 sign 应为 JSON 对象</source>
        <translation>the job&apos;s sign should be a JSON object</translation>
    </message>
    <message>
        <source>任务的 sign.certify 应为 1、2 或 3</source>
        <translation>the job&apos;s sign.certify should be 1, 2 or 3</translation>
    </message>
    <message>
        <source>任务的 sign.appearance 应为 stamps 中一个图章的序号（0 到 %1）</source>
        <translation>the job&apos;s sign.appearance should be the number of one of its stamps (0 to %1)</translation>
    </message>
    <message>
        <source>没有这个内置模版：%1</source>
        <translation>unknown built-in template: %1</translation>
    </message>
    <message>
        <source>文件名或文件名样式的列表</source>
        <translation>a list of file names or name patterns</translation>
    </message>
    <message>
        <source>任务缺少 inputs</source>
        <translation>the job has no inputs</translation>
    </message>
    <message>
        <source>任务的 inputs 应为文件名或文件名样式的列表</source>
        <translation>the job&apos;s inputs should be a list of file names or name patterns</translation>
    </message>
    <message>
        <source>任务的 inputs 中 %1：只有文件名部分可以有 *、? 或 [ ]</source>
        <translation>the job&apos;s input %1: only the file&apos;s name may hold *, ? or [ ]</translation>
    </message>
    <message>
        <source>任务的 stamps 应为图章的列表（至少一个）</source>
        <translation>the job&apos;s stamps should be a list of seals (at least one)</translation>
    </message>
    <message>
        <source>任务的 output 应以 .pdf 结尾：%1</source>
        <translation>the job&apos;s output should end in .pdf: %1</translation>
    </message>
    <message>
        <source>任务有多个输入文件：output 要用 {stem} 或 {name} 区分它们的结果</source>
        <translation>the job has several inputs: its output needs {stem} or {name} to tell their results apart</translation>
    </message>
    <message>
        <source>打开失败 %1：任务文件大于 1 MB</source>
        <translation>Could not open %1: the job file is larger than 1 MB</translation>
    </message>
    <message>
        <source>任务文件 %1：%2</source>
        <translation>job file %1: %2</translation>
    </message>
    <message>
        <source>没有这个内置模版：builtin:%1</source>
        <translation>unknown built-in template: builtin:%1</translation>
    </message>
    <message>
        <source>stamps[%1]：%2</source>
        <translation>stamps[%1]: %2</translation>
    </message>
    <message>
        <source>任务的 inputs 没有找到任何文件</source>
        <translation>the job&apos;s inputs name no file that exists</translation>
    </message>
    <message>
        <source>%1 与前面的文件输出到同一个文件 %2</source>
        <translation>%1 would be written to the same file as an earlier input: %2</translation>
    </message>
    <message>
        <source>正在盖章：%1/%2</source>
        <translation>Stamping: %1/%2</translation>
    </message>
    <message>
        <source>已盖章 %1 个文件，%2 个失败</source>
        <translation>Files stamped: %1; failed: %2</translation>
    </message>
    <message>
        <source>运行 JSON 任务文件：多个图章（按关键字、位置或骑缝）盖到多个 PDF 上，可签名，多核并行，写出报告；任务中的路径相对于任务文件（格式见随程序安装的 job.schema.json）；有文件失败时退出码为 1，其他文件照常写出</source>
        <translation>run a JSON job file: several seals (by keyword, by position or across pages) on many PDFs, optionally signed, on all cores, with a report; paths in the job are relative to the job file (its format: the installed job.schema.json); exit status 1 when a file fails, the others are written</translation>
    </message>
    <message>
        <source>--pades-level 需要 B-B、B-T、B-LT 或 B-LTA</source>
        <translation>--pades-level needs B-B, B-T, B-LT or B-LTA</translation>
    </message>
    <message>
        <source>--pades-level 的值无效：%1（B-B、B-T、B-LT 或 B-LTA）</source>
        <translation>invalid --pades-level: %1 (B-B, B-T, B-LT or B-LTA)</translation>
    </message>
    <message>
        <source>--revocation 需要一个 OCSP 响应或证书吊销列表文件（DER）</source>
        <translation>--revocation needs a file holding an OCSP response or a CRL (DER)</translation>
    </message>
    <message>
        <source>--extend 需要一个已签名的 PDF 文件</source>
        <translation>--extend needs a signed PDF file</translation>
    </message>
    <message>
        <source>--extend 需要 -o OUT.pdf</source>
        <translation>--extend needs -o OUT.pdf</translation>
    </message>
    <message>
        <source>--extend 不能与 --stamp、--sign、--verify、--batch 或模版一起使用</source>
        <translation>--extend does not go with --stamp, --sign, --verify, --batch or a template</translation>
    </message>
    <message>
        <source>--extend 只能与 --pades-level B-LT 或 B-LTA 一起使用</source>
        <translation>--extend goes only with --pades-level B-LT or B-LTA</translation>
    </message>
    <message>
        <source>--pades-level B-T、B-LT 和 B-LTA 需要 --tsa 给出时间戳服务器</source>
        <translation>--pades-level B-T, B-LT and B-LTA need a time-stamp authority given by --tsa</translation>
    </message>
    <message>
        <source>--pades-level 和 --revocation 要与 --sign 一起使用</source>
        <translation>--pades-level and --revocation go with --sign</translation>
    </message>
    <message>
        <source>--revocation 要与 --pades-level B-LT 或 B-LTA 一起使用</source>
        <translation>--revocation goes with --pades-level B-LT or B-LTA</translation>
    </message>
    <message>
        <source>签名的 PAdES 级别：B-B（无时间戳）、B-T（有时间戳，给出 --tsa 时的默认）、B-LT（另在签名之后加入证书链的验证数据：证书及其 OCSP 响应或证书吊销列表，证书已被吊销时拒绝签名）、B-LTA（再加文档时间戳）；B-T 及以上需要 --tsa</source>
        <translation>the signature&apos;s PAdES level: B-B (no time stamp), B-T (time-stamped, the default with --tsa), B-LT (also, after the signature, the validation data of its chains: the certificates and their OCSP responses or CRLs; a revoked certificate refuses the signing), B-LTA (and a document time stamp); B-T and above need --tsa</translation>
    </message>
    <message>
        <source>与 B-LT 或 B-LTA 一起：用这个 OCSP 响应或证书吊销列表（DER）作验证数据，不再联网获取；可给多次</source>
        <translation>with B-LT or B-LTA: use this OCSP response or CRL (DER) as validation data instead of fetching any; may be given more than once</translation>
    </message>
    <message>
        <source>让已签名文件的签名长期有效：在 -o 给出的新文件中加入所有签名和时间戳的证书链验证数据（B-LT），再加 --pades-level B-LTA 和 --tsa 时另加文档时间戳；有签名未通过检查时拒绝</source>
        <translation>make the signatures of a signed file last: the new file given by -o gets the validation data of every signature&apos;s and time stamp&apos;s chains (B-LT), and with --pades-level B-LTA and --tsa a document time stamp too; refused when a signature does not pass</translation>
    </message>
    <message>
        <source>任务的 sign.padesLevel 应为 &quot;B-B&quot;、&quot;B-T&quot;、&quot;B-LT&quot; 或 &quot;B-LTA&quot;</source>
        <translation>the job&apos;s sign.padesLevel should be &quot;B-B&quot;, &quot;B-T&quot;, &quot;B-LT&quot; or &quot;B-LTA&quot;</translation>
    </message>
    <message>
        <source>任务的 sign.padesLevel %1 需要 sign.tsa 给出时间戳服务器</source>
        <translation>the job&apos;s sign.padesLevel %1 needs a time-stamp authority in sign.tsa</translation>
    </message>
    <message>
        <source>任务的 sign.revocation 应为文件名的列表（DER 格式的 OCSP 响应或 CRL）</source>
        <translation>the job&apos;s sign.revocation should be a list of file names (DER OCSP responses or CRLs)</translation>
    </message>
    <message>
        <source>任务的 sign.revocation 只能与 padesLevel B-LT 或 B-LTA 一起使用</source>
        <translation>the job&apos;s sign.revocation goes only with padesLevel B-LT or B-LTA</translation>
    </message>
    <message>
        <source>--ocr 要与 --keyword 一起使用</source>
        <translation>--ocr goes with --keyword</translation>
    </message>
    <message>
        <source>任务的 %1：ocr 只能与 keyword 一起使用</source>
        <translation>the job&apos;s %1: ocr goes only with keyword</translation>
    </message>
    <message>
        <source>与 --keyword 一起：没有文字层的页面（扫描件）用 OCR 识别后查找关键字，括号（ ( 〈 视为相同；有文字层的页面从不识别；需要 tesseract-ocr-chi-sim 软件包</source>
        <translation>with --keyword: pages without a text layer (scans) are read by OCR and searched too, the kinds of brackets OCR confuses being alike; pages with a text layer are never read by OCR; needs the package tesseract-ocr-chi-sim</translation>
    </message>
    <message>
        <source>--aged 需要 0 到 100 的强度，或“强度,种子”，或“强度,种子,毛边”</source>
        <translation>--aged needs a strength from 0 to 100, or STRENGTH,SEED, or STRENGTH,SEED,EDGE</translation>
    </message>
    <message>
        <source>--aged 的值无效：%1（强度 0 到 100，可再加逗号和 0 到 2147483647 的种子，再加逗号和 0 到 100 的毛边）</source>
        <translation>bad --aged value: %1 (a strength from 0 to 100, then optionally a comma and a seed from 0 to 2147483647, then a comma and an edge from 0 to 100)</translation>
    </message>
    <message>
        <source>做旧效果：强度 0 到 100，种子 0 到 2147483647，毛边 0 到 100（不给种子或毛边时用模版的；“强度,,毛边”只改强度和毛边）</source>
        <translation>the aged look (worn ink): strength 0 to 100, seed 0 to 2147483647, worn edge 0 to 100 (without SEED or EDGE, the template&apos;s; STRENGTH,,EDGE changes only the strength and the edge)</translation>
    </message>
</context>
<context>
    <name>DesignChangeText</name>
    <message>
        <source>自动</source>
        <translation>automatic</translation>
    </message>
    <message>
        <source>%1 毫米</source>
        <translation>%1 mm</translation>
    </message>
    <message>
        <source> 粗体</source>
        <translation> bold</translation>
    </message>
    <message>
        <source> 斜体</source>
        <translation> italic</translation>
    </message>
    <message>
        <source>移动 %1 (%2, %3) → (%4, %5)</source>
        <translation>Move %1 (%2, %3) → (%4, %5)</translation>
    </message>
    <message>
        <source>剪辑区域</source>
        <translation>Clip region</translation>
    </message>
    <message>
        <source>边框%1</source>
        <translation>Border %1</translation>
    </message>
    <message>
        <source>做旧</source>
        <translation>Aged look</translation>
    </message>
    <message>
        <source>防伪纹</source>
        <translation>Security pattern</translation>
    </message>
    <message>
        <source>微缩文字</source>
        <translation>Micro-text</translation>
    </message>
</context>
<context>
    <name>DesignJson</name>
    <message>
        <source>%1：没有这个名称</source>
        <translation>%1: no such name</translation>
    </message>
    <message>
        <source>%1：应为对象</source>
        <translation>%1: an object is expected</translation>
    </message>
    <message>
        <source>%1：应为数组</source>
        <translation>%1: an array is expected</translation>
    </message>
    <message>
        <source>%1：最多 %2 项</source>
        <translation>%1: at most %2 items</translation>
    </message>
    <message>
        <source>%1：应为 -2147483648 到 2147483647 的整数</source>
        <translation>%1: a whole number from -2147483648 to 2147483647 is expected</translation>
    </message>
    <message>
        <source>%1：应为 true、false 或整数</source>
        <translation>%1: true, false or a whole number is expected</translation>
    </message>
    <message>
        <source>%1：应为字符串</source>
        <translation>%1: a string is expected</translation>
    </message>
    <message>
        <source>%1：这个值超出了字段能存的范围（文字太长或含有零字符）</source>
        <translation>%1: the field cannot hold this value (a text too long or holding a zero character)</translation>
    </message>
    <message>
        <source>%1：应为毫米数</source>
        <translation>%1: a number of millimetres is expected</translation>
    </message>
    <message>
        <source>%1：应为 true 或 false</source>
        <translation>%1: true or false is expected</translation>
    </message>
    <message>
        <source>%1：应为 Base64 字符串</source>
        <translation>%1: a Base64 string is expected</translation>
    </message>
    <message>
        <source>%1：不是模版文件的扩展数据</source>
        <translation>%1: not extension data of a template file</translation>
    </message>
    <message>
        <source>JSON 太大（超过 %1 字节）</source>
        <translation>the JSON is too large (more than %1 bytes)</translation>
    </message>
    <message>
        <source>JSON 无效：%1（第 %2 个字节）</source>
        <translation>invalid JSON: %1 (at byte %2)</translation>
    </message>
    <message>
        <source>JSON 的顶层应为对象</source>
        <translation>the JSON must be an object at its top</translation>
    </message>
    <message>
        <source>%1：值无效：%2（%3）</source>
        <translation>%1: bad value: %2 (%3)</translation>
    </message>
    <message>
        <source>应为整数</source>
        <translation>a whole number is expected</translation>
    </message>
    <message>
        <source>应为 true 或 false</source>
        <translation>true or false is expected</translation>
    </message>
    <message>
        <source>应为 0.1 到 10000 的毫米数</source>
        <translation>millimetres from 0.1 to 10000 are expected</translation>
    </message>
    <message>
        <source>打开失败 %1：%2</source>
        <translation>Could not open %1: %2</translation>
    </message>
    <message>
        <source>%1：应为 0.1 到 10000 的毫米数</source>
        <translation>%1: expected millimetres from 0.1 to 10000</translation>
    </message>
    <message>
        <source>%1：同一个对象中这个键出现了两次</source>
        <translation>%1: this key is given twice in the same object</translation>
    </message>
    <message>
        <source>%1：应为颜色，如 &quot;#C80000&quot;（#RRGGBB，或 none 表示无色）</source>
        <translation>%1: expected a colour such as &quot;#C80000&quot; (#RRGGBB, or none for no colour)</translation>
    </message>
    <message>
        <source>应为颜色：#RRGGBB，或 none 表示无色</source>
        <translation>expected a colour: #RRGGBB, or none for no colour</translation>
    </message>
</context>
<context>
    <name>DesignTable</name>
    <message>
        <source>第 %1 行的引号没有结束</source>
        <translation>the quote of row %1 is not closed</translation>
    </message>
    <message>
        <source>JSON 表格应为对象的数组</source>
        <translation>a JSON table must be an array of objects</translation>
    </message>
    <message>
        <source>应为对象</source>
        <translation>an object is expected</translation>
    </message>
    <message>
        <source>%1 的值应为字符串、数字或 true/false</source>
        <translation>the value of %1 must be a string, a number or true/false</translation>
    </message>
    <message>
        <source>表格的编码无法识别：请存为 UTF-8（或 GBK）</source>
        <translation>the table&apos;s encoding is not known: save it as UTF-8 (or GBK)</translation>
    </message>
    <message>
        <source>表格是空的：第一行应为列名</source>
        <translation>the table is empty: its first row must name the columns</translation>
    </message>
    <message>
        <source>列名重复：%1</source>
        <translation>a column named twice: %1</translation>
    </message>
    <message>
        <source>有 %1 个值，但只有 %2 列</source>
        <translation>%1 values, but only %2 columns</translation>
    </message>
    <message>
        <source>无法读取表格 %1</source>
        <translation>cannot read the table %1</translation>
    </message>
    <message>
        <source>JSON 无效：%1（第 %2 行第 %3 列）</source>
        <translation>invalid JSON: %1 (line %2, column %3)</translation>
    </message>
    <message>
        <source>JSON 无效：%1（第 %2 行）</source>
        <translation>invalid JSON: %1 (line %2)</translation>
    </message>
    <message>
        <source>第 %1 行：同一个对象中的键 %2 出现了两次</source>
        <translation>line %1: the key %2 is given twice in the same object</translation>
    </message>
</context>
<context>
    <name>EditorSeams</name>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
</context>
<context>
    <name>ExportRunner</name>
    <message>
        <source>正在保存图片…</source>
        <translation>Saving the picture…</translation>
    </message>
    <message>
        <source>保存图片</source>
        <translation>Save Picture</translation>
    </message>
    <message>
        <source>正在保存图片…保存完成后关闭窗口</source>
        <translation>Saving the picture… The window closes when it is saved.</translation>
    </message>
</context>
<context>
    <name>Field</name>
    <message>
        <source>宽度</source>
        <translation>Width</translation>
    </message>
    <message>
        <source>指定图章宽度</source>
        <translation>The width of the seal</translation>
    </message>
    <message>
        <source>高度</source>
        <translation>Height</translation>
    </message>
    <message>
        <source>指定图章高度</source>
        <translation>The height of the seal</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>指定图章的背景颜色</source>
        <translation>The background color of the seal</translation>
    </message>
    <message>
        <source>实际宽度</source>
        <translation>Physical width</translation>
    </message>
    <message>
        <source>印章实物的宽度，即整张图章图片的宽度（毫米）；留空则每像素0.16毫米</source>
        <translation>The width of the real seal, that is of the whole seal picture (millimeters); empty: 0.16 mm per pixel</translation>
    </message>
    <message>
        <source>实际高度</source>
        <translation>Physical height</translation>
    </message>
    <message>
        <source>印章实物的高度（毫米）；留空则按图章宽高比随实际宽度变化</source>
        <translation>The height of the real seal (millimeters); empty: follows the physical width in the seal&apos;s aspect ratio</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Left</translation>
    </message>
    <message>
        <source>指定剪辑区左边位置</source>
        <translation>The left edge of the clip region</translation>
    </message>
    <message>
        <source>顶边</source>
        <translation>Top</translation>
    </message>
    <message>
        <source>指定剪辑区顶边位置</source>
        <translation>The top edge of the clip region</translation>
    </message>
    <message>
        <source>指定剪辑区宽度</source>
        <translation>The width of the clip region</translation>
    </message>
    <message>
        <source>指定剪辑区高度</source>
        <translation>The height of the clip region</translation>
    </message>
    <message>
        <source>圆角</source>
        <translation>Corner</translation>
    </message>
    <message>
        <source>指定剪辑区圆角角度</source>
        <translation>The corner rounding of the clip region</translation>
    </message>
    <message>
        <source>文本</source>
        <translation>Text</translation>
    </message>
    <message>
        <source>指定文字内容</source>
        <translation>The characters of the text</translation>
    </message>
    <message>
        <source>指定文字区域宽度</source>
        <translation>The width of the text area</translation>
    </message>
    <message>
        <source>指定文字区域高度</source>
        <translation>The height of the text area</translation>
    </message>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>大小</source>
        <translation>Size</translation>
    </message>
    <message>
        <source>指定文字大小</source>
        <translation>The size of the characters</translation>
    </message>
    <message>
        <source>颜色</source>
        <translation>Color</translation>
    </message>
    <message>
        <source>指定文字颜色</source>
        <translation>The color of the text</translation>
    </message>
    <message>
        <source>间距</source>
        <translation>Spacing</translation>
    </message>
    <message>
        <source>文字间距</source>
        <translation>The space between characters</translation>
    </message>
    <message>
        <source>横向偏移</source>
        <translation>X offset</translation>
    </message>
    <message>
        <source>指定横向偏移位置</source>
        <translation>The horizontal offset</translation>
    </message>
    <message>
        <source>纵向偏移</source>
        <translation>Y offset</translation>
    </message>
    <message>
        <source>指定纵向偏移位置</source>
        <translation>The vertical offset</translation>
    </message>
    <message>
        <source>排版</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>指定文字排版风格</source>
        <translation>How the text is laid out</translation>
    </message>
    <message>
        <source>沿椭圆</source>
        <translation>Along oval</translation>
    </message>
    <message>
        <source>是：顶部或底部环排沿宽度×高度的椭圆排列，而不是圆</source>
        <translation>Yes: an arc at the top or bottom follows the oval of width × height instead of a circle</translation>
    </message>
    <message>
        <source>类型</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>指定边框的类型</source>
        <translation>The type of the border</translation>
    </message>
    <message>
        <source>直径</source>
        <translation>Diameter</translation>
    </message>
    <message>
        <source>指定边框大小</source>
        <translation>The size of the border</translation>
    </message>
    <message>
        <source>圆度</source>
        <translation>Roundness</translation>
    </message>
    <message>
        <source>指定圆角大小</source>
        <translation>The size of the rounded corners</translation>
    </message>
    <message>
        <source>线宽</source>
        <translation>Line width</translation>
    </message>
    <message>
        <source>边框线条粗细</source>
        <translation>The thickness of the border line</translation>
    </message>
    <message>
        <source>指定边框的线条颜色</source>
        <translation>The color of the border line</translation>
    </message>
    <message>
        <source>无边线</source>
        <translation>No outline</translation>
    </message>
    <message>
        <source>指定边框的背景颜色</source>
        <translation>The background color of the border</translation>
    </message>
    <message>
        <source>椭圆</source>
        <translation>Oval</translation>
    </message>
    <message>
        <source>是：圆形边框画成宽度×高度的椭圆（不认椭圆的程序画成其内切圆）</source>
        <translation>Yes: a circle border is drawn as an oval of width × height (programs that know no ovals draw its inscribed circle)</translation>
    </message>
    <message>
        <source>指定图形的类型</source>
        <translation>The type of the shape</translation>
    </message>
    <message>
        <source>指定图形宽度</source>
        <translation>The width of the shape</translation>
    </message>
    <message>
        <source>指定图形高度</source>
        <translation>The height of the shape</translation>
    </message>
    <message>
        <source>指定线条宽度</source>
        <translation>The width of the lines</translation>
    </message>
    <message>
        <source>指定图形颜色</source>
        <translation>The color of the shape</translation>
    </message>
    <message>
        <source>图片文件</source>
        <translation>Picture file</translation>
    </message>
    <message>
        <source>自定义图形文件路径</source>
        <translation>The path of the picture file for a custom shape</translation>
    </message>
    <message>
        <source>效果</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source>开启：印迹像真实盖出的印章一样有细小断笔、浓淡不匀和毛边；同一种子每次都得到同样的印迹</source>
        <translation>On: the ink shows small breaks, uneven density and a rough edge like a real stamped seal; the same seed always gives the same wear</translation>
    </message>
    <message>
        <source>强度</source>
        <translation>Strength</translation>
    </message>
    <message>
        <source>种子</source>
        <translation>Seed</translation>
    </message>
    <message>
        <source>磨损花样的编号；换一个数得到另一种印迹</source>
        <translation>The number of the wear pattern; another number gives another pattern</translation>
    </message>
    <message>
        <source>开启：在外圈以内印上交织的细线花纹，难以仿制；同一种子每次都得到同样的花纹</source>
        <translation>On: fine interlaced lines printed inside the outer ring, hard to copy; one seed always gives the same pattern</translation>
    </message>
    <message>
        <source>花纹线条的实际粗细（微米，50～300，即0.05～0.3毫米）</source>
        <translation>The pattern lines&apos; width on paper (micrometres, 50 to 300, that is 0.05 to 0.3 mm)</translation>
    </message>
    <message>
        <source>线数</source>
        <translation>Lines</translation>
    </message>
    <message>
        <source>交织的花纹线条数（1～60）</source>
        <translation>How many interlaced lines the pattern has (1 to 60)</translation>
    </message>
    <message>
        <source>振幅</source>
        <translation>Amplitude</translation>
    </message>
    <message>
        <source>花纹起伏的幅度（0～100）；0为同心圆</source>
        <translation>How far the lines swing (0 to 100); 0 gives concentric rings</translation>
    </message>
    <message>
        <source>花纹的编号；换一个数得到另一种花纹</source>
        <translation>The pattern&apos;s number; another number gives another pattern</translation>
    </message>
    <message>
        <source>沿外圈内侧一圈重复排列的微缩文字；留空则不印</source>
        <translation>Micro-text repeated all round the inside of the outer ring; empty for none</translation>
    </message>
    <message>
        <source>字高</source>
        <translation>Letter height</translation>
    </message>
    <message>
        <source>微缩文字的实际高度（微米，500～1000，即0.5～1毫米）</source>
        <translation>The micro-text&apos;s height on paper (micrometres, 500 to 1000, that is 0.5 to 1 mm)</translation>
    </message>
    <message>
        <source>内缩</source>
        <translation>Inset</translation>
    </message>
    <message>
        <source>文字外缘到外圈内边的距离（微米）</source>
        <translation>Distance from the outer ring&apos;s inner edge to the letters&apos; outer edge (micrometres)</translation>
    </message>
    <message>
        <source>微米</source>
        <translation>µm</translation>
    </message>
    <message>
        <source>做旧的程度（0～100）；0且毛边为0时与关闭相同</source>
        <translation>How worn the ink is (0–100); 0 with an edge of 0 is the same as off</translation>
    </message>
    <message>
        <source>毛边</source>
        <translation>Worn edge</translation>
    </message>
    <message>
        <source>环和笔画的轮廓像旧印面一样起毛、参差的程度（0～100）；0为原样的轮廓</source>
        <translation>How much the outline of rings and strokes frays, like the rim of a worn stamp (0–100); 0 keeps the outline as drawn</translation>
    </message>
</context>
<context>
    <name>FileErrors</name>
    <message>
        <source>找不到该文件或其所在的文件夹</source>
        <translation>the file or its folder was not found</translation>
    </message>
    <message>
        <source>没有访问权限</source>
        <translation>permission denied</translation>
    </message>
    <message>
        <source>这是一个文件夹</source>
        <translation>this is a folder</translation>
    </message>
    <message>
        <source>路径中有一部分不是文件夹</source>
        <translation>a part of the path is not a folder</translation>
    </message>
    <message>
        <source>文件系统是只读的</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>not enough disk space</translation>
    </message>
    <message>
        <source>路径太长</source>
        <translation>the path is too long</translation>
    </message>
    <message>
        <source>打开的文件太多</source>
        <translation>too many open files</translation>
    </message>
    <message>
        <source>文件正被占用</source>
        <translation>the file is in use</translation>
    </message>
    <message>
        <source>读写设备出错</source>
        <translation>input/output error</translation>
    </message>
    <message>
        <source>文件太大</source>
        <translation>the file is too large</translation>
    </message>
    <message>
        <source>符号链接层次太多</source>
        <translation>too many levels of symbolic links</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>not a regular file</translation>
    </message>
    <message>
        <source>系统错误 %1（%2）</source>
        <translation>system error %1 (%2)</translation>
    </message>
    <message>
        <source>打开失败 %1：%2</source>
        <translation>Could not open %1: %2</translation>
    </message>
    <message>
        <source>保存失败 %1：%2</source>
        <translation>Could not save %1: %2</translation>
    </message>
    <message>
        <source>打开失败，无效的模版文件</source>
        <translation>Could not open: not a valid template file</translation>
    </message>
    <message>
        <source>打开失败 %1：无效的模版文件</source>
        <translation>Could not open %1: not a valid template file</translation>
    </message>
</context>
<context>
    <name>HomePage</name>
    <message>
        <source>无法打开 %1：没有能打开它的程序，或它已不存在。</source>
        <translation>Cannot open %1: no program opens it, or it is gone.</translation>
    </message>
</context>
<context>
    <name>InkOutlines</name>
    <message>
        <source>轮廓太复杂：超过 %1 个点，无法输出</source>
        <translation>The outlines are too complex: more than %1 points, nothing written</translation>
    </message>
    <message>
        <source>轮廓太复杂：图形彼此重叠太多，无法在合理时间内输出</source>
        <translation>The outlines are too complex: the shapes overlap too much to be traced in reasonable time, nothing written</translation>
    </message>
    <message>
        <source>印章没有尺寸：宽和高至少为 1</source>
        <translation>The seal has no size: its width and height must be at least 1</translation>
    </message>
    <message>
        <source>%1 是图片，没有轮廓，已略去</source>
        <translation>%1 is a picture and has no outline: left out</translation>
    </message>
</context>
<context>
    <name>MillimetreProperty</name>
    <message>
        <source> 毫米</source>
        <translation> mm</translation>
    </message>
</context>
<context>
    <name>Option</name>
    <message>
        <source>否</source>
        <translation>No</translation>
    </message>
    <message>
        <source>是</source>
        <translation>Yes</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>圆形</source>
        <translation>Circle</translation>
    </message>
    <message>
        <source>矩形</source>
        <translation>Rectangle</translation>
    </message>
    <message>
        <source>顶部环排</source>
        <translation>Arc at top</translation>
    </message>
    <message>
        <source>底部环排</source>
        <translation>Arc at bottom</translation>
    </message>
    <message>
        <source>横向排列</source>
        <translation>Horizontal</translation>
    </message>
    <message>
        <source>自定义图片</source>
        <translation>Custom picture</translation>
    </message>
    <message>
        <source>实心五星 ★</source>
        <translation>Solid star ★</translation>
    </message>
    <message>
        <source>空心五星 ☆</source>
        <translation>Hollow star ☆</translation>
    </message>
    <message>
        <source>实心矩形 ■</source>
        <translation>Solid rectangle ■</translation>
    </message>
    <message>
        <source>空心矩形 □</source>
        <translation>Hollow rectangle □</translation>
    </message>
    <message>
        <source>实心椭圆 ●</source>
        <translation>Solid ellipse ●</translation>
    </message>
    <message>
        <source>空心椭圆 ○</source>
        <translation>Hollow ellipse ○</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Off</translation>
    </message>
    <message>
        <source>开启</source>
        <translation>On</translation>
    </message>
</context>
<context>
    <name>PageSelection</name>
    <message>
        <source>文档没有页面</source>
        <translation>The document has no pages</translation>
    </message>
    <message>
        <source>没有指定页码</source>
        <translation>No pages given</translation>
    </message>
    <message>
        <source>页码“%1”无效</source>
        <translation>Invalid page number “%1”</translation>
    </message>
    <message>
        <source>页码“%1”在这份 %2 页的文档中没有页面</source>
        <translation>The page list “%1” names no page of this %2-page document</translation>
    </message>
</context>
<context>
    <name>PdfSigner</name>
    <message>
        <source>无法读取证书文件 %1</source>
        <translation>Cannot read the certificate file %1</translation>
    </message>
    <message>
        <source>签名失败：摘要无效</source>
        <translation>Signing failed: invalid digest</translation>
    </message>
    <message>
        <source>签名失败：无法创建签名结构</source>
        <translation>Signing failed: cannot create the signature structure</translation>
    </message>
    <message>
        <source>签名失败：证书或私钥不能用于 CMS 签名</source>
        <translation>Signing failed: the certificate or key cannot make a CMS signature</translation>
    </message>
    <message>
        <source>签名失败：无法加入证书链</source>
        <translation>Signing failed: cannot add the certificate chain</translation>
    </message>
    <message>
        <source>签名失败：无法加入签名属性</source>
        <translation>Signing failed: cannot add the signed attributes</translation>
    </message>
    <message>
        <source>签名失败：无法编码签名属性</source>
        <translation>Signing failed: cannot encode the signed attributes</translation>
    </message>
    <message>
        <source>证书的私钥不能用于签名</source>
        <translation>The certificate&apos;s private key cannot sign</translation>
    </message>
    <message>
        <source>签名失败：无法加入时间戳</source>
        <translation>Signing failed: cannot add the time stamp</translation>
    </message>
    <message>
        <source>签名失败：无法编码签名</source>
        <translation>Signing failed: cannot encode the signature</translation>
    </message>
    <message>
        <source>无法签名：%1 已损坏，只能修复后读取；对修复后的文件签名，签下的就不是打开的文档</source>
        <translation>Cannot sign: %1 is damaged and can only be read by repairing it; a signature over the repaired file would not sign the document that was opened</translation>
    </message>
    <message>
        <source>无法签名：%1</source>
        <translation>Cannot sign: %1</translation>
    </message>
    <message>
        <source>无法签名：签名字典未写出</source>
        <translation>Cannot sign: the signature dictionary was not written</translation>
    </message>
    <message>
        <source>无法签名：文件过大</source>
        <translation>Cannot sign: the file is too large</translation>
    </message>
    <message>
        <source>无法签名：签名（%1 字节）超出预留的空间（%2 字节）</source>
        <translation>Cannot sign: the signature (%1 bytes) does not fit the space reserved for it (%2 bytes)</translation>
    </message>
    <message>
        <source>证书文件过大（超过 %1 KB）</source>
        <translation>The certificate file is too large (over %1 KB)</translation>
    </message>
    <message>
        <source>证书文件不是 PKCS#12 文件（.p12 或 .pfx）</source>
        <translation>The certificate file is not a PKCS#12 file (.p12 or .pfx)</translation>
    </message>
    <message>
        <source>证书密码错误</source>
        <translation>Wrong password for the certificate</translation>
    </message>
    <message>
        <source>无法读取证书文件：密码错误或使用了不支持的加密方式</source>
        <translation>Cannot read the certificate file: wrong password or an unsupported cipher</translation>
    </message>
    <message>
        <source>证书文件中没有私钥，无法签名</source>
        <translation>The certificate file holds no private key; it cannot sign</translation>
    </message>
    <message>
        <source>证书文件中没有与私钥对应的证书</source>
        <translation>The certificate file holds no certificate for its private key</translation>
    </message>
    <message>
        <source>证书文件中的证书链过大（超过 %1 KB）</source>
        <translation>The certificate chain in the file is too large (over %1 KB)</translation>
    </message>
    <message>
        <source>证书尚未生效（%1 起有效）</source>
        <translation>The certificate is not valid yet (valid from %1)</translation>
    </message>
    <message>
        <source>证书已过期（有效期至 %1）</source>
        <translation>The certificate has expired (valid until %1)</translation>
    </message>
    <message>
        <source>证书的密钥用法不包括数字签名（digitalSignature 或 nonRepudiation）</source>
        <translation>The certificate&apos;s key usage does not allow digital signatures (digitalSignature or nonRepudiation)</translation>
    </message>
    <message>
        <source>证书文件中的私钥与证书不符</source>
        <translation>The private key in the file does not match the certificate</translation>
    </message>
    <message>
        <source>时间戳服务器的回答不是时间戳响应</source>
        <translation>The time-stamp server&apos;s answer is not a time-stamp response</translation>
    </message>
    <message>
        <source>时间戳服务器拒绝了请求（状态 %1）</source>
        <translation>The time-stamp server refused the request (status %1)</translation>
    </message>
    <message>
        <source>时间戳服务器的回答中没有时间戳</source>
        <translation>The time-stamp server&apos;s answer holds no time stamp</translation>
    </message>
    <message>
        <source>时间戳服务器返回的时间戳不是对本签名的摘要</source>
        <translation>The time stamp from the server is not over this signature&apos;s digest</translation>
    </message>
    <message>
        <source>时间戳服务器返回的时间戳不是对本次请求的回答</source>
        <translation>The time stamp from the server does not answer this request</translation>
    </message>
    <message>
        <source>时间戳服务器地址无效：%1</source>
        <translation>Invalid time-stamp server address: %1</translation>
    </message>
    <message>
        <source>无法生成时间戳请求</source>
        <translation>Cannot make the time-stamp request</translation>
    </message>
    <message>
        <source>时间戳服务器 %1 在 %2 秒内没有回答</source>
        <translation>The time-stamp server %1 did not answer within %2 seconds</translation>
    </message>
    <message>
        <source>时间戳服务器 %1 出错（HTTP %2）</source>
        <translation>The time-stamp server %1 failed (HTTP %2)</translation>
    </message>
    <message>
        <source>时间戳服务器的回答过大</source>
        <translation>The time-stamp server&apos;s answer is too large</translation>
    </message>
    <message>
        <source>证书文件 %1 不是普通文件</source>
        <translation>The certificate file %1 is not a regular file</translation>
    </message>
    <message>
        <source>证书文件的密钥派生轮数过多（超过 %1 轮），拒绝读取</source>
        <translation>The certificate file asks for too many key-derivation rounds (more than %1); refused</translation>
    </message>
    <message>
        <source>证书的扩展密钥用法不包括文档签名</source>
        <translation>The certificate&apos;s extended key usage does not include document signing</translation>
    </message>
    <message>
        <source>时间戳使用了不安全的摘要算法（MD5 或 SHA-1）</source>
        <translation>The time stamp uses an unsafe digest (MD5 or SHA-1)</translation>
    </message>
    <message>
        <source>时间戳的签名无效</source>
        <translation>The time stamp&apos;s signature is not valid</translation>
    </message>
    <message>
        <source>时间戳服务器的证书不是时间戳专用证书（缺少关键的 timeStamping 用法）</source>
        <translation>The time-stamp authority&apos;s certificate is not a time-stamping certificate (no critical timeStamping usage)</translation>
    </message>
    <message>
        <source>时间戳服务器的证书不可信（%1）</source>
        <translation>The time-stamp authority&apos;s certificate is not trusted (%1)</translation>
    </message>
    <message>
        <source>无法读取受信任的根证书 %1</source>
        <translation>Cannot read the trusted roots %1</translation>
    </message>
    <message>
        <source>无法认证：%1 已经签过名；认证签名只能是文件的第一个签名</source>
        <translation>Cannot certify: %1 is already signed; a certifying signature must be the file&apos;s first signature</translation>
    </message>
    <message>
        <source>认证级别 %1 无效：只能是 1（不允许更改）、2（允许填写表单和签名）或 3（另允许注释）</source>
        <translation>Certification level %1 is not valid: it must be 1 (no changes), 2 (filling in forms and signing) or 3 (annotations too)</translation>
    </message>
    <message>
        <source>无法读取证书文件 %1：%2</source>
        <translation>Cannot read the certificate file %1: %2</translation>
    </message>
    <message>
        <source>无法连接时间戳服务器 %1：%2</source>
        <translation>Cannot reach the time-stamping server %1: %2</translation>
    </message>
    <message>
        <source>无法连接时间戳服务器 %1</source>
        <translation>Cannot reach the time-stamping server %1</translation>
    </message>
    <message>
        <source>PAdES B-T、B-LT 和 B-LTA 需要时间戳服务器（--tsa）</source>
        <translation>PAdES B-T, B-LT and B-LTA need a time-stamp authority (--tsa)</translation>
    </message>
    <message>
        <source>无法读取吊销信息文件 %1：%2</source>
        <translation>cannot read the revocation file %1: %2</translation>
    </message>
    <message>
        <source>无法读取吊销信息文件 %1</source>
        <translation>cannot read the revocation file %1</translation>
    </message>
    <message>
        <source>%1 既不是 OCSP 响应也不是证书吊销列表（DER）</source>
        <translation>%1 is neither an OCSP response nor a CRL (DER)</translation>
    </message>
    <message>
        <source>无法为“%1”建立到受信任根证书的证书链：%2</source>
        <translation>no chain from “%1” to a trusted root: %2</translation>
    </message>
    <message>
        <source>无法为“%1”建立到受信任根证书的证书链</source>
        <translation>no chain from “%1” to a trusted root</translation>
    </message>
    <message>
        <source>证书“%1”没有给出 OCSP 服务器或证书吊销列表的 http 地址；请用 --revocation 提供吊销信息</source>
        <translation>the certificate “%1” names no OCSP responder or CRL at an http address; give its revocation data with --revocation</translation>
    </message>
    <message>
        <source>给出的吊销信息文件中没有证书“%1”的吊销信息</source>
        <translation>none of the revocation files given speaks of the certificate “%1”</translation>
    </message>
    <message>
        <source>无法从 %1 取得吊销信息：%2</source>
        <translation>cannot get revocation data from %1: %2</translation>
    </message>
    <message>
        <source>无法从 %1 取得吊销信息</source>
        <translation>cannot get revocation data from %1</translation>
    </message>
    <message>
        <source>%1 的吊销信息无效：%2</source>
        <translation>the revocation data of %1 is not valid: %2</translation>
    </message>
    <message>
        <source>证书“%1”已被吊销（%2 起），拒绝签名</source>
        <translation>the certificate “%1” is revoked (since %2): not signed</translation>
    </message>
    <message>
        <source>OCSP 服务器不知道证书“%1”的状态，拒绝签名</source>
        <translation>the OCSP responder does not know the certificate “%1”: not signed</translation>
    </message>
    <message>
        <source>只能把签名延长到 B-LT 或 B-LTA</source>
        <translation>signatures can be extended only to B-LT or B-LTA</translation>
    </message>
    <message>
        <source>%1 没有数字签名，无法延长</source>
        <translation>%1 has no digital signature to extend</translation>
    </message>
    <message>
        <source>%1 有未通过检查的签名（见 --verify），拒绝延长</source>
        <translation>%1 has a signature that does not pass (see --verify): not extended</translation>
    </message>
</context>
<context>
    <name>PdfStamper</name>
    <message>
        <source>打开失败 %1：文件不存在</source>
        <translation>Could not open %1: the file does not exist</translation>
    </message>
    <message>
        <source>打开失败 %1：不是普通文件</source>
        <translation>Could not open %1: not a regular file</translation>
    </message>
    <message>
        <source>无法盖章：%1 已加密</source>
        <translation>Cannot stamp: %1 is encrypted</translation>
    </message>
    <message>
        <source>打开失败 %1：不是可读的 PDF 文件</source>
        <translation>Could not open %1: not a readable PDF file</translation>
    </message>
    <message>
        <source>没有要盖章的页面</source>
        <translation>No pages to stamp</translation>
    </message>
    <message>
        <source>图章的实际尺寸无效</source>
        <translation>The physical size of the seal is invalid</translation>
    </message>
    <message>
        <source>保存失败 %1：不能覆盖原文件</source>
        <translation>Could not save %1: the original file cannot be overwritten</translation>
    </message>
    <message>
        <source>第 %1 页不存在（文档共 %2 页）</source>
        <translation>Page %1 does not exist (the document has %2 pages)</translation>
    </message>
    <message>
        <source>图章 PDF 无效</source>
        <translation>The seal PDF is invalid</translation>
    </message>
    <message>
        <source>图章中心 (%1, %2) 毫米不在第 %3 页上</source>
        <translation>The seal center (%1, %2) mm is not on page %3</translation>
    </message>
    <message>
        <source>无法盖章：%1</source>
        <translation>Cannot stamp: %1</translation>
    </message>
    <message>
        <source>打开失败 %1：%2</source>
        <translation>Could not open %1: %2</translation>
    </message>
    <message>
        <source>打开失败 %1：文件太大（最多 %2 GB）</source>
        <translation>Could not open %1: the file is too large (at most %2 GB)</translation>
    </message>
    <message>
        <source>打开失败 %1：文件声明了 %2 个对象，比文件本身能容纳的多得多，可能是损坏或恶意的文件</source>
        <translation>Could not open %1: the file declares %2 objects, far more than a file of its size can hold; it may be damaged or hostile</translation>
    </message>
    <message>
        <source>打开失败 %1：第 %2 页无法读取</source>
        <translation>Could not open %1: page %2 cannot be read</translation>
    </message>
    <message>
        <source>打开失败 %1：页面树中有循环</source>
        <translation>Could not open %1: its page tree contains a loop</translation>
    </message>
    <message>
        <source>打开失败 %1：页面树超过 %2 层，无法处理</source>
        <translation>Could not open %1: its page tree is more than %2 levels deep</translation>
    </message>
    <message>
        <source>图章中心的位置无效</source>
        <translation>The seal&apos;s centre is not a valid position</translation>
    </message>
    <message>
        <source>保存失败 %1：盖章后的文档只能保存为 .pdf 文件</source>
        <translation>Could not save %1: a stamped document can only be saved as a .pdf file</translation>
    </message>
    <message>
        <source>第 %1 页的页面尺寸无效，无法盖章</source>
        <translation>Page %1 has no usable size and cannot be stamped</translation>
    </message>
    <message>
        <source>骑缝章的高度 %1 毫米不在第 %2 页上</source>
        <translation>The cross-page seal&apos;s height %1 mm is not on page %2</translation>
    </message>
    <message>
        <source>无法盖章：%1 已被认证签名锁定，不允许任何更改</source>
        <translation>Cannot stamp: %1 is locked by a certifying signature that allows no changes</translation>
    </message>
    <message>
        <source>无法盖章：%1 已损坏，只能修复后读取；在修复后的文件上盖章会使原有签名失效</source>
        <translation>Cannot stamp: %1 is damaged and can only be read by repairing it; stamping the repaired file would break its signatures</translation>
    </message>
    <message>
        <source>注意：%1 带有数字签名；新盖的章是签名之后未经签名的更改，原有签名仍然有效</source>
        <translation>Note: %1 carries digital signatures; the new seal is an unsigned change made after them, and they stay valid</translation>
    </message>
    <message>
        <source>无法盖章：%1 的认证签名只允许填写表单和签名，不允许加注释或其他更改</source>
        <translation>Cannot stamp: %1&apos;s certifying signature allows filling in forms and signing, but no annotations or other changes</translation>
    </message>
    <message>
        <source>无法签名：%1 已被认证，认证之后不能再加入可见的签名</source>
        <translation>Cannot sign: %1 is certified, and no visible signature may be added after its certification</translation>
    </message>
    <message>
        <source>、</source>
        <comment>between the page numbers of a list</comment>
        <translation>, </translation>
    </message>
    <message>
        <source>没有指定要查找的关键字</source>
        <translation>No keyword to look for was given</translation>
    </message>
    <message>
        <source>在第 %1 页找不到关键字“%2”</source>
        <translation>Keyword “%2” not found (pages searched: %1)</translation>
    </message>
    <message>
        <source>无法识别扫描页：没有 Tesseract 的简体中文数据（chi_sim），请安装 %1 软件包</source>
        <translation>Cannot read scanned pages: Tesseract&apos;s Simplified Chinese data (chi_sim) is missing; install the package %1</translation>
    </message>
    <message>
        <source>第 %1 页太大，无法识别文字（最大约 %2 平方厘米）</source>
        <translation>Page %1 is too large to be read by OCR (at most about %2 cm²)</translation>
    </message>
    <message>
        <source>无法识别第 %1 页的文字</source>
        <translation>OCR could not read page %1</translation>
    </message>
</context>
<context>
    <name>PictureCache</name>
    <message>
        <source>正在读取图片</source>
        <translation>Reading the picture</translation>
    </message>
    <message>
        <source>找不到图片文件</source>
        <translation>The picture file was not found</translation>
    </message>
    <message>
        <source>没有读取图片文件的权限</source>
        <translation>No permission to read the picture file</translation>
    </message>
    <message>
        <source>图片路径是一个文件夹</source>
        <translation>The picture path is a folder</translation>
    </message>
    <message>
        <source>图片路径不是普通文件</source>
        <translation>The picture path is not a regular file</translation>
    </message>
    <message>
        <source>无法读取图片文件（系统错误 %1）</source>
        <translation>Cannot read the picture file (system error %1)</translation>
    </message>
    <message>
        <source>读取图片超时：文件超过 %1 秒没有回应</source>
        <translation>Reading the picture timed out: the file did not answer for more than %1 seconds</translation>
    </message>
</context>
<context>
    <name>PictureDecoder</name>
    <message>
        <source>图片文件是空的</source>
        <translation>The picture file is empty</translation>
    </message>
    <message>
        <source>图片文件太大（最多 %1 MB）</source>
        <translation>The picture file is too large (at most %1 MB)</translation>
    </message>
    <message>
        <source>图片的扫描次数太多（%1 次，最多 %2 次）</source>
        <translation>The picture has too many scans (%1, at most %2)</translation>
    </message>
    <message>
        <source>图片太大（%1 × %2 像素，最多 %3 MB）</source>
        <translation>The picture is too large (%1 × %2 pixels, at most %3 MB)</translation>
    </message>
    <message>
        <source>解码图片需要的内存太多（约 %1 MB，最多 %2 MB）</source>
        <translation>Decoding the picture needs too much memory (about %1 MB, at most %2 MB)</translation>
    </message>
    <message>
        <source>无法解码图片：%1</source>
        <translation>Cannot decode the picture: %1</translation>
    </message>
</context>
<context>
    <name>PictureExport</name>
    <message>
        <source>图片太大：BMP 文件最大 4 GB</source>
        <translation>The picture is too large: a BMP file holds at most 4 GB</translation>
    </message>
    <message>
        <source>无法建立调色板</source>
        <translation>Cannot build the palette</translation>
    </message>
    <message>
        <source>图片太大：GIF 图片的宽和高最多 %1 像素</source>
        <translation>The picture is too large: a GIF picture is at most %1 pixels wide and high</translation>
    </message>
    <message>
        <source>图片太大：JPG 图片的宽和高最多 %1 像素</source>
        <translation>The picture is too large: a JPG picture is at most %1 pixels wide and high</translation>
    </message>
    <message>
        <source>内存不足</source>
        <translation>Out of memory</translation>
    </message>
    <message>
        <source>图片编码失败（%1）</source>
        <translation>Encoding the picture failed (%1)</translation>
    </message>
    <message>
        <source>保存失败 %1：%2</source>
        <translation>Could not save %1: %2</translation>
    </message>
    <message>
        <source>无法生成 %1 文档</source>
        <translation>Cannot make the %1 document</translation>
    </message>
    <message>
        <source>图片太大或太小：%1 dpi 下的尺寸不在 1 到 2^28 像素之间</source>
        <translation>The picture is too large or too small: at %1 dpi its size is not between 1 and 2^28 pixels</translation>
    </message>
    <message>
        <source>没有图章图片</source>
        <translation>There is no seal picture</translation>
    </message>
    <message>
        <source>没有 %1 格式的编码器</source>
        <translation>No encoder for the %1 format</translation>
    </message>
    <message>
        <source>制作输出只能保存为 PNG、BMP、JPG、GIF、SVG、DXF 或 PLT</source>
        <translation>Production output is saved as PNG, BMP, JPG, GIF, SVG, DXF or PLT only</translation>
    </message>
</context>
<context>
    <name>ProgressWork</name>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>正在取消…</source>
        <translation>Cancelling…</translation>
    </message>
</context>
<context>
    <name>SavePictureDialog</name>
    <message>
        <source>PNG图片(*.png)</source>
        <translation>PNG picture (*.png)</translation>
    </message>
    <message>
        <source>JPG图片(*.jpg)</source>
        <translation>JPG picture (*.jpg)</translation>
    </message>
    <message>
        <source>GIF图片(*.gif)</source>
        <translation>GIF picture (*.gif)</translation>
    </message>
    <message>
        <source>BMP位图(*.bmp)</source>
        <translation>BMP bitmap (*.bmp)</translation>
    </message>
    <message>
        <source>SVG矢量图(*.svg)</source>
        <translation>SVG vector drawing (*.svg)</translation>
    </message>
    <message>
        <source>PDF文档(*.pdf)</source>
        <translation>PDF document (*.pdf)</translation>
    </message>
    <message>
        <source>图章_</source>
        <translation>Seal_</translation>
    </message>
    <message>
        <source>实际像素</source>
        <translation>Actual pixels</translation>
    </message>
    <message>
        <source>实际像素：图章本身的像素；按分辨率时以印章的实际尺寸出图</source>
        <translation>Actual pixels: the seal&apos;s own pixels; at a resolution, the picture has the physical size of the seal</translation>
    </message>
    <message>
        <source>分辨率(&amp;D):</source>
        <translation>&amp;Resolution:</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>DXF切割轮廓(*.dxf)</source>
        <translation>DXF cut outlines (*.dxf)</translation>
    </message>
    <message>
        <source>PLT切割轮廓(*.plt)</source>
        <translation>PLT cut outlines (*.plt)</translation>
    </message>
    <message>
        <source>制作</source>
        <translation>Production</translation>
    </message>
    <message>
        <source>为刻章输出：黑色印迹、白色底，不用印章颜色和做旧；未选分辨率时为 1200 dpi</source>
        <translation>For the seal maker: black ink on white, without the seal colour and the aged look; 1200 dpi unless a density is chosen</translation>
    </message>
    <message>
        <source>镜像</source>
        <translation>Mirror</translation>
    </message>
    <message>
        <source>反相</source>
        <translation>Negative</translation>
    </message>
    <message>
        <source>反相时印章外轮廓外留的边框宽度</source>
        <translation>The frame left around the seal&apos;s outer outline in a negative</translation>
    </message>
    <message>
        <source>单色</source>
        <translation>1-bit</translation>
    </message>
    <message>
        <source>1 位黑白图片（PNG、BMP）</source>
        <translation>A 1-bit black-and-white picture (PNG, BMP)</translation>
    </message>
    <message>
        <source>外扩</source>
        <translation>Offset</translation>
    </message>
    <message>
        <source>印迹向外加粗，细线刻后不断</source>
        <translation>Grows the ink outward so that thin strokes survive the engraving</translation>
    </message>
    <message>
        <source>提示</source>
        <translation>Note</translation>
    </message>
</context>
<context>
    <name>SealColorProperty</name>
    <message>
        <source>其他...</source>
        <translation>Other...</translation>
    </message>
    <message>
        <source>透明</source>
        <translation>Transparent</translation>
    </message>
</context>
<context>
    <name>SealFontProperty</name>
    <message>
        <source>指定文字使用的字体</source>
        <translation>The font of the text</translation>
    </message>
</context>
<context>
    <name>SealItem</name>
    <message>
        <source>文字%1</source>
        <translation>Text %1</translation>
    </message>
    <message>
        <source>图形%1</source>
        <translation>Shape %1</translation>
    </message>
</context>
<context>
    <name>SealPrinting</name>
    <message>
        <source>无法创建临时文件：%1</source>
        <translation>Could not create a temporary file: %1</translation>
    </message>
    <message>
        <source>保存失败 %1：临时文件没有写完整（磁盘可能已满）</source>
        <translation>Could not save %1: the temporary file was not written completely (the disk may be full)</translation>
    </message>
</context>
<context>
    <name>SealSizeCheck</name>
    <message>
        <source>图章的宽度和高度至少为 1（现在是 %1 × %2）</source>
        <translation>The width and height of the seal must be at least 1 (now %1 × %2)</translation>
    </message>
    <message>
        <source>图章太大（%1 × %2），最多 %3 个像素</source>
        <translation>The seal is too large (%1 × %2), at most %3 pixels</translation>
    </message>
    <message>
        <source>无法画出图章：</source>
        <translation>Cannot draw the seal: </translation>
    </message>
    <message>
        <source>无法画出图章：内存不足</source>
        <translation>Cannot draw the seal: out of memory</translation>
    </message>
</context>
<context>
    <name>SignatureVerifier</name>
    <message>
        <source>%1 没有数字签名</source>
        <translation>%1 has no digital signatures</translation>
    </message>
    <message>
        <source>签名 %1：%2</source>
        <translation>Signature %1: %2</translation>
    </message>
    <message>
        <source>签名字典没有 /Contents</source>
        <translation>the signature dictionary has no /Contents</translation>
    </message>
    <message>
        <source>/ByteRange 无效或超出文件</source>
        <translation>/ByteRange is invalid or beyond the file</translation>
    </message>
    <message>
        <source>签名内容不是 CMS 签名</source>
        <translation>the signature is not a CMS signature</translation>
    </message>
    <message>
        <source>签名内容应恰有一个签名者</source>
        <translation>the signature must have exactly one signer</translation>
    </message>
    <message>
        <source>无法读取受信任的根证书 %1</source>
        <translation>cannot read the trusted roots %1</translation>
    </message>
    <message>
        <source>打开失败 %1：无法读取</source>
        <translation>Cannot open %1: it cannot be read</translation>
    </message>
    <message>
        <source>签名无法读取</source>
        <translation>the signature cannot be read</translation>
    </message>
    <message>
        <source>打开失败 %1：不是可读的 PDF 文件</source>
        <translation>Could not open %1: not a readable PDF file</translation>
    </message>
    <message>
        <source>签名域：%1</source>
        <translation>Field: %1</translation>
    </message>
    <message>
        <source>签名无效：%1</source>
        <translation>Not valid: %1</translation>
    </message>
    <message>
        <source>签名者：%1</source>
        <translation>Signer: %1</translation>
    </message>
    <message>
        <source>（未知）</source>
        <translation>(unknown)</translation>
    </message>
    <message>
        <source>签名时间：%1</source>
        <translation>Signing time: %1</translation>
    </message>
    <message>
        <source>（未写明）</source>
        <translation>(not given)</translation>
    </message>
    <message>
        <source>时间戳无效：不是对这个签名的时间戳</source>
        <translation>Time stamp not valid: it is not over this signature</translation>
    </message>
    <message>
        <source>摘要：一致，签名后所签内容未被改动</source>
        <translation>Digest: matches; the signed bytes are unchanged</translation>
    </message>
    <message>
        <source>摘要：不一致，所签内容已被改动或签名无效</source>
        <translation>Digest: does not match; the signed bytes were changed or the signature is broken</translation>
    </message>
    <message>
        <source>范围：签名覆盖整个文件</source>
        <translation>Coverage: the signature covers the whole file</translation>
    </message>
    <message>
        <source>证书：可信，证书链通向受信任的根证书</source>
        <translation>Certificate: trusted; the chain reaches a trusted root</translation>
    </message>
    <message>
        <source>证书链的根证书不在受信任的根证书之中</source>
        <translation>the chain&apos;s root certificate is not among the trusted roots</translation>
    </message>
    <message>
        <source>根证书被标明不可信任</source>
        <translation>the root certificate is marked as not trusted</translation>
    </message>
    <message>
        <source>签名者的证书是自签名的，不在受信任的根证书之中</source>
        <translation>the signer&apos;s certificate is self-signed and not among the trusted roots</translation>
    </message>
    <message>
        <source>证书已过期</source>
        <translation>a certificate has expired</translation>
    </message>
    <message>
        <source>证书尚未生效</source>
        <translation>a certificate is not yet valid</translation>
    </message>
    <message>
        <source>证书已被吊销</source>
        <translation>a certificate has been revoked</translation>
    </message>
    <message>
        <source>找不到签发者的证书（证书链不完整，或签发机构不在受信任的根证书之中）</source>
        <translation>the issuer&apos;s certificate cannot be found (the chain is incomplete, or its authority is not among the trusted roots)</translation>
    </message>
    <message>
        <source>证书链中的签名无效</source>
        <translation>a signature in the certificate chain is not valid</translation>
    </message>
    <message>
        <source>证书的用途不允许签署文档</source>
        <translation>the certificate&apos;s purpose does not allow signing documents</translation>
    </message>
    <message>
        <source>证书链中的签发者不是可以签发证书的机构</source>
        <translation>an issuer in the chain is not an authority that may issue certificates</translation>
    </message>
    <message>
        <source>证书链无法验证（错误 %1）</source>
        <translation>the certificate chain cannot be verified (error %1)</translation>
    </message>
    <message>
        <source>证书链无法验证</source>
        <translation>the certificate chain cannot be verified</translation>
    </message>
    <message>
        <source>%1（无法识别的时间）</source>
        <translation>%1 (not a time that can be read)</translation>
    </message>
    <message>
        <source>时间戳不是对这个签名的</source>
        <translation>the time stamp is not over this signature</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>已损坏（%1）</source>
        <translation>broken (%1)</translation>
    </message>
    <message>
        <source>所签内容与签名不符</source>
        <translation>the signed bytes do not match the signature</translation>
    </message>
    <message>
        <source>签名后被更改（%1）</source>
        <translation>changed after signing (%1)</translation>
    </message>
    <message>
        <source>完好，签名者不可信（%1）</source>
        <translation>intact, signer not trusted (%1)</translation>
    </message>
    <message>
        <source>完好，签名者可信</source>
        <translation>intact, signer trusted</translation>
    </message>
    <message>
        <source>（OpenSSL：%1）</source>
        <translation> (OpenSSL: %1)</translation>
    </message>
    <message>
        <source>证书：不可信：%1</source>
        <translation>Certificate: not trusted: %1</translation>
    </message>
    <message>
        <source>无法沿交叉引用链读出文件的各个版本</source>
        <translation>the file&apos;s revisions cannot be read along its cross-reference chain</translation>
    </message>
    <message>
        <source>第 %1 版无法作为完整的 PDF 读取</source>
        <translation>revision %1 cannot be read as a complete PDF</translation>
    </message>
    <message>
        <source>第 %1 版释放了对象 %2</source>
        <translation>revision %1 frees object %2</translation>
    </message>
    <message>
        <source>第 %1 版修改了第 %2 页的内容</source>
        <translation>revision %1 changes the content of page %2</translation>
    </message>
    <message>
        <source>第 %1 版修改了第 %2 页的资源（字体、图像等）</source>
        <translation>revision %1 changes the resources (fonts, images) of page %2</translation>
    </message>
    <message>
        <source>第 %1 版修改了第 %2 页的 %3</source>
        <translation>revision %1 changes %3 of page %2</translation>
    </message>
    <message>
        <source>第 %1 版增加了页面</source>
        <translation>revision %1 adds pages</translation>
    </message>
    <message>
        <source>第 %1 版删除了页面</source>
        <translation>revision %1 removes pages</translation>
    </message>
    <message>
        <source>第 %1 版修改了页面树</source>
        <translation>revision %1 changes the page tree</translation>
    </message>
    <message>
        <source>第 %1 版在第 %2 页加入了注释，认证签名不允许这样做</source>
        <translation>revision %1 adds an annotation to page %2, which the certification does not allow</translation>
    </message>
    <message>
        <source>第 %1 版修改了第 %2 页的注释，认证签名不允许这样做</source>
        <translation>revision %1 changes an annotation of page %2, which the certification does not allow</translation>
    </message>
    <message>
        <source>第 %1 版删除了第 %2 页的注释</source>
        <translation>revision %1 removes an annotation from page %2</translation>
    </message>
    <message>
        <source>第 %1 版在签名域 %2 中签名，而认证签名不允许任何更改</source>
        <translation>revision %1 signs in field %2, but the certification allows no changes</translation>
    </message>
    <message>
        <source>第 %1 版在认证之后加入了可见的签名域 %2</source>
        <translation>revision %1 adds a visible signature field %2 after the certification</translation>
    </message>
    <message>
        <source>第 %1 版加入了表单域 %2</source>
        <translation>revision %1 adds form field %2</translation>
    </message>
    <message>
        <source>第 %1 版删除了表单域 %2</source>
        <translation>revision %1 deletes form field %2</translation>
    </message>
    <message>
        <source>第 %1 版修改了表单域 %2</source>
        <translation>revision %1 changes form field %2</translation>
    </message>
    <message>
        <source>第 %1 版修改了表单域 %2 的值，而认证签名不允许任何更改</source>
        <translation>revision %1 changes the value of field %2, but the certification allows no changes</translation>
    </message>
    <message>
        <source>第 %1 版修改了被签名锁定的表单域 %2</source>
        <translation>revision %1 changes field %2, which a signature locks</translation>
    </message>
    <message>
        <source>第 %1 版加入或修改了文档的权限（/Perms）</source>
        <translation>revision %1 adds or changes the document&apos;s permissions (/Perms)</translation>
    </message>
    <message>
        <source>第 %1 版修改了文档目录的 %2</source>
        <translation>revision %1 changes %2 of the document catalog</translation>
    </message>
    <message>
        <source>第 %1 版修改了表单的 %2</source>
        <translation>revision %1 changes %2 of the form</translation>
    </message>
    <message>
        <source>第 %1 版写入的元数据不是 XML 元数据流</source>
        <translation>revision %1 writes metadata that is not an XML metadata stream</translation>
    </message>
    <message>
        <source>第 %1 版的验证数据（/DSS）含有不允许的条目</source>
        <translation>revision %1 writes validation data (/DSS) with entries not allowed there</translation>
    </message>
    <message>
        <source>第 %1 版修改了对象 %2</source>
        <translation>revision %1 changes object %2</translation>
    </message>
    <message>
        <source>认证：文档已被认证，不允许任何更改</source>
        <translation>Certification: the document is certified and allows no changes</translation>
    </message>
    <message>
        <source>认证：文档已被认证，只允许填写表单和签名</source>
        <translation>Certification: the document is certified and allows only filling in forms and signing</translation>
    </message>
    <message>
        <source>认证：文档已被认证，允许填写表单、签名和加注释</source>
        <translation>Certification: the document is certified and allows filling in forms, signing and annotations</translation>
    </message>
    <message>
        <source>更改：签名之后的更改都是允许的</source>
        <translation>Changes: every change made after the signature is allowed</translation>
    </message>
    <message>
        <source>不允许的更改：%1</source>
        <translation>Change not allowed: %1</translation>
    </message>
    <message>
        <source>范围：签名之后又追加了 %1 字节的更改</source>
        <translation>Range: %1 bytes of changes were appended after the signature</translation>
    </message>
    <message>
        <source>/ByteRange 与签名字典的 /Contents 位置不符（所签字节不是这份文档的）</source>
        <translation>/ByteRange does not match the place of the signature dictionary&apos;s /Contents (the signed bytes are not this document&apos;s)</translation>
    </message>
    <message>
        <source>签名范围之外除 /Contents 的签名值外还有别的内容</source>
        <translation>the bytes left out of the signature hold more than the /Contents signature value</translation>
    </message>
    <message>
        <source>签名字典本身不在所签字节之内</source>
        <translation>the signature dictionary itself is not among the signed bytes</translation>
    </message>
    <message>
        <source>与其他签名的签名范围不按修订顺序嵌套</source>
        <translation>its signed ranges and another signature&apos;s do not nest in revision order</translation>
    </message>
    <message>
        <source>使用了不安全的摘要算法（MD5 或 SHA-1），不予接受</source>
        <translation>uses an unsafe digest (MD5 or SHA-1); not accepted</translation>
    </message>
    <message>
        <source>签名没有签名属性，无法核对所签内容</source>
        <translation>the signature has no signed attributes, so what it signs cannot be checked</translation>
    </message>
    <message>
        <source>签名中没有能验证签名值的签名者证书</source>
        <translation>no signer&apos;s certificate in the signature verifies its value</translation>
    </message>
    <message>
        <source>签名者：签名没有指明签名证书（缺少 ESS signing-certificate 属性）</source>
        <translation>Signer: the signature does not name its certificate (no ESS signing-certificate attribute)</translation>
    </message>
    <message>
        <source>签名者：签名指明的签名证书与验证签名的证书不符</source>
        <translation>Signer: the certificate the signature names is not the one it verifies with</translation>
    </message>
    <message>
        <source>签名者：证书的密钥用法不包括数字签名（digitalSignature 或 nonRepudiation）</source>
        <translation>Signer: the certificate&apos;s key usage does not include signing (digitalSignature or nonRepudiation)</translation>
    </message>
    <message>
        <source>签名者：证书的扩展密钥用法不包括文档签名</source>
        <translation>Signer: the certificate&apos;s extended key usage does not include document signing</translation>
    </message>
    <message>
        <source>时间戳：%1（可信）</source>
        <translation>Time stamp: %1 (trusted)</translation>
    </message>
    <message>
        <source>时间戳无效：无法读取，签名没有可信的时间</source>
        <translation>Time stamp not valid: unreadable; the signature has no trusted time</translation>
    </message>
    <message>
        <source>时间戳无效：使用了不安全的摘要算法（MD5 或 SHA-1），签名没有可信的时间</source>
        <translation>Time stamp not valid: it uses an unsafe digest (MD5 or SHA-1); the signature has no trusted time</translation>
    </message>
    <message>
        <source>时间戳无效：时间戳的签名已损坏，其时间 %1 不可信，签名没有可信的时间</source>
        <translation>Time stamp not valid: its signature is broken, its time %1 is not trusted; the signature has no trusted time</translation>
    </message>
    <message>
        <source>时间戳无效：时间戳服务器的证书不是时间戳专用证书，其时间 %1 不可信，签名没有可信的时间</source>
        <translation>Time stamp not valid: the authority&apos;s certificate is not a time-stamping certificate, its time %1 is not trusted; the signature has no trusted time</translation>
    </message>
    <message>
        <source>时间戳不可信：时间戳服务器的证书不可信（%1），其时间 %2 不可信，签名没有可信的时间</source>
        <translation>Time stamp not trusted: the authority&apos;s certificate is not trusted (%1), its time %2 is not trusted; the signature has no trusted time</translation>
    </message>
    <message>
        <source>原因：%1</source>
        <translation>Reason: %1</translation>
    </message>
    <message>
        <source>地点：%1</source>
        <translation>Location: %1</translation>
    </message>
    <message>
        <source>打开失败 %1：不是普通文件</source>
        <translation>Could not open %1: not a regular file</translation>
    </message>
    <message>
        <source>打开失败 %1：文件超过 %2 GiB</source>
        <translation>Cannot open %1: larger than %2 GiB</translation>
    </message>
    <message>
        <source>文件的签名多于 %1 个，其余的未检查</source>
        <translation>The file holds more than %1 signatures; the rest were not checked</translation>
    </message>
    <message>
        <source>文件的表单域嵌套超过 %1 层，更深的未检查</source>
        <translation>The file&apos;s form fields nest deeper than %1 levels; the deeper ones were not checked</translation>
    </message>
    <message>
        <source>时间戳服务器：%1</source>
        <translation>Time-stamp authority: %1</translation>
    </message>
    <message>
        <source>摘要：一致，时间戳之前的整个文件未被改动</source>
        <translation>Digest: matches; the whole file before the time stamp is unchanged</translation>
    </message>
    <message>
        <source>摘要：不一致，文件已被改动或时间戳无效</source>
        <translation>Digest: does not match; the file was changed or the time stamp is broken</translation>
    </message>
    <message>
        <source>文档时间戳 %1：%2</source>
        <translation>Document time stamp %1: %2</translation>
    </message>
    <message>
        <source>（未写明时间）</source>
        <translation>(no time given)</translation>
    </message>
    <message>
        <source>文件内嵌的 OCSP 响应，%1</source>
        <translation>OCSP response embedded in the file, %1</translation>
    </message>
    <message>
        <source>文件内嵌的 CRL，%1</source>
        <translation>CRL embedded in the file, %1</translation>
    </message>
    <message>
        <source>级别：PAdES %1</source>
        <translation>Level: PAdES %1</translation>
    </message>
    <message>
        <source>证书“%1”已被吊销</source>
        <translation>the certificate “%1” has been revoked</translation>
    </message>
    <message>
        <source>时间戳服务器证书</source>
        <translation>the time-stamp authority&apos;s certificate</translation>
    </message>
    <message>
        <source>签名者证书</source>
        <translation>the signer&apos;s certificate</translation>
    </message>
    <message>
        <source>签发机构“%1”</source>
        <translation>the issuing authority “%1”</translation>
    </message>
    <message>
        <source>时间戳服务器“%1”</source>
        <translation>the time-stamp authority “%1”</translation>
    </message>
    <message>
        <source>时间戳服务器的签发机构“%1”</source>
        <translation>the time-stamp authority&apos;s issuer “%1”</translation>
    </message>
    <message>
        <source>%1的吊销状态：未检查（文件中没有它的吊销信息）</source>
        <translation>Revocation status of %1: not checked (the file holds no revocation data for it)</translation>
    </message>
    <message>
        <source>%1的吊销状态：未吊销（%2）</source>
        <translation>Revocation status of %1: good (%2)</translation>
    </message>
    <message>
        <source>%1的吊销状态：于 %2 吊销，晚于可信时间 %3，不影响签名（%4）</source>
        <translation>Revocation status of %1: revoked on %2, after the trusted time %3, which leaves the signature standing (%4)</translation>
    </message>
    <message>
        <source>%1的吊销状态：已吊销，于 %2，早于可信时间 %3（%4）</source>
        <translation>Revocation status of %1: revoked on %2, before the trusted time %3 (%4)</translation>
    </message>
    <message>
        <source>%1的吊销状态：已吊销，于 %2，没有更早的可信时间（%3）</source>
        <translation>Revocation status of %1: revoked on %2, with no earlier trusted time (%3)</translation>
    </message>
</context>
<context>
    <name>TemplateFileDialogs</name>
    <message>
        <source>所有文件(*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>新建图章模版</source>
        <translation>New seal template</translation>
    </message>
    <message>
        <source>模版文件(*.cst *.json)</source>
        <translation>Template files (*.cst *.json)</translation>
    </message>
    <message>
        <source>JSON 模版(*.json)</source>
        <translation>JSON templates (*.json)</translation>
    </message>
</context>
<context>
    <name>UserGuide</name>
    <message>
        <source>印艺工坊 用户指南</source>
        <translation>Vermilion User Guide</translation>
    </message>
    <message>
        <source>找不到用户指南 %1</source>
        <translation>The user guide %1 was not found</translation>
    </message>
    <message>
        <source>无法读取用户指南 %1</source>
        <translation>Cannot read the user guide %1</translation>
    </message>
</context>
<context>
    <name>vermilion-render</name>
    <message>
        <source>图片未画出 %1：%2</source>
        <translation>Picture left out %1: %2</translation>
    </message>
    <message>
        <source>注意：模版中较新版本的扩展数据本版本读不懂；设计用到了本版本的扩展字段，这些数据不会写入 %1</source>
        <translation>Note: the template holds extension data of a newer version that this version cannot read; the design uses this version&apos;s extension fields, so that data is not written to %1</translation>
    </message>
    <message>
        <source>无法运行 %1：%2</source>
        <translation>Cannot run %1: %2</translation>
    </message>
    <message>
        <source>注意：%1 为 %2，超出 %3～%4，按 %5 绘制</source>
        <translation>Note: %1 is %2, outside %3–%4; drawn as %5</translation>
    </message>
</context>
<context>
    <name>vermilion::CAboutDlg</name>
    <message>
        <source>印艺工坊(Vermilion)，%1 版</source>
        <translation>Vermilion, version %1</translation>
    </message>
    <message>
        <source>岚舟网络 设计制作</source>
        <translation>Designed and made by Lanzhou Network</translation>
    </message>
    <message>
        <source>字体许可证(&amp;L)</source>
        <translation>Font &amp;Licence</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>关于 印艺工坊</source>
        <translation>About Vermilion</translation>
    </message>
    <message>
        <source>欢迎访问作者网站：&lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;</source>
        <translation>Visit the author&apos;s website: &lt;a href=&quot;%1&quot;&gt;%2&lt;/a&gt;</translation>
    </message>
    <message>
        <source>图章字体 Vermilion Seal Serif 由 Noto Serif CJK SC 裁剪而成，依 SIL 开放字体许可证 1.1 版（SIL Open Font License 1.1）发布。</source>
        <translation>The seal font Vermilion Seal Serif is a subset of Noto Serif CJK SC, released under the SIL Open Font License 1.1.</translation>
    </message>
</context>
<context>
    <name>vermilion::CFontPreview</name>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
</context>
<context>
    <name>vermilion::CMainFrame</name>
    <message>
        <source>刷新显示
刷新</source>
        <translation>Redraw the seal
Refresh</translation>
    </message>
    <message>
        <source>打印预览
预览</source>
        <translation>Print preview
Preview</translation>
    </message>
    <message>
        <source>访问岚舟网络官方网站
作者网站</source>
        <translation>Visit the official Lanzhou Network website
Author&apos;s website</translation>
    </message>
    <message>
        <source>复制图片到剪贴板
复制</source>
        <translation>Copy the picture to the clipboard
Copy</translation>
    </message>
    <message>
        <source>预览区背景颜色
背景</source>
        <translation>Background color of the preview
Background</translation>
    </message>
    <message>
        <source>预览比例
比例</source>
        <translation>Preview zoom
Zoom</translation>
    </message>
    <message>
        <source>还原默认图章颜色
还原颜色</source>
        <translation>Restore the default seal colors
Restore colors</translation>
    </message>
    <message>
        <source>还原所有设置
还原设置</source>
        <translation>Restore all settings
Restore settings</translation>
    </message>
    <message>
        <source>保存图片文件
保存图片</source>
        <translation>Save a picture file
Save picture</translation>
    </message>
    <message>
        <source>保存图片文件
保存</source>
        <translation>Save a picture file
Save</translation>
    </message>
    <message>
        <source>打印图章
打印</source>
        <translation>Print the seal
Print</translation>
    </message>
    <message>
        <source>按实际尺寸把图章盖到PDF文件上
盖章到PDF</source>
        <translation>Stamp the seal on a PDF file at its physical size
Stamp PDF</translation>
    </message>
    <message>
        <source>显示程序信息、版本号和版权信息
关于</source>
        <translation>Show program information, version and copyright
About</translation>
    </message>
    <message>
        <source>退出应用程序；提示保存文档
退出</source>
        <translation>Quit the application; prompts to save documents
Exit</translation>
    </message>
    <message>
        <source>切换到下一个窗格
下一窗格</source>
        <translation>Switch to the next pane
Next pane</translation>
    </message>
    <message>
        <source>切换回上一个窗格
上一窗格</source>
        <translation>Switch back to the previous pane
Previous pane</translation>
    </message>
    <message>
        <source>显示或隐藏状态栏
切换状态栏</source>
        <translation>Show or hide the status bar
Toggle status bar</translation>
    </message>
    <message>
        <source>透明</source>
        <translation>Transparent</translation>
    </message>
    <message>
        <source>白色</source>
        <translation>White</translation>
    </message>
    <message>
        <source>黑色</source>
        <translation>Black</translation>
    </message>
    <message>
        <source>蓝色</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>绿色</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>红色</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>黄色</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>紫色</source>
        <translation>Purple</translation>
    </message>
    <message>
        <source>缩放</source>
        <translation>Fit</translation>
    </message>
    <message>
        <source>印艺工坊</source>
        <translation>Vermilion</translation>
    </message>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>刷新(&amp;R)</source>
        <translation>&amp;Refresh</translation>
    </message>
    <message>
        <source>保存图片(&amp;S)</source>
        <translation>&amp;Save Picture...</translation>
    </message>
    <message>
        <source>复制到剪贴板(&amp;C)</source>
        <translation>&amp;Copy to Clipboard</translation>
    </message>
    <message>
        <source>打开模版(&amp;M)</source>
        <translation>Open Te&amp;mplate...</translation>
    </message>
    <message>
        <source>保存模版</source>
        <translation>Save Template...</translation>
    </message>
    <message>
        <source>打印(&amp;P)</source>
        <translation>&amp;Print...</translation>
    </message>
    <message>
        <source>打印预览</source>
        <translation>Print Preview</translation>
    </message>
    <message>
        <source>盖章到PDF(&amp;D)...</source>
        <translation>Stamp PDF &amp;Document...</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>还原默认颜色(&amp;C)</source>
        <translation>Restore Default &amp;Colors</translation>
    </message>
    <message>
        <source>还原默认设置(&amp;S)</source>
        <translation>Restore Default &amp;Settings</translation>
    </message>
    <message>
        <source>关于本程序(&amp;A)...</source>
        <translation>&amp;About Vermilion...</translation>
    </message>
    <message>
        <source>自定义...</source>
        <translation>Customize...</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>下一窗格</source>
        <translation>Next Pane</translation>
    </message>
    <message>
        <source>上一窗格</source>
        <translation>Previous Pane</translation>
    </message>
    <message>
        <source>状态栏(&amp;S)</source>
        <translation>&amp;Status Bar</translation>
    </message>
    <message>
        <source>工具条</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>图章样式</source>
        <translation>Seal style</translation>
    </message>
    <message>
        <source>模版</source>
        <translation>Templates</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>视图(&amp;V)</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>工具栏和停靠窗口(&amp;T)</source>
        <translation>&amp;Toolbars and Docking Windows</translation>
    </message>
    <message>
        <source>工具(&amp;T)</source>
        <translation>&amp;Tools</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>%1 × %2 像素   %3 × %4 毫米</source>
        <translation>%1 × %2 pixels   %3 × %4 mm</translation>
    </message>
    <message>
        <source>正在绘制印章…</source>
        <translation>Drawing the seal…</translation>
    </message>
    <message>
        <source>印章</source>
        <translation>Seal</translation>
    </message>
    <message>
        <source>打印失败</source>
        <translation>Printing failed</translation>
    </message>
    <message>
        <source>选择要盖章的PDF文件</source>
        <translation>Choose the PDF file to stamp</translation>
    </message>
    <message>
        <source>PDF文档(*.pdf);;所有文件(*)</source>
        <translation>PDF documents (*.pdf);;All files (*)</translation>
    </message>
    <message>
        <source>撤销上一步修改
撤销</source>
        <translation>Undo the last change
Undo</translation>
    </message>
    <message>
        <source>重做撤销的修改
重做</source>
        <translation>Redo the undone change
Redo</translation>
    </message>
    <message>
        <source>编辑(&amp;E)</source>
        <translation>&amp;Edit</translation>
    </message>
    <message>
        <source>还原默认颜色</source>
        <translation>Restore default colors</translation>
    </message>
    <message>
        <source>还原默认设置</source>
        <translation>Restore default settings</translation>
    </message>
    <message>
        <source>修改图章样式</source>
        <translation>Change the seal style</translation>
    </message>
    <message>
        <source>图章样式已修改，退出前要保存为模版吗？</source>
        <translation>The seal style has changed. Save it as a template before quitting?</translation>
    </message>
    <message>
        <source>模版“%1”已修改，退出前要保存吗？</source>
        <translation>The template “%1” has changed. Save it before quitting?</translation>
    </message>
    <message>
        <source>不保存</source>
        <translation>Don&apos;t Save</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>撤销(&amp;U)</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>重做(&amp;R)</source>
        <translation>&amp;Redo</translation>
    </message>
    <message>
        <source>撤销上一步修改</source>
        <translation>Undo the last change</translation>
    </message>
    <message>
        <source>撤销：</source>
        <translation>Undo: </translation>
    </message>
    <message>
        <source>重做撤销的修改</source>
        <translation>Redo the undone change</translation>
    </message>
    <message>
        <source>重做：</source>
        <translation>Redo: </translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>撤销 </source>
        <translation>Undo </translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>重做 </source>
        <translation>Redo </translation>
    </message>
    <message>
        <source>打开模版 </source>
        <translation>Open template </translation>
    </message>
    <message>
        <source>载入模版 </source>
        <translation>Load template </translation>
    </message>
    <message>
        <source>访问作者网站(&amp;W)...</source>
        <translation>Visit the Author&apos;s &amp;Website...</translation>
    </message>
    <message>
        <source>打印失败：%1</source>
        <translation>Printing failed: %1</translation>
    </message>
    <message>
        <source>这个模版含有较新版本的程序保存的扩展数据，本版本读不懂它们。模版现在用到了实际尺寸、椭圆或做旧，只能以本版本的格式保存，那些扩展数据将会丢失。

仍要保存吗？</source>
        <translation>This template holds extension data saved by a newer version of the program, which this version cannot read. The template now uses the physical size, ovals or the aged look, which can only be saved in this version&apos;s format, so that data will be lost.

Save anyway?</translation>
    </message>
    <message>
        <source>打印图章</source>
        <translation>Print Seal</translation>
    </message>
    <message>
        <source>正在打印…</source>
        <translation>Printing…</translation>
    </message>
    <message>
        <source>阅读随程序安装的用户指南
用户指南</source>
        <translation>Read the user guide installed with the program
User Guide</translation>
    </message>
    <message>
        <source>用户指南(&amp;G)</source>
        <translation>User &amp;Guide</translation>
    </message>
    <message>
        <source>显示或隐藏工具栏
切换工具栏</source>
        <translation>Show or hide the toolbar
Toggle toolbar</translation>
    </message>
    <message>
        <source>显示或隐藏图章样式窗格
图章样式</source>
        <translation>Show or hide the seal style pane
Seal style</translation>
    </message>
    <message>
        <source>显示或隐藏模版窗格
模版</source>
        <translation>Show or hide the template pane
Templates</translation>
    </message>
    <message>
        <source>选择工具栏上显示的按钮
自定义</source>
        <translation>Choose the buttons shown on the toolbar
Customize</translation>
    </message>
    <message>
        <source>新建文档
新建</source>
        <translation>Create a new document
New</translation>
    </message>
    <message>
        <source>打开图章模版文件
打开</source>
        <translation>Open a seal template file
Open</translation>
    </message>
    <message>
        <source>剪切选中的内容到剪贴板
剪切</source>
        <translation>Cut the selection to the clipboard
Cut</translation>
    </message>
    <message>
        <source>复制选中的内容到剪贴板
复制</source>
        <translation>Copy the selection to the clipboard
Copy</translation>
    </message>
    <message>
        <source>粘贴剪贴板中的内容
粘贴</source>
        <translation>Paste from the clipboard
Paste</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>清除列表(&amp;C)</source>
        <translation>&amp;Clear List</translation>
    </message>
    <message>
        <source>最近打开(&amp;E)</source>
        <translation>R&amp;ecent Templates</translation>
    </message>
    <message>
        <source>下列未保存设计的草稿无法读取，已移到 %1：

%2</source>
        <translation>These drafts of unsaved designs could not be read and were moved to %1:

%2</translation>
    </message>
    <message>
        <source>恢复未保存的设计</source>
        <translation>Restore unsaved design</translation>
    </message>
    <message>
        <source>无法在 %1 保存草稿：未保存的修改在程序意外退出时会丢失</source>
        <translation>Drafts cannot be kept in %1: unsaved changes would be lost if the program ended unexpectedly</translation>
    </message>
</context>
<context>
    <name>vermilion::CPropertiesWnd</name>
    <message>
        <source>：</source>
        <translation>: </translation>
    </message>
    <message>
        <source>无法读取图片：%1（%2）</source>
        <translation>Cannot read the picture: %1 (%2)</translation>
    </message>
    <message>
        <source>无法读取图片：</source>
        <translation>Cannot read the picture: </translation>
    </message>
    <message>
        <source>图片文件|*.jpg;*.gif;*.png;*.ico|JPG图片(*.jpg)|*.jpg|PNG图片(*.png)|*.png|GIF图片(*.gif)|*.gif|图标文件(*.ico)|*.ico||</source>
        <translation>Picture files|*.jpg;*.gif;*.png;*.ico|JPG pictures (*.jpg)|*.jpg|PNG pictures (*.png)|*.png|GIF pictures (*.gif)|*.gif|Icon files (*.ico)|*.ico||</translation>
    </message>
    <message>
        <source>图章规格</source>
        <translation>Seal</translation>
    </message>
    <message>
        <source>整个图章的规格</source>
        <translation>The size of the whole seal</translation>
    </message>
    <message>
        <source>图章文字</source>
        <translation>Seal texts</translation>
    </message>
    <message>
        <source>指定图章的文字</source>
        <translation>The texts of the seal</translation>
    </message>
    <message>
        <source>图章边框</source>
        <translation>Seal borders</translation>
    </message>
    <message>
        <source>指定图章的圆形边框</source>
        <translation>The round borders of the seal</translation>
    </message>
    <message>
        <source>剪辑区域不画出边框</source>
        <translation>No border is drawn in the clip region</translation>
    </message>
    <message>
        <source>附加图形</source>
        <translation>Extra shapes</translation>
    </message>
    <message>
        <source>100</source>
        <comment>the width of the name column in pixels</comment>
        <translation>130</translation>
    </message>
    <message>
        <source>像真实盖出的印章一样磨损印迹</source>
        <translation>Wears the ink like a real stamped seal</translation>
    </message>
    <message>
        <source>锁定宽高比</source>
        <translation>Lock aspect</translation>
    </message>
    <message>
        <source>是：两边都已设置时，改实际宽度或实际高度，另一边按原来的宽高比跟随（此设置不存入图章）</source>
        <translation>Yes: with both sides set, changing Physical width or Physical height changes the other side so that the aspect stays (a setting of the editor, not stored in the seal)</translation>
    </message>
    <message>
        <source>防伪纹</source>
        <translation>Security pattern</translation>
    </message>
    <message>
        <source>微缩文字</source>
        <translation>Micro-text</translation>
    </message>
    <message>
        <source>外圈以内交织的细线花纹，按实际尺寸印出</source>
        <translation>Fine interlaced lines inside the outer ring, printed at true size</translation>
    </message>
    <message>
        <source>沿外圈内侧的一圈极小文字，放大后可读</source>
        <translation>A ring of tiny text inside the outer ring, readable under magnification</translation>
    </message>
</context>
<context>
    <name>vermilion::CSealFontSelectDlg</name>
    <message>
        <source>字体</source>
        <translation>Font</translation>
    </message>
    <message>
        <source>搜索字体</source>
        <translation>Search fonts</translation>
    </message>
    <message>
        <source>输入字体名称后按回车</source>
        <translation>Type a font name and press Enter</translation>
    </message>
    <message>
        <source>加粗</source>
        <translation>Bold</translation>
    </message>
    <message>
        <source>倾斜</source>
        <translation>Italic</translation>
    </message>
    <message>
        <source>下划线</source>
        <translation>Underline</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>vermilion::CTemplatePane</name>
    <message>
        <source>我的模版</source>
        <translation>My templates</translation>
    </message>
    <message>
        <source>打开模版文件夹</source>
        <translation>Open the template folder</translation>
    </message>
    <message>
        <source>把 .cst 或 .json 模版文件放进模版文件夹，它们就会出现在这里</source>
        <translation>Put .cst or .json template files into the template folder and they appear here</translation>
    </message>
</context>
<context>
    <name>vermilion::CToolbarCustomizeDlg</name>
    <message>
        <source>全部重置(&amp;R)</source>
        <translation>&amp;Reset All</translation>
    </message>
    <message>
        <source>自定义</source>
        <translation>Customize</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>工具条按钮(&amp;B)：</source>
        <translation>Toolbar &amp;buttons:</translation>
    </message>
</context>
<context>
    <name>vermilion::CVermilionView</name>
    <message>
        <source>编辑</source>
        <translation>Edit</translation>
    </message>
    <message>
        <source>剪切(&amp;T)</source>
        <translation>Cu&amp;t</translation>
    </message>
    <message>
        <source>复制(&amp;C)</source>
        <translation>&amp;Copy</translation>
    </message>
    <message>
        <source>粘贴(&amp;P)</source>
        <translation>&amp;Paste</translation>
    </message>
</context>
<context>
    <name>vermilion::DraftRecoveryDialog</name>
    <message>
        <source>恢复未保存的设计</source>
        <translation>Restore Unsaved Designs</translation>
    </message>
    <message>
        <source>程序上次没有正常退出，留下了下列未保存的图章设计。
恢复：在窗口中打开选中的一份，其余的留到下次启动；放弃：删除列出的全部草稿；稍后：留到下次启动再决定。</source>
        <translation>The program did not end normally last time and left these unsaved seal designs.
Restore: open the selected one in the window; the others wait for the next start. Discard: delete all the drafts listed. Later: decide at the next start.</translation>
    </message>
    <message>
        <source>名称</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>原文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>保存时间</source>
        <translation>Kept at</translation>
    </message>
    <message>
        <source>（无）</source>
        <translation>(none)</translation>
    </message>
    <message>
        <source>恢复(&amp;R)</source>
        <translation>&amp;Restore</translation>
    </message>
    <message>
        <source>放弃(&amp;D)</source>
        <translation>&amp;Discard</translation>
    </message>
    <message>
        <source>稍后(&amp;L)</source>
        <translation>&amp;Later</translation>
    </message>
    <message>
        <source>未命名</source>
        <translation>Untitled</translation>
    </message>
</context>
<context>
    <name>vermilion::SignaturesPanel</name>
    <message>
        <source>数字签名</source>
        <translation>Digital signatures</translation>
    </message>
    <message>
        <source>系统的证书库</source>
        <translation>the system&apos;s certificate store</translation>
    </message>
    <message>
        <source>检查签名时信任的根证书（PEM 文件）；不填则用系统的证书库</source>
        <translation>The root certificates trusted when signatures are checked (a PEM file); empty: the system&apos;s certificate store</translation>
    </message>
    <message>
        <source>浏览(&amp;O)...</source>
        <translation>Br&amp;owse...</translation>
    </message>
    <message>
        <source>受信任的根证书(&amp;U):</source>
        <translation>Tr&amp;usted roots:</translation>
    </message>
    <message>
        <source>选择受信任的根证书</source>
        <translation>Choose the trusted root certificates</translation>
    </message>
    <message>
        <source>PEM 证书(*.pem *.crt *.cer);;所有文件(*)</source>
        <translation>PEM certificates (*.pem *.crt *.cer);;All files (*)</translation>
    </message>
    <message>
        <source>%1 的数字签名</source>
        <translation>Digital signatures of %1</translation>
    </message>
    <message>
        <source>正在检查数字签名…</source>
        <translation>Checking the digital signatures…</translation>
    </message>
</context>
<context>
    <name>vermilion::SigningPanel</name>
    <message>
        <source>数字签名(&amp;D)</source>
        <translation>&amp;Digital signature</translation>
    </message>
    <message>
        <source>保存时用证书对盖章后的文件签名；签名的外观就是图章</source>
        <translation>Sign the stamped file with a certificate when saving; the signature looks like the seal</translation>
    </message>
    <message>
        <source>.p12 或 .pfx 文件</source>
        <translation>.p12 or .pfx file</translation>
    </message>
    <message>
        <source>浏览(&amp;B)...</source>
        <translation>&amp;Browse...</translation>
    </message>
    <message>
        <source>可不填</source>
        <translation>Optional</translation>
    </message>
    <message>
        <source>可不填，如 http://…</source>
        <translation>Optional, e.g. http://…</translation>
    </message>
    <message>
        <source>证书(&amp;C):</source>
        <translation>Certi&amp;ficate:</translation>
    </message>
    <message>
        <source>原因(&amp;R):</source>
        <translation>&amp;Reason:</translation>
    </message>
    <message>
        <source>地点(&amp;L):</source>
        <translation>&amp;Location:</translation>
    </message>
    <message>
        <source>时间戳服务器(&amp;T):</source>
        <translation>&amp;Time-stamp server:</translation>
    </message>
    <message>
        <source>选择签名证书</source>
        <translation>Choose the Signing Certificate</translation>
    </message>
    <message>
        <source>PKCS#12 证书(*.p12 *.pfx);;所有文件(*)</source>
        <translation>PKCS#12 certificates (*.p12 *.pfx);;All files (*)</translation>
    </message>
    <message>
        <source>不认证</source>
        <translation>Do not certify</translation>
    </message>
    <message>
        <source>认证：之后不允许任何更改</source>
        <translation>Certify: no changes allowed after</translation>
    </message>
    <message>
        <source>认证：之后只允许填写表单和签名</source>
        <translation>Certify: only filling in forms and signing after</translation>
    </message>
    <message>
        <source>认证：之后允许填写表单、签名和加注释</source>
        <translation>Certify: forms, signing and annotations after</translation>
    </message>
    <message>
        <source>认证签名锁定文档：之后只允许所选的更改；只有还没有签名的文件才能认证</source>
        <translation>A certifying signature locks the document: only the chosen changes are allowed after it; only a file without signatures can be certified</translation>
    </message>
    <message>
        <source>不可见签名：文件上不盖章(&amp;I)</source>
        <translation>&amp;Invisible signature: no seal on the file</translation>
    </message>
    <message>
        <source>只加入数字签名，页面上不出现图章</source>
        <translation>Adds only the digital signature; no seal appears on the pages</translation>
    </message>
    <message>
        <source>认证(&amp;F):</source>
        <translation>Certi&amp;fy:</translation>
    </message>
    <message>
        <source>自动：有时间戳服务器时为 B-T，否则为 B-B</source>
        <translation>Automatic: B-T with a time-stamp server, else B-B</translation>
    </message>
    <message>
        <source>PAdES B-B：只有签名</source>
        <translation>PAdES B-B: the signature alone</translation>
    </message>
    <message>
        <source>PAdES B-T：加上可信时间</source>
        <translation>PAdES B-T: with a trusted time</translation>
    </message>
    <message>
        <source>PAdES B-LT：再内嵌证书链和吊销信息</source>
        <translation>PAdES B-LT: also the certificate chains and revocation data</translation>
    </message>
    <message>
        <source>PAdES B-LTA：再加文档时间戳</source>
        <translation>PAdES B-LTA: also a document time stamp</translation>
    </message>
    <message>
        <source>B-T 及以上需要时间戳服务器；B-LT 和 B-LTA 在签名时从证书写明的 OCSP 或 CRL 地址取得吊销信息，证书已被吊销时不签名</source>
        <translation>B-T and above need a time-stamp server; B-LT and B-LTA fetch revocation data from the OCSP or CRL addresses the certificates name, and do not sign with a revoked certificate</translation>
    </message>
    <message>
        <source>级别(&amp;V):</source>
        <translation>Le&amp;vel:</translation>
    </message>
</context>
<context>
    <name>vermilion::StampPageView</name>
    <message>
        <source>页面与图章</source>
        <translation>Page and seal</translation>
    </message>
</context>
<context>
    <name>vermilion::StampPdfDialog</name>
    <message>
        <source>盖章到PDF - %1</source>
        <translation>Stamp PDF - %1</translation>
    </message>
    <message>
        <source>打开失败 %1：无法显示该 PDF</source>
        <translation>Could not open %1: the PDF cannot be shown</translation>
    </message>
    <message>
        <source>保存盖章后的PDF</source>
        <translation>Save the Stamped PDF</translation>
    </message>
    <message>
        <source>PDF文档(*.pdf)</source>
        <translation>PDF documents (*.pdf)</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source> 毫米</source>
        <translation> mm</translation>
    </message>
    <message>
        <source>本页</source>
        <translation>This page</translation>
    </message>
    <message>
        <source>指定页面</source>
        <translation>Chosen pages</translation>
    </message>
    <message>
        <source>全部页面</source>
        <translation>All pages</translation>
    </message>
    <message>
        <source>骑缝章</source>
        <translation>Across pages (straddle)</translation>
    </message>
    <message>
        <source>如 1,3-5</source>
        <translation>e.g. 1,3-5</translation>
    </message>
    <message>
        <source>保存(&amp;S)...</source>
        <translation>&amp;Save...</translation>
    </message>
    <message>
        <source>页面(&amp;G):</source>
        <translation>Pa&amp;ge:</translation>
    </message>
    <message>
        <source>缩放(&amp;Z):</source>
        <translation>&amp;Zoom:</translation>
    </message>
    <message>
        <source>图章中心 X(&amp;X):</source>
        <translation>Seal center &amp;X:</translation>
    </message>
    <message>
        <source>图章中心 Y(&amp;Y):</source>
        <translation>Seal center &amp;Y:</translation>
    </message>
    <message>
        <source>盖章(&amp;M):</source>
        <translation>Sta&amp;mp:</translation>
    </message>
    <message>
        <source>页码(&amp;P):</source>
        <translation>&amp;Pages:</translation>
    </message>
    <message>
        <source>拖动图章或用方向键（每次0.5毫米）定位；
位置从页面左上角量起。</source>
        <translation>Drag the seal or use the arrow keys (0.5 mm a step) to place it;
positions are measured from the top left corner of the page.</translation>
    </message>
    <message>
        <source>-盖章.pdf</source>
        <translation>-stamped.pdf</translation>
    </message>
    <message>
        <source>正在盖章...</source>
        <translation>Stamping...</translation>
    </message>
    <message>
        <source>已保存：%1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>已取消，未保存</source>
        <translation>Cancelled, nothing saved</translation>
    </message>
    <message>
        <source>%1 已存在。
要替换它吗？</source>
        <translation>%1 already exists.
Do you want to replace it?</translation>
    </message>
    <message>
        <source>适合页面</source>
        <translation>Fit page</translation>
    </message>
    <message>
        <source>盖章到PDF</source>
        <translation>Stamp PDF</translation>
    </message>
    <message>
        <source>正在打开 %1…</source>
        <translation>Opening %1…</translation>
    </message>
    <message>
        <source>数字签名</source>
        <translation>Digital Signature</translation>
    </message>
    <message>
        <source>证书 %1 的密码(&amp;P):</source>
        <translation>&amp;Password of the certificate %1:</translation>
    </message>
    <message>
        <source>请选择签名用的证书文件（.p12 或 .pfx）</source>
        <translation>Choose the certificate file to sign with (.p12 or .pfx)</translation>
    </message>
    <message>
        <source>正在盖章并签名...</source>
        <translation>Stamping and signing...</translation>
    </message>
    <message>
        <source>已签名并保存：%1</source>
        <translation>Signed and saved: %1</translation>
    </message>
    <message>
        <source>密码错误。请重新输入证书 %1 的密码(&amp;P):</source>
        <translation>Wrong password. Enter the password of the certificate %1 again (&amp;P):</translation>
    </message>
    <message>
        <source>按关键字</source>
        <translation>At a keyword</translation>
    </message>
    <message>
        <source>右边</source>
        <translation>Right edge</translation>
    </message>
    <message>
        <source>左边</source>
        <translation>Left edge</translation>
    </message>
    <message>
        <source>保存时一次盖上列表中的全部位置。
选择数字签名时，第一个位置的图章作为签名的外观。</source>
        <translation>Saving stamps every placement in the list in one pass.
With a digital signature, the seal of the first placement is the signature&apos;s appearance.</translation>
    </message>
    <message>
        <source>添加(&amp;A)</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>添加一个位置，从选中的位置复制</source>
        <translation>Add a placement, copied from the selected one</translation>
    </message>
    <message>
        <source>如 甲方（盖章）</source>
        <translation>e.g. Party A (seal)</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>第一处</source>
        <translation>First</translation>
    </message>
    <message>
        <source>最后一处</source>
        <translation>Last</translation>
    </message>
    <message>
        <source>在关键字处盖章(&amp;K)</source>
        <translation>Stamp at the &amp;keyword</translation>
    </message>
    <message>
        <source>添加一个位置：图章盖在找到的关键字上（中心对准关键字，再按偏移移动）</source>
        <translation>Add a placement: the seal goes on the keyword found (centered on it, then moved by the offset)</translation>
    </message>
    <message>
        <source>骑缝位置(&amp;E):</source>
        <translation>Cross-page &amp;edge:</translation>
    </message>
    <message>
        <source>按关键字盖章</source>
        <translation>Stamp at a keyword</translation>
    </message>
    <message>
        <source>关键字(&amp;W):</source>
        <translation>Key&amp;word:</translation>
    </message>
    <message>
        <source>偏移 X/Y:</source>
        <translation>Offset X/Y:</translation>
    </message>
    <message>
        <source>%1, %2 毫米</source>
        <translation>%1, %2 mm</translation>
    </message>
    <message>
        <source>第 %1 页</source>
        <translation>page %1</translation>
    </message>
    <message>
        <source>第 %1 页，%2</source>
        <translation>Page %1, %2</translation>
    </message>
    <message>
        <source>指定页面 %1，%2</source>
        <translation>Pages %1, %2</translation>
    </message>
    <message>
        <source>全部页面，%1</source>
        <translation>All pages, %1</translation>
    </message>
    <message>
        <source>骑缝章（左边），%1，Y %2 毫米</source>
        <translation>Cross-page seal (left edge), %1, Y %2 mm</translation>
    </message>
    <message>
        <source>骑缝章（右边），%1，Y %2 毫米</source>
        <translation>Cross-page seal (right edge), %1, Y %2 mm</translation>
    </message>
    <message>
        <source>关键字“%1”（%2），%3</source>
        <translation>Keyword &quot;%1&quot; (%2), %3</translation>
    </message>
    <message>
        <source>请输入要查找的文字</source>
        <translation>Enter the text to look for</translation>
    </message>
    <message>
        <source>正在查找“%1”…</source>
        <translation>Looking for &quot;%1&quot;…</translation>
    </message>
    <message>
        <source>未找到“%1”</source>
        <translation>&quot;%1&quot; was not found</translation>
    </message>
    <message>
        <source>找到 %1 处：第 %2 页</source>
        <translation>Found %1 times: on page %2</translation>
    </message>
    <message>
        <source>、</source>
        <translation>, </translation>
    </message>
    <message>
        <source>第 %1 个位置：%2</source>
        <translation>Placement %1: %2</translation>
    </message>
    <message>
        <source>删除(&amp;N)</source>
        <translation>Remo&amp;ve</translation>
    </message>
    <message>
        <source>查找(&amp;H)</source>
        <translation>Searc&amp;h</translation>
    </message>
    <message>
        <source>盖章位置(&amp;Q):</source>
        <translation>Placements (&amp;Q):</translation>
    </message>
    <message>
        <source>盖在(&amp;J):</source>
        <translation>Occurrence (&amp;J):</translation>
    </message>
    <message>
        <source>把同样的位置盖到一个文件夹里的每个 PDF 上，写到另一个文件夹（文件名加“-盖章”）；已有的文件不替换；不签名</source>
        <translation>Stamps the same placements on every PDF of a folder, written to another folder (the names get “-盖章”); files already there are not replaced; not signed</translation>
    </message>
    <message>
        <source>批量盖章不签名：请先取消“数字签名”</source>
        <translation>Stamping a folder does not sign: turn off “Digital signature” first</translation>
    </message>
    <message>
        <source>要盖章的 PDF 所在的文件夹</source>
        <translation>The folder of the PDFs to stamp</translation>
    </message>
    <message>
        <source>盖章后的 PDF 保存到</source>
        <translation>Save the stamped PDFs in</translation>
    </message>
    <message>
        <source>%1 中没有 PDF 文件</source>
        <translation>%1 holds no PDF file</translation>
    </message>
    <message>
        <source>批量盖章</source>
        <translation>Stamp a Folder</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>批量盖章：已盖章 %1 个文件，%2 个失败</source>
        <translation>Folder: files stamped: %1; failed: %2</translation>
    </message>
    <message>
        <source>（已取消）</source>
        <translation> (cancelled)</translation>
    </message>
    <message>
        <source>……另有 %1 个失败</source>
        <translation>…and %1 more failed</translation>
    </message>
    <message>
        <source>识别扫描页(&amp;O)</source>
        <translation>Read scanned pages by Read scanned pages (&amp;OCR)amp;OCR</translation>
    </message>
    <message>
        <source>没有文字层的页面（扫描件）用文字识别（OCR）查找关键字；每页约一秒</source>
        <translation>Pages without a text layer (scans) are read by text recognition (OCR) to find the keyword; about a second a page</translation>
    </message>
    <message>
        <source>批量盖章(&amp;U)...</source>
        <translation>Stamp a Fold&amp;er...</translation>
    </message>
</context>
</TS>
