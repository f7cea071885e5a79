/*
 * Decides when a new card is announced and composes what is said about the phones on it. The delay
 * follows the card kind that cardKindFor gives, so moving a stage to another kind can change its
 * timing as well.
 */
#include "SpokenNews.h"

#include "SpokenText.h"
#include "StageCards.h"

std::chrono::milliseconds stageNewsDelay(AssistantStage stage) {
    switch (cardKindFor(stage)) {
    case CardKind::progress:
    case CardKind::operationProgress:
        return progressNewsDelay;
    default:
        return std::chrono::milliseconds(0);
    }
}

std::optional<QString> stageChangeNotice(AssistantStage from, AssistantStage to) {
    if (from == AssistantStage::revoking && to == AssistantStage::ready)
        return QStringLiteral("已撤销修复能力");
    return std::nullopt;
}

QString chooserPhonesWords(const QStringList& rowWords) {
    if (rowWords.isEmpty())
        return {};
    QStringList phones;
    for (const QString& words : rowWords)
        phones << words.trimmed();
    // The count is filled in before the names are appended, so a "%1" inside a phone name is not
    // taken for a placeholder.
    return QStringLiteral("共 %1 台手机：").arg(rowWords.size()) +
           phones.join(QStringLiteral("、"));
}

QString revokeConfirmationWords(const QString& message, const QString& phoneName,
                                const QString& maskedSerial) {
    const QString phone = phoneNameWords(phoneName, maskedSerial);
    if (phone.isEmpty())
        return message;
    return headerWords(message, rowWords({{}, QStringLiteral("设备"), phone, {}}));
}
