/*
 * Keeps table rows as string lists with three parallel lists beside them, for the check flag, the
 * second flag and the height. Every insert and removal changes all four lists between the matching
 * begin and end calls, so one row number is valid in each of them and attached views stay in step.
 * data() and setData() reach the per-row state through roles, while cell texts are left to
 * subclasses, which can use numberedTextData() and rowField(). getAvatar() asks data() for an id
 * and a kind and looks up the picture through the context service.
 */
#include "business/people/CFriendDataBaseModel.h"

#include "business/constants/KXBusiStatics.h"
#include "business/context/ContextService.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"

#include <QBrush>
#include <QColor>
#include <QFont>
#include <QSize>

namespace {

// data() below has no case for the id and kind roles; getAvatar() gets them through the virtual
// call from a subclass that answers them.
constexpr int kIdRole = Qt::UserRole + 1;
constexpr int kCheckRole = Qt::UserRole + 8;
constexpr int kKindRole = Qt::UserRole + 18;
constexpr int kSecondRole = Qt::UserRole + 22;

QFont tableFont()
{
    QFont font(QStringLiteral("微软雅黑"));
    font.setPixelSize(14);
    return font;
}

} // namespace

CFriendDataBaseModel::CFriendDataBaseModel(QObject *parent) : QAbstractTableModel(parent), m_font(tableFont()) {}

CFriendDataBaseModel::~CFriendDataBaseModel() = default;

int CFriendDataBaseModel::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a cell, and cells of a table have no children; columnCount() follows the
    // same rule.
    return parent.isValid() ? 0 : m_rows.size();
}

int CFriendDataBaseModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : m_headerLabels.size();
}

QVariant CFriendDataBaseModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return QVariant();
    switch (role) {
    case Qt::FontRole:
        return m_font;
    case Qt::SizeHintRole:
        // Only the height is kept per row, so the width is given as 0.
        return QSize(0, m_heights.at(index.row()));
    case kCheckRole:
        return m_checked.at(index.row());
    case kSecondRole:
        return m_second.at(index.row());
    default:
        return QVariant();
    }
}

bool CFriendDataBaseModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.row() >= m_rows.size())
        return false;
    switch (role) {
    case Qt::SizeHintRole:
        m_heights[index.row()] = value.toInt();
        break;
    case kCheckRole:
        m_checked[index.row()] = value.toBool();
        break;
    case kSecondRole:
        m_second[index.row()] = value.toBool();
        break;
    default:
        return false;
    }
    // The empty role list tells views that any role may have changed, and the range spans the row
    // because flags and height belong to the row, not to the addressed cell.
    emit dataChanged(this->index(index.row(), 0), this->index(index.row(), columnCount() - 1), {});
    return true;
}

QVariant CFriendDataBaseModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role == Qt::FontRole)
        return m_font;
    if (orientation != Qt::Horizontal)
        return QVariant();
    if (role == Qt::DisplayRole && section >= 0 && section < columnCount())
        return m_headerLabels.at(section);
    if (role == Qt::TextAlignmentRole)
        return int(Qt::AlignCenter);
    return QVariant();
}

void CFriendDataBaseModel::InsertItems(const QList<QStringList> &rows)
{
    // Clearing first signals the removal on its own, so the insertion below starts from an empty
    // table; an empty argument therefore just clears.
    DelItems();
    if (rows.isEmpty())
        return;
    const int count = rows.size();
    // Qt wants first and last row inclusive: three rows are announced as 0 to 2.
    beginInsertRows(QModelIndex(), 0, count - 1);
    m_rows = rows;
    for (int i = 0; i < count; ++i) {
        m_checked.append(false);
        m_second.append(false);
        m_heights.append(m_usualHeight);
    }
    endInsertRows();
}

void CFriendDataBaseModel::InsertItem(const QStringList &row)
{
    const int count = m_rows.size();
    beginInsertRows(QModelIndex(), count, count);
    m_rows.append(row);
    m_checked.append(false);
    m_second.append(false);
    m_heights.append(m_usualHeight);
    endInsertRows();
}

void CFriendDataBaseModel::InsertItemfront(const QStringList &row)
{
    beginInsertRows(QModelIndex(), 0, 0);
    m_rows.prepend(row);
    m_checked.prepend(false);
    m_second.prepend(false);
    m_heights.prepend(m_usualHeight);
    endInsertRows();
}

void CFriendDataBaseModel::DelItem(int row)
{
    if (row < 0 || row >= rowCount())
        return;
    beginRemoveRows(QModelIndex(), row, row);
    m_rows.removeAt(row);
    m_checked.removeAt(row);
    m_second.removeAt(row);
    m_heights.removeAt(row);
    endRemoveRows();
}

void CFriendDataBaseModel::DelItems()
{
    // An empty table would give the inclusive range 0 to -1, which beginRemoveRows() does not
    // accept.
    if (rowCount() < 1)
        return;
    beginRemoveRows(QModelIndex(), 0, rowCount() - 1);
    m_rows.clear();
    m_checked.clear();
    m_second.clear();
    m_heights.clear();
    endRemoveRows();
}

void CFriendDataBaseModel::updateItems()
{
    if (rowCount() < 1)
        return;
    emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {});
}

QString CFriendDataBaseModel::getAvatar(const QModelIndex &index) const
{
    const QString id = data(index, kIdRole).toString();
    const int kind = data(index, kKindRole).toInt();
    IContextService *context = contextService();
    // These kinds are looked up as organisations and -7 as a person; any other kind gets the
    // organisation default without a lookup. A missing context, an unknown id or an empty path
    // ends in the default picture too.
    if (kind == 7 || kind == 8 || kind == -2 || kind == -3) {
        KXOrganize *organ = context ? context->GetOrg(id) : nullptr;
        const QString path = organ ? organ->getExtendParam(QStringLiteral("organizeAvatar"), QStringLiteral("business")).toString()
                                   : QString();
        return path.isEmpty() ? ORGANIZATION_SMALL_AVATAR : path;
    }
    if (kind == -7) {
        KXUser *user = context ? context->GetUser(id) : nullptr;
        const QString path = user ? user->getAvatar() : QString();
        return path.isEmpty() ? PERSON_SMALL_AVATAR : path;
    }
    return ORGANIZATION_SMALL_AVATAR;
}

QVariant CFriendDataBaseModel::rowField(const QStringList &row, int position)
{
    return position >= 0 && position < row.size() ? QVariant(row.at(position)) : QVariant();
}

void CFriendDataBaseModel::setUserType(int type)
{
    m_userType = type;
}

void CFriendDataBaseModel::setUsualHeight(int height)
{
    m_usualHeight = height;
}

QVariant CFriendDataBaseModel::numberedTextData(const QModelIndex &index, const QStringList &row, int role,
                                                int textColumns)
{
    const int column = index.column();
    // With textColumns 3 the columns 2, 3 and 4 are text and show fields 0, 1 and 2; column 0 gets
    // no text here.
    const bool text = column >= 2 && column < 2 + textColumns;
    switch (role) {
    case Qt::ForegroundRole:
        return QBrush(QColor(QStringLiteral("#222222")));
    case Qt::DisplayRole:
        if (column == 1)
            return index.row() + 1;
        if (text)
            return rowField(row, column - 2);
        break;
    case Qt::TextAlignmentRole:
        if (column == 1)
            return int(Qt::AlignCenter);
        if (text)
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        break;
    default:
        break;
    }
    return QVariant();
}
