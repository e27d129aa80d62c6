#pragma once

// The two check-box trees of the user wizard and the rights editor: companies (Tv_comp, keys
// "C" + code) and menu entries (Tv, keys = Menuid), all nodes expanded and unticked at start.

#include <QList>
#include <QStringList>
#include <QTreeWidget>

#include "data/database.h"

namespace quill::ui {

constexpr int kNodeKeyRole = Qt::UserRole + 1;

void fillCompanyTree(QTreeWidget* tree, data::Database& db);
void fillMenuTree(QTreeWidget* tree, data::Database& db);

// Every node in tree order (parents before their children).
QList<QTreeWidgetItem*> treeNodes(QTreeWidget* tree);
QTreeWidgetItem* findNode(QTreeWidget* tree, const QString& key);
QString nodeKey(const QTreeWidgetItem* item);

// Keys of the ticked nodes in tree order.
QStringList tickedKeys(QTreeWidget* tree);
// The company codes of the ticked company nodes, in tree order.
QList<int> tickedCompanies(QTreeWidget* tree);
void tickAll(QTreeWidget* tree, bool ticked);

}  // namespace quill::ui
