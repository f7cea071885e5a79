// The words a screen reader hears for composed rows and headers.

#include "SpokenText.h"

#include <QTest>

class SpokenTextTest : public QObject {
    Q_OBJECT
private slots:
    void statusWords_data() {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("words");
        QTest::newRow("done") << "done"
                              << "已完成";
        QTest::newRow("current") << "current"
                                 << "当前步骤";
        QTest::newRow("pending") << "pending"
                                 << "未完成";
        QTest::newRow("running") << "running"
                                 << "进行中";
        QTest::newRow("error") << "error"
                               << "出错";
        QTest::newRow("unknown: nothing made up") << "paused"
                                                  << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void statusWords() {
        QFETCH(QString, status);
        QTEST(stepStatusWords(status), "words");
    }

    void numberWords() {
        QCOMPARE(stepNumberWords(1), "第 1 步");
        QCOMPARE(stepNumberWords(12), "第 12 步");
    }

    void rows_data() {
        QTest::addColumn<QString>("leading");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("trailing");
        QTest::addColumn<QString>("words");
        QTest::newRow("label and value") << ""
                                         << "设备" << phoneNameWords("Xiaomi 14", "••••2C4D") << ""
                                         << "设备：Xiaomi 14 ••••2C4D";
        QTest::newRow("badge after the value") << ""
                                               << "自动恢复"
                                               << "已开启"
                                               << "已验证"
                                               << "自动恢复：已开启，已验证";
        QTest::newRow("status glyph") << stepStatusWords("done") << ""
                                      << "使用支持数据传输的数据线"
                                      << ""
                                      << "已完成：使用支持数据传输的数据线";
        QTest::newRow("step number") << stepNumberWords(1) << ""
                                     << "重新插拔数据线"
                                     << ""
                                     << "第 1 步：重新插拔数据线";
        QTest::newRow("status word shown after the label") << ""
                                                           << ""
                                                           << "写入修复授权"
                                                           << "进行中"
                                                           << "写入修复授权，进行中";
        QTest::newRow("empty value: the label alone") << ""
                                                      << "系统"
                                                      << ""
                                                      << ""
                                                      << "系统";
        QTest::newRow("empty value, badge") << ""
                                            << "Zorvan"
                                            << " "
                                            << "未安装"
                                            << "Zorvan：未安装";
        QTest::newRow("nothing") << ""
                                 << ""
                                 << ""
                                 << ""
                                 << "";
    }
    void rows() {
        QFETCH(QString, leading);
        QFETCH(QString, label);
        QFETCH(QString, value);
        QFETCH(QString, trailing);
        QTEST(rowWords({leading, label, value, trailing}), "words");
    }

    void phoneNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("words");
        QTest::newRow("name and serial") << "OPPO Find X8"
                                         << "••••HJ2F"
                                         << "OPPO Find X8 ••••HJ2F";
        QTest::newRow("no serial") << "OPPO Find X8"
                                   << ""
                                   << "OPPO Find X8";
        QTest::newRow("no name") << ""
                                 << "••••HJ2F"
                                 << "••••HJ2F";
    }
    void phoneNames() {
        QFETCH(QString, name);
        QFETCH(QString, serial);
        QTEST(phoneNameWords(name, serial), "words");
    }

    // Title then hint (a checklist entry) or title then subtitle (a header, a notice): a mark
    // between them, none added after a title that ends in its own.
    void titleThenText_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("header");
        QTest::newRow("both") << "打开手机的 USB 调试"
                              << "在开发者选项中开启"
                              << "打开手机的 USB 调试，在开发者选项中开启"
                              << "打开手机的 USB 调试。在开发者选项中开启";
        QTest::newRow("title ends in a mark") << "完成了！"
                                              << "可以断开手机"
                                              << "完成了！可以断开手机"
                                              << "完成了！可以断开手机";
        QTest::newRow("no text") << "连接你的 Android 手机"
                                 << ""
                                 << "连接你的 Android 手机"
                                 << "连接你的 Android 手机";
        QTest::newRow("no title") << ""
                                  << "完成前请不要拔掉数据线"
                                  << "完成前请不要拔掉数据线"
                                  << "完成前请不要拔掉数据线";
    }
    void titleThenText() {
        QFETCH(QString, title);
        QFETCH(QString, text);
        QTEST(titleAndHintWords(title, text), "hint");
        QTEST(headerWords(title, text), "header");
    }
};

QTEST_MAIN(SpokenTextTest)
#include "tst_spoken_text.moc"
