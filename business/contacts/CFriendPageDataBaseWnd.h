#pragma once

#include <QList>
#include <QScrollArea>

class QSpacerItem;
class QVBoxLayout;

// A vertical scroll area for contact entries. Nothing in the client puts
// entries into it: its holder shows it as an empty area and listens to
// sgItemNotify, which therefore stays silent.
class CFriendPageDataBaseWnd : public QScrollArea
{
    Q_OBJECT
public:
    explicit CFriendPageDataBaseWnd(QWidget *parent = nullptr);

    void setShowStatus(bool show) { m_showStatus = show; }
    bool showStatus() const { return m_showStatus; }
    QVBoxLayout *entryLayout() const { return m_layout; }

signals:
    void sgItemNotify(int eType, QWidget *pItem);

private:
    bool m_showStatus = false;
    QVBoxLayout *m_layout = nullptr;
    QSpacerItem *m_spacer = nullptr; // last item, keeps entries at the top
};
