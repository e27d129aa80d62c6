#include "ui/masters/frm_gard.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include "app/session.h"
#include "masters/gardens.h"
#include "ui/app/form_registry.h"
#include "ui/app/window_runner.h"
#include "ui/data/messages.h"

namespace quill::ui {

using masters::Mode;
using masters::Status;
namespace texts = masters::texts;
namespace garden_texts = masters::garden_texts;

FrmGard::FrmGard(app::Session& session, QWidget* parent)
    : CodeMasterForm(session, garden_texts::kCaption, QStringLiteral("Garden"),
                     CodeSearch::NumberPrefix, 800, 3000, parent) {
    setObjectName(QStringLiteral("FrmGard"));
    m_short = new QLineEdit(entryBox());
    m_short->setObjectName(QStringLiteral("Txt_Gard_Code"));
    m_short->setMaxLength(masters::kGardenShortMax);
    m_short->setFixedWidth(twipsToPixels(900));
    addField(QStringLiteral("Short Name"), m_short);

    m_name = new QLineEdit(entryBox());
    m_name->setObjectName(QStringLiteral("Txt_Gard_Name"));
    m_name->setMaxLength(masters::kGardenNameMax);
    m_name->setMinimumWidth(twipsToPixels(4200));
    addField(QStringLiteral("Garden Name"), m_name);

    addButtons({StandardButton::Add, StandardButton::Change, StandardButton::Save,
                StandardButton::Cancel, StandardButton::Delete, StandardButton::Exit});
    setMenuOnClose(QStringLiteral("M1"));

    connect(button(StandardButton::Add), &QPushButton::clicked, this, &FrmGard::add);
    connect(button(StandardButton::Change), &QPushButton::clicked, this, &FrmGard::change);
    connect(button(StandardButton::Save), &QPushButton::clicked, this, &FrmGard::save);
    connect(button(StandardButton::Cancel), &QPushButton::clicked, this, &FrmGard::cancel);
    connect(button(StandardButton::Delete), &QPushButton::clicked, this, &FrmGard::remove);
    connect(list(), &CodeList::currentRowChanged, this, [this] {
        if (isViewMode()) showCurrent();
    });
    connect(list(), &CodeList::changeRequested, this, [this] {
        if (isViewMode()) change();
    });
    checkOnLeave(m_short, [this] { return checkShortName(); });
    checkOnLeave(m_name, [this] { return checkName(); });

    reloadList(0);
    showCurrent();
    enterViewMode();
}

std::vector<CodeRow> FrmGard::loadRows() {
    std::vector<CodeRow> rows;
    for (const masters::Garden& g : masters::listGardens(db()))
        rows.push_back({g.Code_Gard, QString::number(g.Code_Gard), g.Gard_Name});
    return rows;
}

void FrmGard::showCurrent() {
    const std::optional<CodeRow> row = list()->current();
    std::optional<masters::Garden> g;
    if (row) {
        try {
            g = masters::findGarden(db(), row->key);
        } catch (const data::DbError& e) {
            warn(e.message());
        }
    }
    m_code = g ? g->Code_Gard : 0;
    m_short->setText(g ? g->Gard_Code : QString());
    m_name->setText(g ? g->Gard_Name : QString());
}

void FrmGard::focusBox(QLineEdit* box) {
    box->setFocus(Qt::OtherFocusReason);
    box->selectAll();
}

bool FrmGard::checkShortName() {
    const masters::Outcome o =
        masters::checkGardenShortName(db(), mode() == kAdd ? 0 : m_code, m_short->text());
    if (o.ok()) return true;
    inform(o.message);
    return false;
}

bool FrmGard::checkName() {
    const masters::Outcome o =
        masters::checkGardenName(db(), mode() == kAdd ? 0 : m_code, m_name->text());
    if (o.ok()) return true;
    inform(o.message);
    return false;
}

void FrmGard::add() {
    m_short->clear();
    m_name->clear();
    enterEntryMode(kAdd);
    if (isQuickAdd() && !m_quickShortName.isEmpty()) {
        m_short->setText(m_quickShortName);
        focusBox(m_name);
        return;
    }
    focusBox(m_short);
}

void FrmGard::change() {
    if (!list()->current()) {
        inform(texts::kNotOnProperRecordChange);
        return;
    }
    enterEntryMode(kChange);
    focusBox(m_short);
}

void FrmGard::save() {
    if (leaveJustRefused() || !isEntryMode()) return;
    const Mode mode = this->mode() == kAdd ? Mode::Add : Mode::Change;
    const masters::Garden entered{m_code, m_short->text(), m_name->text()};
    masters::Outcome o;
    {
        WaitCursorScope wait;
        o = masters::saveGarden(db(), mode, entered);
    }
    switch (o.status) {
        case Status::Ok:
            if (!o.notice.isEmpty()) warn(o.notice);
            if (isQuickAdd()) {
                m_created = NewGarden{o.code, masters::upperTrimmed(entered.Gard_Code),
                                      masters::upperTrimmed(entered.Gard_Name)};
                exitForm();
                return;
            }
            reloadList(m_code);
            showCurrent();
            enterViewMode();
            button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
            return;
        case Status::Invalid: {
            showOutcome(o);
            const bool nameFault =
                o.message == texts::kNameIsEmpty || o.message == garden_texts::kAlreadyEntered;
            focusQuietly(nameFault ? m_name : m_short);
            return;
        }
        case Status::NotFound:
            showOutcome(o);
            reloadList(0, true);
            showCurrent();
            enterViewMode();
            return;
        default:
            showOutcome(o);
            reloadList(m_code);
            showCurrent();
            enterViewMode();
            return;
    }
}

void FrmGard::cancel() {
    if (isQuickAdd()) {
        exitForm();
        return;
    }
    reloadList(m_code);
    showCurrent();
    enterViewMode();
    button(StandardButton::Add)->setFocus(Qt::OtherFocusReason);
}

void FrmGard::remove() {
    const std::optional<CodeRow> row = list()->current();
    if (!row) {
        inform(texts::kNotOnProperRecordDelete);
        return;
    }
    if (!Messages::question(this, caption(), garden_texts::kConfirmDelete)) return;
    const int position = list()->currentRow();
    const masters::Outcome o = masters::deleteGarden(db(), row->key);
    if (!o.ok()) {
        showOutcome(o);
        reloadList(row->key);
        showCurrent();
        return;
    }
    reloadList(0);
    list()->setCurrentRow(position);  // the row that followed, or the last one
    showCurrent();
}

std::optional<NewGarden> FrmGard::quickAdd(QWidget* parent, app::Session& session,
                                           const QString& typedShortName) {
    auto* w = new FrmGard(session, parent);
    w->setQuickAdd(true);
    w->m_quickShortName = masters::upperTrimmed(typedShortName).left(masters::kGardenShortMax);
    w->add();
    w->resize(w->sizeHint().expandedTo(QSize(twipsToPixels(13500), twipsToPixels(6300))));
    execWindow(w);
    const std::optional<NewGarden> created = w->m_created;
    delete w;
    return created;
}

namespace {
const bool registered =
    registerForm(QStringLiteral("FrmGard"),
                 [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
                     return new FrmGard(session, parent);
                 });
}  // namespace

}  // namespace quill::ui
