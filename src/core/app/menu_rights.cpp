#include "app/menu_rights.h"

#include "app/menu_catalogue.h"

namespace quill::app {

int seedMenuMast(data::Database& db) {
    data::UnitOfWork work(db);
    if (data::toInt(db.scalar("SELECT COUNT(*) FROM MenuMast")) > 0) return 0;
    int written = 0;
    for (const MenuEntry& e : menuCatalogue()) {
        if (e.caption == "-" || e.name.startsWith("M8")) continue;
        db.exec(
            "INSERT INTO MenuMast (Menuid, Menu_Name, Tag, Seq, No, Obj, Seq_No) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {e.name, e.menuListName(), "bv", "wer", 1, "we", 1});
        ++written;
    }
    work.commit();
    return written;
}

bool isAdministratorOnlyEntry(const QString& name) { return name == "M501" || name == "M507"; }

QSet<QString> grantedMenuIds(data::Database& db, int uid) {
    QSet<QString> ids;
    for (const auto& r : db.rows("SELECT Menuid FROM Menu_Rights WHERE coid = ? AND uid = ?",
                                 {kMenuRightsCoid, uid}))
        ids.insert(data::text(r.value(0)));
    return ids;
}

QSet<QString> enabledMenuEntries(data::Database& db, const LoginInfo& login) {
    QSet<QString> enabled;
    if (login.isAdministrator()) {
        for (const MenuEntry& e : menuCatalogue()) enabled.insert(e.name);
        return enabled;
    }
    const QSet<QString> granted = grantedMenuIds(db, login.Uid);
    for (const MenuEntry& e : menuCatalogue()) {
        bool on;
        if (e.caption == "-")
            on = true;
        else if (e.name.startsWith("M5"))
            on = true;
        else if (granted.isEmpty())
            on = false;
        else if (e.name.startsWith("M8"))
            on = true;
        else
            on = granted.contains(e.name);
        if (isAdministratorOnlyEntry(e.name)) on = false;
        if (on) enabled.insert(e.name);
    }
    return enabled;
}

}  // namespace quill::app
