#pragma once

// Shared by the reposting and its sources: rows of the company's old ledger that the rebuild
// still reads are kept with Type = -1 - Type until the last step removes them (no other
// connection ever sees them: the rebuild is one transaction).

namespace quill::ledger {

// Opening-balance rows (Type 0): their year is kept for the rebuilt row.
inline constexpr int kKeptOpening = -1;
// Purchase-return supplier rows (Type 5, Sign -1): their contra is the return's account,
// which the return's tables do not hold.
inline constexpr int kKeptPurchaseReturn = -6;

}  // namespace quill::ledger
