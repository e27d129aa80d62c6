#pragma once

// FrmBank: declared with the other book's window in cash_bank_form.h.

#include "ui/vouchers/cash_bank_form.h"
