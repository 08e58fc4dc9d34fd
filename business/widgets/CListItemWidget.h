#pragma once

#include <QString>
#include <QWidget>

class KXAvatar;
class QLabel;
class QPushButton;

// A picker row for tree views: avatar and elided name, and by kind a check
// button (1, a user that can be picked), a delete button shown while the mouse
// is over the row (2, a picked entry) or no button (0, an organisation).
// Made without a parent; the view that takes it as an item widget owns it.
class CListItemWidget : public QWidget
{
    Q_OBJECT
public:
    CListItemWidget(int kind, QString id, QString name, bool compact, QWidget *parent = nullptr);

    QString id() const { return m_id; }
    QString name() const { return m_name; }
    void setChecked(bool checked); // emits nothing

signals:
    void sgUpdateSelectList(QString id, QString name, bool isAdd);

public slots:
    void onDelClicked();
    void onSelClicked();

protected:
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    int m_kind;
    QString m_id;
    QString m_name;
    KXAvatar *m_avatar = nullptr;
    QLabel *m_nameLabel = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QPushButton *m_checkButton = nullptr;
    bool m_compact;
};
