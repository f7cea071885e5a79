/*
 * Checks that an empty diagnostics log is shown as a fixed placeholder sentence, while one-line
 * and multi-line logs come back unchanged.
 */
#include "DiagnosticsLogText.h"

#include <QTest>

class DiagnosticsLogTextTest : public QObject {
    Q_OBJECT
private slots:
    void viewText_data() {
        QTest::addColumn<QString>("diagnosticsText");
        QTest::addColumn<QString>("shown");

        QTest::newRow("empty log") << ""
                                   << "暂时没有诊断日志。";
        QTest::newRow("one line") << "2024-05-01T10:00:00.000  手机连接组件初始化成功"
                                  << "2024-05-01T10:00:00.000  手机连接组件初始化成功";
        // The line break must survive, since the log is handed to the view as one text.
        QTest::newRow("two lines kept whole") << "a\nb"
                                              << "a\nb";
    }
    void viewText() {
        QFETCH(QString, diagnosticsText);
        QFETCH(QString, shown);
        QCOMPARE(diagnosticsLogViewText(diagnosticsText), shown);
    }
};

QTEST_GUILESS_MAIN(DiagnosticsLogTextTest)
#include "tst_diagnostics_log_text.moc"
