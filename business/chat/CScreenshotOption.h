#pragma once

#include "ui/KXShadow.h"

#include <QFrame>

class QCheckBox;

// The screenshot option of the chat page's tool row: one check box, "hide the
// current window while capturing". It starts unchecked with every new pop-up
// and stores nothing; the chat page keeps the state it reports.
class CScreenshotOption : public QFrame
{
    Q_OBJECT
public:
    explicit CScreenshotOption(QWidget *parent = nullptr);

    QCheckBox *checkBox() const { return m_checkBox; }

signals:
    void sgChecked(bool checked);

public slots:
    void slotOnChecked(bool checked);

protected:
    bool event(QEvent *event) override;

private:
    KXShadow m_shadow;
    QCheckBox *m_checkBox = nullptr;
};
