#pragma once

#include <QString>
#include <QVariantList>

#include "data/database.h"
#include "vouchers/sales_pending.h"

namespace quill::ui {

// The list the sales bill's item lookup shows: the lots of the bill's kind with chests
// pending, counted as pendingLots() counts them (the bill's own lines taken, the stored
// bill's lines given back in Change), with the columns FrmItemHelp lists.
struct SalesLotQuery {
    QString sql;
    QVariantList params;
};

SalesLotQuery salesLotQuery(int coCode, vouchers::SalesCategory category,
                            const vouchers::BillInHand& bill);

// The short name of a lot's category in the item lookup's "Type" column.
QString salesLotTypeText(int itemCategory);

}  // namespace quill::ui
