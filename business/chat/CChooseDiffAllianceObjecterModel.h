#pragma once

#include "business/people/CFriendDataBaseModel.h"

// Objects outside the own alliance, one column; rows may be short: text 0
// the kind ("0" a person, "1" an organisation), 1 the avatar, 2 the name,
// 3 the presence of a person or the detail of an organisation, 4 the id.
class CChooseDiffAllianceObjecterModel : public CFriendDataBaseModel
{
public:
    explicit CChooseDiffAllianceObjecterModel(QObject *parent = nullptr);
    ~CChooseDiffAllianceObjecterModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
};
