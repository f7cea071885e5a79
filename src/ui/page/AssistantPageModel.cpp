#include "AssistantPageModel.h"

#include "AssistantController.h"
#include "BrandTutorials.h"
#include "DevicePill.h"
#include "FailureAdvice.h"
#include "FlowProgress.h"
#include "NoDeviceChecklist.h"
#include "PhoneLabels.h"
#include "SpokenNews.h"
#include "SpokenText.h"
#include "StageCards.h"
#include "VersionRule.h"
#include "WindowSizes.h"

#include <QDebug>
#include <QMetaObject>

namespace {

std::optional<PhoneDevice> inspectedPhone(const AssistantPageState& state) {
    if (!state.appStatus)
        return std::nullopt;
    return state.appStatus->device;
}

QVariantList flowStepsFor(const FlowProgress& progress) {
    QVariantList steps;
    for (AssistantFlowStep step :
         {AssistantFlowStep::connect, AssistantFlowStep::check, AssistantFlowStep::finish}) {
        steps.append(QVariantMap{
            {QStringLiteral("label"), flowStepLabel(step)},
            {QStringLiteral("status"), statusName(progress.statusOf(step))},
            {QStringLiteral("detail"), progress.detailOf(step)},
            {QStringLiteral("current"), step == progress.currentStep},
            {QStringLiteral("accessibleName"), flowStepAccessibleLabel(progress, step)},
        });
    }
    return steps;
}

QVariantMap headerCard(const CardHeaderText& header) {
    return {{QStringLiteral("title"), header.title}, {QStringLiteral("subtitle"), header.subtitle}};
}

QVariantMap attentionCard(const AttentionCardContent& content) {
    return {
        {QStringLiteral("icon"), int(content.icon)},
        {QStringLiteral("tone"), toneName(content.tone)},
        {QStringLiteral("title"), content.title},
        {QStringLiteral("subtitle"), content.subtitle},
        {QStringLiteral("steps"), content.steps},
        {QStringLiteral("actionLabel"), content.actionLabel},
        {QStringLiteral("actionHint"), content.actionHint},
        {QStringLiteral("tutorialLabel"), content.tutorialLabel.value_or(QString())},
        {QStringLiteral("autoDetect"), content.autoDetect},
    };
}

QVariantMap chooserCard(const AssistantPageState& state) {
    const QList<PhoneDevice> phones = readyPhones(state.devices);
    const QStringList names = chooserPhoneNames(phones, state.identifiedPhones);
    QVariantList rows;
    QStringList rowWords;
    for (qsizetype i = 0; i < phones.size(); ++i) {
        const PhoneDevice& phone = phones[i];
        const QString masked = maskedSerial(phone.serial);
        rows.append(QVariantMap{
            {QStringLiteral("serial"), phone.serial},
            // 0: none (adb's transports count from 1).
            {QStringLiteral("transportId"), phone.transportId.value_or(0)},
            {QStringLiteral("key"), samePhoneKey(phone)},
            {QStringLiteral("name"), names[i]},
            {QStringLiteral("maskedSerial"), masked},
        });
        rowWords << phoneNameWords(names[i], masked);
    }
    const bool identical = hasIndistinguishablePhones(names);
    QVariantMap card{{QStringLiteral("phones"), rows},
                     {QStringLiteral("phonesWords"), chooserPhonesWords(rowWords)},
                     {QStringLiteral("identicalPhones"), identical}};
    if (identical)
        card.insert(QStringLiteral("attention"),
                    attentionCard(attentionCardFor(AttentionSituation::indistinguishablePhones)));
    return card;
}

QVariantMap noDeviceCard(const AssistantPageState& state) {
    const NoDeviceChecklist checklist = noDeviceChecklistFor(state.usb);
    QVariantList rows;
    for (const NoDeviceChecklistRow& row : checklist.rows) {
        rows.append(QVariantMap{{QStringLiteral("title"), row.title},
                                {QStringLiteral("hint"), row.hint},
                                {QStringLiteral("status"), statusName(row.status)},
                                {QStringLiteral("offersTutorial"), row.offersTutorial}});
    }
    QVariantMap card{{QStringLiteral("notice"), state.notice.value_or(QString())},
                     {QStringLiteral("checklist"), rows}};
    if (checklist.notice) {
        card.insert(QStringLiteral("usbNoticeTitle"), checklist.notice->title);
        card.insert(QStringLiteral("usbNoticeMessage"), checklist.notice->message);
    }
    return card;
}

// The rows that the app check, ready and success cards share.
QVariantMap phoneCard(const AssistantPageState& state) {
    const std::optional<PhoneDevice> phone = inspectedPhone(state);
    const DeviceRowText row = deviceRowText(phone);
    return {
        {QStringLiteral("deviceName"), row.name},
        {QStringLiteral("deviceSerial"), row.maskedSerial.value_or(QString())},
        {QStringLiteral("systemSummary"), systemSummary(phone)},
    };
}

void insertVersion(QVariantMap& card, const VersionRowText& version) {
    card.insert(QStringLiteral("versionText"), version.text);
    card.insert(QStringLiteral("versionMonospace"), version.monospace);
}

// The inspected phone's name for a card that names it only when announced; empty when none.
QString announcedPhoneName(const AssistantPageState& state) {
    const std::optional<PhoneDevice> phone = inspectedPhone(state);
    return phone ? phoneDisplayName(*phone) : QString();
}

QVariantMap operationCard(const OperationProgressContent& content, const QString& phoneName) {
    QVariantList steps;
    for (const ProgressStepText& step : content.steps)
        steps.append(QVariantMap{{QStringLiteral("label"), step.label},
                                 {QStringLiteral("status"), statusName(step.status)}});
    return {{QStringLiteral("title"), content.title},
            {QStringLiteral("subtitle"), content.subtitle},
            {QStringLiteral("steps"), steps},
            {QStringLiteral("deviceName"), phoneName}};
}

QVariantMap failureCard(const AssistantPageState& state) {
    const FailureCardContent content = failureCardFor(state.failure, state.appStatus);
    return {
        {QStringLiteral("title"), content.title},
        {QStringLiteral("message"), content.message},
        {QStringLiteral("checklist"), content.checklist},
        {QStringLiteral("offersTutorial"), content.offersTutorial},
        {QStringLiteral("retryAction"), shortcutActionName(content.retryAction)},
        {QStringLiteral("deviceName"), announcedPhoneName(state)},
    };
}

QVariantMap cardFor(const AssistantPageState& state) {
    switch (cardKindFor(state.stage)) {
    case CardKind::progress:
        return headerCard(progressCardFor(state.stage).value_or(CardHeaderText{}));
    case CardKind::noDevice:
        return noDeviceCard(state);
    case CardKind::attention:
        if (const auto situation = attentionSituationFor(state.stage))
            return attentionCard(attentionCardFor(*situation, state.devices));
        return {};
    case CardKind::deviceChooser:
        return chooserCard(state);
    case CardKind::appMissing:
        return phoneCard(state);
    case CardKind::appUpdate: {
        QVariantMap card = phoneCard(state);
        insertVersion(card, updateVersionRow(state.appStatus));
        card.insert(QStringLiteral("minimumVersion"), minimumVersionText);
        return card;
    }
    case CardKind::ready: {
        QVariantMap card = phoneCard(state);
        insertVersion(card, readyVersionRow(state.appStatus));
        return card;
    }
    case CardKind::success: {
        const bool alreadyFixed = state.stage == AssistantStage::alreadyFixed;
        QVariantMap card = phoneCard(state);
        card.insert(headerCard(successHeaderFor(alreadyFixed)));
        card.insert(QStringLiteral("alreadyFixed"), alreadyFixed);
        return card;
    }
    case CardKind::operationProgress:
        if (const auto content = operationProgressFor(state.stage))
            return operationCard(*content, announcedPhoneName(state));
        return {};
    case CardKind::failure:
        return failureCard(state);
    }
    return {};
}

std::optional<AssistantErrorCode> failureCode(const AssistantPageState& state) {
    if (!state.failure)
        return std::nullopt;
    return state.failure->code;
}

} // namespace

AssistantPageState pageStateOf(const AssistantController& controller) {
    return {controller.stage(),     controller.busy(),        controller.devices(),
            controller.appStatus(), controller.failure(),     controller.stageBeforeFailure(),
            controller.notice(),    controller.usbSighting(), controller.identifiedPhones()};
}

AssistantPageModel::AssistantPageModel(QObject* parent)
    : QObject(parent), m_clock([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
              std::chrono::steady_clock::now().time_since_epoch());
      }) {
    m_stageShownAt = m_clock();
    m_newsTimer.setSingleShot(true);
    connect(&m_newsTimer, &QTimer::timeout, this, [this] {
        m_newsShowing = m_showing;
        emit newsChanged();
    });
    rebuild();
    // The first card is shown from now on.
    followNews(true);
}

void AssistantPageModel::setClock(Clock clock) {
    m_clock = std::move(clock);
    m_stageShownAt = m_clock();
}

void AssistantPageModel::setController(QObject* controller) {
    if (controller == m_controller)
        return;
    if (m_controller)
        disconnect(m_controller, nullptr, this, nullptr);
    m_controller = controller;
    if (m_controller) {
        // The controller's own signal or a stand-in's: both are named changed().
        if (auto* real = qobject_cast<AssistantController*>(m_controller))
            connect(real, &AssistantController::changed, this, &AssistantPageModel::rebuild);
        else
            connect(m_controller, SIGNAL(changed()), this, SLOT(rebuild()));
    }
    emit controllerChanged();
    rebuild();
}

void AssistantPageModel::rebuild() {
    const AssistantStage stageBefore = m_state.stage;
    if (auto* real = qobject_cast<AssistantController*>(m_controller))
        m_state = pageStateOf(*real);
    else if (auto* source = qobject_cast<AssistantStateSource*>(m_controller))
        m_state = source->pageState();
    else
        m_state = {};
    const bool stageChanged = m_state.stage != stageBefore;
    if (stageChanged) {
        m_stageShownAt = m_clock();
        m_stageNotice = stageChangeNotice(stageBefore, m_state.stage);
    }

    const FlowProgress progress = flowProgressFor(m_state.stage, m_state.stageBeforeFailure,
                                                  m_state.appStatus, failureCode(m_state));
    m_flowSteps = flowStepsFor(progress);
    m_currentStepLabel = flowStepLabel(progress.currentStep);

    const DevicePillContent pill =
        devicePillFor(m_state.stage, m_state.appStatus, failureCode(m_state));
    m_pillIndicator = devicePillIndicatorName(pill.indicator);
    m_pillText = pill.text;

    m_cardKind = cardComponentName(cardKindFor(m_state.stage));
    m_card = cardFor(m_state);
    if (m_stageNotice)
        m_card.insert(QStringLiteral("notice"), *m_stageNotice);
    m_tutorialStartBrand = phoneBrandName(::tutorialStartBrand(m_state.appStatus, m_state.usb));
    const int newsBefore = m_newsShowing;
    if (stageChanged)
        followNews(false);
    emit changed();
    emit keysChanged();
    if (m_newsShowing != newsBefore)
        emit newsChanged();
}

// A new card: its announcement is due at once, or once it has shown for its delay (a card that
// replaces it before then stops the wait).
void AssistantPageModel::followNews(bool first) {
    if (!first)
        ++m_showing;
    m_newsTimer.stop();
    const std::chrono::milliseconds delay = stageNewsDelay(m_state.stage);
    if (delay.count() > 0) {
        m_newsShowing = 0;
        m_newsTimer.start(delay);
    } else {
        m_newsShowing = m_showing;
    }
}

void AssistantPageModel::setDialogOpen(bool open) {
    if (open == m_dialogOpen)
        return;
    m_dialogOpen = open;
    emit keysChanged();
}

QString AssistantPageModel::stageName() const {
    return ::stageName(m_state.stage);
}

QString AssistantPageModel::returnKeyAction() const {
    return shortcutActionName(::returnKeyAction(m_state.stage, m_state.busy, m_dialogOpen));
}

QString AssistantPageModel::reloadKeyAction() const {
    return shortcutActionName(
        ::reloadKeyAction(m_state.stage, failureCode(m_state), m_state.busy, m_dialogOpen));
}

qreal AssistantPageModel::stageMaxWidth() const {
    return stageViewMaxWidth;
}

bool AssistantPageModel::isCompact(qreal width) const {
    return isCompactWidth(width);
}

qreal AssistantPageModel::flowPanelWidth(bool compact) const {
    return ::flowPanelWidth(compact);
}

QVariantMap AssistantPageModel::stagePadding(bool compact) const {
    const QMarginsF padding = stageScrollPadding(compact);
    return {{QStringLiteral("left"), padding.left()},
            {QStringLiteral("top"), padding.top()},
            {QStringLiteral("right"), padding.right()},
            {QStringLiteral("bottom"), padding.bottom()}};
}

void AssistantPageModel::start() {
    if (!m_state.busy)
        invoke("start");
}

void AssistantPageModel::refresh() {
    if (!m_state.busy)
        invoke("refresh");
}

void AssistantPageModel::repair() {
    if (!m_state.busy)
        invoke("repair");
}

void AssistantPageModel::chooseDevice(const QString& serial, qint64 transportId) {
    if (m_state.busy || !m_controller)
        return;
    if (!QMetaObject::invokeMethod(m_controller, "chooseListedPhone", Q_ARG(QString, serial),
                                   Q_ARG(qint64, transportId)))
        qWarning() << "AssistantPageModel: the controller cannot choose a phone";
}

void AssistantPageModel::retry() {
    perform(failureRetryAction(failureCode(m_state)));
}

bool AssistantPageModel::pressActivationKey(ActivationKey key, bool controlFocused) {
    const ShortcutAction action = activationKeyPressAction(
        key, m_state.stage, m_state.busy, m_dialogOpen, controlFocused, m_clock() - m_stageShownAt);
    if (action == ShortcutAction::pressFocusedControl)
        return true;
    perform(action);
    return false;
}

void AssistantPageModel::pressReload() {
    perform(::reloadKeyAction(m_state.stage, failureCode(m_state), m_state.busy, m_dialogOpen));
}

void AssistantPageModel::perform(ShortcutAction action) {
    switch (action) {
    case ShortcutAction::none:
    case ShortcutAction::pressFocusedControl:
        return;
    case ShortcutAction::repair:
        repair();
        return;
    case ShortcutAction::quitApplication:
        emit quitRequested();
        return;
    case ShortcutAction::refresh:
        refresh();
        return;
    case ShortcutAction::start:
        start();
        return;
    }
}

void AssistantPageModel::invoke(const char* slot) {
    if (!m_controller)
        return;
    // Called by name so that a stand-in with the same slots works as well; refresh from the
    // page is always a manual one.
    const bool invoked = qstrcmp(slot, "refresh") == 0
                             ? QMetaObject::invokeMethod(m_controller, slot, Q_ARG(bool, true))
                             : QMetaObject::invokeMethod(m_controller, slot);
    if (!invoked)
        qWarning() << "AssistantPageModel: the controller has no slot" << slot;
}
