/*
 * Turns a model role into its value for one row; the two fixed offsets are tested before the
 * fields, so a field given role 5 or 18 is not reached.
 */
#include "business/chat/ChooseModelRoles.h"

namespace ChooseModelRoles {

QVariant answer(const QStringList &row, int role, int userType, std::initializer_list<Field> fields)
{
    const int offset = role - Qt::UserRole;
    if (offset == 5)
        return QStringLiteral("#222222");
    if (offset == 18)
        return userType;
    for (const Field &field : fields) {
        if (field.role == offset)
            return field.position < row.size() ? QVariant(row.at(field.position)) : QVariant();
    }
    return QVariant();
}

} // namespace ChooseModelRoles
