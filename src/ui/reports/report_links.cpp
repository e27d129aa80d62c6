/*
 * Turns the activation of a line in an on-screen report into opening what that line links to.
 * openReportLink dispatches on the link's kind. A voucher link is checked against the session's
 * year, mapped by voucherWindow to a form name and menu mode, opened through the main window, and
 * positioned at the voucher and the chosen line's party. An account link builds a ledger document
 * for the link's dates and shows it in a new ReportPreview. connectReportLinks wires a preview's
 * linkActivated signal to openReportLink, and each new ledger preview is wired the same way, so
 * the lines of a ledger can be followed on in turn.
 */
#include "ui/reports/report_links.h"

#include "app/companies.h"
#include "app/menu_rights.h"
#include "app/session.h"
#include "ledger/posting.h"
#include "reports/account_books.h"
#include "reports/report_document.h"
#include "ui/app/form_registry.h"
#include "ui/app/mdi_main.h"
#include "ui/forms/busy_cursor.h"
#include "ui/forms/messages.h"
#include "ui/forms/voucher_form.h"
#include "ui/forms/written_files.h"
#include "ui/reports/output/report_preview.h"

namespace quill::ui {

namespace {

// Title of the boxes that openVoucher and openLedger raise.
const QString kCaption = QStringLiteral("Reports");

// The window and menu mode of a voucher kind; empty when it has no window.
FormRequest voucherWindow(const reports::RowLink& link) {
    // Cash and bank are the only kinds whose mode depends on the link; every other kind opens with
    // an empty mode and an empty third field.
    switch (link.Type) {
        case ledger::kPurchase:
            return {QStringLiteral("FrmPurchase"), QString(), QString()};
        case ledger::kSales:
            return {QStringLiteral("FrmSales"), QString(), QString()};
        case ledger::kJournal:
            return {QStringLiteral("FrmJv"), QString(), QString()};
        // A consignment's postings (also those a stock damage changes) carry its number; so
        // do those of its account sale and of the bills that sold its lots.
        case ledger::kConsignment:
            return {QStringLiteral("FrmConsignmaent"), QString(), QString()};
        case ledger::kConsignmentSale:
            return {QStringLiteral("FrmCon_Status"), QString(), QString()};
        case ledger::kPurchaseReturn:
            return {QStringLiteral("FrmPurchasereturn"), QString(), QString()};
        case ledger::kSalesReturn:
            return {QStringLiteral("FrmSalesreturn"), QString(), QString()};
        case reports::kStockDamageLink:
            return {QStringLiteral("FrmStok_Aduj"), QString(), QString()};
        case ledger::kCashBank:
            // The menu's mode: Vch_Sign + Vch_Book ("DB" a bank payment).
            return {link.Book == QLatin1String("C") ? QStringLiteral("FrmCash")
                                                    : QStringLiteral("FrmBank"),
                    link.Side + link.Book, QString()};
        // Any other type gives an empty formName, which openVoucher reports as a voucher that
        // cannot be opened from here.
        default:
            return {};
    }
}

// The account the chosen line of the report is about (its Code_Ac), 0 when it names none.
qint64 partyOfChosenLine(const ReportPreview* from) {
    // Each guard gives 0: no preview, no selected page or line, a line past the page's end, a
    // negative or out-of-range row, or a document without a Code_Ac field.
    if (!from || from->selectedPage() < 0 || from->selectedLine() < 0) return 0;
    const reports::ReportDocument& document = from->document();
    const reports::Page page = document.page(from->selectedPage());
    if (from->selectedLine() >= int(page.lines.size())) return 0;
    // A page line refers back to a document row by index; that row's Code_Ac cell holds the
    // account.
    const int row = page.lines[size_t(from->selectedLine())].row;
    const int field = document.fieldIndex(QStringLiteral("Code_Ac"));
    if (row < 0 || field < 0 || row >= document.rowCount()) return 0;
    return document.rowValue(row, field).asCount();
}

void openVoucher(app::Session& session, ReportPreview* from, const reports::RowLink& link) {
    // Both years are trimmed before comparing, so padding in a stored Co_Year does not make the
    // years differ.
    if (link.Co_Year.trimmed() != session.login().Co_Year.trimmed()) {
        Messages::information(
            from, kCaption,
            QStringLiteral("Voucher %1 is of the year %2; open that year to see it.")
                .arg(link.Vch, link.Co_Year));
        return;
    }
    const FormRequest request = voucherWindow(link);
    MDIMain* main = mainWindow();
    // The form must be mapped, known to the registry (findForm), and the main window must exist;
    // any miss gives the same message.
    if (request.formName.isEmpty() || !findForm(request.formName) || !main) {
        Messages::information(
            from, kCaption,
            QStringLiteral("Voucher %1 cannot be opened from here yet.").arg(link.Vch));
        return;
    }
    auto* voucher = qobject_cast<VoucherForm*>(main->openForm(request));
    // If the window opened is not a VoucherForm, it is neither linked back nor positioned.
    if (!voucher) return;
    // Esc on the voucher comes back to this line of the report.
    voucher->setReturnWindow(from);
    // The party row is sought only when the voucher's serial was found; partyOfChosenLine's 0
    // stands for no party on the chosen line.
    if (voucher->showSerial(link.Vch_No)) voucher->showPartyRow(partyOfChosenLine(from));
    // Brings the main window, which holds the voucher, to the front and gives it the keyboard.
    main->raise();
    main->activateWindow();
}

void openLedger(app::Session& session, ReportPreview* from, const reports::RowLink& link) {
    const app::LoginInfo& login = session.login();
    // The ledger shown from a line is General Ledger's window.
    QString refusal;
    // The user's menu rights for the General Ledger window (FrmTranRep, mode LEDR) decide; on
    // refusal the reason comes back in `refusal` and is shown as it stands.
    if (!app::mayOpenWindow(session.db(), login, QStringLiteral("FrmTranRep"),
                            QStringLiteral("LEDR"), &refusal)) {
        Messages::information(from, kCaption, refusal);
        return;
    }
    const auto company = app::loadCompany(session.db(), login.Co_Code, login.Co_Year.trimmed());
    // No company record for the login's code and trimmed year: nothing is shown.
    if (!company) return;
    // Missing dates fall back to the login's opening and closing dates. A start later than the end
    // is set to the end, which gives a one-day ledger.
    const QDate to = link.toDate.isValid() ? link.toDate : login.Cl_Date;
    QDate fromDate = link.fromDate.isValid() ? link.fromDate : login.Op_Date;
    if (fromDate > to) fromDate = to;
    BusyCursor busy;
    auto document = reports::accountLedgerDocument(session.db(), *company, link.Code_Ac, fromDate,
                                                   to, login.Report_Date);
    // The cursor is restored before the preview is built, so the new window does not open under
    // the wait cursor.
    busy.restore();
    // Parented to the top-level window of the preview it came from, or to none when there is no
    // source preview.
    auto* preview = new ReportPreview(document, QStringLiteral("General Ledger Report"),
                                      from ? from->window() : nullptr);
    preview->setMessageHandler([preview](const QString& title, const QString& text) {
        Messages::information(preview, title, text);
    });
    // Wiring the new preview the same way lets its own lines open vouchers and ledgers.
    connectReportLinks(session, preview);
    QObject::connect(preview, &ReportPreview::fileWritten, preview, &announceWrittenFile);
    preview->showMaximized();
}

}  // namespace

// Links of Kind::None do nothing and show no message.
void openReportLink(app::Session& session, ReportPreview* from, const reports::RowLink& link) {
    switch (link.kind) {
        case reports::RowLink::Kind::Voucher:
            openVoucher(session, from, link);
            return;
        case reports::RowLink::Kind::Account:
            openLedger(session, from, link);
            return;
        case reports::RowLink::Kind::None:
            return;
    }
}

void connectReportLinks(app::Session& session, ReportPreview* preview) {
    QObject::connect(preview, &ReportPreview::linkActivated, preview,
                     [&session, preview](const reports::RowLink& link) {
                         openReportLink(session, preview, link);
                     });
}

}  // namespace quill::ui
