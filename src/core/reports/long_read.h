#pragma once

#include "data/database.h"

namespace quill::reports {

// A long read walks more of the file than the page cache holds (64 MB on our connections), so
// the cache only fills up; and SQLite sorts a statement's rows in memory up to the size of
// that cache before it spills them to a temporary file. While a SmallCache lives the cache is
// small (a report's long read costs no more: the file's pages are in the system's cache), and
// a statement started meanwhile sorts in small runs; the cache is as before once the
// SmallCache is gone. Nothing on PostgreSQL.
class SmallCache {
  public:
    explicit SmallCache(data::Database& db) : m_db(db) {
        if (db.dialect() != data::Dialect::SQLite) return;
        m_before = m_db.scalar(QStringLiteral("PRAGMA cache_size")).toLongLong();
        m_db.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(kSmallKiB));
        m_small = true;
    }
    ~SmallCache() {
        if (!m_small) return;
        try {
            m_db.exec(QStringLiteral("PRAGMA cache_size = %1").arg(m_before));
        } catch (const data::DbError&) {
            // The connection is gone: nothing to restore.
        }
    }
    SmallCache(const SmallCache&) = delete;
    SmallCache& operator=(const SmallCache&) = delete;

  private:
    static constexpr int kSmallKiB = 8192;
    data::Database& m_db;
    qint64 m_before = 0;  // the cache as it was (pages, or KiB when negative)
    bool m_small = false;
};

}  // namespace quill::reports
