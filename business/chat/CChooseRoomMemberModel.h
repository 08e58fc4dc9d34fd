#pragma once

#include "business/people/CFriendDataBaseModel.h"

// Room members to choose, with the row layout of CChooseObjectsModel; rows
// are checked and unchecked independently.
class CChooseRoomMemberModel : public CFriendDataBaseModel
{
public:
    // parent is not used: the model has no Qt parent and its owner deletes it.
    explicit CChooseRoomMemberModel(QObject *parent = nullptr);
    ~CChooseRoomMemberModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Every check call toggles the row; the value is not read.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
};
