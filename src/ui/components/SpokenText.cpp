#include "SpokenText.h"

#include "PhoneLabels.h"

#include <QStringList>

namespace {

// The full-width marks the window's own texts use.
const QString labelMark = QStringLiteral("：");
const QString pauseMark = QStringLiteral("，");
const QString sentenceMark = QStringLiteral("。");

// Joins the non-empty parts with `mark`.
QString joined(const QStringList& parts, const QString& mark) {
    QStringList shown;
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (!trimmed.isEmpty())
            shown << trimmed;
    }
    return shown.join(mark);
}

// A sentence that already ends in a mark of its own needs no pause after it.
bool endsInMark(const QString& text) {
    static const QString marks = QStringLiteral("。！？，；：.!?,;:");
    return !text.isEmpty() && marks.contains(text.back());
}

// Texts read one after another, each a sentence: a "。" goes after each one that does not end
// in a mark of its own.
QString sentences(const QStringList& parts) {
    QString words;
    for (const QString& part : parts) {
        const QString trimmed = part.trimmed();
        if (trimmed.isEmpty())
            continue;
        if (!words.isEmpty() && !endsInMark(words))
            words += sentenceMark;
        words += trimmed;
    }
    return words;
}

const QString doneStatus = QStringLiteral("done");

} // namespace

QString stepStatusWords(const QString& status) {
    if (status == QLatin1String("done"))
        return QStringLiteral("已完成");
    if (status == QLatin1String("current"))
        return QStringLiteral("当前步骤");
    if (status == QLatin1String("pending"))
        return QStringLiteral("未完成");
    if (status == QLatin1String("running"))
        return QStringLiteral("进行中");
    if (status == QLatin1String("error"))
        return QStringLiteral("出错");
    return {};
}

QString stepNumberWords(int number) {
    return QStringLiteral("第 %1 步").arg(number);
}

QString phoneNameWords(const QString& name, const QString& maskedSerial) {
    return joined({name, spokenMaskedSerial(maskedSerial)}, QStringLiteral(" "));
}

QString titleAndHintWords(const QString& title, const QString& hint) {
    const QString shownTitle = title.trimmed();
    if (endsInMark(shownTitle))
        return joined({shownTitle, hint}, QString());
    return joined({shownTitle, hint}, pauseMark);
}

QString rowWords(const RowWords& row) {
    const QString head = joined({row.leading, row.label}, QStringLiteral(" "));
    const QString body = joined({row.value, row.trailing}, pauseMark);
    if (head.isEmpty())
        return body;
    if (body.isEmpty())
        return head;
    return head + labelMark + body;
}

QString headerWords(const QString& title, const QString& subtitle) {
    return sentences({title, subtitle});
}

QString stageAnnouncementWords(const QString& title, const QString& subtitle,
                               const QString& phoneName, const QString& notice,
                               const QStringList& details, const QString& news) {
    return sentences(QStringList{news, title, subtitle, phoneName} + details +
                     QStringList{notice});
}

QString listWords(const QString& heading, const QStringList& items) {
    return rowWords({heading, {}, joined(items, QStringLiteral("；")), {}});
}

QString sectionStateWords(const QString& title, bool expanded) {
    return titleAndHintWords(title, expanded ? QStringLiteral("已展开") : QStringLiteral("已收起"));
}

QString focusReturnWords(const QString& controlName) {
    const QString name = controlName.trimmed();
    if (name.isEmpty())
        return {};
    return QStringLiteral("已回到“%1”").arg(name);
}

QString checklistRowWords(const ChecklistRowText& row) {
    return rowWords({stepStatusWords(row.status), {}, titleAndHintWords(row.title, row.hint), {}});
}

QStringList checklistCardWords(const ChecklistCardText& card) {
    QStringList lines;
    for (const ChecklistRowText& row : card.rows)
        lines << checklistRowWords(row);
    lines << card.notice << card.urgentNotice;
    lines.removeAll(QString());
    return lines;
}

QString dialogAnnouncementWords(const QString& title, const QString& description) {
    return sentences({title, description});
}

ChecklistNews checklistNews(const ChecklistHeard& before, const ChecklistCardText& after,
                            std::chrono::steady_clock::time_point now) {
    ChecklistHeard heard{after, {}};
    QStringList polite;
    for (qsizetype i = 0; i < after.rows.size(); ++i) {
        const ChecklistRowText& row = after.rows[i];
        const bool wasDone =
            i < before.card.rows.size() && before.card.rows[i].status == doneStatus;
        const bool done = row.status == doneStatus;
        auto undoneAt = i < before.undoneAt.size() ? before.undoneAt[i] : std::nullopt;
        if (wasDone && !done)
            undoneAt = now;
        heard.undoneAt.append(undoneAt);
        if (!done || wasDone || (undoneAt && now - *undoneAt <= checklistRepeatQuiet))
            continue;
        polite << checklistRowWords(row);
    }
    if (!after.notice.isEmpty() && after.notice != before.card.notice)
        polite << after.notice;
    const bool urgent =
        !after.urgentNotice.isEmpty() && after.urgentNotice != before.card.urgentNotice;
    if (urgent)
        return {{sentences(QStringList{after.urgentNotice} + polite), true}, heard};
    return {{sentences(polite), false}, heard};
}
