/*
 * Creates styled widgets for the account forms and leaves their placing to the caller, except for
 * noticeColumn, which also installs the layouts. What is created belongs to the parent passed in,
 * so callers do not delete it.
 */
#include "business/account/KXAccountForms.h"

#include "business/account/KXAccountStyles.h"
#include "ui/KXUiUtils.h"

#include <QCoreApplication>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

QFrame *KXAccountForms::whiteFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    // The leading dot limits the rule to plain QFrame objects; without it, subclasses such as
    // QLabel inside the frame would turn white too.
    frame->setStyleSheet(QStringLiteral(".QFrame{border:0px;background:#ffffff;}"));
    return frame;
}

QLabel *KXAccountForms::caption(QWidget *parent, const QString &name, const char *text, int width, int height)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::RichText);
    // The text becomes part of an HTML fragment, so a literal < or & in it has to be passed
    // escaped.
    label->setText(QStringLiteral("<span style=\"color:#999999;\">%1</span>").arg(QString::fromUtf8(text)));
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QString::fromLatin1(qss_label_caption));
    if (width > 0)
        label->setFixedWidth(width);
    if (height > 0)
        label->setFixedHeight(height);
    return label;
}

QPushButton *KXAccountForms::primaryButton(QWidget *parent, const char *name, const QString &text, int width)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setFixedSize(width, 30);
    button->setCursor(Qt::PointingHandCursor);
    button->setStyleSheet(QString::fromLatin1(qss_btn_primary));
    return button;
}

void KXAccountForms::showLogo(QLabel *label)
{
    const QImage logo(QCoreApplication::applicationDirPath() + QStringLiteral("/Resources/logo.png"));
    // Also true for a file that Qt cannot decode; the label then keeps what it showed.
    if (logo.isNull())
        return;
    label->setPixmap(QPixmap::fromImage(GetRoundedRectImage(logo, 191, 45, 2.0, 2.0)));
}

QVBoxLayout *KXAccountForms::noticeColumn(QWidget *content, const char *formName, const char *frameName,
                                          QFrame **frame)
{
    auto *form = new QWidget(content);
    form->setObjectName(QLatin1String(formName));
    // Installs a layout on content, which must not have one yet, so call this once per dialog.
    auto *rootLayout = new QVBoxLayout(content);
    rootLayout->setContentsMargins(0, 0, 0, 0);
    rootLayout->addWidget(form);
    auto *outer = new QVBoxLayout(form);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    *frame = new QFrame(form);
    (*frame)->setObjectName(QLatin1String(frameName));
    outer->addWidget(*frame);
    // The nesting is content, form, frame, column; widgets added to the returned column become
    // children of the frame.
    auto *column = new QVBoxLayout(*frame);
    column->setSpacing(6);
    return column;
}
