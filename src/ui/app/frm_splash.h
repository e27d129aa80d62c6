#pragma once

#include <QImage>
#include <QWidget>

#include "data/paths.h"

namespace quill::ui {

// The start-up picture: borderless, 7260 x 4980 twips, centred, not in the task bar.
// Shows Reports/splash.dll when that file holds a picture, else a drawn title panel.
class FrmSplash : public QWidget {
    Q_OBJECT

  public:
    explicit FrmSplash(const data::DataFolder& folder, QWidget* parent = nullptr);

    bool hasPicture() const { return !m_picture.isNull(); }
    void centreOnScreen();

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    void paintTitlePanel(QPainter& p);

    QImage m_picture;
};

}  // namespace quill::ui
