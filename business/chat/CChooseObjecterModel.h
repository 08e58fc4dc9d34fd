#pragma once

#include "business/people/CFriendDataBaseModel.h"

// The employees of one organisation, one per row: avatar file, nick name,
// presence as decimal text and the user id; column 1 holds the send button.
class CChooseObjecterModel : public CFriendDataBaseModel
{
public:
    explicit CChooseObjecterModel(QObject *parent = nullptr);
    ~CChooseObjecterModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
