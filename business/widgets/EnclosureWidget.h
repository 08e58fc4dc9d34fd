#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

// An 80 x 80 chip for an attached file: icon, elided file name and a close
// button that asks the owner (sgCloseEnclosure) to drop the attachment.
class EnclosureWidget : public QWidget
{
    Q_OBJECT
public:
    explicit EnclosureWidget(QWidget *parent = nullptr);

    // Empty arguments leave their part unchanged.
    void setEnclosureInfo(QString icon, QString name);

    QLabel *nameLabel() const { return m_name; }
    QLabel *iconLabel() const { return m_icon; }
    QPushButton *closeButton() const { return m_close; }

signals:
    void sgCloseEnclosure();

private:
    QLabel *m_name = nullptr;
    QLabel *m_icon = nullptr;
    QPushButton *m_close = nullptr;
};
