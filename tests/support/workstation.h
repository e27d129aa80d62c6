#pragma once

// Another workstation in a concurrency test: a save run on a thread and a connection of its
// own, its connection's process id (to watch it wait, anotherWaitsFor) and its outcome.

#include <QString>
#include <QVariant>
#include <functional>
#include <future>
#include <memory>
#include <thread>

#include "data/database.h"
#include "support/test_database.h"

namespace quill::test {

class Workstation {
  public:
    // `save` returns its refusal, empty when saved; a database error comes back as its message.
    Workstation(TestDatabase& books, std::function<QString(data::Database&)> save)
        : m_pid(m_pidSet.get_future()), m_done(m_doneSet.get_future()) {
        m_thread = std::thread([this, &books, save = std::move(save)] {
            std::unique_ptr<data::Database> db;
            try {
                db = books.openAnother();
                m_pidSet.set_value(db->scalar("SELECT pg_backend_pid()"));
            } catch (const data::DbError& e) {
                m_pidSet.set_value(QVariant());
                m_doneSet.set_value(e.message());
                return;
            }
            try {
                m_doneSet.set_value(save(*db));
            } catch (const data::DbError& e) {
                m_doneSet.set_value(e.message());
            }
        });
    }
    ~Workstation() { m_thread.join(); }
    Workstation(const Workstation&) = delete;
    Workstation& operator=(const Workstation&) = delete;

    QVariant pid() { return m_pid.get(); }
    QString outcome() { return m_done.get(); }

  private:
    std::promise<QVariant> m_pidSet;
    std::promise<QString> m_doneSet;
    std::future<QVariant> m_pid;
    std::future<QString> m_done;
    std::thread m_thread;
};

}  // namespace quill::test
