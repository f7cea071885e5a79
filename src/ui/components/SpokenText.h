#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <chrono>
#include <optional>

// What a screen reader hears for the window's composed rows and headers: each joins the texts
// shown side by side into one line, in reading order.

// The word read for a step's status glyph: "done", "current", "pending", "running", "error".
// Empty for an unknown status, so that nothing made up is read.
QString stepStatusWords(const QString& status);

// The words read for a numbered step's badge: "第 1 步".
QString stepNumberWords(int number);

// A phone's name and its masked serial as shown on one line, the serial said in words
// ("Xiaomi 14 尾号 2C4D"), never as bullet characters.
QString phoneNameWords(const QString& name, const QString& maskedSerial);

// A title with the hint below it, read as one sentence.
QString titleAndHintWords(const QString& title, const QString& hint);

// The parts of a row that a screen reader reads as one line.
struct RowWords {
    // What the leading glyph stands for: a status word or a step's number (may be empty).
    QString leading;
    QString label;
    QString value;
    // A trailing badge or status word (may be empty).
    QString trailing;
};

// "设备：Xiaomi 14 ••••2C4D", "已完成：使用支持数据传输的数据线", "自动恢复：已开启，已验证".
QString rowWords(const RowWords& row);

// A title and its text read as two sentences: a notice's title and message.
QString headerWords(const QString& title, const QString& subtitle);

// What a screen reader speaks when a new stage's card appears: its title, its subtitle,
// when the card names a phone the phone's name as the card shows it, the lines the card reads
// out with it (a checklist's rows), and the card's notice (what not to do while it works, where
// to get an update) when it shows one, as sentences. News that the card brings of the
// operation before it (a revoke's result) comes first.
QString stageAnnouncementWords(const QString& title, const QString& subtitle,
                               const QString& phoneName, const QString& notice = {},
                               const QStringList& details = {}, const QString& news = {});

// A heading and the items under it read as one line: "修复流程：连接手机，已连接；检查Zorvan".
QString listWords(const QString& heading, const QStringList& items);

// What a section's title says when it has just been opened or closed: "高级选项，已展开".
QString sectionStateWords(const QString& title, bool expanded);

// Said when a dialog has closed and the keyboard focus is back on the control that opened it:
// "已回到“打开连接教程”".
QString focusReturnWords(const QString& controlName);

// What a screen reader speaks when a dialog opens: its title, then the text that explains it
// (the dialog's accessible description), as sentences.
QString dialogAnnouncementWords(const QString& title, const QString& description);

// One row of a checklist as the card shows it: its status name ("done", "current",
// "pending"), title and hint.
struct ChecklistRowText {
    QString status;
    QString title;
    QString hint;

    bool operator==(const ChecklistRowText&) const = default;
};

// What a checklist card shows that changes by itself: its rows, its notice ("" when none) and
// its urgent notice, which is red ("" when none).
struct ChecklistCardText {
    QList<ChecklistRowText> rows;
    QString notice;
    QString urgentNotice;

    bool operator==(const ChecklistCardText&) const = default;
};

// A checklist row as a screen reader reads it: "未完成：打开手机的 USB 调试，在开发者选项中开启…".
QString checklistRowWords(const ChecklistRowText& row);

// The no-phone card's lines after its header: each row with its state, then the notice.
QStringList checklistCardWords(const ChecklistCardText& card);

// Words to speak without moving the focus; assertive ones interrupt, polite ones wait.
struct Announcement {
    QString words;
    bool assertive = false;

    bool operator==(const Announcement&) const = default;
};

// What a checklist card has told so far: the card as last heard and, for each row, when it last
// went back from done (none: not since the card appeared).
struct ChecklistHeard {
    ChecklistCardText card;
    QList<std::optional<std::chrono::steady_clock::time_point>> undoneAt;

    bool operator==(const ChecklistHeard&) const = default;
};

// A row checked off again this soon after it went back says nothing: the phone's adb interface
// comes and goes as the user switches USB debugging off and on.
inline constexpr std::chrono::seconds checklistRepeatQuiet{10};

struct ChecklistNews {
    Announcement announcement;
    ChecklistHeard heard;
};

// What a checklist card says by itself when it changes from what was heard to `after`, at `now`:
// the urgent notice when it appears (assertive), then each row that has just been checked off
// (read as its row reads, "已完成：…") and the notice when it appears (polite). A row that stays
// checked off says nothing when its hint changes, nor one checked off again within
// checklistRepeatQuiet of going back. Empty words when nothing new is shown: rows that go back
// or notices that go say nothing. `heard` is what to pass as `before` next time.
ChecklistNews checklistNews(const ChecklistHeard& before, const ChecklistCardText& after,
                            std::chrono::steady_clock::time_point now);
