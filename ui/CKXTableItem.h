#pragma once

#include <QString>
#include <QTableWidgetItem>

class CKXTableContentWidget;

// A cell of CKXTable that knows its widget and a session id.
class CKXTableItem : public QTableWidgetItem
{
public:
    CKXTableItem();
    CKXTableItem(const CKXTableItem &other);
    CKXTableItem &operator=(const CKXTableItem &other);
    ~CKXTableItem() override;

    void setSessionID(const QString &id) { m_sessionId = id; }
    QString getSessionID() const { return m_sessionId; }
    void setContentWidget(CKXTableContentWidget *widget) { m_widget = widget; }
    CKXTableContentWidget *getContentWidget() const { return m_widget; }
    void update(); // repaints the content widget, if any

private:
    CKXTableContentWidget *m_widget = nullptr;
    QString m_sessionId;
};
