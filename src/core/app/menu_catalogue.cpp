/*
 * Defines the whole menu bar as one static list of entries and answers lookups on it. Small
 * builders in the anonymous namespace fill a MenuEntry for each kind of entry. buildCatalogue
 * lists the entries in menu order, and each entry names its parent by name. menuCatalogue builds
 * that list once, on first use. findMenuEntry and menuChildren read the list, the first through a
 * name index that points into it, and the two caption methods strip access-key marks for the
 * stored menu list and for the screen.
 */
#include "app/menu_catalogue.h"

#include <QHash>

namespace quill::app {

namespace {

// A menu or sub-menu; the default empty parent makes it a top-level menu.
MenuEntry menu(const char* name, const char* caption, const char* parent = "") {
    MenuEntry e;
    e.name = name;
    e.caption = caption;
    e.parent = parent;
    e.action = MenuAction::Menu;
    return e;
}

// Each separator has a name of its own and the caption "-", which is how the rights code
// recognises separators.
MenuEntry separator(const char* name, const char* parent) {
    MenuEntry e;
    e.name = name;
    e.caption = "-";
    e.parent = parent;
    e.action = MenuAction::Separator;
    return e;
}

// An entry that opens the window formName; mode and captionAfterOpen default to empty.
MenuEntry form(const char* name, const char* caption, const char* parent, const char* formName,
               const QString& mode = {}, const char* captionAfterOpen = "") {
    MenuEntry e;
    e.name = name;
    e.caption = caption;
    e.parent = parent;
    e.action = MenuAction::OpenForm;
    e.formName = formName;
    e.mode = mode;
    e.captionAfterOpen = captionAfterOpen;
    return e;
}

// Every report entry opens the same report window, FrmTranRep, with the report code carried in
// mode; for example, M308 gives FrmTranRep with mode "BNBK".
MenuEntry report(const char* name, const char* caption, const char* parent, const char* code) {
    return form(name, caption, parent, "FrmTranRep", code);
}

// An entry that runs a command instead of opening a window; YearEnd and LedgerReposting put the
// command name in formName, while Exit and None leave it empty.
MenuEntry command(const char* name, const char* caption, const char* parent, MenuAction action,
                  const char* formName = "") {
    MenuEntry e;
    e.name = name;
    e.caption = caption;
    e.parent = parent;
    e.action = action;
    e.formName = formName;
    return e;
}

// The modifiers take the entry by value and return the changed copy, so they can wrap a builder
// call inside the list.
MenuEntry stockVoucher(MenuEntry e) {
    e.countsStockVoucher = true;
    return e;
}

// Only the top-level Reports and Sp. Report menus get this flag.
MenuEntry reportMenu(MenuEntry e) {
    e.setsMenuGroup = true;
    return e;
}

// Only Report Date carries a shortcut, F11.
MenuEntry withShortcut(MenuEntry e, const char* shortcut) {
    e.shortcut = shortcut;
    return e;
}

// Names must stay unique, because the index in findMenuEntry keeps one entry per name. The
// prefixes carry meaning too: the rights code treats names starting with M5 as the Security menu
// and M8 as Exit. Menu_Rights rows are matched by name exactly as written, including the
// lower-case m4, so renaming an entry leaves the rights granted under the old name unmatched.
std::vector<MenuEntry> buildCatalogue() {
    const QString create = kChgPwdCreate;
    const QString change = kChgPwdChange;
    // Each parent is listed before its entries, and the entries of a menu appear in their
    // on-screen order, because menuChildren returns them in list order.
    return {
        menu("M1", "&Masters"),
        form("M101", "&Ledger ", "M1", "FrmAcct"),
        form("M102", "&Type Master", "M1", "FrmType"),
        form("M103", "Gr&oup Master", "M1", "FrmBsgr"),
        separator("M107", "M1"),
        form("M104", "&Garden Master", "M1", "FrmGard"),
        form("M105", "G&rade  Master", "M1", "FrmGrad"),
        form("M106", "&Item Master", "M1", "FrmItem"),

        menu("M2", "&Transaction"),
        form("M201", "&Sales ", "M2", "FrmSales"),
        stockVoucher(form("M202", "P&urchase ", "M2", "FrmPurchase")),
        separator("M203", "M2"),
        form("M204", "&Bank Receipt", "M2", "FrmBank", voucherMode("C", "B")),
        form("M205", "Bank &Payment", "M2", "FrmBank", voucherMode("D", "B")),
        separator("M206", "M2"),
        form("M207", "Cash &Receipt", "M2", "FrmCash", voucherMode("C", "C")),
        form("M208", "&Cash Payment", "M2", "FrmCash", voucherMode("D", "C")),
        separator("M209", "M2"),
        form("M210", "&Journal Voucher ", "M2", "FrmJv"),
        separator("M211", "M2"),
        stockVoucher(form("M212", "C&onsignment", "M2", "FrmConsignmaent")),
        form("M213", "Accou&nt Sales", "M2", "FrmCon_Status"),
        form("M214", "S&tock Damage", "M2", "FrmStok_Aduj"),
        separator("M215", "M2"),
        form("M216", "Purc&hase Return", "M2", "FrmPurchasereturn"),
        form("M217", "Sales R&eturn", "M2", "FrmSalesreturn"),
        separator("M218", "M2"),
        form("M219", "Bank Reconci&liation", "M2", "FrmBankReco"),

        reportMenu(menu("M3", "&Reports")),
        menu("M301", "&Masters", "M3"),
        report("M30101", "&Garden Master", "M301", "GARDEN"),
        report("M30102", "G&rade Master", "M301", "GRADE"),
        report("M30103", "&Item Master", "M301", "ITEM"),
        separator("M30104", "M301"),
        report("M30105", "Gr&oup Master", "M301", "GROUP"),
        report("M30106", "&Account Master", "M301", "PARTY"),
        report("M302", "&Sales Reports", "M3", "SALE"),
        report("M303", "&Purchase Reports", "M3", "PURCHASE"),
        report("M304", "Sales Retu&rn", "M3", "SALERTN"),
        report("M305", "Purchase Retur&n", "M3", "PURCHASERTN"),
        report("M306", "&Outstanding Report", "M3", "OUTSTAND"),
        report("M307", "In&terest Calculation", "M3", "INTCAL"),
        report("M308", "&Bank Book", "M3", "BNBK"),
        report("M309", "&Cash Book", "M3", "CSBK"),
        report("M310", "General &Ledger ", "M3", "LEDR"),
        form("M321", "Multiple Ledger", "M3", "FrmMLedger"),
        report("M311", "Stoc&k Ledger ", "M3", "STKL"),
        report("M312", "Con&firmation Report", "M3", "CONFIRM"),
        menu("M313", "S&hortage", "M3"),
        report("M31301", "General", "M313", "GENERAL"),
        report("M31302", "Item Daily", "M313", "IDAILY"),
        report("M31303", "Item Monthly", "M313", "IMONTHLY"),
        report("M31304", "Item Yearly", "M313", "IYEARLY"),
        report("M314", "Consignment To Sal&e", "M3", "CTOS"),
        report("M315", "Consignment Pend&ing Report", "M3", "CONSIGNPEN"),
        report("M316", "Arri&val Report", "M3", "ARRIVAL"),
        report("M317", "P&urchase To Sale", "M3", "PTOS"),
        report("M318", "&Gardenwise Summary", "M3", "GARDWISESUM"),
        report("M319", "Part&y-Gardenwise Summary", "M3", "PGWISESUM"),
        report("M320", "Stock &Damage", "M3", "STDEMAGE"),
        report("M322", "Lot Trace", "M3", "LOTTRACE"),
        report("M323", "Stock &Ageing", "M3", "STKAGE"),
        report("M324", "Bank Reconciliation Statement", "M3", "BRS"),
        report("M325", "GSTR-3B Summary", "M3", "GSTR3B"),
        report("M326", "GSTR-1 Outward Supplies", "M3", "GSTR1"),

        reportMenu(menu("m4", "&Sp. Report")),
        report("M401", "&Invoice", "m4", "INVOICE"),
        report("M402", "Stock &Statement", "m4", "STKS"),
        report("M403", "&Journal Voucher Book", "m4", "JVBK"),
        menu("M404", "&Book List", "m4"),
        report("M40401", "Cheque Receipt", "M404", "BOOKLIST1"),
        report("M40402", "Cheque Payment", "M404", "BOOKLIST2"),
        report("M40403", "Cash  Receipt", "M404", "BOOKLIST3"),
        report("M40404", "Cash  Payment", "M404", "BOOKLIST4"),
        report("M405", "&Trial Balance", "m4", "TRBL"),
        menu("M406", "&Final Balance", "m4"),
        report("M40601", "&Trading", "M406", "TRAD"),
        report("M40602", "&Profit && Loss ", "M406", "PANDL"),
        report("M40603", "&Balance Sheet ", "M406", "BLSHT"),
        report("M407", "Sc&hedule Report", "m4", "SCHED"),
        report("M408", "&Print Receipt", "m4", "PRECEIPT"),
        report("M409", "A/C Sale P&rint", "m4", "ACSALE"),
        report("M410", "&Credit Note", "m4", "CRNT"),
        report("M411", "&Debit Note", "m4", "DBNT"),
        report("M413", "DD &Letter", "m4", "DDLETTER"),
        report("M414", "Co&nsignment Ledger", "m4", "CONSIGN"),
        menu("M415", "&Voucher Printing", "m4"),
        report("M41501", "Bank Payment", "M415", "BPMT"),
        report("M41502", "Cash Payment", "M415", "CPMT"),
        report("M41503", "Journal Voucher", "M415", "JVCH"),
        report("M416", "'F' FormRep&ort", "m4", "FFORM"),
        separator("M418", "m4"),
        menu("M417", "Co&mbine Report", "m4"),
        report("M41701", "Combine Closing Balance", "M417", "COCLBAL"),
        report("M41702", "Credit Li&mit Report", "M417", "LIMIT"),
        report("M41703", "Credit Limit &Over Report", "M417", "COVDTWISE"),
        report("M41704", "&Receivable Datewise", "M417", "CODTWISE"),
        report("M41705", "Receivable &DueDatewise", "M417", "CODUEDWISE"),
        report("M41706", "Receivable Bro&kerwise", "M417", "COBKWISE"),
        report("M41707", "Receivable Due&Brokerwise", "M417", "CODUEBKWISE"),
        report("M41708", "Combine Cash Report", "M417", "COCACLBAL"),
        report("M41709", "Combine Bank  Report", "M417", "COBACLBAL"),

        menu("M5", "Sec&urity"),
        form("M501", "Create &User", "M5", "Frm_User", create),
        form("M502", "Change &Password", "M5", "Frm_User", change),
        form("M503", "Create &Company", "M5", "frmcomp", "ADD"),
        form("M504", "Change Company &Information", "M5", "frmcomp", "CHANGE"),
        form("M505", "Cha&nge Company", "M5", "FrmYear"),
        form("M506", "Create &Year", "M5", "frmcomp", "YEAR"),
        form("M507", "&Menu Rights", "M5", "frmComprights"),

        menu("M6", "Ut&ility"),
        form("M601", "Con&trol Panel", "M6", "Frmshort", "CP", "Control Panel"),
        form("M602", "S&ales Parameter", "M6", "FrmParame", "SALE"),
        form("M603", "Purc&hase Parameter", "M6", "FrmParame", "PURCHASE"),
        // The output and input tax accounts of the goods and services tax (13-18).
        form("M617", "G&ST Parameter", "M6", "FrmParame", "GST"),
        form("M604", "&Renumbering", "M6", "Frmshort", "RNB", " Renumbering"),
        form("M605", "&Function Key", "M6", "Frmshort", "FUNCTION", " Function Key"),
        form("M606", "Sh&ow Outstanding", "M6", "Frmshort", "OUTSTANDING", " Show Outstanding"),
        form("M607", "S&chedule", "M6", "Frmshort", "SCHEDULE"),
        form("M608", "Mer&ging Code", "M6", "Frmshort", "MERGING", " Merging Code"),
        withShortcut(form("M609", "Report Dat&e", "M6", "Frmshort", "REPORTDATE", " Report Date"),
                     "F11"),
        report("M610", "&Depriciation", "M6", "DEPRICIATION"),
        separator("M611", "M6"),
        command("M612", "Year End Process", "M6", MenuAction::YearEnd, kYearEndCommand),
        command("M613", "Show Me Out Standing List Next Time", "M6",
                MenuAction::DeleteOutstandingMarker),
        separator("M614", "M6"),
        command("M615", "Ledger Reposting", "M6", MenuAction::LedgerReposting,
                kLedgerRepostingCommand),
        // The edit log as a report; like every entry, granted to a user by the administrator.
        report("M616", "Edit &Log", "M6", "EDITLOG"),

        menu("M7", "&Help"),
        form("M701", "&About Corvell", "M7", "AboutUS"),
        separator("M702", "M7"),
        command("M703", "About &Quillmere", "M7", MenuAction::None),
        separator("M704", "M7"),
        command("M705", "&Help", "M7", MenuAction::None),

        command("M8", "&Exit", "", MenuAction::Exit),
    };
}

}  // namespace

// Removes every "&", so "&Profit && Loss " becomes "Profit  Loss " with both ampersands gone and
// the spaces kept; seedMenuMast stores this text.
QString MenuEntry::menuListName() const {
    QString s = caption;
    s.remove('&');
    return s;
}

// A single "&" is dropped, "&&" yields one "&", and a trailing "&" is dropped; the result is then
// trimmed, so "&Profit && Loss " gives "Profit & Loss".
QString MenuEntry::displayCaption() const {
    QString out;
    for (int i = 0; i < caption.size(); ++i) {
        if (caption[i] == '&') {
            // The bounds check keeps a trailing "&" from reading past the end.
            if (i + 1 < caption.size() && caption[i + 1] == '&') {
                out += '&';
                ++i;
            }
            continue;
        }
        out += caption[i];
    }
    return out.trimmed();
}

// Built on the first call and never changed afterwards, so the pointers into it that findMenuEntry
// and menuChildren hand out stay valid.
const std::vector<MenuEntry>& menuCatalogue() {
    static const std::vector<MenuEntry> catalogue = buildCatalogue();
    return catalogue;
}

const MenuEntry* findMenuEntry(const QString& name) {
    // Built once, on the first call, from pointers into the static catalogue; an unknown name,
    // including the empty parent of a top-level entry, gives nullptr.
    static const QHash<QString, const MenuEntry*> index = [] {
        QHash<QString, const MenuEntry*> h;
        for (const MenuEntry& e : menuCatalogue()) h.insert(e.name, &e);
        return h;
    }();
    return index.value(name, nullptr);
}

// Scans the whole list in order; an empty parent returns the top-level menus together with Exit.
std::vector<const MenuEntry*> menuChildren(const QString& parent) {
    std::vector<const MenuEntry*> out;
    for (const MenuEntry& e : menuCatalogue())
        if (e.parent == parent) out.push_back(&e);
    return out;
}

// The sign comes first, then the book: "D" and "C" give "DC" for Cash Payment.
QString voucherMode(const QString& vchSign, const QString& vchBook) { return vchSign + vchBook; }

}  // namespace quill::app
