#pragma once

#include "business/people/CFriendDataBaseModel.h"

// Friends to choose one of: text 0 the kind ("0" a person), 1 the avatar,
// 2 the name, 3 the id, 4 the presence. Checking a row unchecks all others.
class CChooseFriendModel : public CFriendDataBaseModel
{
public:
    // parent is not used: the model has no Qt parent and its owner deletes it.
    explicit CChooseFriendModel(QObject *parent = nullptr);
    ~CChooseFriendModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Every check call toggles the row; the value is not read.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
};
