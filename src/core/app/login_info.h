/*
 * Holds the signed-in user, company and year, with checks for the administrator and an open
 * company.
 */
#pragma once

#include <QDate>
#include <QString>

namespace quill::app {

// The signed-in state: user, company and year.
struct LoginInfo {
    int Co_Code = 0;
    QString Co_Name;
    QString Co_Year;
    QString Co_Add1;
    QString Co_Add2;
    QDate Op_Date;
    QDate Cl_Date;
    QDate Report_Date;
    bool Fifo = true;
    int Uid = 0;
    QString Usr_Name;

    static constexpr int kAdministratorUid = 1;
    static inline const QString kAdministratorName = QStringLiteral("ADMINISTRATOR");

    // Both the id and the exact name must match, so uid 1 under another name is not the
    // administrator.
    bool isAdministrator() const {
        return Uid == kAdministratorUid && Usr_Name == kAdministratorName;
    }
    bool hasCompany() const { return Co_Code != 0 && !Co_Year.isEmpty(); }
};

}  // namespace quill::app
