#pragma once

#include "../components/QmlScene.h"
#include "StubController.h"

#include <QQuickWindow>
#include <QTest>

// A QmlScene whose root has a `controller` property holding a StubController, with lookups
// that also reach the window overlay, where dialogs and toasts live.
class DialogScene : public QmlScene {
public:
    DialogScene(const QByteArray& qml, QSize size = QSize(960, 660)) : QmlScene(qml, size) {
        if (root())
            root()->setProperty("controller", QVariant::fromValue<QObject*>(&controller));
    }

    ~DialogScene() {
        // The QML lets go of the stub before it goes.
        if (root())
            root()->setProperty("controller", QVariant::fromValue<QObject*>(nullptr));
    }

    // Every item of the window with that object name, overlay included, in tree order.
    QList<QQuickItem*> all(const QString& objectName) {
        QList<QQuickItem*> found;
        collect(window()->contentItem(), objectName, found);
        return found;
    }

    // The one item of the window with that object name, or null.
    QQuickItem* one(const QString& objectName) {
        const QList<QQuickItem*> found = all(objectName);
        return found.size() == 1 ? found.first() : nullptr;
    }

    // The one visible item with that object name below `within` in the visual tree (Repeater
    // and Loader items included); for a popup, below its content. Null when there is none or
    // more than one.
    static QQuickItem* partOf(QObject* within, const QString& objectName) {
        const QList<QQuickItem*> found = partsOf(within, objectName);
        return found.size() == 1 ? found.first() : nullptr;
    }

    // Every visible item with that object name below `within`, in tree order.
    static QList<QQuickItem*> partsOf(QObject* within, const QString& objectName) {
        auto* item = qobject_cast<QQuickItem*>(within);
        if (!item && within)
            item = within->property("contentItem").value<QQuickItem*>();
        QList<QQuickItem*> found;
        if (!item)
            return found;
        collect(item, objectName, found);
        found.removeIf([](const QQuickItem* candidate) { return !candidate->isVisible(); });
        return found;
    }

    void click(const QQuickItem* item) {
        QVERIFY(item);
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, centreOf(item));
    }

    void clickAt(QPoint point) {
        QTest::mouseClick(window(), Qt::LeftButton, Qt::NoModifier, point);
    }

    StubController controller;

private:
    static void collect(QQuickItem* item, const QString& objectName, QList<QQuickItem*>& found) {
        for (QQuickItem* child : item->childItems()) {
            if (child->objectName() == objectName)
                found << child;
            collect(child, objectName, found);
        }
    }
};
