// The interface in English where the system does not speak Chinese, and in
// its Chinese source texts where it does.

#include "DesignChangeText.h"
#include "DesignFailure.h"
#include "DraftRecoveryDialog.h"
#include "FileFailureText.h"
#include "InterfaceLanguage.h"
#include "MainFrame.h"
#include "ModalFixtures.h"
#include "OutputFailure.h"
#include "PictureFailure.h"
#include "PropertiesWnd.h"
#include "SavePictureDialog.h"
#include "SealIntProperty.h"
#include "SealTemplate.h"
#include "StampPdfDialog.h"
#include "TableFailure.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPushButton>
#include <QRegularExpression>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

#include <cerrno>
#include <cstring>
#include <functional>

// Registered so these types can serve as QTest data columns.
Q_DECLARE_METATYPE(vermilion::TemplateFileResult)

using namespace vermilion;

Q_DECLARE_METATYPE(vermilion::InterfaceLanguage)

// The words of one error value.
using FailureWords = std::function<QString()>;
// The words are kept as a function so that each row's text is built only when the test calls it,
// after the row's language is switched on.
Q_DECLARE_METATYPE(FailureWords)

class TestInterfaceLanguage : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void chooseLanguage_data();
    void chooseLanguage();
    void mainWindowTexts_data();
    void mainWindowTexts();
    void typedOptionsMatchInEitherLanguage_data();
    void typedOptionsMatchInEitherLanguage();
    void fileMessages_data();
    void fileMessages();
    void failureWords_data();
    void failureWords();
    void stepTexts_data();
    void stepTexts();
    void mnemonicsFitTheLanguage_data();
    void mnemonicsFitTheLanguage();

private:
    // Settings are written into this temporary directory, so the tests do not read or change the
    // user's own settings.
    QTemporaryDir m_settingsDir;
};

void TestInterfaceLanguage::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
    QVERIFY(m_settingsDir.isValid());
    // Native-format user settings are redirected to the temporary directory for the whole run.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, m_settingsDir.path());
}

void TestInterfaceLanguage::cleanupTestCase()
{
    // The language chosen by the last row would otherwise stay in force, so Chinese is set again
    // at the end.
    UseInterfaceLanguage(InterfaceLanguage::Chinese);
}

void TestInterfaceLanguage::chooseLanguage_data()
{
    QTest::addColumn<QString>("override");
    QTest::addColumn<QLocale>("system");
    QTest::addColumn<InterfaceLanguage>("expected");
    const auto zh = InterfaceLanguage::Chinese;
    const auto en = InterfaceLanguage::English;
    // Without an override, any Chinese locale in any territory gives Chinese, and every other
    // locale, C included, gives English.
    QTest::newRow("zh_CN") << QString() << QLocale(QLocale::Chinese, QLocale::China) << zh;
    QTest::newRow("zh_TW") << QString() << QLocale(QLocale::Chinese, QLocale::Taiwan) << zh;
    QTest::newRow("zh_HK") << QString() << QLocale(QLocale::Chinese, QLocale::HongKong) << zh;
    QTest::newRow("en_US") << QString() << QLocale(QLocale::English, QLocale::UnitedStates) << en;
    QTest::newRow("de_DE") << QString() << QLocale(QLocale::German, QLocale::Germany) << en;
    QTest::newRow("ja_JP") << QString() << QLocale(QLocale::Japanese, QLocale::Japan) << en;
    QTest::newRow("C") << QString() << QLocale::c() << en;
    // An override wins over the system locale. It is trimmed and letter case is ignored (" EN "),
    // a territory and codeset after the language are accepted ("zh_CN.UTF-8"), and a language the
    // program does not have ("fr") falls back to the system locale.
    QTest::newRow("en over zh_CN") << QStringLiteral("en") << QLocale(QLocale::Chinese, QLocale::China) << en;
    QTest::newRow("zh over en_US") << QStringLiteral("zh") << QLocale(QLocale::English, QLocale::UnitedStates) << zh;
    QTest::newRow("zh_CN.UTF-8 over C") << QStringLiteral("zh_CN.UTF-8") << QLocale::c() << zh;
    QTest::newRow("EN over zh_CN") << QStringLiteral(" EN ") << QLocale(QLocale::Chinese, QLocale::China) << en;
    QTest::newRow("unknown: the system") << QStringLiteral("fr") << QLocale(QLocale::Chinese, QLocale::China) << zh;
}

void TestInterfaceLanguage::chooseLanguage()
{
    QFETCH(QString, override);
    QFETCH(QLocale, system);
    QFETCH(InterfaceLanguage, expected);
    QCOMPARE(ChooseInterfaceLanguage(override, system), expected);
}

void TestInterfaceLanguage::mainWindowTexts_data()
{
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::addColumn<QStringList>("menus");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("ready");
    QTest::addColumn<QString>("widthLabel");
    QTest::addColumn<QString>("widthDescription");
    QTest::addColumn<QString>("topArc");
    QTest::addColumn<QString>("paneTitle");
    QTest::newRow("Chinese") << InterfaceLanguage::Chinese
                             << QStringList{QStringLiteral("文件(&F)"), QStringLiteral("编辑(&E)"), QStringLiteral("视图(&V)"),
                                            QStringLiteral("工具(&T)"), QStringLiteral("帮助(&H)")}
                             << QStringLiteral("印艺工坊") << QStringLiteral("就绪") << QStringLiteral("宽度")
                             << QStringLiteral("指定图章宽度") << QStringLiteral("顶部环排") << QStringLiteral("图章样式");
    QTest::newRow("English") << InterfaceLanguage::English
                             << QStringList{QStringLiteral("&File"), QStringLiteral("&Edit"), QStringLiteral("&View"), QStringLiteral("&Tools"),
                                            QStringLiteral("&Help")}
                             << QStringLiteral("Vermilion") << QStringLiteral("Ready") << QStringLiteral("Width")
                             << QStringLiteral("The width of the seal") << QStringLiteral("Arc at top")
                             << QStringLiteral("Seal style");
}

void TestInterfaceLanguage::mainWindowTexts()
{
    QFETCH(InterfaceLanguage, language);
    QFETCH(QStringList, menus);
    QFETCH(QString, title);
    QFETCH(QString, ready);
    QFETCH(QString, widthLabel);
    QFETCH(QString, widthDescription);
    QFETCH(QString, topArc);
    QFETCH(QString, paneTitle);
    // Qt's own Chinese texts may be missing; ours are built in.
    QVERIFY(UseInterfaceLanguage(language) || language == InterfaceLanguage::Chinese);

    // The frame is built after the language is switched, so its menus and panes take their texts
    // in that language.
    CMainFrame frame;
    frame.InitDefaultRecord();
    QStringList shownMenus;
    for (QAction* menu : frame.menuBar()->actions())
        shownMenus.append(menu->text());
    // Menus are checked by containment, so extra menus do not fail the test. The message lists
    // every menu shown.
    for (const QString& menu : menus)
        QVERIFY2(shownMenus.contains(menu), qPrintable(shownMenus.join(QLatin1Char(' '))));
    // Only the start of the title is compared, so anything after the program's name does not
    // matter.
    QVERIFY(frame.windowTitle().startsWith(title));
    QCOMPARE(frame.statusBar()->currentMessage(), ready);

    auto* pane = frame.findChild<CPropertiesWnd*>();
    QVERIFY(pane);
    QCOMPARE(pane->sealWidth()->GetName(), widthLabel);
    QCOMPARE(pane->sealWidth()->GetDescription(), widthDescription);
    // The default seal's first text runs along the top.
    QCOMPARE(pane->textProperties(0).layout->GetOptions().value(1), topArc);
    QCOMPARE(PropertyValueText(pane->textProperties(0).layout), topArc);
    // The dock is found by its object name, not by its type.
    auto* dock = frame.findChild<QDockWidget*>(QStringLiteral("PropertiesPane"));
    QVERIFY(dock);
    QCOMPARE(dock->windowTitle(), paneTitle);
}

void TestInterfaceLanguage::typedOptionsMatchInEitherLanguage_data()
{
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<int>("layout");
    // Layout numbers from these rows: 2 is the bottom arc, 3 is horizontal, and 0 is what a text
    // matching no option gives. English options match in any letter case. The Chinese source text
    // also matches in English, but English text does not match in Chinese.
    QTest::newRow("en: English") << InterfaceLanguage::English << QStringLiteral("Arc at bottom") << 2;
    QTest::newRow("en: English, any case") << InterfaceLanguage::English << QStringLiteral("arc at BOTTOM") << 2;
    QTest::newRow("en: Chinese") << InterfaceLanguage::English << QStringLiteral("底部环排") << 2;
    QTest::newRow("en: neither") << InterfaceLanguage::English << QStringLiteral("Sideways") << 0;
    QTest::newRow("zh: Chinese") << InterfaceLanguage::Chinese << QStringLiteral("横向排列") << 3;
    QTest::newRow("zh: neither") << InterfaceLanguage::Chinese << QStringLiteral("Horizontal") << 0;
}

void TestInterfaceLanguage::typedOptionsMatchInEitherLanguage()
{
    QFETCH(InterfaceLanguage, language);
    QFETCH(QString, typed);
    QFETCH(int, layout);
    UseInterfaceLanguage(language);
    CPropertiesWnd pane;
    // A zeroed record is read from the pane and written back, so the grid holds a full template
    // before a value is typed.
    SealTemplate record{};
    pane.GetSealTemplate(record);
    pane.SetSealTemplate(record);
    // The typed text is set as a string, as a user would type it into the cell.
    pane.textProperties(0).layout->SetValue(QVariant(typed));
    // The value the grid sends for the cell's text.
    const DesignField* field = FindDesignField(FieldGroup::Text, "layout");
    QVERIFY(field);
    SealDesign design{record, {}};
    // CellValue turns the cell's text into the field's value, and the field writes it into text 0
    // of the design.
    field->set(design, 0, CPropertiesWnd::CellValue(*field, pane.textProperties(0).layout));
    record = design.record;
    QCOMPARE(int(record.texts[0].layout), layout);
    // Shown back in the interface's language.
    pane.SetSealTemplate(record);
    // After the record is shown again, the cell reads the option at the stored layout number, in
    // the current language.
    QCOMPARE(PropertyValueText(pane.textProperties(0).layout),
             pane.textProperties(0).layout->GetOptions().value(layout));
}

void TestInterfaceLanguage::fileMessages_data()
{
    // A file that failed is a value (what was done, the path, the system's
    // error number); each program words it in its language. Nothing parses
    // a message, so a path that looks like one stays as it is.
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::addColumn<TemplateFileResult>("failure");
    QTest::addColumn<QString>("shown");
    const auto zh = InterfaceLanguage::Chinese;
    const auto en = InterfaceLanguage::English;
    // Builds a failed file result from a status, a path and an errno value.
    const auto failed = [](TemplateFileStatus status, const char* path, int errorNumber) {
        TemplateFileResult result;
        result.status = status;
        result.path = path;
        result.errorNumber = errorNumber;
        return result;
    };
    const TemplateFileResult denied = failed(TemplateFileStatus::SaveFailed, "/tmp/无权限/图章.cst", EACCES);
    QTest::newRow("zh: denied") << zh << denied << QStringLiteral("保存失败 /tmp/无权限/图章.cst：没有访问权限");
    QTest::newRow("en: denied") << en << denied
                                << QStringLiteral("Could not save /tmp/无权限/图章.cst: permission denied");
    QTest::newRow("en: invalid") << en << failed(TemplateFileStatus::InvalidTemplate, "", 0)
                                 << QStringLiteral("Could not open: not a valid template file");
    // EPROTO has no wording of its own, so it falls back to "system error" followed by the number
    // and the C library's strerror text.
    QTest::newRow("zh: system error") << zh << failed(TemplateFileStatus::OpenFailed, "/a.cst", EPROTO)
                                      << QStringLiteral("打开失败 /a.cst：系统错误 %1（%2）")
                                             .arg(EPROTO)
                                             .arg(QString::fromLocal8Bit(std::strerror(EPROTO)));
    QTest::newRow("en: system error") << en << failed(TemplateFileStatus::OpenFailed, "/a.cst", EPROTO)
                                      << QStringLiteral("Could not open /a.cst: system error %1 (%2)")
                                             .arg(EPROTO)
                                             .arg(QString::fromLocal8Bit(std::strerror(EPROTO)));
    // The path contains the Chinese wording for "permission denied", but the reason shown comes
    // from ENAMETOOLONG, and the path stays as it is.
    QTest::newRow("en: path like a message") << en
                                             << failed(TemplateFileStatus::OpenFailed, "/x：没有访问权限/a.cst", ENAMETOOLONG)
                                             << QStringLiteral("Could not open /x：没有访问权限/a.cst: the path is too long");
    // "%1%2" in the path must appear literally. Substituting arguments into text that contains a
    // path would replace these markers.
    QTest::newRow("en: path with %1") << en << failed(TemplateFileStatus::SaveFailed, "/tmp/%1%2.cst", ENOSPC)
                                      << QStringLiteral("Could not save /tmp/%1%2.cst: not enough disk space");
}

void TestInterfaceLanguage::fileMessages()
{
    QFETCH(InterfaceLanguage, language);
    QFETCH(TemplateFileResult, failure);
    QFETCH(QString, shown);
    UseInterfaceLanguage(language);
    QCOMPARE(TemplateFileFailureText(failure), shown);

    // As the error box shows it.
    QString boxTitle;
    QString boxText;
    // The handler records the title and text of a message box and closes whatever modal appears,
    // so showError() can return.
    test::WhenModal([&](QWidget* modal) {
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxTitle = box->windowTitle();
            boxText = box->text();
        }
        modal->close();
    });
    MessageBoxErrorReporter(nullptr).showError(TemplateFileFailureText(failure));
    QCOMPARE(boxText, shown);
    // The box's title follows the interface language as well.
    QCOMPARE(boxTitle, language == InterfaceLanguage::English ? QStringLiteral("Error") : QStringLiteral("错误"));
}

void TestInterfaceLanguage::failureWords_data()
{
    // The renderer, the exports and the design files hand back a code with
    // its arguments; the words come from one place, in either language, and
    // a path or a library's text is shown as it is.
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::addColumn<FailureWords>("words");
    QTest::addColumn<QString>("shown");
    const auto zh = InterfaceLanguage::Chinese;
    const auto en = InterfaceLanguage::English;

    // Each lambda captures its failure by value, so the rows stay valid after this function
    // returns.
    OutputFailure gif = OutputFailure::Of(OutputFailureCode::GifTooLarge, 65535);
    gif.path = QStringLiteral("/tmp/%1%2.gif");
    QTest::newRow("zh: export") << zh << FailureWords([gif] { return OutputFailureText(gif); })
                                << QStringLiteral("保存失败 /tmp/%1%2.gif：图片太大：GIF 图片的宽和高最多 65535 像素");
    QTest::newRow("en: export") << en << FailureWords([gif] { return OutputFailureText(gif); })
                                << QStringLiteral("Could not save /tmp/%1%2.gif: The picture is too large: a GIF picture "
                                                  "is at most 65535 pixels wide and high");
    OutputFailure palette = OutputFailure::Of(OutputFailureCode::PaletteFailed);
    palette.path = QStringLiteral("/a.gif");
    // The library's own reason is shown unchanged, in parentheses after the program's words.
    QTest::newRow("en: palette") << en << FailureWords([palette] { return OutputFailureText(palette); })
                                 << QStringLiteral("Could not save /a.gif: Encoding the picture failed (Cannot build the palette)");
    OutputFailure written = OutputFailure::File(ENOSPC);
    written.path = QStringLiteral("/a.png");
    // A write error number gives the same wording as in the file messages above.
    QTest::newRow("en: export file") << en << FailureWords([written] { return OutputFailureText(written); })
                                     << QStringLiteral("Could not save /a.png: not enough disk space");
    QTest::newRow("en: outlines") << en << FailureWords([] {
        return OutputCauseText(OutputFailure::Of(OutputFailureCode::OutlineTooComplex, 200));
    }) << QStringLiteral("The outlines are too complex: more than 200 points, nothing written");
    // The fields give width 0 and height 120, shown as "0 × 120".
    const SealSizeFailure small {SealSizeFailureCode::TooSmall, 0, 120, 0};
    QTest::newRow("zh: no seal") << zh << FailureWords([small] { return OutputFailureText(OutputFailure::NoSeal(small)); })
                                 << QStringLiteral("无法画出图章：图章的宽度和高度至少为 1（现在是 0 × 120）");
    QTest::newRow("en: no seal") << en << FailureWords([small] { return NoSealPictureText(small); })
                                 << QStringLiteral("Cannot draw the seal: The width and height of the seal must be at least 1 (now 0 × 120)");
    QTest::newRow("en: picture") << en << FailureWords([] { return PictureFailureText(PictureFailure::Read(ENOENT)); })
                                 << QStringLiteral("The picture file was not found");
    QTest::newRow("en: picture size") << en << FailureWords([] {
        // 256 << 20 bytes is 268435456, shown as 256 MB.
        return PictureFailureText(PictureFailure::Size(9000, 9000, std::int64_t(256) << 20));
    }) << QStringLiteral("The picture is too large (9000 × 9000 pixels, at most 256 MB)");
    QTest::newRow("en: picture wait") << en << FailureWords([] {
        // The wait limit is given in milliseconds, so 5000 is shown as 5 seconds.
        return PictureFailureText(PictureFailure::Of(PictureFailureCode::TimedOut, 5000));
    }) << QStringLiteral("Reading the picture timed out: the file did not answer for more than 5 seconds");
    QTest::newRow("en: design key") << en << FailureWords([] {
        // The key path leads the message, and the expected range is the full 32-bit int range.
        return DesignFailureText(DesignFailure::At(DesignFailureCode::ExpectedInteger, QStringLiteral("texts[2].size")));
    }) << QStringLiteral("texts[2].size: a whole number from -2147483648 to 2147483647 is expected");
    QTest::newRow("en: design file") << en << FailureWords([] {
        TemplateFileResult file;
        file.status = TemplateFileStatus::InvalidTemplate;
        // "%1" in the path and "%2" as the bad value are both shown literally.
        file.path = "/t/%1.json";
        return DesignFileFailureText(file, DesignFailure::Typed(DesignFailureCode::NotAnInteger, QStringLiteral("width"),
                                                                QStringLiteral("%2")));
    }) << QStringLiteral("Could not open /t/%1.json: width: bad value: %2 (a whole number is expected)");
    QTest::newRow("en: table") << en << FailureWords([] {
        TableFailure quote = TableFailure::Of(TableFailureCode::UnclosedQuote);
        // The failing line number is shown as the row number.
        quote.line = 7;
        return TableFailureText(quote);
    }) << QStringLiteral("the quote of row 7 is not closed");
}

void TestInterfaceLanguage::failureWords()
{
    QFETCH(InterfaceLanguage, language);
    QFETCH(FailureWords, words);
    QFETCH(QString, shown);
    UseInterfaceLanguage(language);
    // The words are built here, after the language is switched, not when the row was made.
    QCOMPARE(words(), shown);
}

void TestInterfaceLanguage::stepTexts_data()
{
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::addColumn<QString>("widthStep");
    QTest::addColumn<QString>("layoutStep");
    // In the layout step, text index 0 is shown as 1, and layout 0 to 2 reads as None to the
    // bottom arc.
    QTest::newRow("Chinese") << InterfaceLanguage::Chinese << QStringLiteral("宽度 300 → 200")
                             << QStringLiteral("文字1 排版 无 → 底部环排");
    QTest::newRow("English") << InterfaceLanguage::English << QStringLiteral("Width 300 → 200")
                             << QStringLiteral("Text 1 Layout None → Arc at bottom");
}

// The names of undo steps speak the interface's language.
void TestInterfaceLanguage::stepTexts()
{
    QFETCH(InterfaceLanguage, language);
    QFETCH(QString, widthStep);
    QFETCH(QString, layoutStep);
    UseInterfaceLanguage(language);
    // The record is zero-initialised, so apart from the width every field is 0, and layout 0 is
    // None.
    SealTemplate before{};
    before.width = 300;
    SealExtension extension{};
    SealTemplate after = before;
    after.width = 200;
    QCOMPARE(DescribeDesignChange(before, extension, after, extension).text, widthStep);
    after = before;
    after.texts[0].layout = 2;
    QCOMPARE(DescribeDesignChange(before, extension, after, extension).text, layoutStep);
}


void TestInterfaceLanguage::mnemonicsFitTheLanguage_data()
{
    QTest::addColumn<InterfaceLanguage>("language");
    QTest::newRow("Chinese") << InterfaceLanguage::Chinese;
    QTest::newRow("English") << InterfaceLanguage::English;
}

namespace {

// The key of a text's mnemonic ("&F" gives F; "&&" is a plain ampersand).
QChar Mnemonic(const QString& text)
{
    // The loop stops before the last character, so a trailing '&' gives no key. "&&" is skipped as
    // a pair, so "A&&&B" gives b. The key is lowered so that F and f count as the same. A null
    // QChar means the text has no mnemonic.
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] != QLatin1Char('&'))
            return text[i + 1].toLower();
        ++i;
    }
    return {};
}

} // namespace

// Within each menu no two items share a mnemonic; in English the mnemonic
// is a letter of the word ("&Resolution:"), never the Chinese "(&D)" after
// it; the stamping window's choices are told apart.
void TestInterfaceLanguage::mnemonicsFitTheLanguage()
{
    QFETCH(InterfaceLanguage, language);
    QVERIFY(UseInterfaceLanguage(language) || language == InterfaceLanguage::Chinese);
    const bool english = language == InterfaceLanguage::English;
    // Matches a Chinese-style mnemonic such as "(&D)": a single key in parentheses after the word.
    const QRegularExpression chineseStyle(QStringLiteral("\\(&[^&]\\)"));

    CMainFrame frame;
    frame.InitDefaultRecord();
    QList<QMenu*> menus;
    for (QAction* top : frame.menuBar()->actions())
        if (top->menu())
            menus << top->menu();
    // Submenus are appended to `menus` during the walk, and the index loop reads the size each
    // time, so nested menus are checked too.
    for (int i = 0; i < menus.size(); ++i) {
        // A fresh table per menu means keys only clash within one menu, never across menus.
        QHash<QChar, QString> keys;
        for (QAction* item : menus[i]->actions()) {
            // Separators and hidden items take no key, so they are left out of the clash check.
            if (item->isSeparator() || !item->isVisible())
                continue;
            if (item->menu())
                menus << item->menu();
            const QString text = item->text();
            const QChar key = Mnemonic(text);
            if (!key.isNull()) {
                QVERIFY2(!keys.contains(key), qPrintable(QStringLiteral("%1: %2 and %3").arg(menus[i]->title(), keys.value(key), text)));
                keys.insert(key, text);
            }
            if (english)
                QVERIFY2(!chineseStyle.match(text).hasMatch(), qPrintable(text));
        }
    }
    // The translation of the picture dialog's resolution label must still have a mnemonic and, in
    // English, must not use the Chinese style.
    const QString resolution = QCoreApplication::translate("SavePictureDialog", "分辨率(&D):");
    QVERIFY(!Mnemonic(resolution).isNull());
    if (english)
        QVERIFY2(!chineseStyle.match(resolution).hasMatch(), qPrintable(resolution));

    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("one.pdf"));
    {
        QPdfWriter writer(pdf);
        writer.setPageSize(QPageSize(QPageSize::A4));
        QPainter painter(&writer);
        painter.drawText(QPointF(100, 100), QStringLiteral("1"));
    }
    SealTemplate record {};
    record.width = record.height = 100;
    // A 100 × 100 seal stamped at 20 × 20 physical size is enough for the dialog to load the
    // one-page PDF.
    StampPdfDialog stamp(pdf, record, SealExtension{}, PhysicalSize{20, 20});
    QVERIFY(stamp.isLoaded());
    QComboBox* modes = stamp.modeSelector();
    // No mode's text may contain another's, ignoring letter case, so each choice can be told
    // apart. A text compared with itself is skipped.
    for (int a = 0; a < modes->count(); ++a)
        for (int b = 0; b < modes->count(); ++b)
            QVERIFY2(a == b || !modes->itemText(b).contains(modes->itemText(a), Qt::CaseInsensitive),
                     qPrintable(modes->itemText(a) + QStringLiteral(" / ") + modes->itemText(b)));

    // The offer of drafts left by a crash: its buttons told apart by key, in
    // English words throughout.
    DraftRecoveryDialog drafts({DraftInfo {QStringLiteral("x"), {}, {}, QDateTime::currentDateTime(), 1}});
    QStringList texts {drafts.windowTitle()};
    QHash<QChar, QString> keys;
    for (const QPushButton* button : drafts.findChildren<QPushButton*>()) {
        const QChar key = Mnemonic(button->text());
        // Every button needs a mnemonic, and no two buttons may share one.
        QVERIFY2(!key.isNull() && !keys.contains(key), qPrintable(button->text()));
        keys.insert(key, button->text());
        texts << button->text();
    }
    // The dialog has exactly three buttons, each with its own key.
    QCOMPARE(keys.size(), 3);
    // Labels, column headers and the cells of the one draft row are gathered with the title, so
    // all of the dialog's visible text is checked.
    for (const QLabel* label : drafts.findChildren<QLabel*>())
        texts << label->text();
    for (int c = 0; c < drafts.list()->columnCount(); ++c)
        texts << drafts.list()->headerItem()->text(c);
    for (int c = 0; c < drafts.list()->columnCount(); ++c)
        texts << drafts.list()->topLevelItem(0)->text(c);
    // U+4E00 to U+9FFF is the block of common CJK ideographs, so any Chinese character in the
    // English texts fails the test.
    const QRegularExpression chinese(QStringLiteral("[\\x{4e00}-\\x{9fff}]"));
    for (const QString& text : texts) {
        if (english)
            QVERIFY2(!chinese.match(text).hasMatch() && !chineseStyle.match(text).hasMatch(), qPrintable(text));
    }
}

QTEST_MAIN(TestInterfaceLanguage)
#include "test_interface_language.moc"
