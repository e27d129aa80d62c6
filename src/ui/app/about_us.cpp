/*
 * Builds the fixed-size "Company Information" dialog. It shows a large bold title, a short
 * description with the application version when one is set, and the open company's name, year and
 * first two address lines plus the logged-in user. An Exit button accepts the dialog. The file
 * registers the dialog under "AboutUS" so the form registry can create it for a session.
 */
#include "ui/app/about_us.h"

#include <QCoreApplication>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/session.h"
#include "ui/app/form_registry.h"

namespace quill::ui {

AboutUS::AboutUS(const app::Session& session, QWidget* parent) : QDialog(parent) {
    setObjectName("AboutUS");
    setWindowTitle("Company Information");
    // Sizes are given in twips divided by 15, so 6855 x 3855 twips become 457 x 257 pixels.
    setFixedSize(6855 / 15, 3855 / 15);

    auto* title = new QLabel("Quillmere", this);
    title->setObjectName("lblTitle");
    QFont f = title->font();
    f.setPointSize(f.pointSize() + 8);
    f.setBold(true);
    title->setFont(f);

    const QString version = QCoreApplication::applicationVersion();
    // The version line is added only when the application has a version set.
    auto* about = new QLabel(
        "Accounts and stock for a trading house dealing in chests of a plantation "
        "commodity." +
            (version.isEmpty() ? QString() : "\nVersion " + version),
        this);
    about->setWordWrap(true);

    const app::LoginInfo& login = session.login();
    QString company;
    // Without an open company the label holds only the user line, or nothing at all.
    if (login.hasCompany()) {
        company = login.Co_Name + "  (" + login.Co_Year + ")";
        // Empty address lines are skipped so the label shows no blank lines.
        for (const QString& line : {login.Co_Add1, login.Co_Add2})
            if (!line.isEmpty()) company += "\n" + line;
    }
    // A line break goes before the user line only when company text precedes it.
    if (!login.Usr_Name.isEmpty())
        company += (company.isEmpty() ? "" : "\n") + ("User : " + login.Usr_Name);
    auto* companyLabel = new QLabel(company, this);
    companyLabel->setObjectName("lblCompany");
    companyLabel->setWordWrap(true);

    auto* rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto* exit = new QPushButton("E&xit", this);
    exit->setObjectName("cmdExit");
    // As the default button, Exit is also triggered by Enter anywhere in the dialog.
    exit->setDefault(true);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(exit);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 14, 18, 12);
    layout->addWidget(title);
    layout->addWidget(about);
    layout->addSpacing(6);
    layout->addWidget(companyLabel);
    layout->addStretch();
    layout->addWidget(rule);
    layout->addLayout(buttons);
}

namespace {
// Registration runs during static initialisation, before any menu looks the form up.
const bool registered = registerForm(
    "AboutUS", [](app::Session& session, const FormRequest&, QWidget* parent) -> QWidget* {
        return new AboutUS(session, parent);
    });
}  // namespace

}  // namespace quill::ui
