#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// One remembered account in the login drop-down: the text and a delete
// button shown while the pointer is over the row.
class ComboItemWidget : public QWidget
{
    Q_OBJECT
public:
    explicit ComboItemWidget(const QString &text, QWidget *parent = nullptr);

    QString getItemWidgetData() const { return m_text; }
    QPushButton *deleteButton() const { return m_deleteButton; }

signals:
    void sgDeleteItem(const QString &text);
    void sgSelectItem(const QString &text);

protected slots:
    void onDeleteItem();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void enterEvent(QEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QLabel *m_label = nullptr;
    QPushButton *m_deleteButton = nullptr;
    QString m_text;
};
