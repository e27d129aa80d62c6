/*
 * A bank reconciliation window and its two dialogs. FrmBankReco loads the chosen bank's statement
 * lines and uncleared book rows for a date range through loadReco, shows them side by side with
 * each line's match or proposal, and lets the user accept proposals, match marked lines and rows
 * by hand, unmatch, import a statement or post a new voucher for a line. After each successful
 * change show_ reloads the view from the database and clears all marks. FrmBankRecoVoucher posts
 * one voucher for one statement line, and FrmBankProfile builds a column profile from a sample
 * file's header, which loadSample must fill before the dialog is run.
 */
#include "ui/vouchers/frm_bank_reco.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/session.h"
#include "data/paths.h"
#include "masters/accounts.h"
#include "ui/app/form_registry.h"
#include "ui/forms/amounts.h"
#include "ui/forms/messages.h"
#include "ui/vouchers/voucher_parts.h"

namespace quill::ui {

namespace {

const QString kCaption = QStringLiteral("Bank Reconciliation");

const bool registered = registerWindow<FrmBankReco>(QStringLiteral("FrmBankReco"));

// Cells are selectable and enabled but never editable; right alignment is used for amount columns.
QTableWidgetItem* item(const QString& text, bool right = false) {
    auto* i = new QTableWidgetItem(text);
    i->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (right) i->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return i;
}

// A zero amount shows as an empty cell.
QString amount(const data::Money& m) { return m.isZero() ? QString() : ui::amountText(m); }

// Read-only grid with single whole-row selection and no row numbers. Tab navigation is off so
// eventFilter can use Tab to move between the two grids.
QTableWidget* grid(const char* name, const QStringList& headers, QWidget* parent) {
    auto* g = new QTableWidget(0, int(headers.size()), parent);
    g->setObjectName(name);
    g->setHorizontalHeaderLabels(headers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->verticalHeader()->setVisible(false);
    g->verticalHeader()->setDefaultSectionSize(20);
    g->setTabKeyNavigation(false);
    return g;
}

// Returns an empty name when no account has this code; callers treat empty as not found.
QString accountName(app::Session& session, qint64 code) {
    const auto a = masters::findAccount(session.db(), code);
    return a ? a->Ac_Name.trimmed() : QString();
}

// A dialog's "&Save" (Cmd_Save, running `save`) and "&Cancel" (Cmd_Cancel, rejecting it).
template <class D>
std::pair<QPushButton*, QPushButton*> saveAndCancel(D* dialog, void (D::*save)()) {
    auto* saveButton = new QPushButton("&Save", dialog);
    saveButton->setObjectName(QStringLiteral("Cmd_Save"));
    auto* cancel = new QPushButton("&Cancel", dialog);
    cancel->setObjectName(QStringLiteral("Cmd_Cancel"));
    QObject::connect(saveButton, &QPushButton::clicked, dialog, save);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    return {saveButton, cancel};
}

}  // namespace

FrmBankReco::FrmBankReco(app::Session& session, QWidget* parent)
    : QWidget(parent), m_session(session) {
    setObjectName(QStringLiteral("FrmBankReco"));
    setWindowTitle(kCaption);
    const app::LoginInfo& login = session.login();

    m_bank = new QLineEdit(this);
    m_bank->setObjectName(QStringLiteral("Txt_Ac_Code"));
    m_bank->setMaxLength(6);
    m_bank->setFixedWidth(70);
    m_bankName = new QLabel(this);
    m_bankName->setObjectName(QStringLiteral("lblAc_name"));
    m_bankName->setMinimumWidth(260);
    m_from = new QDateEdit(this);
    m_from->setObjectName(QStringLiteral("DTP_Fdate"));
    m_from->setDisplayFormat("dd-MM-yyyy");
    // From starts at the login's opening date, or today when that date is invalid.
    m_from->setDate(login.Op_Date.isValid() ? login.Op_Date : QDate::currentDate());
    m_to = new QDateEdit(this);
    m_to->setObjectName(QStringLiteral("DTP_Tdate"));
    m_to->setDisplayFormat("dd-MM-yyyy");
    // To is the report date (or today), capped at the closing date: a report date after Cl_Date
    // gives Cl_Date.
    const QDate today = login.Report_Date.isValid() ? login.Report_Date : QDate::currentDate();
    m_to->setDate(login.Cl_Date.isValid() && today > login.Cl_Date ? login.Cl_Date : today);

    // The slot may be a member function pointer or a lambda, since the auto parameter takes
    // either.
    auto button = [&](const char* name, const QString& caption, auto slot) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(name);
        connect(b, &QPushButton::clicked, this, slot);
        return b;
    };
    QPushButton* show = button("Cmd_Show", "&Show", &FrmBankReco::show_);
    QPushButton* import = button("Cmd_Import", "&Import", [this] {
        const QString path = QFileDialog::getOpenFileName(this, "Bank Statement", QString(),
                                                          "Bank statements (*.csv *.xlsx *.xls)");
        if (!path.isEmpty()) importFile(path);
    });

    QPushButton* profile = button("Cmd_Profile", "Pro&file", &FrmBankReco::newProfile);

    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel("Bank Code", this));
    top->addWidget(m_bank);
    top->addWidget(m_bankName);
    top->addWidget(new QLabel("From", this));
    top->addWidget(m_from);
    top->addWidget(new QLabel("To", this));
    top->addWidget(m_to);
    top->addWidget(show);
    top->addWidget(import);
    top->addWidget(profile);
    top->addStretch();

    m_lines = grid("Grd_Stmt", {"Date", "Narration", "Chq./Ref.", "Withdrawal", "Deposit", "Match"},
                   this);
    m_rows =
        grid("Grd_Book", {"Date", "Vch No", "Chq No", "Particulars", "Receipt", "Payment"}, this);
    const int widths[] = {80, 190, 75, 85, 85, 190};
    for (int c = 0; c < 6; ++c) m_lines->setColumnWidth(c, widths[c]);
    const int bookWidths[] = {80, 55, 65, 200, 85, 85};
    for (int c = 0; c < 6; ++c) m_rows->setColumnWidth(c, bookWidths[c]);
    // Both grids send their keys through eventFilter.
    m_lines->installEventFilter(this);
    m_rows->installEventFilter(this);
    // Moving in the statement grid refreshes the explanation line.
    connect(m_lines, &QTableWidget::currentCellChanged, this, [this] { showWhy(); });

    auto* grids = new QGridLayout;
    grids->addWidget(new QLabel("Bank's Statement", this), 0, 0);
    grids->addWidget(new QLabel("Uncleared In The Books", this), 0, 1);
    grids->addWidget(m_lines, 1, 0);
    grids->addWidget(m_rows, 1, 1);

    m_why = new QLabel(this);
    m_why->setObjectName(QStringLiteral("Lbl_Why"));
    m_totals = new QLabel(this);
    m_totals->setObjectName(QStringLiteral("Lbl_Totals"));

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(button("Cmd_Accept", "&Accept", &FrmBankReco::acceptCurrent));
    buttons->addWidget(button("Cmd_Match", "&Match", &FrmBankReco::matchMarked));
    buttons->addWidget(button("Cmd_Unmatch", "&Unmatch", &FrmBankReco::unmatchCurrent));
    buttons->addWidget(button("Cmd_Voucher", "&New Voucher", &FrmBankReco::newVoucher));
    buttons->addStretch();
    // Closes the parent widget too when there is one, then this widget.
    buttons->addWidget(button("Cmd_Exit", "E&xit", [this] {
        if (parentWidget()) parentWidget()->close();
        close();
    }));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(grids, 1);
    layout->addWidget(m_why);
    layout->addWidget(m_totals);
    layout->addLayout(buttons);
    resize(1280, 620);

    // Enter in the code box looks up the name and loads the view at once, then moves to the
    // statement grid.
    connect(m_bank, &QLineEdit::returnPressed, this, [this] {
        m_bankName->setText(accountName(m_session, bank()));
        show_();
        m_lines->setFocus();
    });
}

// Text that is not a number gives 0, which show_ and importFile refuse.
qint64 FrmBankReco::bank() const { return m_bank->text().trimmed().toLongLong(); }

void FrmBankReco::show_() {
    m_bankName->setText(accountName(m_session, bank()));
    // Needs both a positive code and an account found under it.
    if (bank() <= 0 || m_bankName->text().isEmpty()) {
        Messages::information(this, kCaption, "Bank Code cannot Be Empty");
        m_bank->setFocus();
        return;
    }
    vouchers::MatchOptions options;
    // The match window in days is read from the settings file on each load.
    options.days = vouchers::matchDaysSetting(m_session.folder().settingsFile());
    m_view = vouchers::loadReco(m_session.db(), m_session.login().Co_Code, bank(), m_from->date(),
                                m_to->date(), options);
    // Marks refer to the old view, so they are dropped on every reload.
    m_markedLines.clear();
    m_markedRows.clear();
    fillGrids();
}

// Linear search; returns the first proposal whose lines include this id, or null when none does.
const vouchers::Proposal* FrmBankReco::proposalOf(qint64 lineId) const {
    for (const vouchers::Proposal& p : m_view.proposals)
        if (std::find(p.lines.begin(), p.lines.end(), lineId) != p.lines.end()) return &p;
    return nullptr;
}

void FrmBankReco::fillGrids() {
    // Keeps the grids' current rows across the refill; -1 becomes 0 and the rows are clamped to
    // the new counts below.
    const int lineRow = std::max(0, m_lines->currentRow());
    const int bookRow = std::max(0, m_rows->currentRow());
    m_lines->setRowCount(int(m_view.lines.size()));
    int open = 0;
    for (int i = 0; i < int(m_view.lines.size()); ++i) {
        const vouchers::RecoLine& l = m_view.lines[size_t(i)];
        // A matched line never shows a proposal.
        const auto* p = l.Match_No ? nullptr : proposalOf(l.line.Line_Id);
        const QString mark = m_markedLines.contains(l.line.Line_Id) ? "* " : "";
        const QString match = l.Match_No ? "Matched: " + l.reason
                              : p        ? "Proposed: " + p->reason
                                         : QString();
        // Counts the unmatched lines for the totals line.
        open += l.Match_No == 0;
        m_lines->setItem(i, 0, item(mark + l.line.Tr_Date.toString("dd-MM-yyyy")));
        m_lines->setItem(i, 1, item(l.line.Narration));
        m_lines->setItem(i, 2, item(l.line.Ref_No));
        // A negative statement amount is a withdrawal shown as positive, e.g. -500 shows 500 under
        // Withdrawal; any other amount shows as a deposit.
        m_lines->setItem(i, 3, item(l.line.Amt.isNegative() ? amount(-l.line.Amt) : "", true));
        m_lines->setItem(i, 4, item(l.line.Amt.isNegative() ? "" : amount(l.line.Amt), true));
        m_lines->setItem(i, 5, item(match));
        // Green for matched, pale yellow for proposed; an invalid QColor leaves open lines
        // unshaded.
        const QColor shade = l.Match_No ? QColor(225, 240, 225)
                             : p        ? QColor(255, 248, 215)
                                        : QColor();
        for (int c = 0; c < 6; ++c)
            if (shade.isValid()) m_lines->item(i, c)->setBackground(shade);
    }
    m_rows->setRowCount(int(m_view.rows.size()));
    for (int i = 0; i < int(m_view.rows.size()); ++i) {
        const vouchers::BookRow& r = m_view.rows[size_t(i)];
        const QString mark = m_markedRows.contains(r.key()) ? "* " : "";
        m_rows->setItem(i, 0, item(mark + r.Vch_Date.toString("dd-MM-yyyy")));
        m_rows->setItem(i, 1, item(r.Vch));
        m_rows->setItem(i, 2, item(r.Chq_No));
        m_rows->setItem(i, 3, item(r.Particulars));
        // The book side is the other way round: a non-negative amount is a receipt, a negative one
        // a payment shown as positive.
        m_rows->setItem(i, 4, item(r.Amt.isNegative() ? "" : amount(r.Amt), true));
        m_rows->setItem(i, 5, item(r.Amt.isNegative() ? amount(-r.Amt) : "", true));
    }
    if (m_lines->rowCount() > 0)
        m_lines->setCurrentCell(std::min(lineRow, m_lines->rowCount() - 1), 0);
    if (m_rows->rowCount() > 0)
        m_rows->setCurrentCell(std::min(bookRow, m_rows->rowCount() - 1), 0);
    m_totals->setText(QString("%1 of %2 statement lines unmatched; %3 book rows uncleared")
                          .arg(open)
                          .arg(m_view.lines.size())
                          .arg(m_view.rows.size()));
    showWhy();
}

// Explains the current statement line: its match, its proposal, or how to match it by hand.
void FrmBankReco::showWhy() {
    const int i = m_lines->currentRow();
    if (i < 0 || i >= int(m_view.lines.size())) {
        m_why->clear();
        return;
    }
    const vouchers::RecoLine& l = m_view.lines[size_t(i)];
    if (l.Match_No) {
        m_why->setText("Matched: " + l.reason + "  (Delete unmatches)");
        return;
    }
    const auto* p = proposalOf(l.line.Line_Id);
    if (!p) {
        m_why->setText("No proposal: match by hand (Space, Alt+M) or make a voucher (Alt+N)");
        return;
    }
    // The proposed rows are shown beside the line.
    if (!p->rows.empty() && !m_rows->hasFocus()) m_rows->setCurrentCell(int(p->rows.front()), 0);
    QStringList rows;
    for (size_t r : p->rows)
        rows << m_view.rows[r].Vch + " " + m_view.rows[r].Vch_Date.toString("dd-MM-yyyy");
    m_why->setText("Proposed (Enter accepts): " + p->reason +
                   (rows.isEmpty() ? QString() : " - voucher " + rows.join(", ")));
}

// A rule proposal has no book rows to match, so it opens a new voucher with the proposed account
// instead. Any other proposal matches its lines and rows under its own reason; the view is
// reloaded even after a failure, once the message is shown.
void FrmBankReco::acceptCurrent() {
    const int i = m_lines->currentRow();
    if (i < 0 || i >= int(m_view.lines.size())) return;
    const vouchers::RecoLine& l = m_view.lines[size_t(i)];
    const auto* p = l.Match_No ? nullptr : proposalOf(l.line.Line_Id);
    if (!p) return;
    if (p->kind == vouchers::ProposalKind::Rule) {
        newVoucher();
        return;
    }
    std::vector<vouchers::BookRow> rows;
    for (size_t r : p->rows) rows.push_back(m_view.rows[r]);
    const auto m = vouchers::matchLines(m_session.db(), m_session.login().Co_Code, bank(), p->lines,
                                        rows, p->reason);
    if (!m.ok()) Messages::information(this, kCaption, m.error);
    show_();
}

// Acts on whichever grid has focus, and matched lines cannot be marked. remove returns false when
// the key was not marked, so the same key marks and then unmarks.
void FrmBankReco::toggleMark() {
    if (m_lines->hasFocus()) {
        const int i = m_lines->currentRow();
        if (i < 0 || i >= int(m_view.lines.size()) || m_view.lines[size_t(i)].Match_No) return;
        const qint64 id = m_view.lines[size_t(i)].line.Line_Id;
        if (!m_markedLines.remove(id)) m_markedLines.insert(id);
    } else if (m_rows->hasFocus()) {
        const int i = m_rows->currentRow();
        if (i < 0 || i >= int(m_view.rows.size())) return;
        const QString key = m_view.rows[size_t(i)].key();
        if (!m_markedRows.remove(key)) m_markedRows.insert(key);
    }
    fillGrids();
}

// The marked line ids come from a set, so their order is not the grid's; the book rows are taken
// in view order by key. On failure show_ is not called, so the marks stay for another try.
void FrmBankReco::matchMarked() {
    std::vector<qint64> lines(m_markedLines.begin(), m_markedLines.end());
    std::vector<vouchers::BookRow> rows;
    for (const vouchers::BookRow& r : m_view.rows)
        if (m_markedRows.contains(r.key())) rows.push_back(r);
    const auto m = vouchers::matchLines(m_session.db(), m_session.login().Co_Code, bank(), lines,
                                        rows, QStringLiteral("by hand"));
    if (!m.ok()) {
        Messages::information(this, kCaption, m.error);
        return;
    }
    show_();
    m_lines->setFocus();
}

// Needs a matched current line and a yes to the question; the line's match number is passed to
// unmatch.
void FrmBankReco::unmatchCurrent() {
    const int i = m_lines->currentRow();
    if (i < 0 || i >= int(m_view.lines.size()) || !m_view.lines[size_t(i)].Match_No) return;
    if (!Messages::question(this, kCaption, "Do You Want To Unmatch This Line")) return;
    vouchers::unmatch(m_session.db(), m_session.login().Co_Code, bank(),
                      m_view.lines[size_t(i)].Match_No);
    show_();
    m_lines->setFocus();
}

// A rule proposal fills in the dialog's account; otherwise 0 leaves the code blank. The view is
// reloaded only when the dialog is accepted.
void FrmBankReco::newVoucher() {
    const int i = m_lines->currentRow();
    if (i < 0 || i >= int(m_view.lines.size())) return;
    const vouchers::RecoLine& l = m_view.lines[size_t(i)];
    if (l.Match_No) {
        Messages::information(this, kCaption, "The Statement Line Is Already Matched");
        return;
    }
    const auto* p = proposalOf(l.line.Line_Id);
    FrmBankRecoVoucher dialog(m_session, bank(), l.line,
                              p && p->kind == vouchers::ProposalKind::Rule ? p->Code_Ac : 0, this);
    if (dialog.exec() == QDialog::Accepted) show_();
    m_lines->setFocus();
}

// The profile is chosen by profileForFile from the file itself. On success the counts of added and
// already imported lines are shown, with the profile name, before the view is reloaded.
void FrmBankReco::importFile(const QString& path) {
    if (bank() <= 0) {
        Messages::information(this, kCaption, "Bank Code cannot Be Empty");
        return;
    }
    const auto profile = vouchers::profileForFile(m_session.db(), path);
    if (!profile) {
        Messages::warning(this, kCaption, "No bank column profile finds the columns of this file");
        return;
    }
    const auto r = vouchers::importStatement(m_session.db(), m_session.login().Co_Code, bank(),
                                             path, *profile);
    if (!r.ok) {
        Messages::warning(this, kCaption, r.fault.text() + "\nNothing was imported.");
        return;
    }
    Messages::information(this, kCaption,
                          QString("%1 lines added, %2 imported before (profile %3)")
                              .arg(r.added)
                              .arg(r.already)
                              .arg(profile->Prof_Name));
    show_();
}

// The profile dialog opens only when the sample's header loads; the saved profile is not read back
// here.
void FrmBankReco::newProfile() {
    const QString path = QFileDialog::getOpenFileName(this, "Sample Statement", QString(),
                                                      "Bank statements (*.csv *.xlsx *.xls)");
    if (path.isEmpty()) return;
    FrmBankProfile dialog(m_session, this);
    if (dialog.loadSample(path)) dialog.exec();
}

// Only key presses on the two grids are handled here. Enter and Delete act only in the statement
// grid but are swallowed in both, Space marks in either, and Tab or Backtab moves focus to the
// other grid.
bool FrmBankReco::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || (watched != m_lines && watched != m_rows))
        return QWidget::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            if (watched == m_lines) acceptCurrent();
            return true;
        case Qt::Key_Space:
            toggleMark();
            return true;
        case Qt::Key_Delete:
            if (watched == m_lines) unmatchCurrent();
            return true;
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
            (watched == m_lines ? m_rows : m_lines)->setFocus();
            return true;
        default:
            return QWidget::eventFilter(watched, event);
    }
}

// The title follows the line's sign: a negative amount is a payment. Enter moves from the account
// to the narration and then to Save.
FrmBankRecoVoucher::FrmBankRecoVoucher(app::Session& session, qint64 bank,
                                       const vouchers::StatementLine& line, qint64 proposedAccount,
                                       QWidget* parent)
    : QDialog(parent), m_session(session), m_bank(bank), m_line(line) {
    setObjectName(QStringLiteral("FrmBankRecoVoucher"));
    setWindowTitle(line.Amt.isNegative() ? "Bank Payment" : "Bank Receipt");
    // A proposed account of 0 leaves the code box empty.
    m_account = new QLineEdit(proposedAccount ? QString::number(proposedAccount) : QString(), this);
    m_account->setObjectName(QStringLiteral("Txt_Ac_Code"));
    m_account->setMaxLength(6);
    m_accountName = new QLabel(accountName(session, proposedAccount), this);
    m_accountName->setObjectName(QStringLiteral("lblAc_name"));
    // The narration is cut to 49 characters, the box's own limit.
    m_narration = new QLineEdit(line.Narration.left(49), this);
    m_narration->setObjectName(QStringLiteral("Ac_desc"));
    m_narration->setMaxLength(49);
    const auto [save, cancel] = saveAndCancel(this, &FrmBankRecoVoucher::save);
    connect(m_account, &QLineEdit::textChanged, this, [this] {
        m_accountName->setText(accountName(m_session, m_account->text().toLongLong()));
    });
    connect(m_account, &QLineEdit::returnPressed, m_narration, [this] { m_narration->setFocus(); });
    connect(m_narration, &QLineEdit::returnPressed, save, [save] { save->setFocus(); });

    auto* grid = new QGridLayout(this);
    grid->addWidget(new QLabel("Date", this), 0, 0);
    grid->addWidget(new QLabel(line.Tr_Date.toString("dd-MM-yyyy"), this), 0, 1);
    grid->addWidget(new QLabel("Amount", this), 1, 0);
    grid->addWidget(new QLabel(ui::amountText(line.Amt.abs()), this), 1, 1);
    grid->addWidget(new QLabel("A/c Code", this), 2, 0);
    grid->addWidget(m_account, 2, 1);
    grid->addWidget(m_accountName, 2, 2);
    grid->addWidget(new QLabel("Narration", this), 3, 0);
    grid->addWidget(m_narration, 3, 1, 1, 2);
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(save);
    row->addWidget(cancel);
    grid->addLayout(row, 4, 0, 1, 3);
    m_account->setFocus();
}

// Refuses a code with no account. Otherwise builds the voucher from the line, sets company and
// year, replaces the first row's narration with the typed text and clears its second narration,
// then saves; each notice is shown before the dialog closes.
void FrmBankRecoVoucher::save() {
    const qint64 account = m_account->text().trimmed().toLongLong();
    if (accountName(m_session, account).isEmpty()) {
        Messages::information(this, windowTitle(), "Account Not Found");
        m_account->setFocus();
        return;
    }
    vouchers::CashBankVoucher v = vouchers::voucherForLine(m_line, m_bank, account);
    v.Co_Code = m_session.login().Co_Code;
    v.Co_Year = m_session.login().Co_Year;
    v.rows[0].Vch_Desc = m_narration->text().trimmed();
    v.rows[0].Vch_Desc1.clear();
    const auto saved =
        vouchers::saveVoucherForLine(m_session.db(), m_session.login(), m_bank, m_line, v);
    if (!saved.ok()) {
        Messages::information(this, windowTitle(), saved.error->message);
        return;
    }
    for (const QString& notice : saved.notices) Messages::information(this, windowTitle(), notice);
    accept();
}

// The nine column boxes are built in the same order as guessed[] in loadSample and fields[] in
// save; that order is all that ties each box to its profile field.
FrmBankProfile::FrmBankProfile(app::Session& session, QWidget* parent)
    : QDialog(parent), m_session(session) {
    setObjectName(QStringLiteral("FrmBankProfile"));
    setWindowTitle(QStringLiteral("Bank Column Profile"));
    auto* grid = new QGridLayout(this);
    m_name = new QLineEdit(this);
    m_name->setObjectName(QStringLiteral("Txt_Name"));
    m_name->setMaxLength(40);
    m_format = new QComboBox(this);
    m_format->setObjectName(QStringLiteral("Cmb_Format"));
    m_format->setEditable(true);
    m_format->addItems(
        {"dd/MM/yyyy", "dd/MM/yy", "dd-MM-yyyy", "dd MMM yyyy", "dd-MMM-yyyy", "yyyy-MM-dd"});
    m_kind = new QComboBox(this);
    m_kind->setObjectName(QStringLiteral("Cmb_Kind"));
    m_kind->addItems({"Debit And Credit Columns", "Signed Amount", "Amount With Dr/Cr"});
    grid->addWidget(new QLabel("Profile Name", this), 0, 0);
    grid->addWidget(m_name, 0, 1);
    grid->addWidget(new QLabel("Date Format", this), 1, 0);
    grid->addWidget(m_format, 1, 1);
    grid->addWidget(new QLabel("Amounts", this), 2, 0);
    grid->addWidget(m_kind, 2, 1);
    const std::pair<const char*, const char*> columns[] = {
        {"Cmb_Date", "Date"},        {"Cmb_Narr", "Narration"}, {"Cmb_Ref", "Chq./Ref."},
        {"Cmb_Value", "Value Date"}, {"Cmb_Debit", "Debit"},    {"Cmb_Credit", "Credit"},
        {"Cmb_Amount", "Amount"},    {"Cmb_DrCr", "Dr/Cr"},     {"Cmb_Balance", "Balance"}};
    // The column rows start below the three fixed rows of name, format and amounts.
    int row = 3;
    for (const auto& [name, caption] : columns) {
        auto* box = new QComboBox(this);
        box->setObjectName(name);
        box->setMinimumWidth(220);
        grid->addWidget(new QLabel(caption, this), row, 0);
        grid->addWidget(box, row++, 1);
        m_columns.push_back({QString(name), box});
    }
    const auto [save, cancel] = saveAndCancel(this, &FrmBankProfile::save);
    connect(m_name, &QLineEdit::returnPressed, save, [save] { save->setFocus(); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(save);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, row, 0, 1, 2);
    m_name->setFocus();
}

// sampleHeader also sets m_skip, which save stores as Skip_Rows. An empty header means failure and
// shows the fault's text.
bool FrmBankProfile::loadSample(const QString& path) {
    vouchers::StatementFault fault;
    const QStringList header = vouchers::sampleHeader(path, m_skip, fault);
    if (header.isEmpty()) {
        Messages::warning(this, windowTitle(), fault.text());
        return false;
    }
    const vouchers::BankProfile guess = vouchers::guessProfile(header);
    const QString guessed[] = {guess.Date_Col,   guess.Narr_Col,  guess.Ref_Col,
                               guess.Value_Col,  guess.Debit_Col, guess.Credit_Col,
                               guess.Amount_Col, guess.DrCr_Col,  guess.Balance_Col};
    for (size_t i = 0; i < m_columns.size(); ++i) {
        QComboBox* box = m_columns[i].second;
        box->clear();
        // Each box starts with a blank entry, then the non-empty headings of the sample.
        box->addItem(QString());
        for (const QString& c : header)
            if (!c.isEmpty()) box->addItem(c);
        // Selects the guessed heading, or the blank entry when findText returns -1.
        box->setCurrentIndex(std::max(0, box->findText(guessed[i])));
    }
    // The Amounts items are in AmountKind's order, since the index is cast to the kind both here
    // and in save.
    m_kind->setCurrentIndex(int(guess.Amount_Kind));
    return true;
}

void FrmBankProfile::save() {
    vouchers::BankProfile p;
    p.Prof_Name = m_name->text();
    p.Skip_Rows = m_skip;
    p.Date_Format = m_format->currentText().trimmed();
    p.Amount_Kind = vouchers::AmountKind(m_kind->currentIndex());
    QString* fields[] = {&p.Date_Col,   &p.Narr_Col,   &p.Ref_Col,  &p.Value_Col,  &p.Debit_Col,
                         &p.Credit_Col, &p.Amount_Col, &p.DrCr_Col, &p.Balance_Col};
    // A box left on its blank entry stores an empty column name.
    for (size_t i = 0; i < m_columns.size(); ++i) *fields[i] = m_columns[i].second->currentText();
    // saveBankProfile returns a refusal text, empty when the profile was saved.
    const QString refused = vouchers::saveBankProfile(m_session.db(), p);
    if (!refused.isEmpty()) {
        Messages::information(this, windowTitle(), refused);
        m_name->setFocus();
        return;
    }
    // m_saved takes p.Prof_Code after the save.
    m_saved = p.Prof_Code;
    accept();
}

}  // namespace quill::ui
