// The words a screen reader hears for composed rows and headers.

#include "SpokenText.h"

#include <QTest>

Q_DECLARE_METATYPE(ChecklistCardText)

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
                                         << "设备：Xiaomi 14 尾号 2C4D";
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
        // The bullets are never read out, one by one.
        QTest::newRow("name and serial") << "OPPO Find X8"
                                         << "••••HJ2F"
                                         << "OPPO Find X8 尾号 HJ2F";
        QTest::newRow("no serial") << "OPPO Find X8"
                                   << ""
                                   << "OPPO Find X8";
        QTest::newRow("no name") << ""
                                 << "••••HJ2F"
                                 << "尾号 HJ2F";
        QTest::newRow("serial too short to show") << "Android 手机"
                                                  << "••••"
                                                  << "Android 手机";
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

    // A new stage's announcement: title, subtitle, the phone the card names, the lines read with
    // it and the card's notice, as sentences.
    void stageAnnouncement_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<QString>("warning");
        QTest::addColumn<QStringList>("details");
        QTest::addColumn<QString>("words");
        QTest::newRow("subtitle ends in a mark, then the phone")
            << "手机已连接，可以开始修复"
            << "修复会为Zorvan开启自动恢复能力，通常几秒钟即可完成。"
            << "Xiaomi Redmi Note 12"
            << "" << QStringList{}
            << "手机已连接，可以开始修复。修复会为Zorvan开启自动恢复能力，通常几秒钟即可完成。"
               "Xiaomi Redmi Note 12";
        QTest::newRow("subtitle without a mark")
            << "请选择要修复的手机"
            << "检测到多台手机"
            << "OPPO Find X8"
            << "" << QStringList{} << "请选择要修复的手机。检测到多台手机。OPPO Find X8";
        QTest::newRow("no phone") << "正在查找手机"
                                  << "请使用数据线连接 Android 手机。"
                                  << ""
                                  << "" << QStringList{}
                                  << "正在查找手机。请使用数据线连接 Android 手机。";
        QTest::newRow("no subtitle")
            << "Zorvan已具备自动恢复能力"
            << " "
            << "vivo X100 Pro"
            << "" << QStringList{} << "Zorvan已具备自动恢复能力。vivo X100 Pro";
        QTest::newRow("phone, then the warning")
            << "正在为Zorvan开启恢复能力"
            << "通常几秒内完成，请保持手机解锁。"
            << "Xiaomi 14"
            << "完成前请不要拔掉数据线，也不要锁定手机" << QStringList{}
            << "正在为Zorvan开启恢复能力。通常几秒内完成，请保持手机解锁。Xiaomi 14。"
               "完成前请不要拔掉数据线，也不要锁定手机";
        QTest::newRow("warning without a phone")
            << "正在撤销修复能力"
            << "请稍候"
            << ""
            << "完成前请不要拔掉数据线，也不要锁定手机" << QStringList{}
            << "正在撤销修复能力。请稍候。完成前请不要拔掉数据线，也不要锁定手机";
        QTest::newRow("the rows after the header")
            << "连接你的 Android 手机"
            << "使用数据线连接电脑。识别成功后，会自动进入下一步。"
            << ""
            << ""
            << QStringList{"已完成：使用支持数据传输的数据线，已通过 USB 发现手机（vivo）", "",
                           "未完成：在手机上允许这台电脑调试，弹窗出现时勾选“始终允许”，再点击允许"}
            << "连接你的 Android 手机。使用数据线连接电脑。识别成功后，会自动进入下一步。"
               "已完成：使用支持数据传输的数据线，已通过 USB 发现手机（vivo）。"
               "未完成：在手机上允许这台电脑调试，弹窗出现时勾选“始终允许”，再点击允许";
        QTest::newRow("phone, details, then the notice")
            << "请将Zorvan更新到新版本"
            << "当前版本暂不支持自动恢复能力，更新后才能继续修复。"
            << "Xiaomi 14"
            << "请在手机应用商店或Zorvan官网更新Zorvan，无需重新连接手机或重启本助手。"
            << QStringList{"当前版本：4.3.2"}
            << "请将Zorvan更新到新版本。当前版本暂不支持自动恢复能力，更新后才能继续修复。"
               "Xiaomi 14。当前版本：4.3.2。请在手机应用商店或Zorvan官网更新Zorvan，无需重新连接"
               "手机或重启本助手。";
    }
    void stageAnnouncement() {
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        QFETCH(QString, phone);
        QFETCH(QString, warning);
        QFETCH(QStringList, details);
        QTEST(stageAnnouncementWords(title, subtitle, phone, warning, details), "words");
    }

    // The no-phone card's lines after its header: every row with its state, then the USB notice.
    void checklistCard_data() {
        QTest::addColumn<ChecklistCardText>("card");
        QTest::addColumn<QStringList>("lines");
        const ChecklistRowText cable{"done", "使用支持数据传输的数据线",
                                     "已通过 USB 发现手机（vivo）"};
        const ChecklistRowText debugging{"current", "打开手机的 USB 调试",
                                         "在开发者选项中开启，不同品牌位置不同"};
        const ChecklistRowText allow{"pending", "在手机上允许这台电脑调试",
                                     "弹窗出现时勾选“始终允许”，再点击允许"};
        QTest::newRow("every state")
            << ChecklistCardText{{cable, debugging, allow}, {}, {}}
            << QStringList{"已完成：使用支持数据传输的数据线，已通过 USB 发现手机（vivo）",
                           "当前步骤：打开手机的 USB 调试，在开发者选项中开启，"
                           "不同品牌位置不同",
                           "未完成：在手机上允许这台电脑调试，弹窗出现时勾选“始终"
                           "允许”，再点击允许"};
        QTest::newRow("notices after the rows")
            << ChecklistCardText{{allow},
                                 "手机已打开 USB 调试，但助手无法访问它。",
                                 "仍未检测到手机"}
            << QStringList{"未完成：在手机上允许这台电脑调试，弹窗出现时勾选“始终允许”，再点击允许",
                           "手机已打开 USB 调试，但助手无法访问它。", "仍未检测到手机"};
        QTest::newRow("an unknown state: the row without one")
            << ChecklistCardText{{{"paused", "打开手机的 USB 调试", ""}}, {}, {}}
            << QStringList{"打开手机的 USB 调试"};
        QTest::newRow("nothing") << ChecklistCardText{} << QStringList{};
    }
    void checklistCard() {
        QFETCH(ChecklistCardText, card);
        QTEST(checklistCardWords(card), "lines");
    }

    // A section's title says its new state once it is opened or closed.
    void sectionState_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("expanded");
        QTest::addColumn<QString>("words");
        QTest::newRow("opened") << "高级选项" << true << "高级选项，已展开";
        QTest::newRow("closed") << "高级选项" << false << "高级选项，已收起";
        QTest::newRow("a title ending in its own mark")
            << "还是检测不到手机？" << true << "还是检测不到手机？已展开";
        QTest::newRow("no title") << "" << false << "已收起";
    }
    void sectionState() {
        QFETCH(QString, title);
        QFETCH(bool, expanded);
        QTEST(sectionStateWords(title, expanded), "words");
    }

    // A closed dialog says which control has the focus again; nothing without a name.
    void focusReturn_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("words");
        QTest::newRow("a button") << "打开连接教程"
                                  << "已回到“打开连接教程”";
        QTest::newRow("spaces around") << " 诊断日志 "
                                       << "已回到“诊断日志”";
        QTest::newRow("no name") << ""
                                 << "";
    }
    void focusReturn() {
        QFETCH(QString, name);
        QTEST(focusReturnWords(name), "words");
    }

    // A heading and its items as one line.
    void lists_data() {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("words");
        QTest::newRow("heading and items")
            << "修复流程" << QStringList{"连接手机，已连接", "检查Zorvan", "完成修复"}
            << "修复流程：连接手机，已连接；检查Zorvan；完成修复";
        QTest::newRow("empty items left out")
            << "修复流程" << QStringList{"连接手机", " ", "完成修复"}
            << "修复流程：连接手机；完成修复";
        QTest::newRow("no heading (the narrow panel)")
            << "" << QStringList{"连接手机", "检查Zorvan"} << "连接手机；检查Zorvan";
        QTest::newRow("no items") << "修复流程" << QStringList{} << "修复流程";
    }
    void lists() {
        QFETCH(QString, heading);
        QFETCH(QStringList, items);
        QTEST(listWords(heading, items), "words");
    }

    // News of the operation before the card (a revoke's result) is said before the title.
    void stageAnnouncementBeginsWithItsNews() {
        QCOMPARE(stageAnnouncementWords(QStringLiteral("手机已连接，可以开始修复"),
                                        QStringLiteral("修复会为Zorvan开启自动恢复能力，通常几秒钟"
                                                       "即可完成。"),
                                        QStringLiteral("Xiaomi 14"), QString(), {},
                                        QStringLiteral("已撤销修复能力")),
                 QStringLiteral("已撤销修复能力。手机已连接，可以开始修复。修复会为Zorvan开启自动"
                                "恢复能力，通常几秒钟即可完成。Xiaomi 14"));
    }

    // A dialog that opens says its title and the text that explains it, once.
    void dialogAnnouncement_data() {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("words");
        QTest::newRow("title ends in its own mark")
            << "撤销修复能力？"
            << "撤销后，Zorvan将不能自动恢复异常关闭的无障碍服务。"
            << "撤销修复能力？撤销后，Zorvan将不能自动恢复异常关闭的无障碍服务。";
        QTest::newRow("title without a mark") << "连接教程"
                                              << "选择手机品牌，按照步骤打开 USB 调试"
                                              << "连接教程。选择手机品牌，按照步骤打开 USB 调试";
        QTest::newRow("no description") << "诊断日志"
                                        << ""
                                        << "诊断日志";
    }
    void dialogAnnouncement() {
        QFETCH(QString, title);
        QFETCH(QString, description);
        QTEST(dialogAnnouncementWords(title, description), "words");
    }

    // What a checklist card says by itself: rows just checked off and a notice that appears,
    // politely; the urgent notice first and assertively; nothing for what goes back or goes.
    void checklistNews_data() {
        QTest::addColumn<ChecklistCardText>("before");
        QTest::addColumn<ChecklistCardText>("after");
        QTest::addColumn<QString>("words");
        QTest::addColumn<bool>("assertive");
        const ChecklistRowText cable{"pending", "使用支持数据传输的数据线",
                                     "部分充电线无法连接设备"};
        const ChecklistRowText cableFound{"done", "使用支持数据传输的数据线",
                                          "已通过 USB 发现手机（vivo）"};
        const ChecklistRowText debugging{"pending", "打开手机的 USB 调试", "在开发者选项中开启"};
        const ChecklistRowText debuggingNext{"current", "打开手机的 USB 调试",
                                             "在开发者选项中开启"};
        const ChecklistRowText debuggingOn{"done", "打开手机的 USB 调试", "在开发者选项中开启"};
        const QString cableWords = "已完成：使用支持数据传输的数据线，已通过 USB 发现手机（vivo）";
        const QString unreachable = "手机已打开 USB 调试，但助手无法访问它。请关闭其他软件。";
        const QString stillNothing = "仍未检测到手机，请检查数据线。";
        const ChecklistCardText empty{{cable, debugging}, {}, {}};

        QTest::newRow("nothing changes") << empty << empty << "" << false;
        QTest::newRow("a row checked off, the next one current")
            << empty << ChecklistCardText{{cableFound, debuggingNext}, {}, {}} << cableWords
            << false;
        QTest::newRow("two rows and the notice at once")
            << empty << ChecklistCardText{{cableFound, debuggingOn}, unreachable, {}}
            << cableWords + "。已完成：打开手机的 USB 调试，在开发者选项中开启。" + unreachable
            << false;
        QTest::newRow("a checked-off row seen again says nothing")
            << ChecklistCardText{{cableFound, debuggingNext}, {}, {}}
            << ChecklistCardText{{cableFound, debuggingOn}, {}, {}}
            << "已完成：打开手机的 USB 调试，在开发者选项中开启" << false;
        QTest::newRow("a checked-off row with a new finding says nothing")
            << ChecklistCardText{{{"done", cable.title, "已通过 USB 发现手机"}, debugging}, {}, {}}
            << ChecklistCardText{{cableFound, debugging}, {}, {}} << "" << false;
        QTest::newRow("rows going back, the notice going")
            << ChecklistCardText{{cableFound, debuggingOn}, unreachable, {}} << empty << ""
            << false;
        QTest::newRow("the urgent notice appears")
            << empty << ChecklistCardText{{cable, debugging}, {}, stillNothing} << stillNothing
            << true;
        QTest::newRow("the urgent notice first, with the other news")
            << empty << ChecklistCardText{{cableFound, debugging}, {}, stillNothing}
            << stillNothing + cableWords << true;
        QTest::newRow("the urgent notice still shown")
            << ChecklistCardText{{cable, debugging}, {}, stillNothing}
            << ChecklistCardText{{cableFound, debugging}, {}, stillNothing} << cableWords << false;
        QTest::newRow("rows appear")
            << ChecklistCardText{} << ChecklistCardText{{cableFound}, {}, {}} << cableWords
            << false;
    }
    void checklistNews() {
        QFETCH(ChecklistCardText, before);
        QFETCH(ChecklistCardText, after);
        const Announcement news =
            ::checklistNews({before, {}}, after, std::chrono::steady_clock::now()).announcement;
        QTEST(news.words, "words");
        QTEST(news.assertive, "assertive");
    }

    // A card's changes one after another, each at its second: what each says. A row checked
    // off again within ten seconds of going back (USB debugging switched off and on, the phone
    // replugged) says nothing.
    void checklistNewsOverTime_data() {
        QTest::addColumn<QList<ChecklistCardText>>("cards"); // the first as the card appeared
        QTest::addColumn<QList<int>>("seconds");             // when each later one came
        QTest::addColumn<QStringList>("words");              // what each later one said
        const ChecklistRowText cable{"pending", "使用支持数据传输的数据线",
                                     "部分充电线无法连接设备"};
        const ChecklistRowText cableFound{"done", cable.title, "已通过 USB 发现手机（vivo）"};
        const ChecklistRowText debuggingNext{"current", "打开手机的 USB 调试",
                                             "在开发者选项中开启"};
        const ChecklistRowText debuggingOn{"done", debuggingNext.title, debuggingNext.hint};
        const ChecklistCardText nothing{{cable, {"pending", debuggingNext.title, {}}}, {}, {}};
        const ChecklistCardText charging{{cableFound, debuggingNext}, {}, {}};
        const ChecklistCardText debugging{{cableFound, debuggingOn}, {}, {}};
        const QString cableWords = "已完成：使用支持数据传输的数据线，已通过 USB 发现手机（vivo）";
        const QString debuggingWords = "已完成：打开手机的 USB 调试，在开发者选项中开启";

        QTest::newRow("debugging off and on within ten seconds")
            << QList{debugging, charging, debugging} << QList{2, 8} << QStringList{"", ""};
        QTest::newRow("ten seconds exactly")
            << QList{debugging, charging, debugging} << QList{2, 12} << QStringList{"", ""};
        QTest::newRow("debugging on again after longer")
            << QList{debugging, charging, debugging} << QList{2, 13}
            << QStringList{"", debuggingWords};
        QTest::newRow("replugged at once, both rows")
            << QList{debugging, nothing, debugging} << QList{1, 4} << QStringList{"", ""};
        QTest::newRow("only the row that went back is quiet")
            << QList{charging, nothing, debugging} << QList{1, 3}
            << QStringList{"", debuggingWords};
        QTest::newRow("first found, then toggled, then back after a while")
            << QList{nothing, charging, debugging, charging, debugging, charging, debugging}
            << QList{1, 2, 3, 5, 20, 31}
            << QStringList{cableWords, debuggingWords, "", "", "", debuggingWords};
        QTest::newRow("a new finding while checked off")
            << QList{ChecklistCardText{{{"done", cable.title, "已通过 USB 发现手机"}}, {}, {}},
                     ChecklistCardText{{cableFound}, {}, {}}}
            << QList{30} << QStringList{""};
    }
    void checklistNewsOverTime() {
        QFETCH(QList<ChecklistCardText>, cards);
        QFETCH(QList<int>, seconds);
        const std::chrono::steady_clock::time_point start{std::chrono::hours(5)};
        ChecklistHeard heard{cards.first(), {}};
        QStringList words;
        for (qsizetype i = 1; i < cards.size(); ++i) {
            const ChecklistNews news =
                ::checklistNews(heard, cards[i], start + std::chrono::seconds(seconds.at(i - 1)));
            words << news.announcement.words;
            QCOMPARE(news.heard.card, cards[i]);
            heard = news.heard;
        }
        QTEST(words, "words");
    }
};

QTEST_MAIN(SpokenTextTest)
#include "tst_spoken_text.moc"
