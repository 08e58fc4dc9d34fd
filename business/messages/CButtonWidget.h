#pragma once

#include <QWidget>

class QPushButton;

// The delete cell of a row of the company-account tables. After the user
// confirmed and the server deleted the account (asked in the background,
// the button off meanwhile), updateTable() asks the dialog to reload the
// organisation's accounts. GUI thread.
class CButtonWidget : public QWidget
{
    Q_OBJECT
public:
    explicit CButtonWidget(const QString &id, QWidget *parent = nullptr);
    ~CButtonWidget() override;

    QString getId() const { return m_id; }
    QPushButton *button() const { return m_button; }

signals:
    void updateTable(int organId);

public slots:
    void onItemClick();

private:
    QString m_id;
    QPushButton *m_button = nullptr;
};
