#pragma once

#include "business/account/KXAccountStyles.h"
#include "business/widgets/CLineEdit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

// An input of the account forms: an edit with an orange tip to its right.
// The form checks the value and reports with setVerifyState; the field never
// changes its state by itself. Width and height of the edit and whether it
// hides what is typed are fixed by the parameters.
template<int EditWidth, int Height, int Password>
class CLineEditVerifyInput : public QFrame
{
public:
    explicit CLineEditVerifyInput(QWidget *parent = nullptr)
        : QFrame(parent), m_lineEdit(new CLineEdit(this)), m_labelTip(new QLabel(this))
    {
        auto *layout = new QGridLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setHorizontalSpacing(10);
        layout->addWidget(m_lineEdit, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(m_labelTip, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
        layout->setColumnStretch(0, 0);
        layout->setColumnStretch(1, 1);
        setFixedHeight(Height);
        setStyleSheet(QStringLiteral("QFrame{border:none;background:transparent;}"));
        setFocusProxy(m_lineEdit);
        m_lineEdit->setFixedSize(EditWidth, Height);
        setVerifyState(true, QString());
        if (Password) {
            m_lineEdit->setEchoMode(QLineEdit::Password);
            m_lineEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
        }
        m_labelTip->setFixedHeight(Height);
        m_labelTip->setFocusProxy(m_lineEdit);
        m_labelTip->setStyleSheet(QString::fromLatin1(qss_label_tip));
    }

    void setVerifyState(bool valid, const QString &tip)
    {
        m_labelTip->setText(tip);
        m_lineEdit->setStyleSheet(QString::fromLatin1(valid ? qss_lineedit_verify : qss_lineedit_verify_error));
    }
    void setPlaceholderText(const QString &text) { m_lineEdit->setPlaceholderText(text); }
    QString text() const { return m_lineEdit->text(); }
    void setText(const QString &text) { m_lineEdit->setText(text); }
    void setValidator(const QValidator *validator) { m_lineEdit->setValidator(validator); }

    CLineEdit *m_lineEdit;
    QLabel *m_labelTip;
};
