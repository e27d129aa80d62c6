#pragma once

// Pieces shared by the generator's files (not a public interface).

#include <QDate>
#include <QString>
#include <map>
#include <vector>

#include "app/login_info.h"
#include "data/database.h"
#include "data/money.h"
#include "vouchers/generator.h"
#include "vouchers/purchase.h"

namespace quill::vouchers::gen {

// splitmix64: small, fast and the same sequence on every platform and library.
class Random {
  public:
    explicit Random(quint64 seed) : m_state(seed) {}
    quint64 next();
    int between(int lo, int hi);  // inclusive
    bool chance(int percent);
    Money amount(int loCents, int hiCents);  // whole paise between the bounds

  private:
    quint64 m_state;
};

struct Party {
    qint64 code = 0;
    int dueDays = 0;
};

struct Garden {  // a garden or a grade: code, short code, name
    qint64 code = 0;
    QString shortName;
    QString name;
};

struct Masters {
    std::vector<Party> suppliers;
    std::vector<Party> buyers;
    std::vector<Party> brokers;
    std::vector<Garden> gardens;
    std::vector<Garden> grades;
    qint64 bank = 0;  // the bank account of the bank vouchers
};

// A lot bought and not yet sold out, as the generator tracks it.
struct OpenLot {
    qint64 Code_It = 0;
    QString It_Code;
    qint64 Code_Gard = 0;
    qint64 Code_Grad = 0;
    QString Gard_Name;
    QString Grad_Name;
    QString Invoice;
    Money Per_Chest;
    Money Rate;  // purchase rate
    int pending = 0;
};

// The company's unsold lots.
class Stock {
  public:
    void add(const PurchaseVoucher& saved, const Masters& masters);
    // The bought lots of the company with chests in hand, read afresh (a later year starts
    // from what the earlier ones left, damage and returns counted).
    void reload(data::Database& db, int Co_Code, const Masters& masters);
    int pendingLots() const { return int(m_order.size()); }
    OpenLot& at(int index) { return m_lots.at(m_order.at(index)); }
    // Takes chests out of a lot; a lot sold out leaves the stock.
    void take(qint64 Code_It, int chests);

  private:
    std::map<qint64, OpenLot> m_lots;
    std::vector<qint64> m_order;  // lots with chests, in the order they came in
};

// Makes a sales bill out of the stock (at most maxLines lines from distinct lots).
SalesBill makeSalesBill(Random& r, Stock& stock, const Masters& masters, const QDate& date,
                        qint64 serial, int maxLines);

// The sink that saves through the core, refusals thrown as std::runtime_error.
class CoreSink : public VoucherSink {
  public:
    PurchaseVoucher addPurchase(data::Database& db, const app::LoginInfo& login,
                                const PurchaseVoucher& v) override;
    SalesBill addSales(data::Database& db, const app::LoginInfo& login,
                       const SalesBill& bill) override;
};

// Damage of bought lots, sales returns and purchase returns after a company's trade, `count` of
// each where the books allow (a random stream of their own, so the trade stays the same).
struct StockVoucherCounts {
    int damages = 0;
    int salesReturns = 0;
    int purchaseReturns = 0;
};
StockVoucherCounts addStockVouchers(data::Database& db, const app::LoginInfo& login, quint64 seed,
                                    int count);
// Consignments of the company, sold and settled by account sales, whole and part
// (generator_consignment.cpp); returns the consignments made.
int addConsignments(data::Database& db, const app::LoginInfo& login, const Masters& masters,
                    const GeneratorOptions& options);

}  // namespace quill::vouchers::gen
