#include "SpokenNews.h"
#include "UiTestPrinting.h"

#include <iterator>
#include <utility>

using S = AssistantStage;

namespace {

constexpr int stageCount = int(AssistantStage::failure) + 1;

} // namespace

class SpokenNewsTest : public QObject {
    Q_OBJECT
private slots:
    // Only the cards that stand for work in progress wait: every card that ends an operation,
    // and every card that asks something of the user, is news at once.
    void stageNewsDelay_data() {
        QTest::addColumn<AssistantStage>("stage");
        QTest::addColumn<bool>("waits");
        const std::pair<S, bool> table[] = {
            {S::initializing, true},
            {S::scanning, true},
            {S::noDevice, false},
            {S::phoneConfirmationRequired, false},
            {S::connectionUnstable, false},
            {S::unsupportedDeviceState, false},
            {S::chooseDevice, false},
            {S::checkingPhone, true},
            {S::appMissing, false},
            {S::appNeedsUpdate, false},
            {S::ready, false},
            {S::alreadyFixed, false},
            {S::fixing, true},
            {S::success, false},
            {S::revoking, true},
            {S::failure, false},
        };
        static_assert(std::size(table) == stageCount);
        for (const auto& [stage, waits] : table)
            QTest::newRow(qPrintable(stageName(stage))) << stage << waits;
    }
    void stageNewsDelay() {
        QFETCH(AssistantStage, stage);
        QFETCH(bool, waits);
        QCOMPARE(::stageNewsDelay(stage), waits ? progressNewsDelay : std::chrono::milliseconds(0));
    }

    // Only a revoke that reached its end (revoking, then ready) leaves its result on the card.
    void stageChangeNotice_data() {
        QTest::addColumn<AssistantStage>("from");
        QTest::addColumn<AssistantStage>("to");
        QTest::addColumn<QString>("notice");
        const QString revoked = QStringLiteral("已撤销修复能力");
        QTest::newRow("revoke verified") << S::revoking << S::ready << revoked;
        // An inspection, or a revoke whose check found the permission already taken back:
        // no revoke ran.
        QTest::newRow("checked, then ready") << S::checkingPhone << S::ready << QString();
        QTest::newRow("revoke failed") << S::revoking << S::failure << QString();
        QTest::newRow("revoke needs the phone's consent")
            << S::revoking << S::phoneConfirmationRequired << QString();
        QTest::newRow("grant verified") << S::fixing << S::success << QString();
        QTest::newRow("ready, then a new check") << S::ready << S::checkingPhone << QString();
    }
    void stageChangeNotice() {
        QFETCH(AssistantStage, from);
        QFETCH(AssistantStage, to);
        QFETCH(QString, notice);
        QCOMPARE(::stageChangeNotice(from, to).value_or(QString()), notice);
    }

    void chooserPhonesWords_data() {
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QString>("words");
        QTest::newRow("two phones") << QStringList{"Xiaomi 14 尾号 5057", "OnePlus 13 尾号 0853"}
                                    << "共 2 台手机：Xiaomi 14 尾号 5057、OnePlus 13 尾号 0853";
        QTest::newRow("three, one without a shown serial")
            << QStringList{"vivo X100 尾号 1A2B", "PJZ110", " Android 手机 尾号 77C1 "}
            << "共 3 台手机：vivo X100 尾号 1A2B、PJZ110、Android 手机 尾号 77C1";
        QTest::newRow("none") << QStringList{} << QString();
    }
    void chooserPhonesWords() {
        QFETCH(QStringList, rows);
        QTEST(::chooserPhonesWords(rows), "words");
    }

    // The confirmation names the phone as its device row reads, never the serial's bullets.
    void revokeConfirmationWords_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("maskedSerial");
        QTest::addColumn<QString>("words");
        const QString message =
            QStringLiteral("撤销后，Zorvan将不能自动恢复异常关闭的无障碍服务。");
        QTest::newRow("named phone") << "OnePlus 13"
                                     << "••••0853" << message + "设备：OnePlus 13 尾号 0853";
        QTest::newRow("short serial, shown as bullets alone")
            << "Xiaomi 14"
            << "••••" << message + "设备：Xiaomi 14";
        QTest::newRow("no phone named") << QString() << QString() << message;
    }
    void revokeConfirmationWords() {
        QFETCH(QString, name);
        QFETCH(QString, maskedSerial);
        const QString message =
            QStringLiteral("撤销后，Zorvan将不能自动恢复异常关闭的无障碍服务。");
        QTEST(::revokeConfirmationWords(message, name, maskedSerial), "words");
    }
};

QTEST_GUILESS_MAIN(SpokenNewsTest)
#include "tst_spoken_news.moc"
