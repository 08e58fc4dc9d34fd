/*
 * Builds a form for one offline organisation, checks what was typed and sends it to the service as
 * a new record or as a change. The constructor makes the widgets and sets their limits;
 * setCimOrgan() then stores the target and, for an existing organisation, fills the inputs. A
 * click on the save button reads the form once into local values, stops at the first gap it finds,
 * and otherwise hands copies to WriteAnswer, so that the request depends on no widget. The id kept
 * by setCimOrgan() decides which API call is made.
 */
#include "business/contacts/AddOfflineOrgan.h"

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/CimOrganBody.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "ui/CKXMessageBox.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

namespace AddOfflineOrganLocal {

// Ideographs U+4E00..U+9FA5, "_", ASCII letters and digits.
const QString kNamePattern = QStringLiteral("^[\\x{4e00}-\\x{9fa5}_a-zA-Z0-9]{2,20}$");
const QString kPhonePattern = QStringLiteral("(^[0-9-]{20}$)");
constexpr int kPhoneMaxLength = 20;
constexpr int kTextMaxLength = 100;
const QString kInputStyle = QStringLiteral(
        "QLineEdit,QTextEdit{background:#f9fafc;border:1px solid #d3dce6;padding-left:4px;padding-right:4px;"
        "color:#222222;font:14px;}"
        "QLineEdit:focus,QTextEdit:focus{background:#FFFFFF;border:1px solid #20a0ff;}"
        "QLineEdit:disabled,QTextEdit:disabled{background:#f3f5f7;color:#c9d0d5;}");

// A fixed width of 80 with right alignment puts the ends of the captions on one edge beside the
// inputs, whatever their length.
QLabel *rowLabel(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setFixedSize(80, 30);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QStringLiteral("QLabel{font:14px;background:transparent;}"));
    return label;
}

QLineEdit *lineEdit(const QString &name, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setFixedHeight(30);
    return edit;
}

} // namespace AddOfflineOrganLocal

AddOfflineOrgan::AddOfflineOrgan(QWidget *parent) : CTRVDialogTemplate(parent)
{
    using namespace AddOfflineOrganLocal;
    // Comes first because the pointers in ui stay null until setupForm() has made the widgets that
    // the lines below configure.
    setupForm(getParent());
    setTitle(QStringLiteral("新增线下客户"));
    resize(525, 390);

    const QString namePlaceholder = QStringLiteral("必填；限制2·20位数字、字母、汉字");
    const QRegularExpression namePattern(kNamePattern);
    ui.organNameLineEdit->setPlaceholderText(namePlaceholder);
    // setValidator() does not take ownership, so the validator gets its line edit as parent and
    // goes with it.
    ui.organNameLineEdit->setValidator(new QRegularExpressionValidator(namePattern, ui.organNameLineEdit));
    ui.contactPersonLineEdit->setPlaceholderText(namePlaceholder);
    ui.contactPersonLineEdit->setValidator(new QRegularExpressionValidator(namePattern, ui.contactPersonLineEdit));
    ui.phoneNumberLineEdit->setPlaceholderText(QStringLiteral("必填"));
    ui.phoneNumberLineEdit->setValidator(
            new QRegularExpressionValidator(QRegularExpression(kPhonePattern), ui.phoneNumberLineEdit));
    // The limit applies to text set from code as well as to typing: setCimOrgan() shows at most
    // the first 20 characters of a stored number.
    ui.phoneNumberLineEdit->setMaxLength(kPhoneMaxLength);
    ui.detailAddressTextEdit->setPlaceholderText(QStringLiteral("选填；如道路，门牌号，小区，楼栋号等"));
    ui.detailAddressTextEdit->setMaxLenth(kTextMaxLength);
    ui.remarksTextEdit->setPlaceholderText(QStringLiteral("选填"));
    ui.remarksTextEdit->setMaxLenth(kTextMaxLength);

    // Connected by hand. The slot and object names also fit connectSlotsByName(), so adding that
    // call would run each handler twice per click.
    connect(ui.cancelButton, &QPushButton::clicked, this, &AddOfflineOrgan::on_cancelButton_clicked);
    connect(ui.okButton, &QPushButton::clicked, this, &AddOfflineOrgan::on_okButton_clicked);
}

// Lays out a caption column and an input column in six grid rows with a button bar below, and
// stores in ui the widgets that other methods or users of form() need. Qt parents own the widgets,
// so nothing is deleted by hand.
void AddOfflineOrgan::setupForm(QWidget *content)
{
    using namespace AddOfflineOrganLocal;
    content->setObjectName(QStringLiteral("AddOfflineOrgan"));
    auto *outer = new QVBoxLayout(content);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *frame = new QFrame(content);
    frame->setStyleSheet(QStringLiteral("background-color:#FFFFFF;border:0px;") + kInputStyle);
    auto *grid = new QGridLayout(frame);
    grid->setSpacing(10);
    grid->setContentsMargins(20, 15, 30, 15);

    ui.organNameLineEdit = lineEdit(QStringLiteral("organNameLineEdit"), frame);
    ui.contactPersonLineEdit = lineEdit(QStringLiteral("contactPersonLineEdit"), frame);
    ui.phoneNumberLineEdit = lineEdit(QStringLiteral("phoneNumberLineEdit"), frame);
    ui.locationLabel = rowLabel(QStringLiteral("所在地区"), frame);
    ui.locationLabel->setObjectName(QStringLiteral("locationLabel"));
    ui.locationLabel->setTextFormat(Qt::RichText);
    ui.placeWidget = new CAreaWidget(frame);
    ui.placeWidget->setObjectName(QStringLiteral("placeWidget"));
    ui.placeWidget->setStyleSheet(QStringLiteral("QWidget {background:#f9fafc;border:1px solid #d3dce6;}"));
    ui.detailAddressTextEdit = new CTextEdit(frame);
    ui.detailAddressTextEdit->setObjectName(QStringLiteral("detailAddressTextEdit"));
    ui.detailAddressTextEdit->setFixedHeight(80);
    ui.remarksTextEdit = new CTextEdit(frame);
    ui.remarksTextEdit->setObjectName(QStringLiteral("remarksTextEdit"));
    ui.remarksTextEdit->setFixedHeight(80);

    grid->addWidget(rowLabel(QStringLiteral("企业名称"), frame), 0, 0);
    grid->addWidget(ui.organNameLineEdit, 0, 1);
    grid->addWidget(rowLabel(QStringLiteral("联系人"), frame), 1, 0);
    grid->addWidget(ui.contactPersonLineEdit, 1, 1);
    grid->addWidget(rowLabel(QStringLiteral("联系电话"), frame), 2, 0);
    grid->addWidget(ui.phoneNumberLineEdit, 2, 1);
    grid->addWidget(ui.locationLabel, 3, 0);
    grid->addWidget(ui.placeWidget, 3, 1);
    // Aligned to the top because the input beside it is 80 high and the caption 30; without this
    // the caption would stand halfway down the text box.
    grid->addWidget(rowLabel(QStringLiteral("详细地址"), frame), 4, 0, Qt::AlignTop);
    grid->addWidget(ui.detailAddressTextEdit, 4, 1);
    grid->addWidget(rowLabel(QStringLiteral("备注"), frame), 5, 0, Qt::AlignTop);
    grid->addWidget(ui.remarksTextEdit, 5, 1);
    outer->addWidget(frame, 1);

    auto *buttons = new QFrame(content);
    buttons->setObjectName(QStringLiteral("frameButtonGroup"));
    // Selecting by object name keeps the top border off the child buttons, which a bare
    // declaration would reach as well.
    buttons->setStyleSheet(QStringLiteral("#frameButtonGroup{border:0px;border-top:1px solid #d3dce6;}"));
    auto *bar = new QHBoxLayout(buttons);
    bar->addStretch();
    ui.cancelButton = new QPushButton(QStringLiteral("取消"), buttons);
    ui.cancelButton->setObjectName(QStringLiteral("cancelButton"));
    ui.cancelButton->setFixedSize(90, 30);
    ui.cancelButton->setStyleSheet(QStringLiteral(
            "QPushButton{background:#FFFFFF;border:1px solid #2087d3;color:#2087d3;border-radius:2px;font:14px;}"
            "QPushButton:hover{background:#4ab0fb;color:#FFFFFF;}QPushButton:pressed{background:#29a1f7;}"));
    ui.okButton = new QPushButton(QStringLiteral("保存"), buttons);
    ui.okButton->setObjectName(QStringLiteral("okButton"));
    ui.okButton->setFixedSize(90, 30);
    ui.okButton->setStyleSheet(QStringLiteral(
            "QPushButton{background:#29A1F7;color:#FFFFFF;font:14px;border:none;border-radius:2px;}"
            "QPushButton:hover{background:#4ab0fb;}QPushButton:pressed{background:#2087d3;}"));
    bar->addWidget(ui.cancelButton);
    bar->addWidget(ui.okButton);
    outer->addWidget(buttons);
}

// Keeps both values for a new organisation too: the group is the target of the add call, and the
// id of 0 or less selects that call. A later call with such an id does not empty inputs filled
// earlier.
void AddOfflineOrgan::setCimOrgan(int groupId, CimOrganInfo organ)
{
    m_groupId = groupId;
    m_organ = organ;
    if (organ.id <= 0)
        return;
    ui.organNameLineEdit->setText(organ.organName);
    ui.contactPersonLineEdit->setText(organ.linkMan);
    ui.phoneNumberLineEdit->setText(organ.phone);
    ui.detailAddressTextEdit->setPlainText(organ.address);
    ui.remarksTextEdit->setPlainText(organ.describe);
    ui.placeWidget->setInitParam(organ.province, organ.city, organ.district);
}

void AddOfflineOrgan::on_cancelButton_clicked()
{
    close();
}

// The checks follow the form from top to bottom and keep the first problem, so the user is told of
// one gap at a time. With a blank name and a blank telephone, for example, the message names the
// name, and nothing is sent.
void AddOfflineOrgan::on_okButton_clicked()
{
    // Trimming comes before the checks, so input made of blanks counts as empty.
    const QString name = ui.organNameLineEdit->text().trimmed();
    const QString contact = ui.contactPersonLineEdit->text().trimmed();
    const QString phone = ui.phoneNumberLineEdit->text().trimmed();
    const QString address = ui.detailAddressTextEdit->toPlainText().trimmed();
    const QString remarks = ui.remarksTextEdit->toPlainText().trimmed();
    int province = 0;
    int city = 0;
    int district = 0;
    ui.placeWidget->getCurrentArea(province, city, district);
    // Each level needs an id of 1 or more: 12, 3 and 0, say, is incomplete because the district is
    // still open.
    const bool areaComplete = province >= 1 && city >= 1 && district >= 1;

    QString problem;
    if (name.isEmpty())
        problem = QStringLiteral("新增失败！\n企业名称为必填字段");
    else if (contact.isEmpty())
        problem = QStringLiteral("新增失败！\n联系人为必填字段");
    else if (phone.isEmpty())
        problem = QStringLiteral("新增失败！\n联系电话为必填字段。");
    else if (!areaComplete && ui.placeWidget->areasUnread())
        // The box could not be filled: not the user's omission.
        problem = QStringLiteral("新增失败！\n省市区未能加载，请点击“重新加载”后选择");
    else if (!areaComplete)
        problem = QStringLiteral("新增失败！\n省市区为必填字段");
    if (!problem.isEmpty()) {
        CKXMessageBox::warning(this, QStringLiteral("提示"), problem, CKXMessageBox::Ok, CKXMessageBox::NoButton,
                               true);
        return;
    }

    // Copied because the send function below captures values and not this: the dialog may be ended
    // while the save is still running.
    const int organId = m_organ.id;
    const int groupId = m_groupId;
    // The opener stays off until the answer, also after the dialog ended, so
    // that a second dialog cannot save the same organisation twice.
    WriteAnswer answer(this);
    answer.about(stillOpen()).named(QStringLiteral("线下机构"), name).holding(ui.okButton);
    for (const QPointer<QWidget> &control : qAsConst(m_heldWhileSaving))
        answer.holding(control.data());
    // Holds its own copy of the handler, so it does not need the dialog; done, in contrast,
    // captures this and needs it alive.
    const auto saved = [onSaved = m_onSaved] {
        if (onSaved)
            onSaved();
    };
    const auto done = [this] { accept(); };
    // A yes whose answer does not read saved the organisation all the same,
    // and nothing here reads the answer: the opener reads its list again and
    // the dialog ends.
    answer.send(
            [organId, groupId, name, contact, phone, address, remarks, province, city, district] {
                ApiResponse<CimOrganBody> response;
                // An id above 0 changes that record and leaves the group out; with id 0 and group
                // 7, the add call gets the 7. Both calls fill the same response, from which the
                // verdict is made.
                if (organId > 0)
                    ApiService::instance()->modifyCimOrgan(organId, name, phone, remarks, province, city, district,
                                                           contact, address, &response);
                else
                    ApiService::instance()->addCimOrgan(name, phone, remarks, province, city, district, groupId,
                                                        contact, address, &response);
                return WriteVerdict::of(response);
            },
            saved, done);
}
