/*
 * Builds the stock statement's option group of three lists and copies the choices into a report
 * request. A signal keeps the kind list enabled only while the source is Purc, and fill sends All
 * in its place whenever it is disabled. placeInTabOrder threads the three lists into the form's
 * tab chain.
 */
#include "ui/reports/stock_options_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace quill::ui {

namespace {

// setCurrentText picks the matching item; a text not in the list leaves the first item chosen.
QComboBox* list(const char* name, const QStringList& items, const QString& chosen,
                QWidget* parent) {
    auto* c = new QComboBox(parent);
    c->setObjectName(QLatin1String(name));
    c->addItems(items);
    c->setCurrentText(chosen);
    return c;
}

}  // namespace

bool StockOptionsPanel::handles(const QString& code) { return code == QLatin1String("STKS"); }

StockOptionsPanel::StockOptionsPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Option"), parent) {
    setObjectName(QStringLiteral("FrmTrial"));
    // 15 twips make a pixel, and adding 7 rounds to the nearest: 6607 / 15 gives 440 pixels.
    setFixedWidth((6600 + 7) / 15);  // as wide as the form's other frames (6600 twips)
    m_rate = list("CmbSingle", {" ", "Effective", "Master"}, " ", this);
    m_source = list("CmbGroup", {"Purc", "Consig", "All"}, "All", this);
    m_kind = list("CmbClosing", {"RD", "OGS", "All"}, "All", this);
    auto* grid = new QGridLayout(this);
    // Captions and lists in display order; each row gets a label whose buddy is its list.
    const std::pair<const char*, QComboBox*> rows[] = {{"Value By Effective/Master Rate", m_rate},
                                                       {"Purc./Consig./ALL", m_source},
                                                       {"RD/OGS/ALL", m_kind}};
    int at = 0;
    for (const auto& [caption, box] : rows) {
        auto* label = new QLabel(QString::fromLatin1(caption), this);
        label->setBuddy(box);
        grid->addWidget(label, at, 0);
        grid->addWidget(box, at, 1);
        ++at;
    }
    grid->setColumnStretch(2, 1);
    // The kind of a purchase lot means nothing to consignment lots or to all lots.
    auto follow = [this] { m_kind->setEnabled(m_source->currentText() == QLatin1String("Purc")); };
    connect(m_source, &QComboBox::currentTextChanged, this, follow);
    // Run once at the start, so the initial source (All) leaves the kind list disabled.
    follow();
}

void StockOptionsPanel::fill(reports::ReportRequest& r) const {
    r.rateFlag = m_rate->currentText().trimmed();
    r.stockSource = m_source->currentText();
    // A disabled kind list is sent as All, whatever it shows.
    r.stockKind = m_kind->isEnabled() ? m_kind->currentText() : QStringLiteral("All");
}

// The three lists are set in order between `after` and `before`.
void StockOptionsPanel::placeInTabOrder(QWidget* after, QWidget* before) {
    QWidget* last = after;
    for (QWidget* w : {static_cast<QWidget*>(m_rate), static_cast<QWidget*>(m_source),
                       static_cast<QWidget*>(m_kind)}) {
        setTabOrder(last, w);
        last = w;
    }
    setTabOrder(last, before);
}

}  // namespace quill::ui
