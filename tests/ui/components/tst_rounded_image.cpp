// The logo's item: the picture inside rounded corners, and nothing at all for a bad source.
#include "RoundedImage.h"

#include <QGuiApplication>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>

namespace {

QImage paintedOn(RoundedImage& item, const QSize& size) {
    QImage canvas(size, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    QPainter painter(&canvas);
    item.paint(&painter);
    return canvas;
}

} // namespace

class RoundedImageTest : public QObject {
    Q_OBJECT

private slots:
    void paintsThePictureInsideRoundedCorners() {
        QTemporaryDir directory;
        QVERIFY(directory.isValid());
        const QString path = directory.filePath(QStringLiteral("square.png"));
        QImage square(40, 40, QImage::Format_ARGB32);
        square.fill(Qt::red);
        QVERIFY(square.save(path));

        RoundedImage item;
        item.setSize(QSizeF(40, 40));
        item.setRadius(10);
        item.setSource(QUrl::fromLocalFile(path));
        QVERIFY(item.isLoaded());
        const QImage painted = paintedOn(item, QSize(40, 40));
        QCOMPARE(qAlpha(painted.pixel(0, 0)), 0);
        QCOMPARE(qAlpha(painted.pixel(39, 39)), 0);
        QCOMPARE(painted.pixelColor(20, 20), QColor(Qt::red));
        QCOMPARE(painted.pixelColor(20, 0), QColor(Qt::red));
    }

    void readsTheBundledLogo() {
        RoundedImage item;
        item.setSource(QUrl(QStringLiteral("qrc:/assets/images/zorvan_auto_assistant_logo.png")));
        QVERIFY(item.isLoaded());
    }

    void paintsNothingForABadSource_data() {
        QTest::addColumn<QUrl>("source");
        QTest::newRow("missing file") << QUrl::fromLocalFile(QStringLiteral("/nonexistent/logo.png"));
        QTest::newRow("missing resource") << QUrl(QStringLiteral("qrc:/assets/images/none.png"));
        QTest::newRow("empty") << QUrl();
    }
    void paintsNothingForABadSource() {
        QFETCH(QUrl, source);
        RoundedImage item;
        item.setSize(QSizeF(22, 22));
        item.setSource(source);
        QVERIFY(!item.isLoaded());
        const QImage painted = paintedOn(item, QSize(22, 22));
        QCOMPARE(qAlpha(painted.pixel(11, 11)), 0);
    }
};

QTEST_MAIN(RoundedImageTest)
#include "tst_rounded_image.moc"
