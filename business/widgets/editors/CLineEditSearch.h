#pragma once

#include "business/widgets/editors/CLineEdit.h"

class QPushButton;

// A CLineEdit, 30 px high, with a button at its right end: a search icon
// while empty, a delete icon once there is text; the delete icon clears it.
class CLineEditSearch : public CLineEdit
{
    Q_OBJECT
public:
    explicit CLineEditSearch(QWidget *parent = nullptr);

    QPushButton *button() const { return m_button; }

protected slots:
    void onSearch(const QString &text);
    void onClear();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

    QPushButton *m_button = nullptr;
    QString m_emptyStyle;
    QString m_textStyle;
};
