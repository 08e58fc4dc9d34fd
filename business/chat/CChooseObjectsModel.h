#pragma once

#include "business/people/CFriendDataBaseModel.h"

// Choosable objects; a row holds nine texts: 0 the kind ("0" a person),
// 1 the avatar, 2 the name, 3 a key, 4 the id, 5 to 7 extra texts, 8 the
// presence of a person. Of the rows that share a key at most one is
// checked: checking one unchecks the others.
class CChooseObjectsModel : public CFriendDataBaseModel
{
public:
    explicit CChooseObjectsModel(QObject *parent = nullptr);
    ~CChooseObjectsModel() override;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // Every check call toggles the row; the value is not read.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;

    // The roles this model and the room member model answer from a row;
    // invalid for other roles.
    static QVariant rowData(const QStringList &row, int role, int userType);
};
