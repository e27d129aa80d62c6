#pragma once

#include <QString>
#include <QStringList>

#include "reports/final_options.h"

namespace quill::cli {

// The final statements' options of `report` (TRBL, TRAD, PANDL, BLSHT, SCHED), taken out of
// `args`: --side S|D, --group-wise Y|N, --closing-only Y|N, --stock-rate rate|effective|master,
// --closing-stock AMOUNT, --shape I|T, --shares CODE:PERCENT[,CODE:PERCENT...],
// --schedule-from X, --schedule-to Y. Returns an error text, empty when they are in order.
QString takeFinalStatementOptions(QStringList& args, reports::FinalStatementOptions& options);

inline const char* const kFinalStatementOptionsHelp =
    "         --side S|D, --group-wise Y|N, --closing-only Y|N, --stock-rate "
    "rate|effective|master,\n"
    "         --closing-stock AMOUNT, --shape I|T, --shares CODE:PERCENT,..., --schedule-from X "
    "--schedule-to Y";

}  // namespace quill::cli
