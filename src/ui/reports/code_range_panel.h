#pragma once

#include <QGroupBox>

class QLabel;
class QLineEdit;

namespace quill::app {
class Session;
}

namespace quill::ui {

// Frm_Item ("Select Code") of the report form: the lot-code range (Txt_ItemFrom, Txt_ItemTo)
// of the stock ledger and statement by range and the item master, and the form numbers of the
// 'F' form register; preset to the first and last lot of the company.
class ItemRangeFrame : public QGroupBox {
  public:
    ItemRangeFrame(app::Session& session, const QString& code, QWidget* parent);
    QLineEdit* from() const { return m_from; }
    QLineEdit* to() const { return m_to; }

  protected:
    // The first and last lot codes are looked up when the frame is first shown, so a form
    // whose report asks for no lots does not read them.
    void showEvent(QShowEvent* event) override;

  private:
    app::Session& m_session;
    QLineEdit* m_from = nullptr;
    QLineEdit* m_to = nullptr;
    bool m_preset = false;
};

// Presets TxtFrom/TxtTo (and the names in Label3/Label4) for a document or master code: the
// last document of its kind, or the first and last code of the list.
void presetCodeRange(app::Session& session, const QString& code, QLineEdit* from, QLineEdit* to,
                     QLabel* fromName, QLabel* toName);

}  // namespace quill::ui
