/*
 * Builds the stock ageing's group of boxes and copies their values into a report request. The
 * constructor fills the four limit boxes and the open-days box from a default-constructed
 * ReportRequest, and adds a rate list. fill reads the boxes back as integers and trimmed text, and
 * placeInTabOrder threads them into the form's tab chain.
 */
#include "ui/reports/stock_ageing_panel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>

namespace quill::ui {

namespace {

// The validator allows zero to four digits, so the box may be left empty; fill then reads it as 0.
QLineEdit* daysBox(const QString& name, int days, QWidget* parent) {
    auto* box = new QLineEdit(QString::number(days), parent);
    box->setObjectName(name);
    box->setMaxLength(4);
    box->setAlignment(Qt::AlignRight);
    box->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), box));
    return box;
}

}  // namespace

bool StockAgeingPanel::handles(const QString& code) { return code == QLatin1String("STKAGE"); }

StockAgeingPanel::StockAgeingPanel(QWidget* parent)
    : QGroupBox(QStringLiteral("Ageing (Days)"), parent) {
    setObjectName(QStringLiteral("Frm_AgeDays"));
    // 15 twips make a pixel, and adding 7 rounds to the nearest: 6607 / 15 gives 440 pixels.
    setFixedWidth((6600 + 7) / 15);  // as wide as the form's other frames (6600 twips)
    // The starting limits and open days are the ReportRequest defaults, so the form and the
    // request agree when nothing is typed.
    const reports::ReportRequest defaults;
    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel(QStringLiteral("Slots"), this), 0, 0);
    // The limits sit in row 0, columns 1 to 4, after the Slots label.
    for (int i = 0; i < 4; ++i) {
        m_limits << daysBox(QStringLiteral("TAgeDay%1").arg(i + 1), defaults.ageDays[size_t(i)],
                            this);
        grid->addWidget(m_limits.back(), 0, i + 1);
    }
    m_open = daysBox(QStringLiteral("TOpenDays"), defaults.openDays, this);
    auto* open = new QLabel(QStringLiteral("Open Consig. Over"), this);
    open->setBuddy(m_open);
    grid->addWidget(open, 1, 0);
    grid->addWidget(m_open, 1, 1);
    m_rate = new QComboBox(this);
    m_rate->setObjectName(QStringLiteral("CmbSingle"));
    // The blank first entry trims to an empty rateFlag in fill.
    m_rate->addItems({QStringLiteral(" "), QStringLiteral("Effective"), QStringLiteral("Master")});
    auto* rate = new QLabel(QStringLiteral("Value By Effective/Master Rate"), this);
    rate->setBuddy(m_rate);
    grid->addWidget(rate, 2, 0);
    grid->addWidget(m_rate, 2, 1, 1, 2);
    // The stretch in column 5 keeps the boxes packed to the left.
    grid->setColumnStretch(5, 1);
}

void StockAgeingPanel::fill(reports::ReportRequest& r) const {
    // An empty or non-numeric box reads as 0 through toInt.
    for (int i = 0; i < 4; ++i) r.ageDays[size_t(i)] = m_limits[i]->text().trimmed().toInt();
    r.openDays = m_open->text().trimmed().toInt();
    r.rateFlag = m_rate->currentText().trimmed();
}

// Each widget is set after the one before it, starting from `after` and ending with `before`, so
// the panel's boxes sit between the two.
void StockAgeingPanel::placeInTabOrder(QWidget* after, QWidget* before) {
    QWidget* last = after;
    QList<QWidget*> chain;
    for (QLineEdit* box : m_limits) chain << box;
    chain << m_open << m_rate;
    for (QWidget* w : chain) {
        setTabOrder(last, w);
        last = w;
    }
    setTabOrder(last, before);
}

}  // namespace quill::ui
