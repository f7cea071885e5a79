/*
 * Turns command line options into a main page shown in a chosen state, without a real controller
 * behind it. The options fill a PageScenario, pageStateFor makes a controller state from that, and
 * the QML page is created with a stub controller holding it. The caller first registers the
 * options and parses the command line, then asks whether this mode is wanted, and only then
 * creates the page. Bad names and load errors come back as a null page with an error text.
 */
#include "WholeWindow.h"

#include "PageScenarios.h"
#include "StubAssistantController.h"

#include <QCommandLineParser>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QTimer>

namespace {

// Each name is used both to declare its option and to query it; sharing the constant keeps the two
// in step, as the parser finds no value under a name that was not declared.
const QString stageOption = QStringLiteral("stage");
const QString phoneOption = QStringLiteral("phone");
const QString codeOption = QStringLiteral("code");
const QString beforeOption = QStringLiteral("before");
const QString busyOption = QStringLiteral("busy");
const QString noticeOption = QStringLiteral("notice");
const QString identicalOption = QStringLiteral("identical");
const QString usbOption = QStringLiteral("usb");
const QString dialogOption = QStringLiteral("dialog");

// Tries the values 0 to count - 1 and compares their names, so the enum must be numbered without
// gaps from 0 and count must grow with it. With count 16 the last value tried is 15; a sixteenth
// successor would be reported as unknown.
template <typename Enum>
std::optional<Enum> enumNamed(const QString& name, QString (*nameOf)(Enum), int count) {
    for (int i = 0; i < count; ++i) {
        if (nameOf(Enum(i)) == name)
            return Enum(i);
    }
    return std::nullopt;
}

} // namespace

// The defaults make --stage failure sufficient by itself: it is read as phone xiaomi, code
// unknown, before fixing and usb unknown. Stage and dialog have no default, so their absence can
// be told apart.
QList<QCommandLineOption> wholeWindowOptions() {
    return {
        {stageOption, QStringLiteral("Whole window in this stage (noDevice, ready, failure, ...)."),
         QStringLiteral("stage")},
        {phoneOption,
         QStringLiteral("Inspected phone: xiaomi, oppo, oppo15, vivo, huawei, honor, samsung, "
                        "unnamed or none."),
         QStringLiteral("phone"), QStringLiteral("xiaomi")},
        {codeOption, QStringLiteral("Failure code (grantRejected, adbUnavailable, ...)."),
         QStringLiteral("code"), QStringLiteral("unknown")},
        {beforeOption, QStringLiteral("Stage the failure interrupted, or none."),
         QStringLiteral("stage"), QStringLiteral("fixing")},
        {busyOption, QStringLiteral("The controller is busy.")},
        {noticeOption, QStringLiteral("No-device stage after a manual re-detect.")},
        {identicalOption, QStringLiteral("Chooser with two phones of the same name.")},
        {usbOption,
         QStringLiteral("No-device stage: what USB shows (unknown, none, vivoCharging, "
                        "oppoDebuggingUnreachable)."),
         QStringLiteral("bus"), QStringLiteral("unknown")},
        {dialogOption, QStringLiteral("Open a dialog over the page: tutorial or diagnostics."),
         QStringLiteral("dialog")},
    };
}

bool wholeWindowRequested(const QCommandLineParser& parser) {
    return parser.isSet(stageOption);
}

std::unique_ptr<QObject> createWholeWindowPage(QQmlEngine& engine, const QCommandLineParser& parser,
                                               QString& error) {
    PageScenario scenario;
    const auto stage = enumNamed<AssistantStage>(parser.value(stageOption), stageName, 16);
    if (!stage) {
        error = QStringLiteral("unknown stage %1").arg(parser.value(stageOption));
        return nullptr;
    }
    scenario.stage = *stage;
    scenario.phone = parser.value(phoneOption);
    // Checked in every stage, not just for failure, so a misspelt code is reported even where the
    // page would not show it.
    const auto code = enumNamed<AssistantErrorCode>(parser.value(codeOption), errorCodeName, 9);
    if (!code) {
        error = QStringLiteral("unknown failure code %1").arg(parser.value(codeOption));
        return nullptr;
    }
    scenario.failureCode = *code;
    // Unlike the stage and the code, a name without a match is no error here: it leaves the value
    // empty, which is how "none" is expressed.
    scenario.stageBeforeFailure =
        enumNamed<AssistantStage>(parser.value(beforeOption), stageName, 16);
    scenario.busy = parser.isSet(busyOption);
    scenario.notice = parser.isSet(noticeOption);
    scenario.identicalPhones = parser.isSet(identicalOption);
    scenario.usb = parser.value(usbOption);

    // The engine is the parent and thus the owner, so the controller stays alive for the page's
    // bindings; the caller must destroy the page before the engine.
    auto* controller = new StubAssistantController(pageStateFor(scenario), &engine);
    controller->setLogLines(sampleLogLines());
    QQmlComponent component(
        &engine, QUrl(QStringLiteral("qrc:/qt/qml/Zorvan/Assistant/ui/page/AssistantPage.qml")));
    // The controller is handed over as an initial property so that it is set before the page's
    // bindings are first evaluated; setting it after creation would let them run against a missing
    // controller.
    std::unique_ptr<QObject> page(component.createWithInitialProperties(
        {{QStringLiteral("controller"), QVariant::fromValue<QObject*>(controller)}}));
    if (!page) {
        error = component.errorString();
        return nullptr;
    }
    // Opened once the page is in its window.
    const QString dialog = parser.value(dialogOption);
    if (dialog == QLatin1String("tutorial") || dialog == QLatin1String("diagnostics")) {
        const QByteArray open =
            dialog == QLatin1String("tutorial") ? "openTutorial" : "openDiagnostics";
        QObject* target = page.get();
        // With the page as context object, the call is cancelled if the page is deleted first. The
        // method is looked up by name at run time, so renaming openTutorial or openDiagnostics in
        // the QML breaks this without a compile error.
        QTimer::singleShot(0, target,
                           [target, open] { QMetaObject::invokeMethod(target, open.constData()); });
    } else if (!dialog.isEmpty()) {
        error = QStringLiteral("unknown dialog %1").arg(dialog);
        // The page already exists at this point; it is discarded because callers recognise failure
        // by the null pointer, not by the error text.
        page.reset();
    }
    return page;
}
