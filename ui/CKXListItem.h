#pragma once

#include <QListWidgetItem>
#include <QString>
#include <QVariant>

class CKXContentWidget;

// A row of CKXList. Rows sort by stick rank (1-9 fixed, 10 and above stuck by
// the user, 0 not stuck; smaller first) and then by recency (1 = most recent).
class CKXListItem : public QListWidgetItem
{
public:
    // Data role of the item type.
    static constexpr int kItemTypeRole = Qt::UserRole + 1;
    // What type() reports for rows of this class: loops over every row of a
    // long list tell them apart by it, which a dynamic_cast makes costly.
    static constexpr int kRowType = QListWidgetItem::UserType + 1;

    explicit CKXListItem(QListWidget *list = nullptr);
    CKXListItem(const CKXListItem &other);
    CKXListItem &operator=(const CKXListItem &other);
    ~CKXListItem() override;

    void setSessionID(const QString &id) { m_sessionId = id; }
    QString getSessionID() const { return m_sessionId; }
    void setUserData(void *data) { m_userData = data; }
    void *getUserData() const { return m_userData; }
    void setView(QWidget *view) { m_view = view; }
    QWidget *getView() const { return m_view; }
    void setItemType(int type);
    int getItemType() const; // 0 when none was set

    int getStickRank() const { return m_stickRank; }
    void setStickRank(int rank) { m_stickRank = rank; }
    int getRecency() const { return m_recency; }
    void setRecency(int recency) { m_recency = recency; }

    CKXContentWidget *getWidget() const;
    void update();

    QVariant data(int role) const override;
    void setData(int role, const QVariant &value) override;

    // True when this row comes before other. A row that is not a
    // CKXListItem is compared by the base rule.
    bool operator<(const QListWidgetItem &other) const override;

private:
    int m_stickRank = 0;
    int m_recency = 1;
    QWidget *m_view = nullptr;
    QString m_sessionId;
    void *m_userData = nullptr;
    // The list asks every row for its size at each layout of all rows; this
    // copy of the base's value answers without searching its role table.
    QVariant m_sizeHint;
};
