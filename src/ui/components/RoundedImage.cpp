#include "RoundedImage.h"

#include <QPainter>
#include <QPainterPath>

namespace {

QString localPath(const QUrl& url) {
    if (url.scheme() == QLatin1String("qrc"))
        return QLatin1Char(':') + url.path();
    return url.isLocalFile() ? url.toLocalFile() : url.toString();
}

} // namespace

RoundedImage::RoundedImage(QQuickItem* parent) : QQuickPaintedItem(parent) {
    setAntialiasing(true);
}

void RoundedImage::setSource(const QUrl& source) {
    if (source == m_source)
        return;
    m_source = source;
    m_image = source.isEmpty() ? QImage() : QImage(localPath(source));
    update();
    emit sourceChanged();
}

void RoundedImage::setRadius(qreal radius) {
    if (qFuzzyCompare(radius, m_radius))
        return;
    m_radius = radius;
    update();
    emit radiusChanged();
}

void RoundedImage::paint(QPainter* painter) {
    if (m_image.isNull())
        return;
    const QRectF bounds(0, 0, width(), height());
    painter->setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    QPainterPath clip;
    clip.addRoundedRect(bounds, m_radius, m_radius);
    painter->setClipPath(clip);
    painter->drawImage(bounds, m_image);
}
