/*
 * Reads the image once, when the widget is built. Each paint then draws that image scaled and
 * centred, or, when there is none, paints a green gradient panel with three faint leaves near the
 * top and the subject written bottom to top.
 */
#include "ui/masters/side_picture.h"

#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>

namespace quill::ui {

SidePicture::SidePicture(const QString& imageFile, const QString& subject, QWidget* parent)
    : QWidget(parent), m_subject(subject) {
    setObjectName("Image1");
    QImageReader reader(imageFile);
    // Choosing the format from the content lets a file load whatever its extension; a failed read
    // leaves a null image, so hasImage is false.
    reader.setDecideFormatFromContent(true);
    m_image = reader.read();
}

void SidePicture::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Shrunk by one pixel so the border drawn later keeps its right and bottom edges inside the
    // widget.
    const QRect r = rect().adjusted(0, 0, -1, -1);
    if (hasImage()) {
        // Rescaled on every paint to fit the current size while keeping the aspect ratio.
        const QImage scaled =
            m_image.scaled(r.size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
        p.drawImage(
            QPoint(r.center().x() - scaled.width() / 2, r.center().y() - scaled.height() / 2),
            scaled);
        return;
    }
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0.0, QColor(38, 92, 70));
    bg.setColorAt(1.0, QColor(122, 170, 96));
    p.fillRect(r, bg);
    p.setPen(QColor(28, 70, 52));
    p.drawRect(r);

    // A few soft leaves near the top.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 26));
    // Three translucent ellipses pivot on a point 64 px below the top centre, turned to -40, 0 and
    // 40 degrees.
    for (int i = 0; i < 3; ++i) {
        p.save();
        p.translate(width() / 2.0, 64);
        p.rotate(-40 + i * 40);
        p.drawEllipse(QRectF(-10, -44, 20, 44));
        p.restore();
    }

    // The subject, written upwards along the panel.
    QFont f = font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() * 1.6);
    f.setLetterSpacing(QFont::PercentageSpacing, 112);
    p.setFont(f);
    p.setPen(QColor(246, 241, 224));
    p.save();
    // The -90 degree turn makes the text run upwards from 24 px above the bottom, in a strip 120
    // px shorter than the height.
    p.translate(width() / 2.0, height() - 24);
    p.rotate(-90);
    p.drawText(QRectF(0, -20, height() - 120, 40), Qt::AlignLeft | Qt::AlignVCenter, m_subject);
    p.restore();
}

}  // namespace quill::ui
