#pragma once

#include <QAbstractItemModel>

// The roles under which the contact table models give each row's data to the
// delegates that paint contact rows. The numbers are fixed: pages, models and
// delegates built apart from each other meet on them.
namespace ContactRoles {

enum Role : int {
    StaffExtraText = Qt::UserRole + 1, // 257
    AvatarPath = Qt::UserRole + 2,     // 258, text: avatar picture file
    Name = Qt::UserRole + 3,           // 259, text
    Detail = Qt::UserRole + 4,         // 260, text: detail or information line
    NameColor = Qt::UserRole + 5,      // 261, colour name
    DetailColor = Qt::UserRole + 6,    // 262, colour name
    AddState = Qt::UserRole + 7,       // 263, int
    Checked = Qt::UserRole + 8,        // 264, bool: checked, expanded or being edited
    DefaultAddress = Qt::UserRole + 9, // 265, int: non-zero for the default address
    Province = Qt::UserRole + 10,      // 266, text
    City = Qt::UserRole + 11,          // 267, text
    Region = Qt::UserRole + 12,        // 268, text
    Greyed = Qt::UserRole + 13,        // 269, int: 1 greys the row
    AvatarKind = Qt::UserRole + 18,    // 274, int
    StaffBoss = Qt::UserRole + 21,     // 277, bool
    ShowBossMark = Qt::UserRole + 22,  // 278, bool
    CheckedText = Qt::UserRole + 23,   // 279, text
    CheckedColor = Qt::UserRole + 24,  // 280, colour name
    UncheckedText = Qt::UserRole + 25, // 281, text
    UncheckedColor = Qt::UserRole + 26, // 282, colour name
    DetailFill = Qt::UserRole + 28,    // 284, colour name: detail box fill
    AccountState = Qt::UserRole + 29,  // 285, int: 0 normal, 1 frozen
    Presence = Qt::UserRole + 31,      // 287, int: 0 offline, 1 online, 2 away
};

// The contact table models are told apart by class name, so that the
// delegates need not link the contacts code: every table model of the
// contact lists derives from the class named here (a Q_OBJECT class).
constexpr const char kContactTableModelClass[] = "CFriendDataBaseModel";
constexpr const char kStaffTableModelClass[] = "CStaffmanageModel";
// The organisation yellow-page table models derive from this class.
constexpr const char kYellowPageModelClass[] = "CYellowpageModel";
// Yellow-page row r (0 to 8) gives its value under this role + r.
constexpr int kYellowPageFirstRowRole = Qt::UserRole + 99; // 355

inline bool isContactTableModel(const QAbstractItemModel *model)
{
    return model && model->inherits(kContactTableModelClass);
}

inline bool isStaffTableModel(const QAbstractItemModel *model)
{
    return model && model->inherits(kStaffTableModelClass);
}

inline bool isYellowPageModel(const QAbstractItemModel *model)
{
    return model && model->inherits(kYellowPageModelClass);
}

} // namespace ContactRoles
