#pragma once

#include <QPushButton>

class QLabel;

// A checkable option button sized to its text (32 px wider, 30 high) with a
// tick badge in its bottom-right corner while checked; carries an item id.
class CPushButtonSelect : public QPushButton
{
    Q_OBJECT
public:
    explicit CPushButtonSelect(QString text, QWidget *parent = nullptr);

    void setItemID(int id) { m_itemId = id; }
    int getItemID() const { return m_itemId; }
    QLabel *tickLabel() const { return m_tick; }

public slots:
    void setItemChecked(bool check);

private:
    int m_itemId = 0;
    QString m_text;
    QLabel *m_tick = nullptr;
};
