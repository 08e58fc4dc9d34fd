#pragma once

#include <QString>
#include <QWidget>

class KXAvatar;
class QPushButton;

// One friend organisation in a contact group's member list: avatar, name as a
// link, the enterprise or personal tag, a chat button and a hidden third
// button. Each click is reported with an operation code (1 chat, 2 the third
// button, 3 the name) and the row; the page acts on it.
class CGroupMemberItemWidget : public QWidget
{
    Q_OBJECT
public:
    // strictSelection and parent are taken and not used: the row's owner
    // hands it to a view, which adopts it.
    CGroupMemberItemWidget(const QString &organId, const QString &name, int mode, int strictSelection,
                           bool collected, QWidget *parent = nullptr);

    QString organId() const { return m_organId; }
    void setCollectId(int id) { m_collectId = id; }
    int collectId() const { return m_collectId; }

signals:
    void sgItemClicked(int type, QWidget *pItem);

public slots:
    void on_btnChat_clicked();
    void on_btnChooseUser_clicked();
    void on_btnName_clicked();

private:
    KXAvatar *m_avatar = nullptr;
    QPushButton *m_chooseUserButton = nullptr;
    QString m_organId;
    int m_mode = 0;
    bool m_collected = false;
    int m_collectId = 0;
};
