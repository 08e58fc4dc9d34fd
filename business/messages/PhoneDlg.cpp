/*
 * Lays out a caption, a number and a close button, then fills the number from a server answer. The
 * constructor only builds widgets; setUserInfo() sets the caption and a waiting text and calls
 * loadPhone(). Both outcomes of that request, the number or a failure text, end in m_phone, so
 * this one label shows the whole state of the lookup.
 */
#include "business/messages/PhoneDlg.h"

#include "business/api/ApiService.h"
#include "business/services/ReadAnswer.h"
#include "ui/KXUiUtils.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Plain text format makes QLabel show its text literally; under the default automatic format, text
// that looks like markup would be rendered as rich text.
QLabel *phoneLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    label->setMinimumHeight(20);
    QFont font = label->font();
    font.setPointSize(12);
    label->setFont(font);
    return label;
}

} // namespace

PhoneDlg::PhoneDlg(QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    // The rows are built in the content widget that the dialog template hands out, not on the
    // dialog itself.
    QWidget *content = getParent();
    content->setWindowTitle(QStringLiteral("PhoneDlg"));
    content->resize(250, 100);
    auto *column = new QVBoxLayout(content);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(0, 0, 0, 10);
    // This spacer and its twin below the number row both expand vertically, so they share the
    // spare height and keep the row midway above the button.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *numberRow = new QHBoxLayout();
    numberRow->setObjectName(QStringLiteral("horizontalLayout"));
    numberRow->setSpacing(0);
    m_role = phoneLabel(QStringLiteral("labelRole"), QStringLiteral("手机号："), content);
    m_role->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_phone = phoneLabel(QStringLiteral("labelPhone"), QString(), content);
    numberRow->addWidget(m_role);
    numberRow->addWidget(m_phone);
    column->addLayout(numberRow);
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *buttonRow = new QHBoxLayout();
    buttonRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    buttonRow->setSpacing(0);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_close = new QPushButton(QStringLiteral("关闭"), content);
    m_close->setObjectName(QStringLiteral("pushButtonClose"));
    m_close->setFixedSize(60, 26);
    m_close->setStyleSheet(QStringLiteral(
            ".QPushButton{font:14px;color:white;background:#29A1F7;border:0px;border-radius:2px;}\n"
            ".QPushButton:hover{background-color:#4ab0fb;}\n"
            ".QPushButton:pressed{background-color:#2087d3;}"));
    buttonRow->addWidget(m_close);
    buttonRow->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    column->addLayout(buttonRow);

    setFixedSize(280, 120);
    setTitle(QStringLiteral("查看手机号"));
    connect(m_close, &QPushButton::clicked, this, &QDialog::close);
}

// Can be called again for another user. The waiting text also wipes the earlier number, so a new
// caption does not stand beside the old user's phone.
void PhoneDlg::setUserInfo(const QString &caption, const QString &uid)
{
    m_role->setText(caption);
    m_phone->setText(QStringLiteral("正在获取手机号..."));
    loadPhone(uid);
}

void PhoneDlg::loadPhone(const QString &uid)
{
    // The phone of a user asked about before the current one changes nothing.
    // The failure shows where the number would be.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            SetPlainText(m_phone, verdict.text(QStringLiteral("获取手机号失败")));
                        })
            .about(m_phoneAsked.next())
            .fetch(
            [uid] {
                // This step captures a copy of uid and not the dialog, so it touches no widget and
                // does not depend on the dialog still existing. The result leaves it only through
                // the returned value.
                ApiResponse<QString> response;
                ApiService::instance()->getTradeUserPhone(uid, &response);
                return Written<QString>::of(response);
            },
            [this](const Written<QString> &reply) { on_apiGetTradeUserPhone_finished(reply); });
}

// Writes reply.value without checking for an error, because failures go to the handler given to
// inPlace(). An empty number would leave the label blank.
void PhoneDlg::on_apiGetTradeUserPhone_finished(const Written<QString> &reply)
{
    SetPlainText(m_phone, reply.value);
}
