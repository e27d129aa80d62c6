#pragma once

// SidePicture: the decorative picture on the left of the account and item windows. It shows
// the image file Reports/<file> of the data folder (any image format, whatever the file's
// extension); without one it paints a quiet panel with the window's subject.

#include <QImage>
#include <QString>
#include <QWidget>

namespace quill::ui {

class SidePicture : public QWidget {
    Q_OBJECT

  public:
    SidePicture(const QString& imageFile, const QString& subject, QWidget* parent = nullptr);
    bool hasImage() const { return !m_image.isNull(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    QImage m_image;
    QString m_subject;
};

}  // namespace quill::ui
