#pragma once

#include "business/account/KXAccountStyles.h"
#include "business/widgets/CLineEdit.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

// A verified input (see CLineEditVerifyInput) with a push button between the
// edit and the tip; the form that uses it sets the button's text and wiring.
template<int EditWidth, int ButtonWidth, int Height, int Password, const char *ButtonStyle>
class CLineEditButtonVerifyInput : public QFrame
{
public:
    explicit CLineEditButtonVerifyInput(QWidget *parent = nullptr)
        : QFrame(parent), m_lineEdit(new CLineEdit(this)), m_labelTip(new QLabel(this)),
          m_button(new QPushButton(this))
    {
        auto *layout = new QGridLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setHorizontalSpacing(10);
        layout->addWidget(m_lineEdit, 0, 0, Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(m_button, 0, 1, Qt::AlignLeft | Qt::AlignVCenter);
        layout->addWidget(m_labelTip, 0, 2, Qt::AlignLeft | Qt::AlignVCenter);
        layout->setColumnStretch(0, 0);
        layout->setColumnStretch(1, 0);
        layout->setColumnStretch(2, 1);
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
        m_button->setCursor(Qt::PointingHandCursor);
        m_button->setFixedSize(ButtonWidth, Height);
        m_button->setStyleSheet(QString::fromLatin1(ButtonStyle));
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
    QPushButton *m_button;
};
