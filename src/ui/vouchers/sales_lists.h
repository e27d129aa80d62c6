#pragma once

#include <QString>
#include <QVariantList>

#include "data/database.h"
#include "ui/forms/lookup.h"
#include "vouchers/sales_pending.h"

namespace quill::ui {

// The lists the sales bill's lookups show.

// The item lookup: the lots of the bill's kind with chests
// pending, counted as pendingLots() counts them (the bill's own lines taken, the stored
// bill's lines given back in Change), with the columns FrmItemHelp lists.
struct SalesLotQuery {
    QString sql;
    QVariantList params;
};

SalesLotQuery salesLotQuery(int coCode, vouchers::SalesCategory category,
                            const vouchers::BillInHand& bill);

// The bills of the year as the find dialog lists them: Inv_No, Ac_Name, City, Inv_Date
// ("dd-MM-yyyy"), Amount, and Billdate to sort the dates by; Bill_No names the bill.
FindRequest salesFindRequest(data::Dialect dialect, int coCode, const QString& coYear);

// The short name of a lot's category in the item lookup's "Type" column.
QString salesLotTypeText(int itemCategory);

}  // namespace quill::ui
