/*
 * Journal voucher window built on CashBankBase: layout() gives build() the captions, narration
 * lengths and grid columns, and the constructor then adds a Credit/Debit side combo to the header
 * grid before browsing starts. Each override links the base's cycle to the journal core for the
 * signed-in company and year: listing, finding, loading into header, side and rows, proposing the
 * next serial and number on Add, and saving the snapshot gather() reads from the boxes.
 */
#include "ui/vouchers/frm_jv.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

#include "app/session.h"
#include "ui/app/form_registry.h"
#include "ui/forms/field_checks.h"
#include "ui/forms/lookup.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

using data::Refusal;

namespace {

// The combo adds these in this order, so index 0 means Credit ("C") and index 1 means Debit ("D")
// in showVoucher and gather.
const QString kCredit = QStringLiteral("Credit");
const QString kDebit = QStringLiteral("Debit");

const bool registered = registerWindow<FrmJv>(QStringLiteral("FrmJv"));

}  // namespace

MoneyLayout FrmJv::layout() {
    MoneyLayout l;
    l.numberCaption = QStringLiteral("Vch No");
    l.dateCaption = QStringLiteral("Vch Date");
    l.accountCaption = QStringLiteral("Code");
    l.linesTitle = QStringLiteral("Cash");
    l.narration1Length = 38;
    l.narration2Length = 39;
    l.columns = accountLineColumns(false, {"Sr No", "Code_Ac", "Desc1", "Desc2"});
    return l;
}

FrmJv::FrmJv(app::Session& session, QWidget* parent) : CashBankBase(session, parent) {
    (void)registered;
    setCoreDelete(&vouchers::deleteJournal);
    setObjectName(QStringLiteral("FrmJv"));
    setWindowTitle(QStringLiteral("Journal Voucher"));
    // build comes first because the side combo is placed in m_frame1 and m_headerGrid afterwards.
    build(layout());

    m_side = new QComboBox(m_frame1);
    m_side->setObjectName(QStringLiteral("Cmbsign"));
    m_side->addItems({kCredit, kDebit});
    m_side->setFixedWidth(twipsToPixels(1300));
    auto* sideCaption = new QLabel(QStringLiteral("Sign"), m_frame1);
    sideCaption->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_headerGrid->addWidget(sideCaption, 1, 4);
    m_headerGrid->addWidget(m_side, 1, 5, Qt::AlignLeft);
    // An empty side keeps the focus.
    checks()->add(m_side, [this] { return m_side->currentIndex() >= 0; });

    finishBuilding({m_side}, {});
    startBrowsing();
}

// The serial to leave out is passed straight to the core, scoped to the signed-in company and
// year.
bool FrmJv::numberTaken(const QString& vch, qint64 exceptSerial) {
    const app::LoginInfo& login = session().login();
    return vouchers::journalNumberTaken(session().db(), login.Co_Code, login.Co_Year, vch,
                                        exceptSerial);
}

std::vector<VoucherEntry> FrmJv::listVouchers() {
    const app::LoginInfo& login = session().login();
    std::vector<VoucherEntry> out;
    // Journal entries carry only serial, number and date; the name and city stay empty and the
    // amount is a default Money.
    for (const vouchers::JournalListEntry& e :
         vouchers::listJournals(session().db(), login.Co_Code, login.Co_Year))
        out.push_back({e.Vch_No, e.Vch, e.Vch_Date, QString(), QString(), data::Money()});
    return out;
}

std::vector<QSqlRecord> FrmJv::findRows() const {
    const app::LoginInfo& login = session().login();
    std::vector<vouchers::JournalFindRow> found;
    // coreCall takes a non-const window, hence the const_cast; if the call does not get through,
    // found stays empty.
    coreCall(const_cast<FrmJv*>(this), caption(), [&] {
        found = vouchers::journalFindRows(session().db(), login.Co_Code, login.Co_Year);
    });
    return moneyFindRows(found);
}

bool FrmJv::showVoucher(qint64 serial) {
    std::optional<vouchers::JournalVoucher> found;
    if (!loadOfYear(this, caption(), session(), found, &vouchers::loadJournal, serial))
        return false;
    const vouchers::JournalVoucher& v = *found;
    showHeader(v.Vch_No, v.Vch, v.Vch_Date, v.Code);
    // A stored sign of "C" selects Credit; any other value, empty included, shows as Debit.
    m_side->setCurrentIndex(v.Sign == QLatin1String("C") ? 0 : 1);
    QList<QStringList> rows;
    for (size_t i = 0; i < v.rows.size(); ++i) {
        const vouchers::JournalRow& r = v.rows[i];
        // Each row's Sr No is its 1-based position, so the third row gets "3"; the account code
        // fills two cells and the first narration is trimmed.
        rows << QStringList{QString::number(r.Code_Ac), r.Ac_Name,
                            r.Vch_Amt.toString(2),      QStringLiteral("0"),
                            QString::number(i + 1),     QString::number(r.Code_Ac),
                            r.Vch_Desc.trimmed(),       r.Vch_Desc1};
    }
    showRows(rows);
    return true;
}

bool FrmJv::prepareAdd() {
    const app::LoginInfo& login = session().login();
    qint64 serial = 0;
    QString number;
    // Serial and number come from one core call; if it reports failure, nothing on screen is
    // cleared.
    if (!coreCall(this, caption(), [&] {
            serial = vouchers::nextJournalSerial(session().db(), login.Co_Code, login.Co_Year);
            number = vouchers::nextJournalNumber(session().db(), login.Co_Code, login.Co_Year);
        }))
        return false;
    // Kept so saveToCore can pass the offered number on Add; Change passes an empty string
    // instead.
    m_proposedVch = number;
    ClearScreen();
    setHeaderAccount(0);
    clearForAdd(serial, number);
    return true;
}

VoucherSaved FrmJv::saveToCore(bool adding) {
    const vouchers::JournalSaveResult result =
        vouchers::saveJournal(session().db(), session().login(), gather(),
                              adding ? vouchers::JournalMode::Add : vouchers::JournalMode::Change,
                              adding ? m_proposedVch : QString());
    return savedFrom(result, result.saved.Vch_No);
}

vouchers::JournalVoucher FrmJv::gather() const {
    vouchers::JournalVoucher v;
    gatherNumbers(v);
    v.Code = headerAccount();
    // Index -1 (nothing selected) gathers an empty sign.
    v.Sign = m_side->currentIndex() == 0   ? QStringLiteral("C")
             : m_side->currentIndex() == 1 ? QStringLiteral("D")
                                           : QString();
    const GridEditor* g = grid();
    const MoneyColumns& c = roles();
    for (int r = 1; r <= g->rowCount(); ++r) {
        vouchers::JournalRow row;
        // A code that is not a number becomes 0.
        row.Code_Ac = g->cell(r, c.account).trimmed().toLongLong();
        row.Ac_Name = g->cell(r, c.name);
        row.Vch_Amt = g->money(r, c.amount);
        row.Vch_Desc = g->cell(r, c.desc1);
        row.Vch_Desc1 = g->cell(r, c.desc2);
        v.rows.push_back(row);
    }
    return v;
}

}  // namespace quill::ui
