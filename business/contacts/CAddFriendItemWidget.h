#pragma once

#include <QWidget>

class KXAvatar;
class QFrame;
class QLabel;
class QPushButton;
class StrictButton;

// What a found organisation's row asks the page to do.
enum CAddFriendItemType { AddFriendItemAdd = 0, AddFriendItemCommunicate = 1 };

// One row of an organisation search on the new-friend page: avatar, name,
// enterprise or personal tag, strict-selection badge, detail line and, on
// the right, the relation as a text or one action button ("添加" or "沟通").
// The row calls no API; the page reacts to sgItemOperator and sets the new
// state with setOperatorType. The list that shows the row owns it.
class CAddFriendItemWidget : public QWidget
{
    Q_OBJECT
public:
    struct Form
    {
        QFrame *frame = nullptr;
        KXAvatar *labelAvatar = nullptr;
        QFrame *frame_2 = nullptr;
        QLabel *labelName = nullptr;
        QLabel *labelType = nullptr;
        StrictButton *pushButtonSelection = nullptr;
        QLabel *labelDetail = nullptr;
        QFrame *frame_3 = nullptr;
        QLabel *labelSelf = nullptr;
        QPushButton *pushButton = nullptr;
    };

    // parent is not used: the row is made without one.
    CAddFriendItemWidget(int organId, QString organName, int mode, bool strict, QString detail, int status,
                         QWidget *parent = nullptr);

    // The right-hand part for a relation state; the own organisation's row
    // always shows "自己" and no button.
    void setOperatorType(int status);

    // What another organisation's row shows for a relation state: a state
    // text or an action ("添加", "沟通"), never both.
    struct Relation
    {
        QString state;
        QString action;
    };
    static Relation relationFor(int status);

    const Form &form() const { return ui; }

signals:
    void sgItemOperator(CAddFriendItemType type, int itemID);

public slots:
    void onItemClicked();

private:
    void setupForm();
    void setOrganName(const QString &name);

    Form ui;
    QString m_organId;
};
