/*
 * Checks and fills the report form's range boxes that take codes other than accounts, and its two
 * lot boxes. Each check asks reports for the typed code within a scope made of the login's company
 * and year and the account chosen in the form's Cmb_Detail. A hit writes the code back as stored,
 * plus the name for gardens, grades and groups. When the code is not found, the box has the focus
 * and `lookup` is set, a pick list opens (the help lists, the find dialog over vouchers, or the
 * lot help) and the choice is written back. Database errors count as nothing found.
 */
#include "ui/reports/report_lookups_ui.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "app/session.h"
#include "reports/report_lookups.h"
#include "ui/forms/lookup.h"

namespace quill::ui {

namespace {

using reports::LookupRow;
using reports::RangeLookup;

// A form without Cmb_Detail leaves bookAccount at the scope's default.
reports::LookupScope scopeOf(QWidget* form, app::Session& session) {
    reports::LookupScope scope;
    scope.Co_Code = session.login().Co_Code;
    scope.Co_Year = session.login().Co_Year;
    // The bank or cash account whose payments are printed.
    if (auto* book = form->findChild<QComboBox*>(QStringLiteral("Cmb_Detail")))
        scope.bookAccount = book->currentData().toLongLong();
    return scope;
}

std::optional<LookupRow> find(app::Session& session, RangeLookup kind,
                              const reports::LookupScope& scope, const QString& typed) {
    try {
        return reports::findLookupCode(session.db(), kind, scope, typed);
    } catch (const data::DbError&) {
        return std::nullopt;  // a failing search finds nothing
    }
}

// A failing query gives an empty list, so the dialog opens with no rows instead of failing.
std::vector<LookupRow> rowsOf(app::Session& session, RangeLookup kind,
                              const reports::LookupScope& scope) {
    try {
        return reports::lookupRows(session.db(), kind, scope);
    } catch (const data::DbError&) {
        return {};
    }
}

// The find dialog over the vouchers: number, party, city, date, amount (the consignments show
// their sale-account number there, the account sales their consignment).
std::optional<QString> chooseVoucher(QWidget* form, app::Session& session, RangeLookup kind,
                                     const reports::LookupScope& scope) {
    // The defaults suit the plain voucher lists; sales bills, consignments, account sales and
    // stock damages rename or swap some columns below.
    FindRequest request;
    request.Col_Fld1 = QStringLiteral("Vch");
    request.Col_Fld2 = QStringLiteral("Ac_Name");
    request.Col_Fld3 = QStringLiteral("City");
    request.Col_Fld4 = QStringLiteral("Vch_Date");
    request.Col_Fld5 = QStringLiteral("Amount");
    // Column six carries the date as a value, while column four shows it as dd-MM-yyyy text.
    request.Col_Fld6 = QStringLiteral("Vchdate");
    if (kind == RangeLookup::SalesBills) {
        request.Col_Fld1 = QStringLiteral("Inv_No");
        request.Col_Fld4 = QStringLiteral("Inv_Date");
        request.Col_Fld6 = QStringLiteral("Invdate");
    } else if (kind == RangeLookup::Consignments) {
        request.Col_Fld4 = QStringLiteral("Arrival_Date");
        request.Col_Fld5 = QStringLiteral("Ac_No");
    } else if (kind == RangeLookup::AccountSales) {
        request.Col_Fld1 = QStringLiteral("Ac_No");
        request.Col_Fld4 = QStringLiteral("Arrival_Date");
        request.Col_Fld5 = QStringLiteral("Vch");
    } else if (kind == RangeLookup::StockDamages) {
        request.Col_Fld3 = QStringLiteral("Con_Vch");
    }
    // Column five holds money only when it kept the name Amount. Consignments and account sales
    // put a number there instead, taken from r.other.
    const bool amounts = request.Col_Fld5 == QLatin1String("Amount");
    if (amounts) request.moneyFields = {request.Col_Fld5};
    for (const LookupRow& r : rowsOf(session, kind, scope)) {
        // Stock damages show their consignment (r.other) in column three in place of the city.
        const QVariant third = kind == RangeLookup::StockDamages ? r.other : r.city;
        const QVariant fifth = amounts ? r.amount.toVariant() : QVariant(r.other);
        request.rows.push_back(
            lookupRow({{request.Col_Fld1, r.code},
                       {request.Col_Fld2, r.name},
                       {request.Col_Fld3, third},
                       {request.Col_Fld4, r.date.toString(QStringLiteral("dd-MM-yyyy"))},
                       {request.Col_Fld5, fifth},
                       {request.Col_Fld6, r.date}}));
    }
    const FindResult found = showFind(form, request);
    if (!found.chosen()) return std::nullopt;
    // The chosen voucher number comes back trimmed; closing the dialog without a choice gives no
    // value.
    return found.Find_Vch.trimmed();
}

// Back from a list: the form's window takes the keyboard again.
void backFromList(QWidget* form) { form->window()->activateWindow(); }

// The two lot boxes are known by their object names only.
bool isItemBox(const QObject* o) {
    return o && (o->objectName() == QLatin1String("Txt_ItemFrom") ||
                 o->objectName() == QLatin1String("Txt_ItemTo"));
}

}  // namespace

std::optional<bool> resolveRangeCode(QWidget* form, app::Session& session,
                                     const QString& reportCode, QLineEdit* box, QLabel* name,
                                     bool lookup) {
    const RangeLookup kind = reports::codeBoxLookup(reportCode);
    // No value means the box is not served here (an account box, or a report without a code
    // lookup) or is hidden on the form.
    if (kind == RangeLookup::None || !box->isVisibleTo(form)) return std::nullopt;
    // Only these three kinds have a name label to fill; voucher kinds fill the box alone.
    const bool master =
        kind == RangeLookup::Gardens || kind == RangeLookup::Grades || kind == RangeLookup::Groups;
    const QString typed = box->text().trimmed();
    // Codes are checked as their box is left by Enter; OK leaves a code typed and not left to
    // the report's own checks (a range may end past the last voucher).
    if (!box->hasFocus()) {
        if (const auto found = find(session, kind, scopeOf(form, session), typed)) {
            box->setText(found->code);
            if (master) name->setText(found->name);
        }
        // From OK the box passes even when the code was not found, so the report's own range
        // checks decide.
        return true;
    }
    // These numbers use an empty scope and have no list; find alone decides, and a refusal keeps
    // the focus in the box.
    if (kind == RangeLookup::NonZeroNumber) {
        if (find(session, kind, {}, typed)) return true;
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // An empty box is left to OK's check of the range.
    if (typed.isEmpty()) return true;
    const reports::LookupScope scope = scopeOf(form, session);
    if (const auto found = find(session, kind, scope, typed)) {
        box->setText(found->code);
        if (master) name->setText(found->name);
        return true;
    }
    // The label is cleared so it does not go on showing the name of a code typed earlier.
    if (master) name->clear();
    // Without `lookup` an unknown code is just refused, and the focus is not moved.
    if (!lookup) return false;
    QString code, codeName;
    if (master) {
        // Groups use the general help and take its number (Help_Code) as the code. Gardens and
        // grades use the code help and take the code from Help_Text2.
        const HelpResult h =
            kind == RangeLookup::Groups
                ? showHelp(form, session, QStringLiteral("GROUP"))
                : showCodeHelp(form, session,
                               kind == RangeLookup::Gardens ? QStringLiteral("GARDEN")
                                                            : QStringLiteral("GRADE"));
        if (h.chosen()) {
            code =
                kind == RangeLookup::Groups ? QString::number(h.Help_Code) : h.Help_Text2.trimmed();
            codeName = h.Help_Text.trimmed();
        }
    } else {
        code = chooseVoucher(form, session, kind, scope).value_or(QString());
    }
    // The form's window gets the keyboard back whether or not anything was chosen, before the box
    // is given the focus again.
    backFromList(form);
    // An empty code means the list was closed without a choice.
    if (code.isEmpty()) {
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    box->setText(code);
    if (master) name->setText(codeName);
    return true;
}

bool resolveItemCode(QWidget* form, app::Session& session, const QString& reportCode,
                     QObject* watched, bool lookup) {
    // Any object that is not one of the two lot boxes passes.
    if (!isItemBox(watched)) return true;
    auto* box = qobject_cast<QLineEdit*>(watched);
    const RangeLookup kind = reports::itemBoxLookup(reportCode);
    if (!box || kind == RangeLookup::None || !box->isVisibleTo(form)) return true;
    const QString typed = box->text().trimmed();
    // An empty box stands for every lot, so it passes unchecked.
    if (typed.isEmpty()) return true;
    const reports::LookupScope scope = scopeOf(form, session);
    if (const auto found = find(session, kind, scope, typed)) {
        box->setText(found->code);
        return true;
    }
    // From OK (the box not left by Enter) the lot goes to the report's own checks.
    if (!box->hasFocus()) return true;
    if (!lookup) return false;
    // The lot help lists each lot with its garden, grade, category text and total and pending
    // chests.
    std::vector<QSqlRecord> rows;
    for (const LookupRow& r : rowsOf(session, kind, scope))
        rows.push_back(lookupRow({{QStringLiteral("It_Code"), r.code},
                                  {QStringLiteral("Gard_Name"), r.name},
                                  {QStringLiteral("Grad_Name"), r.other},
                                  {QStringLiteral("Type"), reports::lotCategoryText(r.category)},
                                  {QStringLiteral("Tot_Qty"), r.totalChests},
                                  {QStringLiteral("Pend_Qty"), r.pendingChests}}));
    const ItemHelpResult chosen = showItemHelp(form, std::move(rows));
    backFromList(form);
    if (!chosen.chosen()) {
        box->setFocus(Qt::OtherFocusReason);
        return false;
    }
    // The chosen lot's code comes back in Help_Text.
    box->setText(chosen.Help_Text.trimmed());
    return true;
}

// Stops at the first box refused, so a refused From box leaves To unchecked. A box missing from
// the form is found as null and passes.
bool resolveItemCodes(QWidget* form, app::Session& session, const QString& reportCode) {
    for (const char* name : {"Txt_ItemFrom", "Txt_ItemTo"})
        if (!resolveItemCode(form, session, reportCode,
                             form->findChild<QLineEdit*>(QLatin1String(name)), true))
            return false;
    return true;
}

}  // namespace quill::ui
