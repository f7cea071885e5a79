#pragma once

#include <QString>

// What a screen reader hears for the window's composed rows and headers: each joins the texts
// shown side by side into one line, in reading order.

// The word read for a step's status glyph: "done", "current", "pending", "running", "error".
// Empty for an unknown status, so that nothing made up is read.
QString stepStatusWords(const QString& status);

// The words read for a numbered step's badge: "第 1 步".
QString stepNumberWords(int number);

// A phone's name and its masked serial as shown on one line, without the gap's padding.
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

// The announcement of a stage's header: the title, then the subtitle when there is one.
QString headerWords(const QString& title, const QString& subtitle);
