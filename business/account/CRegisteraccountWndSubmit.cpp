// The registration window's SMS code, agreement and the save.
#include "business/account/CRegisteraccountWnd.h"

#include "business/account/KXAgreementPage.h"
#include "business/account/KXRegisterRules.h"
#include "business/account/RegisterSuccess.h"
#include "business/api/ApiService.h"
#include "business/context/DataContext.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/editors/CLineEdit.h"
#include "platform/core/KXLoginInfo.h"
#include "ui/CKXMessageBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QPointer>
#include <QPushButton>

#include <memory>
#include <optional>

namespace CRegisteraccountWndSubmitLocal {

const char kSaveTitle[] = "帐号注册";

// A refusal in the window's own words; a reply that never came or did not
// read keeps the one text for no answer.
WriteVerdict registrationVerdict(const ApiResponse<LoginRespBody> &response)
{
    const WriteVerdict verdict = WriteVerdict::of(response);
    if (verdict.kind() != WriteVerdict::Kind::Refused || !verdict.isToBeTold() || verdict.message().isEmpty())
        return verdict;
    return WriteVerdict::refused(QStringLiteral("注册帐号失败，%1！").arg(response.getReturnMsg()));
}

} // namespace CRegisteraccountWndSubmitLocal

void CRegisteraccountWnd::on_pushButtonGetVerify_clicked()
{
    const QString phone = ui.lineEditPhone->text();
    if (phone.isEmpty()) {
        ui.lineEditPhone->setVerifyState(false, QStringLiteral("请输入手机号！"));
        return;
    }
    ui.lineEditPhone->setVerifyState(true, QString());
    // One request at a time, and its code counts only for the phone it was
    // asked for: leaving the field with another phone makes the answer stale.
    // The request may outlast the count (every attempt of it), so the button
    // waits for both.
    m_codePhone = phone.trimmed();
    m_countdown->start();
    m_countdown->holdUntilAnswered();
    // A code that could not be sent says so at the code field, for the phone
    // still in the field.
    const auto stillAsked = [this, current = m_codeAnswers.next(), asked = m_codePhone] {
        return current() && ui.lineEditPhone->text().trimmed() == asked;
    };
    ReadAnswer::inPlace(this,
                        [this, stillAsked](const WriteVerdict &verdict) {
                            m_countdown->answered();
                            if (stillAsked())
                                showCodeFailure(verdict);
                        })
            .fetch(
                    [phone] {
                        ApiResponse<VerificationCodes> response;
                        ApiService::instance()->getRegisterVerCode(phone, &response);
                        return response;
                    },
                    [this, stillAsked](const ApiResponse<VerificationCodes> &response) {
                        m_countdown->answered();
                        if (stillAsked())
                            applyVerificationCode(response);
                    });
}

void CRegisteraccountWnd::applyVerificationCode(const ApiResponse<VerificationCodes> &response)
{
    ui.lineEditVerfycode->setVerifyState(true, QString());
    m_vcode = response.getBody().vcode;
    m_verId = response.getBody().verId;
}

void CRegisteraccountWnd::showCodeFailure(const WriteVerdict &verdict)
{
    m_countdown->stop();
    ui.lineEditVerfycode->setVerifyState(false, verdict.text(QStringLiteral("获取短信验证码失败！")));
}

void CRegisteraccountWnd::on_pushButtonRegisterProtocol_clicked()
{
    // One click, one request: the link waits for the page.
    ReadAnswer::toldOver(this, QStringLiteral("服务协议"))
            .holding(ui.pushButtonRegisterProtocol)
            .fetch([] { return KXAgreementPage::fetch(); },
                   [this](const Written<QString> &page) { showAgreement(page.value); });
}

void CRegisteraccountWnd::showAgreement(const QString &file)
{
    if (m_agreementViewer)
        m_agreementViewer(this, QStringLiteral("%1服务协议").arg(QApplication::applicationDisplayName()), file);
}

bool CRegisteraccountWnd::refuseSave(const QString &text)
{
    CKXMessageBox::warning(this, QString::fromUtf8(CRegisteraccountWndSubmitLocal::kSaveTitle), text,
                           CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
    return false;
}

void CRegisteraccountWnd::on_pushButtonRegister_clicked()
{
    RegisterParam param;
    if (m_offlineOrgan.id > 0)
        param.loadMap(m_offlineOrgan.toMap());

    param.bindPhone = ui.lineEditPhone->text().trimmed();
    if (param.bindPhone.isEmpty()) {
        ui.lineEditPhone->setVerifyState(false, QStringLiteral("请输入手机号！"));
        return;
    }
    if (!KXBusiUtils::IsValidCellPhoneNumber(param.bindPhone)) {
        ui.lineEditPhone->setVerifyState(false, QStringLiteral("请输入正确的手机号！"));
        return;
    }
    ui.lineEditPhone->setVerifyState(true, QString());

    if (!m_phoneVerified) {
        // The service sends the code with its reply; the typed code is held
        // against it here and the service checks it again with verId.
        const QString code = ui.lineEditVerfycode->text().trimmed();
        if (code.isEmpty() || code != m_vcode) {
            ui.lineEditVerfycode->setVerifyState(false, QStringLiteral("请输入正确的验证码！"));
            return;
        }
        ui.lineEditVerfycode->setVerifyState(true, QString());
    }
    param.vcode = m_vcode;
    param.verId = m_verId;
    param.indId = ui.comboIndustry->currentData().toInt();

    param.organName = ui.lineEditCompanyName->text().trimmed();
    if (param.organName.isEmpty()) {
        ui.lineEditCompanyName->setVerifyState(false, QStringLiteral("请输入企业名称！"));
        return;
    }
    if (param.organName.length() < 6 || param.organName.length() > 20) {
        ui.lineEditCompanyName->setVerifyState(false, QStringLiteral("请输入6-20位企业名称"));
        return;
    }
    ui.lineEditCompanyName->setVerifyState(true, QString());
    param.organAbbr = KXRegisterRules::shortName(param.organName);
    if (ui.comboLocalCity->isVisibleTo(this))
        param.locationCityId = ui.comboLocalCity->currentData().toInt();

    param.staffName = ui.lineEditCompanyName_2->text().trimmed();
    if (param.staffName.length() < 2 || param.staffName.length() > 20) {
        ui.lineEditCompanyName_2->setVerifyState(false, QStringLiteral("请输入2～20位姓名！"));
        return;
    }
    ui.lineEditCompanyName_2->setVerifyState(true, QString());
    param.passWord = ui.lineEditPassword->text();
    if (param.passWord.length() < 6) {
        ui.lineEditPassword->setVerifyState(false, QStringLiteral("请输入至少6位密码！"));
        return;
    }
    ui.lineEditPassword->setVerifyState(true, QString());

    if (ui.frameOrganRole->isVisibleTo(this)) {
        if (!m_organRoleGroup->checkedButton() && param.indId == 1) {
            refuseSave(QStringLiteral("请选择企业角色！"));
            return;
        }
        param.organTypes = QString::number(m_organRoleGroup->checkedId());
        if (param.organTypes == QLatin1String("0") && param.indId == 1) {
            param.otherType = ui.lineEditOrganType->text().trimmed();
            if (param.otherType.isEmpty()) {
                refuseSave(QStringLiteral("请输入企业角色！"));
                return;
            }
        }
    }
    if (ui.areaFrame->isVisibleTo(this)) {
        ui.areaWidget->getCurrentArea(param.province, param.city, param.district);
        if (param.province <= 0) {
            refuseSave(QStringLiteral("请选择省级地域！"));
            return;
        }
        if (param.city <= 0) {
            refuseSave(QStringLiteral("请选择市级地域！"));
            return;
        }
        if (param.district <= 0) {
            refuseSave(QStringLiteral("请选择区级地域！"));
            return;
        }
        param.address = ui.textEditAddress->toPlainText();
    }
    if (m_offlineOrgan.id > 0 && !m_phoneVerified && param.organTypes.toInt() > 0) {
        if (ui.frameRoleType->isVisibleTo(this) && !m_roleTypeGroup->checkedButton()) {
            refuseSave(QStringLiteral("请选择角色类型！"));
            return;
        }
        param.classifyRole = QString::number(m_roleTypeGroup->checkedId());
        param.organPhotoList = m_shopPhotos->photos();
        const QString role = checkedText(m_organRoleGroup);
        const QString type = checkedText(m_roleTypeGroup);
        const bool retailer = role.contains(QStringLiteral("零售商"));
        if (retailer && type.contains(QStringLiteral("全车件经销商"))) {
            param.organVehicleList = m_carSeries->entries();
        } else if (retailer || role.contains(QStringLiteral("批发商")) || role.contains(QStringLiteral("厂商"))) {
            if (m_categories.isEmpty()) {
                refuseSave(QStringLiteral("请选择主营品类！"));
                return;
            }
            param.organCategoryList = m_categories;
        }
    }
    param.invitationCode = ui.lineEditInvitecode->text();
    if (!ui.checkBoxAgree->isChecked()) {
        refuseSave(QStringLiteral("您需要同意用户协议才能注册！"));
        return;
    }

    // One click, one request: the button waits for the reply. The account
    // the service registered is kept whatever became of the window: while it
    // lives, it tells and accepts itself; once gone, the new login goes to
    // whoever is told of late registrations (the login dialog).
    const int mode = param.mode;
    KXLoginInfo login;
    login.setID(param.bindPhone);
    login.setName(param.staffName);
    login.setPassword(param.passWord);
    WriteAnswer answer(this);
    answer.named(QStringLiteral("帐号"), param.bindPhone)
            .holding(ui.pushButtonRegister)
            .failureText(QStringLiteral("注册帐号失败！"));
    // A yes whose answer does not read opened the account all the same; the
    // view is told that the body is not there, rather than a default one.
    using Answer = std::optional<LoginRespBody>;
    answer.send(
            [param] {
                ApiResponse<LoginRespBody> response;
                ApiService::instance()->registerUser(param, &response);
                const WriteVerdict verdict = CRegisteraccountWndSubmitLocal::registrationVerdict(response);
                return Written<Answer>{verdict, verdict.isUnread() ? Answer() : Answer(response.getBody())};
            },
            [answer, login, registered = m_registeredLater](const Answer &) {
                DataContext::setNewAccount(1);
                if (!answer.isCurrent() && registered)
                    registered(login);
            },
            [this, mode](const Answer &body) { showRegistered(mode, body ? &*body : nullptr); });
}

void CRegisteraccountWnd::showRegistered(int mode, const LoginRespBody *body)
{
    // The notices run their own loops: the window may be gone after them.
    const QPointer<CRegisteraccountWnd> guard(this);
    if (m_offlineOrgan.id > 0) {
        CKXMessageBox::success(this, QStringLiteral("注册"), QStringLiteral("账号注册成功！"));
    } else if (mode == 1 || body) {
        RegisterSuccess notice;
        const bool certified = mode == 1 || body->organ.isCertified != 0;
        notice.setShowMode(certified ? 1 : 0);
        notice.setTitle(QStringLiteral("注册"));
        if (notice.exec() == QDialog::Accepted)
            DataContext::setNewAccount(2);
    } else {
        // Whether the company is certified came only in the answer: neither
        // claimed nor denied, and no certification is offered on a guess.
        CKXMessageBox::success(this, QStringLiteral("注册"),
                               QStringLiteral("账号注册成功！未能读取服务器的答复，企业的认证状态请登录后查看。"));
    }
    // Accepted whatever was shown: the account exists, so the window offers
    // no second registration.
    if (guard)
        accept();
}
