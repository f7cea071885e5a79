#pragma once

// The main page in an offscreen window over a stand-in controller, for the page tests.

#include "Appearance.h"
#include "PageScenarios.h"
#include "StubAssistantController.h"

#include <QKeyEvent>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <chrono>
#include <functional>
#include <memory>

namespace pagescene {

inline const QByteArray pageQml = R"(
Item {
    id: root
    property QtObject stub: null
    property int quits: 0
    width: parent ? parent.width : 0
    height: parent ? parent.height : 0
    AssistantPage {
        objectName: "page"
        anchors.fill: parent
        controller: root.stub
        quitApplication: () => root.quits++
    }
}
)";

inline AssistantPageState stateOf(AssistantStage stage,
                                  const QString& phone = QStringLiteral("xiaomi"),
                                  AssistantErrorCode code = AssistantErrorCode::unknown) {
    PageScenario scenario;
    scenario.stage = stage;
    scenario.phone = phone;
    scenario.failureCode = code;
    return pageStateFor(scenario);
}

inline AssistantPageState busy(AssistantPageState state) {
    state.busy = true;
    return state;
}

// A key event as a platform delivers it to the window, with the time stamp given: the page's
// keys tell a held key's repeats by their time stamps (X11 sends one as a release and a press
// that share it). Sent to the window itself, after the shortcuts, which take no such key.
inline void sendKey(QWindow* window, QEvent::Type type, int key, quint64 timestamp,
                    bool autoRepeat = false, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    const QString text = key == Qt::Key_Space ? QStringLiteral(" ") : QString();
    QKeyEvent event(type, key, modifiers, text, autoRepeat);
    event.setTimestamp(timestamp);
    QCoreApplication::sendEvent(window, &event);
    QCoreApplication::processEvents();
}

// Time stamps for key events, 50 ms apart, as a keyboard's events would be.
inline quint64 nextKeyTime() {
    static quint64 time = 1000000;
    return time += 50;
}

// One press and release of a key, each event with a time stamp of its own.
inline void tapKey(QWindow* window, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    sendKey(window, QEvent::KeyPress, key, nextKeyTime(), false, modifiers);
    sendKey(window, QEvent::KeyRelease, key, nextKeyTime(), false, modifiers);
}

// A key held down: the press, `repeats` auto-repeats, then the release. A repeat comes flagged
// (as on macOS), or unflagged as a release and a press that share a time stamp (as X11 may).
inline void holdKey(QWindow* window, int key, int repeats, bool flagged) {
    sendKey(window, QEvent::KeyPress, key, nextKeyTime());
    for (int i = 0; i < repeats; ++i) {
        const quint64 time = nextKeyTime();
        sendKey(window, QEvent::KeyRelease, key, time, flagged);
        sendKey(window, QEvent::KeyPress, key, time, flagged);
    }
    sendKey(window, QEvent::KeyRelease, key, nextKeyTime());
}

// The page in an offscreen window, over a stand-in controller in `state`, in the light
// palette; keeps the engine's warnings.
class PageScene {
public:
    explicit PageScene(const AssistantPageState& state, QSize size = QSize(960, 660))
        : m_controller(state) {
        Appearance::instance()->setBrightness(Brightness::light);
        Appearance::instance()->setReduceMotion(false);
        m_controller.setLogLines(sampleLogLines());
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&m_engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& warning : list)
                m_warnings << warning.toString();
        });
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Zorvan.Assistant\n" + pageQml,
                          QUrl(QStringLiteral("file:///scene/PageScene.qml")));
        m_root.reset(qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("stub"), QVariant::fromValue<QObject*>(&m_controller)}})));
        for (const QQmlError& error : component.errors())
            m_warnings << error.toString();
        if (!m_root)
            return;
        m_window.resize(size);
        m_root->setParentItem(m_window.contentItem());
        m_window.show();
        m_window.requestActivate();
    }

    ~PageScene() { m_root.reset(); }

    bool isReady() {
        return m_root && QTest::qWaitForWindowExposed(&m_window) &&
               QTest::qWaitForWindowActive(&m_window) && settle();
    }
    // Waits for the next frame, by which the layouts have followed the last change.
    bool settle() {
        QSignalSpy frame(&m_window, &QQuickWindow::frameSwapped);
        m_window.update();
        return frame.wait(5000);
    }
    void setState(const AssistantPageState& state) {
        m_controller.setState(state);
        settle();
    }

    StubAssistantController& controller() { return m_controller; }
    QQuickWindow* window() { return &m_window; }
    // The page model times how long a stage has been on screen by this clock from now on.
    void useManualClock() {
        auto* model = m_root->findChild<AssistantPageModel*>(QStringLiteral("pageModel"));
        QVERIFY(model);
        model->setClock([now = m_now] { return *now; });
    }
    void elapse(std::chrono::milliseconds by) { *m_now += by; }
    const QStringList& warnings() const { return m_warnings; }
    int quits() const { return m_root->property("quits").toInt(); }
    QObject* page() const { return m_root->findChild<QObject*>(QStringLiteral("page")); }

    // The first shown item below the root for which `match` holds, in tree order.
    QQuickItem* shownItem(const std::function<bool(QQuickItem*)>& match) const {
        return findIn(m_root.get(), match);
    }
    QQuickItem* shown(const QString& objectName) const {
        return shownItem([&](QQuickItem* item) { return item->objectName() == objectName; });
    }
    // A shown pressable control (button, link) by its label.
    QQuickItem* control(const QString& label) const {
        return shownItem([&](QQuickItem* item) {
            return item->property("interactive").isValid() &&
                   item->property("label").toString() == label;
        });
    }
    QQuickItem* text(const QString& shownText) const {
        return shownItem([&](QQuickItem* item) {
            return item->inherits("QQuickText") && item->property("text").toString() == shownText;
        });
    }

    void click(QQuickItem* item) {
        const QPoint centre =
            item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        QTest::mouseClick(&m_window, Qt::LeftButton, Qt::NoModifier, centre);
    }

private:
    static QQuickItem* findIn(QQuickItem* item, const std::function<bool(QQuickItem*)>& match) {
        if (!item || !item->isVisible())
            return nullptr;
        for (QQuickItem* child : item->childItems()) {
            if (child->isVisible() && match(child))
                return child;
            if (QQuickItem* found = findIn(child, match))
                return found;
        }
        return nullptr;
    }

    // The offscreen platform has no OpenGL: draw in software, set before the first window.
    static bool useSoftwareRendering() {
        static const bool set = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        return set;
    }

    bool m_software = useSoftwareRendering();
    StubAssistantController m_controller;
    std::shared_ptr<std::chrono::milliseconds> m_now =
        std::make_shared<std::chrono::milliseconds>(0);
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
    QStringList m_warnings;
};

} // namespace pagescene

using pagescene::busy;
using pagescene::holdKey;
using pagescene::nextKeyTime;
using pagescene::PageScene;
using pagescene::sendKey;
using pagescene::stateOf;
using pagescene::tapKey;
