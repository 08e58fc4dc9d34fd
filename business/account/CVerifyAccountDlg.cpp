/*
 * Builds a fixed-size question dialog in its constructor: a heading, four caption and value rows,
 * and two buttons. The record is read only while the labels are made, so the dialog keeps no copy
 * of it. The answer leaves through the dialog result, which the caller has to read.
 */
#include "business/account/CVerifyAccountDlg.h"

#include "business/account/KXAccountForms.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The explicit border and background keep a label from taking over those of a style sheet set on a
// widget around it.
const char kLabelStyle[] = "QLabel{border:0px;background:transparent;font:14px;color:#282828;}";

QLabel *plainLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setStyleSheet(QLatin1String(kLabelStyle));
    label->setFixedHeight(30);
    return label;
}

} // namespace

CVerifyAccountDlg::CVerifyAccountDlg(OfflineOrganInfo info, QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    QFrame *frame = nullptr;
    // noticeColumn creates the frame and hands it back through the last argument; the labels below
    // need it as parent, so this call comes first.
    QVBoxLayout *column = KXAccountForms::noticeColumn(getParent(), "CVerifyAccountDlg", "frame", &frame);
    // A margin of -1 falls back to the style's default, so only left and right are fixed at 12.
    column->setContentsMargins(12, -1, 12, -1);
    column->addWidget(plainLabel(frame, "label", QStringLiteral("您的手机号已登记在系统中，请核对信息")));

    struct Row { const char *caption; const char *captionName; const char *valueName; QString value; };
    // The record carries no invitation code, so that row stays empty.
    const Row rows[] = {{"企业名称：", "label_2", "labelOrganName", info.organName},
                        {"企业简称：", "label_4", "labelOrganAbbr", info.organAbbr},
                        {"老板姓名：", "label_6", "labelBossName", info.bossName},
                        {"邀请码：", "label_8", "labelInvitecode", QString()}};
    for (const Row &row : rows) {
        auto *line = new QHBoxLayout;
        line->setSpacing(6);
        auto *caption = plainLabel(frame, row.captionName, QString::fromUtf8(row.caption));
        caption->setFixedWidth(80);
        line->addWidget(caption);
        // Stretch 1 gives the value label the width left beside the 80 pixel caption.
        line->addWidget(plainLabel(frame, row.valueName, row.value), 1);
        column->addLayout(line);
    }

    auto *buttons = new QFrame(frame);
    buttons->setObjectName(QStringLiteral("frame_2"));
    auto *buttonRow = new QHBoxLayout(buttons);
    buttonRow->setSpacing(6);
    buttonRow->setContentsMargins(11, 11, 11, 11);
    auto *cancel = KXAccountForms::primaryButton(buttons, "pushButtonCancel", QStringLiteral("这不是我"), 80);
    auto *isMe = KXAccountForms::primaryButton(buttons, "pushButtonIsMe", QStringLiteral("是我"), 60);
    // Equal stretches before and after the two buttons keep them centred.
    buttonRow->addStretch();
    buttonRow->addWidget(cancel);
    buttonRow->addWidget(isMe);
    buttonRow->addStretch();
    column->addWidget(buttons);

    setTitle(QStringLiteral("提示"));
    setFixedSize(420, 300);
    connect(isMe, &QPushButton::clicked, this, &QDialog::accept);
    // QDialog turns the close of a visible dialog into a rejection, so this button and the
    // window's own close end alike.
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
}

CVerifyAccountDlg::~CVerifyAccountDlg() = default;
