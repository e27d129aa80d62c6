/*
 * Builds the borderless start-up window at a fixed 484 x 332 pixels, centred on the primary
 * screen. The constructor tries to read splash.dll from the reports folder as a picture.
 * paintEvent draws that picture over the whole window. When the read failed, it paints a panel
 * instead: a green gradient, three leaf shapes, the product name, a subtitle and the application
 * version.
 */
#include "ui/app/frm_splash.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QImageReader>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>

namespace quill::ui {

namespace {
constexpr int kWidth = 7260 / 15;   // 484
constexpr int kHeight = 4980 / 15;  // 332
}  // namespace

FrmSplash::FrmSplash(const data::DataFolder& folder, QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName("FrmSplash");
    setFixedSize(kWidth, kHeight);
    // Any picture format the reader knows; the file name's extension means nothing.
    QImageReader reader(folder.reportsDir() + "/splash.dll");
    // The format is taken from the file's bytes, so the name does not stop a valid picture from
    // loading. A failed read leaves m_picture null, and hasPicture() then reports false.
    reader.setDecideFormatFromContent(true);
    m_picture = reader.read();
    centreOnScreen();
}

void FrmSplash::centreOnScreen() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    // With no primary screen the window keeps its current position.
    if (!screen) return;
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
}

void FrmSplash::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    if (hasPicture()) {
        // The picture is stretched to fill the window without keeping its aspect ratio.
        p.drawImage(rect(), m_picture);
        return;
    }
    paintTitlePanel(p);
}

void FrmSplash::paintTitlePanel(QPainter& p) {
    QLinearGradient bg(0, 0, 0, height());
    bg.setColorAt(0.0, QColor(28, 74, 56));
    bg.setColorAt(1.0, QColor(12, 40, 30));
    p.fillRect(rect(), bg);

    // A few soft leaf shapes in the corner.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, 18));
    for (int i = 0; i < 3; ++i) {
        // save and restore make each leaf turn about the same point, (414, 70) near the top-right
        // corner, by -30, 10 and 50 degrees in turn.
        p.save();
        p.translate(width() - 70, 70);
        p.rotate(-30 + i * 40);
        p.drawEllipse(QRectF(-18, -70, 36, 70));
        p.restore();
    }

    const int left = 34;
    QFont title = font();
    title.setPointSize(34);
    title.setBold(true);
    title.setLetterSpacing(QFont::PercentageSpacing, 104);
    p.setFont(title);
    p.setPen(QColor(246, 241, 224));
    p.drawText(QRect(left, 38, width() - 2 * left, 64), Qt::AlignLeft | Qt::AlignVCenter,
               "Quillmere");

    p.setPen(QPen(QColor(201, 168, 92), 2));
    p.drawLine(left, 110, left + 150, 110);

    QFont sub = font();
    sub.setPointSize(11);
    p.setFont(sub);
    p.setPen(QColor(214, 226, 214));
    p.drawText(QRect(left, 120, width() - 2 * left, 24), Qt::AlignLeft | Qt::AlignVCenter,
               "Accounts and stock for the chest trade");

    QFont small = font();
    small.setPointSize(8);
    p.setFont(small);
    p.setPen(QColor(160, 186, 168));
    const QString version = QCoreApplication::applicationVersion();
    // With no application version set, this line is drawn blank.
    p.drawText(QRect(left, 148, width() - 2 * left, 18), Qt::AlignLeft | Qt::AlignVCenter,
               version.isEmpty() ? QString() : "Version " + version);

    p.setPen(QPen(QColor(255, 255, 255, 40), 1));
    p.setBrush(Qt::NoBrush);
    // The rectangle is pulled in by one pixel so that its right and bottom edges fall inside the
    // widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace quill::ui
