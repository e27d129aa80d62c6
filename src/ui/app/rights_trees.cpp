/*
 * Builds and reads the two check-box trees of rights editing. The fill functions clear the tree,
 * make one checkable, unticked node per company or menu entry with its key stored under
 * kNodeKeyRole, and expand every branch. The readers walk the nodes in tree order through
 * treeNodes and pick them by stored key or tick state.
 */
#include "ui/app/rights_trees.h"

#include <QHash>

#include "app/user_admin.h"

namespace quill::ui {

namespace {
QTreeWidgetItem* makeNode(const QString& key, const QString& text) {
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kNodeKeyRole, key);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Unchecked);
    return item;
}
}  // namespace

void fillCompanyTree(QTreeWidget* tree, data::Database& db) {
    tree->clear();
    for (const app::CompanyNode& c : app::companyNodes(db))
        tree->addTopLevelItem(makeNode(c.key(), c.Co_Name));
    tree->expandAll();
}

void fillMenuTree(QTreeWidget* tree, data::Database& db) {
    tree->clear();
    QHash<QString, QTreeWidgetItem*> byId;
    for (const app::MenuNode& m : app::menuNodes(db)) {
        QTreeWidgetItem* item = makeNode(m.Menuid, m.Menu_Name);
        // A child is hung on the node already made for its parent id, so menuNodes has to list
        // each parent before its children.
        if (m.parent.isEmpty())
            tree->addTopLevelItem(item);
        else
            byId.value(m.parent)->addChild(item);
        byId.insert(m.Menuid, item);
    }
    tree->expandAll();
}

QList<QTreeWidgetItem*> treeNodes(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(tree); *it; ++it) nodes << *it;
    return nodes;
}

QString nodeKey(const QTreeWidgetItem* item) { return item->data(0, kNodeKeyRole).toString(); }

// The first node in tree order with the key wins; nullptr when none has it.
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& key) {
    for (QTreeWidgetItem* item : treeNodes(tree))
        if (nodeKey(item) == key) return item;
    return nullptr;
}

QStringList tickedKeys(QTreeWidget* tree) {
    QStringList keys;
    for (QTreeWidgetItem* item : treeNodes(tree))
        if (item->checkState(0) == Qt::Checked) keys << nodeKey(item);
    return keys;
}

QList<int> tickedCompanies(QTreeWidget* tree) {
    QList<int> codes;
    // The first character of the key is dropped before the number is read: "C12" gives 12.
    for (const QString& key : tickedKeys(tree)) codes << key.mid(1).toInt();
    return codes;
}

// Each node is set on its own; ticking a parent does not reach its children, so every node is
// visited.
void tickAll(QTreeWidget* tree, bool ticked) {
    for (QTreeWidgetItem* item : treeNodes(tree))
        item->setCheckState(0, ticked ? Qt::Checked : Qt::Unchecked);
}

}  // namespace quill::ui
