/*
 * Decides which menu entries and windows a signed-in user may use, from the Menu_Rights rows and
 * the menu catalogue. enabledMenuEntries turns the granted ids into the set of usable entries, and
 * isEntryReachable walks an entry's parents through that set. mayOpenWindow maps a window and mode
 * back to its menu entries with entriesOpening and allows the window when any of those entries is
 * reachable. mayUseEntry checks a single entry by name, and seedMenuMast fills the menu list table
 * once.
 */
#include "app/menu_rights.h"

#include <QStringList>

#include "app/menu_catalogue.h"

namespace quill::app {

int seedMenuMast(data::Database& db) {
    // The count check and the inserts share one unit of work, committed only after the last
    // insert; the early return leaves without a commit.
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
    // Rights are always read under kMenuRightsCoid, never under the open company's code.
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
        // The order of the tests matters. For a user granted only M2 and M201, M1 is off while M2
        // and M201 are on. Every M5 entry and M8 are also on, and the next test then turns M501
        // and M507 off again.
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

bool isEntryReachable(const QSet<QString>& enabled, const QString& name) {
    // Climbs from the entry through each parent; a name missing from the catalogue ends the loop
    // with false. For example, M30101 needs M30101, M301 and M3 all enabled.
    for (const MenuEntry* e = findMenuEntry(name); e; e = findMenuEntry(e->parent)) {
        if (!enabled.contains(e->name)) return false;
        if (e->isTopLevel()) return true;
    }
    return false;
}

QStringList entriesOpening(const QString& formName, const QString& mode) {
    // The start-up list of parties over their limit is shown to whoever signs in.
    if (formName == "Frmshort" && mode == "OUTSTAND") return {};
    const auto opens = [](const MenuEntry& e) {
        return e.action == MenuAction::OpenForm || e.action == MenuAction::YearEnd ||
               e.action == MenuAction::LedgerReposting;
    };
    QStringList exact, any;
    for (const MenuEntry& e : menuCatalogue()) {
        if (!opens(e) || e.formName != formName) continue;
        any << e.name;
        if (e.mode == mode) exact << e.name;
    }
    if (!exact.isEmpty()) return exact;
    if (!any.isEmpty()) return any;
    // FrmAccth has no entry of its own, so it is checked as M101.
    if (formName == "FrmAccth") return {QStringLiteral("M101")};
    return {};
}

bool mayOpenWindow(data::Database& db, const LoginInfo& login, const QString& formName,
                   const QString& mode, QString* refusal) {
    const QStringList entries = entriesOpening(formName, mode);
    // Administrators, and windows that no entry opens, are allowed without reading the database.
    if (entries.isEmpty() || login.isAdministrator()) return true;
    QSet<QString> enabled;
    try {
        enabled = enabledMenuEntries(db, login);
    } catch (const data::DbError& e) {
        if (refusal) *refusal = "The menu rights could not be read: " + e.message();
        return false;
    }
    for (const QString& name : entries)
        if (isEntryReachable(enabled, name)) return true;
    if (refusal) {
        // The entries list is not empty here, so its first entry names the right in the refusal
        // message.
        const MenuEntry* e = findMenuEntry(entries.first());
        *refusal = "You have no right to " + e->displayCaption() +
                   "; ask the administrator to grant it in Menu Rights.";
    }
    return false;
}

bool mayUseEntry(data::Database& db, const LoginInfo& login, const QString& name) {
    if (login.isAdministrator()) return true;
    try {
        return isEntryReachable(enabledMenuEntries(db, login), name);
    } catch (const data::DbError&) {
        return false;
    }
}

}  // namespace quill::app
