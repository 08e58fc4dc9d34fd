/*
 * Joins an edit and a tip label into one field whose look the form switches. The constructor
 * creates and styles both but places neither; a subclass does that by calling layOut, passing a
 * widget of its own or null.
 */
#include "business/account/CVerifyInputBase.h"

#include "business/account/KXAccountStyles.h"
#include "business/widgets/editors/CLineEdit.h"

#include <QGridLayout>
#include <QLabel>

CVerifyInputBase::CVerifyInputBase(QWidget *parent, int editWidth, int height, bool password)
    : QFrame(parent), m_lineEdit(new CLineEdit(this)), m_labelTip(new QLabel(this)), m_height(height)
{
    setFixedHeight(height);
    setStyleSheet(QStringLiteral("QFrame{border:none;background:transparent;}"));
    // Focus given to the field, or below to its tip, lands in the edit.
    setFocusProxy(m_lineEdit);
    m_lineEdit->setFixedSize(editWidth, height);
    setVerifyState(true, QString());
    if (password) {
        m_lineEdit->setEchoMode(QLineEdit::Password);
        // Keeps input methods from composing text in a password field.
        m_lineEdit->setAttribute(Qt::WA_InputMethodEnabled, false);
    }
    m_labelTip->setFixedHeight(height);
    m_labelTip->setFocusProxy(m_lineEdit);
    m_labelTip->setStyleSheet(QString::fromLatin1(qss_label_tip));
}

void CVerifyInputBase::layOut(QWidget *between)
{
    // A widget takes only one layout, so layOut is to be called once per field.
    auto *layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setHorizontalSpacing(10);
    int column = 0;
    for (QWidget *widget : {static_cast<QWidget *>(m_lineEdit), between, static_cast<QWidget *>(m_labelTip)}) {
        // A null widget uses up no column: without one between, the tip moves from column 2 to
        // column 1.
        if (!widget)
            continue;
        layout->addWidget(widget, 0, column, Qt::AlignLeft | Qt::AlignVCenter);
        layout->setColumnStretch(column, widget == m_labelTip ? 1 : 0);
        ++column;
    }
}

void CVerifyInputBase::setVerifyState(bool valid, const QString &tip)
{
    m_labelTip->setText(tip);
    // Replaces the edit's whole sheet, so both sheets must be complete in themselves.
    m_lineEdit->setStyleSheet(QString::fromLatin1(valid ? qss_lineedit_verify : qss_lineedit_verify_error));
}

void CVerifyInputBase::setPlaceholderText(const QString &text)
{
    m_lineEdit->setPlaceholderText(text);
}

QString CVerifyInputBase::text() const
{
    return m_lineEdit->text();
}

void CVerifyInputBase::setText(const QString &text)
{
    m_lineEdit->setText(text);
}

void CVerifyInputBase::setValidator(const QValidator *validator)
{
    // The edit does not take ownership; the validator must live as long as it is in use.
    m_lineEdit->setValidator(validator);
}
