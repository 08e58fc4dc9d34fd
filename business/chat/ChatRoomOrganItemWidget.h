#pragma once

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;

// The heading of one organisation (or of the individual users, with an
// empty organisation id) in the room's member panel. In rooms of business
// groups it offers a complaint about another member company of the group.
class ChatRoomOrganItemWidget : public QWidget
{
    Q_OBJECT
public:
    ChatRoomOrganItemWidget(const QString &sessionId, const QString &organId, const QString &organName,
                            QWidget *parent = nullptr);

    QString organId() const { return m_organId; }
    QString organName() const { return m_organName; }
    QPushButton *complainButton() const { return m_complainButton; }

public slots:
    void onComplainClicked();

private:
    QLabel *m_nameLabel = nullptr;
    QPushButton *m_complainButton = nullptr;
    QString m_organId;
    QString m_organName;
    QString m_sessionId;
};
