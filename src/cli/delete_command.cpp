// delete KIND NUMBER --company N --year YY-YY: the delete of a voucher window, from outside
// (a wrong import undone, a delete rule tried), with the same refusals.

#include <functional>

#include "app/companies.h"
#include "app/login_info.h"
#include "cli/commands.h"
#include "data/database.h"
#include "vouchers/cash_bank.h"
#include "vouchers/consignment.h"
#include "vouchers/journal.h"
#include "vouchers/purchase_store.h"
#include "vouchers/sales_store.h"
#include "vouchers/stock_vouchers.h"

namespace quill::cli {

namespace {

// Deletes one voucher, given by its kind and its shown number, within a company year. kinds() maps
// each kind to the table and columns that find its internal serial, and to the function that
// deletes it. deleteCommand reads the arguments, logs in as the administrator and picks the
// company year through chooseCompanyYear. It then collects the distinct serials whose trimmed
// number matches and insists on exactly one. Only then does it call the kind's delete, where a
// refusal that is returned or thrown both end in "Nothing was deleted" and exit 1. Usage faults
// exit 2.
const char* kUsage =
    "usage: quillmere-cli delete KIND NUMBER --company N --year YY-YY\n"
    "KIND: purchase, sales, bank_receipt, bank_payment, cash_receipt, cash_payment, journal,\n"
    "stock_damage, sales_return, purchase_return, consignment, account_sale\n";

using Delete =
    std::function<std::optional<data::Refusal>(data::Database&, const app::LoginInfo&, qint64)>;

// A kind of voucher: where its shown number is kept, under which serial, and its delete.
struct Kind {
    // This is the table searched for the number, put into the SQL text as it stands.
    const char* table;
    // This is the column whose value is handed to `remove` as the voucher's serial.
    const char* serial;
    const char* number;  // the column of the number the user gave it
    // These are empty for every kind but the four cash and bank ones. When set, they add a Type
    // and Sign filter, because those kinds share one table.
    QString book, sign;  // bank and cash vouchers: their book and side
    // It returns a Refusal when the delete is turned down and an empty optional when it succeeds.
    // It may also throw data::Refused or data::DbError.
    Delete remove;
};

// The map is a function-local static, built once on the first call and shared afterwards.
const std::map<QString, Kind>& kinds() {
    using namespace vouchers;
    // The four cash and bank kinds differ only in book and sign. The lambda captures both by
    // value, so each map entry's delete passes its own pair to deleteCashBank.
    auto cashBank = [](const QString& book, const QString& sign) {
        return Kind{"Tran_Data",
                    "Vch_No",
                    "Vch",
                    book,
                    sign,
                    [book, sign](data::Database& db, const app::LoginInfo& login, qint64 no) {
                        return deleteCashBank(db, login, book, sign, no);
                    }};
    };
    static const std::map<QString, Kind> all = {
        {"purchase", {"Purchase", "Vch_No", "Vch", {}, {}, deletePurchase}},
        {"sales", {"Sales", "Bill_No", "Vch", {}, {}, deleteSalesBill}},
        {"bank_receipt", cashBank(kBankBook, kReceipt)},
        {"bank_payment", cashBank(kBankBook, kPayment)},
        {"cash_receipt", cashBank(kCashBook, kReceipt)},
        {"cash_payment", cashBank(kCashBook, kPayment)},
        {"journal", {"Trnj_Data", "Vch_No", "Vch", {}, {}, deleteJournal}},
        {"stock_damage", {"Stok_Aduj", "Vch_No", "Vch", {}, {}, deleteDamage}},
        {"sales_return", {"Sales_Return", "Bill_No", "Vch", {}, {}, deleteSalesReturn}},
        {"purchase_return", {"Purchase_Return", "Vch_No", "Vch", {}, {}, deletePurchaseReturn}},
        {"consignment", {"Consignment", "Vch_No", "Vch", {}, {}, deleteConsignment}},
        {"account_sale", {"Con_Status", "Vch_No", "Ac_No", {}, {}, deleteAccountSale}},
    };
    return all;
}

int deleteCommand(CommandContext& ctx) {
    QStringList positional;
    int company = 0;
    QString year;
    for (int i = 0; i < ctx.args.size(); ++i) {
        const QString& a = ctx.args[i];
        // --company and --year take the next argument only when one exists. A trailing flag with
        // no value falls to the "--" branch and prints the usage.
        if ((a == "--company" || a == "--year") && i + 1 < ctx.args.size()) {
            const QString value = ctx.args[++i];
            // The year is kept as typed. Whether the company has it is found out later by
            // chooseCompanyYear.
            if (a == "--year") {
                year = value;
                continue;
            }
            bool ok = false;
            company = value.toInt(&ok);
            // A company of 0 means "not given" in the check below, so non-numbers and codes of 0
            // or less are refused here.
            if (!ok || company <= 0) {
                ctx.err << "--company needs a company code, not " << value << "\n";
                return 2;
            }
        } else if (a.startsWith("--")) {
            ctx.err << kUsage;
            return 2;
        } else {
            positional << a;
        }
    }
    // Exactly KIND and NUMBER must remain, with both options given. For example, "delete sales 12
    // --company 1" without --year prints the usage and exits 2.
    if (positional.size() != 2 || company == 0 || year.isEmpty()) {
        ctx.err << kUsage;
        return 2;
    }
    // The kind is lower-cased, so "Sales" finds "sales".
    const auto kind = kinds().find(positional[0].toLower());
    if (kind == kinds().end()) {
        ctx.err << "Unknown kind of voucher " << positional[0] << "\n" << kUsage;
        return 2;
    }
    // The number is trimmed because the query compares it against TRIM of the stored column.
    const QString number = positional[1].trimmed();
    app::LoginInfo login;
    login.Uid = app::LoginInfo::kAdministratorUid;
    login.Usr_Name = app::LoginInfo::kAdministratorName;
    // This fills the login's Co_Code and Co_Year, which the query parameters and the delete read
    // below.
    if (!app::chooseCompanyYear(ctx.db, login, company, year)) {
        ctx.err << "Company " << company << " has no year " << year << "\n";
        return 1;
    }
    const Kind& k = kind->second;
    // DISTINCT folds several rows of one voucher into one serial. Only names from kinds() are
    // formatted into the text, and the number is bound as a parameter.
    QString sql = QString(
                      "SELECT DISTINCT %1 FROM %2 WHERE Co_Code = ? AND Co_Year = ? AND "
                      "TRIM(%3) = ?")
                      .arg(k.serial, k.table, k.number);
    QVariantList params{login.Co_Code, login.Co_Year, number};
    if (!k.book.isEmpty()) {
        sql += " AND Type = ? AND Sign = ?";
        params << k.book << k.sign;
    }
    std::vector<qint64> serials;
    ctx.db.each(sql, params,
                [&](const QSqlQuery& q) { serials.push_back(data::toInt(q.value(0))); });
    if (serials.empty()) {
        ctx.err << "No " << kind->first << " numbered " << number << " in company " << company
                << ", year " << year << "\n";
        return 1;
    }
    // Two vouchers sharing the shown number cannot be told apart here, so neither is deleted.
    if (serials.size() > 1) {
        ctx.err << "More than one " << kind->first << " is numbered " << number
                << "; nothing was deleted\n";
        return 1;
    }
    // A refusal may come back as the return value or as a thrown Refused. Both are caught into one
    // variable so they print the same way.
    std::optional<data::Refusal> refused;
    try {
        refused = k.remove(ctx.db, login, serials.front());
    } catch (const data::Refused& r) {
        refused = r.refusal;
    } catch (const data::DbError& e) {
        ctx.err << "The delete failed: " << e.message() << "\nNothing was deleted\n";
        return 1;
    }
    if (refused) {
        ctx.err << kind->first << " " << number << ": " << refused->message << "\n"
                << "Nothing was deleted\n";
        return 1;
    }
    ctx.out << "Deleted " << kind->first << " " << number << " of company " << company << ", year "
            << year << "\n";
    return 0;
}

}  // namespace

void registerDeleteCommand() {
    registerCommand("delete",
                    "delete KIND NUMBER --company N --year YY-YY   delete a voucher by its number, "
                    "as its window does",
                    deleteCommand);
}

}  // namespace quill::cli
