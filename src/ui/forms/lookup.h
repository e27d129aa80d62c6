#pragma once

#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace quill::app {
class Session;
}

namespace quill::ui {

// What a lookup dialog hands back. Help_Code 0 and an empty Help_Text mean nothing was
// chosen (Esc or Cancel).
struct HelpResult {
    qint64 Help_Code = 0;
    QString Help_Text;
    QString Help_Text2;     // FrmCodeHelp: the short code
    bool Help_New = false;  // the user pressed F2 and the account dialog ran (see below)
    QSqlRecord row;         // the chosen row, every column of the list
    // COMPANY list: the user deleted the last company he could see; the program must end.
    bool endProgram = false;
    bool chosen() const { return Help_Code != 0 || !Help_Text.isEmpty(); }
};

// FrmHelp. Help_Mode: "COMPANY" (companyYear = the year typed in the year dialog),
// "GROUP", "ACCOUNT", "ACCOUNTCASH", "ACCOUNTBANK", "ACTYPE", "ITEM", "FIXACCT"
// (helpType = the account type). In ACCOUNT and FIXACCT lists F2 runs the account
// quick-add: when it creates an account the result carries it with Help_New set.
// `typed`: what the caller's box held; the list opens at it, and a name it alone begins is
// taken without showing the list (LookupDialog::startAt).
HelpResult showHelp(QWidget* parent, app::Session& session, const QString& Help_Mode,
                    int Help_Type = 0, const QString& companyYear = QString(),
                    const QString& typed = QString());

// FrmCodeHelp. Help_Mode "GARDEN" or "GRADE": Help_Text name, Help_Text2 short code,
// Help_Code numeric code.
HelpResult showCodeHelp(QWidget* parent, app::Session& session, const QString& Help_Mode,
                        const QString& typed = QString());

// A row of a list the caller hands a lookup (from a core function's result):
//   lookupRow({{"It_Code", lot.It_Code}, {"Pend_Qty", lot.Pend_Qty}})
QSqlRecord lookupRow(std::initializer_list<std::pair<QString, QVariant>> fields);

// FrmItemHelp over the lots the caller lists (fields It_Code, Gard_Name, Grad_Name, Type,
// Tot_Qty, Pend_Qty at least). Help_Text = the chosen It_Code; `row` the whole row.
struct ItemHelpResult {
    QString Help_Text;
    QSqlRecord row;
    bool chosen() const { return !Help_Text.isEmpty(); }
};
// `typed`: the lot code typed in the cell; the list opens at it, and a code it alone begins
// is taken without showing the list.
ItemHelpResult showItemHelp(QWidget* parent, std::vector<QSqlRecord> rows,
                            const QString& typed = QString());

// FrmFind over the caller's voucher list, in voucher-number order. Col_Fld1..Col_Fld6 name
// the fields of the columns shown (Col_Fld6 is the sortable form of the date column Col_Fld4).
struct FindRequest {
    std::vector<QSqlRecord> rows;
    QString Col_Fld1, Col_Fld2, Col_Fld3, Col_Fld4, Col_Fld5, Col_Fld6;
    // Columns that hold amounts (data::Money raw values), shown "#####0.00".
    QStringList moneyFields;
};
struct FindResult {
    QString Find_Vch;   // column 1 of the chosen row
    QString Help_Text;  // column 2 of the chosen row
    QSqlRecord row;     // the chosen row, every column of the query
    bool chosen() const { return !Find_Vch.isEmpty() || !Help_Text.isEmpty(); }
};
FindResult showFind(QWidget* parent, const FindRequest& request);

// Account quick-add (F2 in an account list): the account master registers the function
// that runs its quick-add dialog and returns the new account's code and name
// (New_Ac_Code, New_Ac_Name), or nothing when the user cancelled. Until one is
// registered F2 does nothing.
struct NewAccount {
    qint64 New_Ac_Code = 0;
    QString New_Ac_Name;
};
using AccountQuickAdd = std::function<std::optional<NewAccount>(QWidget* parent, app::Session&)>;
void setAccountQuickAdd(AccountQuickAdd quickAdd);
AccountQuickAdd accountQuickAdd();

}  // namespace quill::ui
