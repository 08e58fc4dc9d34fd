#pragma once

#include <QList>
#include <QStringList>
#include <QVariant>

#include <initializer_list>

// What the choose models share: the roles they answer from a row's texts and
// the way a check click changes the check flags.
namespace ChooseModelRoles {

// A role (counted from Qt::UserRole) answered with the row's text at position.
struct Field
{
    int role;
    int position;
};

// The answer for role: the text named by fields (invalid past the row's
// end), the text colour (+5), the user type (+18); invalid for other roles.
QVariant answer(const QStringList &row, int role, int userType, std::initializer_list<Field> fields);

// A check click on row: a checked row is unchecked; an unchecked row is
// checked after every other checked row that clashes with it is unchecked.
template<typename Clashes>
void toggle(QList<bool> &checked, int row, Clashes clashes)
{
    if (!checked.at(row)) {
        for (int other = 0; other < checked.size(); ++other) {
            if (other != row && checked.at(other) && clashes(other))
                checked[other] = false;
        }
    }
    checked[row] = !checked.at(row);
}

} // namespace ChooseModelRoles
