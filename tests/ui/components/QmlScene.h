#pragma once

#include "Appearance.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTest>

#include <memory>

// Shows a QML snippet (its imports of QtQuick and Zorvan.Assistant are added) in an offscreen
// window, by default in the light palette without reduced motion, and keeps the engine's
// warnings.
class QmlScene {
public:
    struct Options {
        QSize size{480, 360};
        Brightness brightness = Brightness::light;
        bool reduceMotion = false;
    };

    explicit QmlScene(const QByteArray& qml, QSize size = QSize(480, 360))
        : QmlScene(qml, Options{size}) {}

    QmlScene(const QByteArray& qml, const Options& options) {
        Appearance::instance()->setBrightness(options.brightness);
        Appearance::instance()->setReduceMotion(options.reduceMotion);
        m_engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QObject::connect(&m_engine, &QQmlEngine::warnings, [this](const QList<QQmlError>& list) {
            for (const QQmlError& warning : list)
                m_warnings << warning.toString();
        });
        QQmlComponent component(&m_engine);
        component.setData("import QtQuick\nimport Zorvan.Assistant\n" + qml,
                          QUrl(QStringLiteral("file:///scene/Scene.qml")));
        for (const QQmlError& error : component.errors())
            m_warnings << error.toString();
        m_root.reset(qobject_cast<QQuickItem*>(component.create()));
        if (!m_root) {
            qWarning().noquote() << m_warnings.join(QLatin1Char('\n'));
            return;
        }
        m_window.resize(options.size);
        m_root->setParentItem(m_window.contentItem());
        m_window.show();
        m_window.requestActivate();
        m_exposed = QTest::qWaitForWindowExposed(&m_window);
    }

    ~QmlScene() {
        // The items go before the window and the engine.
        m_root.reset();
    }

    bool isReady() const { return m_root && m_exposed; }
    QQuickWindow* window() { return &m_window; }
    QQuickItem* root() const { return m_root.get(); }
    const QStringList& warnings() const { return m_warnings; }

    template <typename T = QQuickItem> T* find(const QString& objectName) const {
        return m_root ? m_root->findChild<T*>(objectName) : nullptr;
    }

    // Items below the root in the visual tree (Repeater rows and reparented items included)
    // with that object name, in tree order.
    QList<QQuickItem*> descendants(const QString& objectName) const {
        QList<QQuickItem*> found;
        if (m_root)
            collect(m_root.get(), objectName, found);
        return found;
    }

    // The item's centre in window coordinates.
    QPoint centreOf(const QQuickItem* item) const {
        return item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint();
    }

private:
    static void collect(QQuickItem* item, const QString& objectName, QList<QQuickItem*>& found) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == objectName)
                found << child;
            collect(child, objectName, found);
        }
    }

    // The offscreen platform has no OpenGL: draw in software. Set before the first window.
    static bool useSoftwareRendering() {
        static const bool set = [] {
            QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
            return true;
        }();
        return set;
    }

    bool m_software = useSoftwareRendering();
    QQmlEngine m_engine;
    QQuickWindow m_window;
    std::unique_ptr<QQuickItem> m_root;
    QStringList m_warnings;
    bool m_exposed = false;
};
