#pragma once

#include <QDialog>

namespace quill::app {
class Session;
}

namespace quill::ui {

// The about box "Company Information": the program and the company open at the moment,
// an "E&xit" button below a rule. Fixed 6855 x 3855 twips.
class AboutUS : public QDialog {
    Q_OBJECT

  public:
    explicit AboutUS(const app::Session& session, QWidget* parent = nullptr);
};

}  // namespace quill::ui
