#pragma once

#include <QWidget>

class QLabel;

// The grey organisation row over a group of members in the read and unread
// members window.
class MsgReadOrganItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit MsgReadOrganItemWidget(const QString &name, QWidget *parent = nullptr);

    QString name() const { return m_name; }

private:
    QString m_name;
    QLabel *m_nameLabel = nullptr;
};
