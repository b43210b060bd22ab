// Tables of a batch run: CSV as RFC 4180 has it, TSV, JSON arrays, and the
// encodings a spreadsheet program saves (UTF-8 with or without its mark,
// UTF-16, GBK), the rest refused with a message.

#include "DesignTable.h"

#include <QBuffer>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTest>

using namespace vermilion;

using Rows = QList<QStringList>;

namespace {

// Flattens a parsed table to its cell lists alone, so a whole table compares against a Rows
// literal in one QCOMPARE; row numbers and row errors are dropped here and checked separately
// where a test needs them.
Rows Cells(const DesignTable& table)
{
    Rows rows;
    for (const DesignTableRow& row : table.rows)
        rows << row.cells;
    return rows;
}

} // namespace

// Each slot ending in _data fills a table whose rows QTest runs through the slot of the same name,
// once per row; the other slots each check one case.
class TestDesignTable : public QObject {
    Q_OBJECT

private slots:
    void csv_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("tab");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<QList<int>>("numbers");
        const QStringList ab{QStringLiteral("a"), QStringLiteral("b")};
        QTest::newRow("plain, LF") << QByteArray("a,b\n1,2\n3,4\n") << false << ab
                                   << Rows{{"1", "2"}, {"3", "4"}} << QList<int>{2, 3};
        QTest::newRow("CRLF, no last line break") << QByteArray("a,b\r\n1,2\r\n3,4") << false << ab
                                                  << Rows{{"1", "2"}, {"3", "4"}} << QList<int>{2, 3};
        QTest::newRow("quoted comma and quote") << QByteArray("a,b\n\"x, y\",\"say \"\"hi\"\"\"\n") << false << ab
                                                << Rows{{"x, y", "say \"hi\""}} << QList<int>{2};
        QTest::newRow("quoted line breaks count lines") << QByteArray("a,b\n\"1\r\n2\",x\n3,y\n") << false << ab
                                                        << Rows{{"1\r\n2", "x"}, {"3", "y"}} << QList<int>{2, 4};
        // The three leading bytes are the UTF-8 byte order mark; it has to be dropped, or the
        // first column name would not compare equal to "a".
        QTest::newRow("UTF-8 mark, Chinese") << QByteArray("\xEF\xBB\xBF" "a,b\n甲,乙\n") << false << ab
                                             << Rows{{"甲", "乙"}} << QList<int>{2};
        QTest::newRow("blank lines skipped") << QByteArray("a,b\n\n1,2\n\n") << false << ab << Rows{{"1", "2"}}
                                             << QList<int>{3};
        // A row with fewer values than columns is padded with empty strings up to the column count
        // instead of failing.
        QTest::newRow("short row filled") << QByteArray("a,b\n1\n") << false << ab << Rows{{"1", ""}} << QList<int>{2};
        QTest::newRow("empty cells") << QByteArray("a,b\n,\n") << false << ab << Rows{{"", ""}} << QList<int>{2};
        QTest::newRow("TSV with a quoted tab") << QByteArray("a\tb\n\"x\ty\"\t2\n") << true << ab << Rows{{"x\ty", "2"}}
                                               << QList<int>{2};
        // Only the header names are expected trimmed of surrounding spaces here.
        QTest::newRow("header trimmed") << QByteArray(" a , b \n1,2\n") << false << ab << Rows{{"1", "2"}} << QList<int>{2};
    }

    void csv()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, tab);
        QFETCH(QStringList, columns);
        QFETCH(Rows, rows);
        QFETCH(QList<int>, numbers);
        TableFailure error;
        // As every call here uses it, the second argument selects JSON and the third selects tabs;
        // the failure fills error, whose text then labels a failed check.
        const std::optional<DesignTable> table = ParseDesignTable(bytes, false, tab, &error);
        QVERIFY2(table, qPrintable(TableFailureText(error)));
        QCOMPARE(table->columns, columns);
        QCOMPARE(Cells(*table), rows);
        QList<int> got;
        for (const DesignTableRow& row : table->rows) {
            got << row.number;
            QVERIFY(!row.error.failed());
        }
        // Every row must be free of its own error, and the collected line numbers must match in
        // order.
        QCOMPARE(got, numbers);
    }

    void refused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("json");
        QTest::addColumn<TableFailureCode>("code");
        // The expected text is only a prefix, because some messages append the parser's own detail
        // after it.
        QTest::addColumn<QString>("error"); // how the words shown start
        QTest::newRow("quote left open") << QByteArray("a,b\n1,\"2\n3,4\n") << false << TableFailureCode::UnclosedQuote
                                         << "第 2 行的引号没有结束";
        // Input of blank lines only counts as empty, since blank lines give no header.
        QTest::newRow("empty") << QByteArray("\n\n") << false << TableFailureCode::Empty << "表格是空的";
        QTest::newRow("column twice") << QByteArray("a,a\n1,2\n") << false << TableFailureCode::DuplicateColumn << "列名重复：a";
        // Per the row's name these bytes decode as neither encoding, so the table is refused
        // instead of being read with some guessed encoding.
        QTest::newRow("neither UTF-8 nor GB18030") << QByteArray("a\n\x81\x20\n") << false
                                                   << TableFailureCode::UnknownEncoding << "表格的编码无法识别";
        QTest::newRow("JSON not an array") << QByteArray(R"({"a": 1})") << true << TableFailureCode::JsonNotArray
                                           << "JSON 表格应为对象的数组";
        QTest::newRow("JSON broken") << QByteArray(R"([{"a": 1})") << true << TableFailureCode::JsonInvalid << "JSON 无效";
        // The fault is on the second line; the expected prefix shows the parser's message
        // following the fixed words.
        QTest::newRow("JSON broken, where") << QByteArray("[{\"a\": 1},\n {\"a\": }]") << true << TableFailureCode::JsonInvalid
                                            << "JSON 无效：syntax error";
        // A repeated key refuses the whole table, unlike the per-row faults in jsonTable, and the
        // message names the top-level item (2) and the key.
        QTest::newRow("JSON key twice") << QByteArray("[{\"a\": 1},\n {\"a\": 2, \"b\": 3, \"a\": 4}]") << true
                                        << TableFailureCode::DuplicateKey << "第 2 行：同一个对象中的键 a 出现了两次";
        // A repeat inside a nested object is caught too and is reported against the top-level item
        // that holds it.
        QTest::newRow("JSON key twice, deeper") << QByteArray(R"([{"a": {"x": 1, "x": 2}}])") << true
                                                << TableFailureCode::DuplicateKey << "第 1 行：同一个对象中的键 x";
        QTest::newRow("JSON a number on top") << QByteArray("7") << true << TableFailureCode::JsonNotArray
                                              << "JSON 表格应为对象的数组";
    }

    void refused()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, json);
        QFETCH(TableFailureCode, code);
        QFETCH(QString, error);
        TableFailure failure;
        // The parse must return no table at all, leaving only the failure to inspect.
        QVERIFY(!ParseDesignTable(bytes, json, false, &failure));
        QCOMPARE(int(failure.code), int(code));
        // Only invalid JSON is required to carry a position, and both line and column count from
        // 1.
        if (code == TableFailureCode::JsonInvalid)
            QVERIFY2(failure.line > 0 && failure.column > 0, qPrintable(TableFailureText(failure)));
        const QString shown = TableFailureText(failure);
        QVERIFY2(shown.startsWith(error), qPrintable(shown));
    }

    // A row with more values than columns fails alone.
    void rowWithTooManyValues()
    {
        TableFailure error;
        // Row 1 has three values for two columns: that row carries TooManyValues while the table
        // is still returned and row 2 parses cleanly.
        const std::optional<DesignTable> table = ParseDesignTable("a,b\n1,2,3\n4,5\n", false, false, &error);
        QVERIFY(table);
        QCOMPARE(table->rows.size(), std::size_t(2));
        QCOMPARE(int(table->rows[0].error.code), int(TableFailureCode::TooManyValues));
        QCOMPARE(TableFailureText(table->rows[0].error), QStringLiteral("有 3 个值，但只有 2 列"));
        QVERIFY(!table->rows[1].error.failed());
    }

    // What a spreadsheet program on a Chinese system saves: GBK, and UTF-16 with its mark.
    void chineseEncodings()
    {
        const QString text = QStringLiteral("id,texts[0].content\n1,甲乙丙有限公司\n");
        // A spreadsheet's GBK bytes are valid GB18030, so the GB18030 encoder stands for them; the
        // check fails loudly on a Qt lacking the codec rather than passing without testing it.
        QStringEncoder gbk("GB18030");
        QVERIFY2(gbk.isValid(), "this Qt has no GB18030 codec");
        TableFailure error;
        std::optional<DesignTable> table = ParseDesignTable(gbk.encode(text), false, false, &error);
        QVERIFY2(table, qPrintable(TableFailureText(error)));
        QCOMPARE(table->rows.at(0).cells.at(1), QStringLiteral("甲乙丙有限公司"));

        QStringEncoder utf16(QStringConverter::Utf16LE);
        // The encoder writes no byte order mark, so FF FE is prepended by hand; the parser relies
        // on that mark to recognise UTF-16.
        table = ParseDesignTable(QByteArray("\xFF\xFE") + QByteArray(utf16.encode(text)), false, false, &error);
        QVERIFY2(table, qPrintable(TableFailureText(error)));
        QCOMPARE(table->rows.at(0).cells.at(1), QStringLiteral("甲乙丙有限公司"));
    }

    // The reading goes piece by piece: records, line breaks (CR LF) and
    // characters of several bytes cut by the pieces' ends read as one, in
    // every encoding, and the rows come one by one, as many as asked for.
    void rowsAcrossPieces_data()
    {
        QTest::addColumn<QString>("encoding");
        QTest::newRow("UTF-8") << "UTF-8";
        QTest::newRow("GB18030") << "GB18030";
        QTest::newRow("UTF-16LE") << "UTF-16LE";
    }

    void rowsAcrossPieces()
    {
        QFETCH(QString, encoding);
        // Rows of ragged lengths, so that the pieces end everywhere.
        QString text = QStringLiteral("id,texts[0].content\r\n");
        QList<QStringList> expected;
        for (int i = 0; i < 6000; ++i) {
            // i % 7 repeats the four characters 0 to 6 times, so row lengths vary; e.g. i = 8
            // gives one repeat then 公司"8", whose quotes are doubled below for CSV.
            const QString name = QStringLiteral("甲乙丙丁").repeated(i % 7) + QStringLiteral("公司\"%1\"").arg(i);
            QString quoted = name;
            quoted.replace(QLatin1String("\""), QLatin1String("\"\""));
            text += QStringLiteral("%1,\"%2\"\r\n").arg(i).arg(quoted);
            expected << QStringList{QString::number(i), name};
        }
        QStringEncoder encoder(encoding.toLatin1().constData());
        QVERIFY(encoder.isValid());
        QByteArray bytes = encoder.encode(text);
        if (encoding == QLatin1String("UTF-16LE"))
            bytes.prepend("\xFF\xFE");
        // Guards that the text is large enough to be read in many pieces, so pieces cut records,
        // CR LF pairs and multibyte characters.
        QVERIFY(bytes.size() > 4 * 64 * 1024);
        TableFailure error;
        const std::optional<DesignTable> table = ParseDesignTable(bytes, false, false, &error);
        QVERIFY2(table, qPrintable(TableFailureText(error)));
        QCOMPARE(Cells(*table), expected);
        QCOMPARE(table->rows.back().number, 6001);

        // Stopped after three rows: three rows given, no failure.
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        int given = 0;
        // The first callback accepts the string list it is given; the row callback returns false
        // to stop: given goes 1, 2, 3, and 3 < 3 is false, so reading ends after the third row,
        // returns true and leaves error unset.
        QVERIFY(ReadDesignTableRows(
            buffer, DesignTableKind::Csv, &error, [](const QStringList&) { return true; },
            [&given](DesignTableRow&&) { return ++given < 3; }));
        QCOMPARE(given, 3);
        QVERIFY(!error.failed());
    }

    // JSON numbers as a cell shows them: whole numbers in digits (also past
    // what a double holds), others in their shortest exact form.
    void jsonNumbers()
    {
        TableFailure error;
        // 2.0 is whole and shows as "2"; 12345678901234567890 lies beyond a double's exact
        // integers (2^53) yet keeps every digit; 1e-300 keeps its exponent form.
        const std::optional<DesignTable> table = ParseDesignTable(
            R"([{"a": 0.1}, {"a": 1e-300}, {"a": 12345678901234567890}, {"a": -40}, {"a": 2.0}, {"a": 40.5}])", true, false,
            &error);
        QVERIFY2(table, qPrintable(TableFailureText(error)));
        QCOMPARE(Cells(*table), (Rows{{"0.1"}, {"1e-300"}, {"12345678901234567890"}, {"-40"}, {"2"}, {"40.5"}}));
    }

    // A text table whose name does not say its separator (.txt, a
    // spreadsheet's "Unicode text": UTF-16 with its mark and tabs): the
    // header line chooses tabs or commas, quoted ones not counted.
    void separatorFromTheHeader_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<Rows>("rows");
        QStringEncoder utf16(QStringConverter::Utf16LE);
        // Tabs are chosen from the header, so the comma inside the cell stays part of its text.
        QTest::newRow("Unicode text: UTF-16, tabs")
            << QByteArray("\xFF\xFE" + QByteArray(utf16.encode(QStringLiteral("id\ttexts[0].content\r\n1\t甲, 乙公司\r\n"))))
            << QStringList{"id", "texts[0].content"} << Rows{{"1", "甲, 乙公司"}};
        // The header has a comma and no tab, so commas separate and the tab in the data stays
        // inside the cell.
        QTest::newRow("commas") << QByteArray("a,b\n1\t2,3\n") << QStringList{"a", "b"} << Rows{{"1\t2", "3"}};
        // The comma inside quotes is not counted, leaving the single tab to choose tabs.
        QTest::newRow("tabs, a quoted comma in the header") << QByteArray("\"a,b\"\tc\n1\t2\n")
                                                            << QStringList{"a,b", "c"} << Rows{{"1", "2"}};
        QTest::newRow("commas, a quoted tab in the header") << QByteArray("\"a\tb\",c\n1,2\n")
                                                            << QStringList{"a\tb", "c"} << Rows{{"1", "2"}};
        // A header with neither separator gives a single column.
        QTest::newRow("one column") << QByteArray("id\n1\n") << QStringList{"id"} << Rows{{"1"}};
    }

    void separatorFromTheHeader()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, columns);
        QFETCH(Rows, rows);
        TableFailure error;
        // This overload takes the table kind in place of the two flags.
        const std::optional<DesignTable> table = ParseDesignTable(bytes, DesignTableKind::Text, &error);
        QVERIFY2(table, qPrintable(TableFailureText(error)));
        QCOMPARE(table->columns, columns);
        QCOMPARE(Cells(*table), rows);
        // The extension picks the kind, and the upper-case .CSV still gives Csv.
        QVERIFY(DesignTableKindOf(QStringLiteral("rows.txt")) == DesignTableKind::Text);
        QVERIFY(DesignTableKindOf(QStringLiteral("rows.CSV")) == DesignTableKind::Csv);
    }

    // A JSON table: its keys are the columns, numbers and switches become text, a wrong item fails its row.
    void jsonTable()
    {
        TableFailure error;
        // Columns are the keys in the order first seen: two from item 1, two more from item 2, one
        // from item 4; a key an object lacks leaves its cell empty, and 30 and true become "30"
        // and "true".
        const std::optional<DesignTable> table = ParseDesignTable(
            R"([{"id": "a", "texts[1].size": 30}, {"id": "b", "aged.on": true, "physicalSize.widthMm": 40.5}, 7,
                {"id": "d", "texts[0].content": ["x"]}, {"id": null}])",
            true, false, &error);
        QVERIFY2(table, qPrintable(TableFailureText(error)));
        QCOMPARE(table->columns, (QStringList{"id", "texts[1].size", "aged.on", "physicalSize.widthMm", "texts[0].content"}));
        QCOMPARE(table->rows.size(), std::size_t(5));
        QCOMPARE(table->rows[0].cells, (QStringList{"a", "30", "", "", ""}));
        QCOMPARE(table->rows[1].cells, (QStringList{"b", "", "true", "40.5", ""}));
        // The bare 7 fails its own row, which still keeps its place and gets one cell per column.
        QCOMPARE(int(table->rows[2].error.code), int(TableFailureCode::RowNotObject));
        QCOMPARE(table->rows[2].cells.size(), qsizetype(5));
        // An array value fails the row with CellNotValue, and the failure names the offending key.
        QCOMPARE(int(table->rows[3].error.code), int(TableFailureCode::CellNotValue));
        QCOMPARE(table->rows[3].error.name, QStringLiteral("texts[0].content"));
        // A null value does not fail its row; row numbers follow item positions, so the fifth item
        // is row 5.
        QVERIFY(!table->rows[4].error.failed());
        QCOMPARE(table->rows[4].number, 5);
    }
};

// Builds main with a non-GUI application object; the moc include below is needed because the
// Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestDesignTable)
#include "test_design_table.moc"
