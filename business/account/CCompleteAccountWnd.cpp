// Set-up, the check and the save of the account-completion dialog.
#include "business/account/CCompleteAccountWnd.h"

#include "business/account/KXAccountStyles.h"
#include "business/api/ApiService.h"
#include "business/context/ContextService.h"
#include "business/context/DataContext.h"
#include "business/services/KXBusiUtils.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CPushButtonLicense.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CShopPhotoFrame.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/editors/CComboBoxSearchObject_200_30.h"
#include "business/widgets/editors/CLineEdit.h"
#include "platform/core/IContextService.h"
#include "platform/core/KXOrganize.h"
#include "platform/core/KXUser.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "ui/CKXMessageBox.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QDebug>
#include <QFileDialog>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QRegExpValidator>
#include <QScrollArea>
#include <QScrollBar>

namespace {

const char kTitle[] = "完善企业信息";
const char kBusiness[] = "business";

// The default m_filePicker, which setFilePicker can replace. A cancelled dialog gives an empty
// string, so an empty result means that nothing was chosen.
QString pickPicture(QWidget *parent, const QString &caption)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), QStringLiteral("图片(*.BMP *.JPG *.PNG *.JPEG)"));
}

} // namespace

// The combo boxes and search fields are connected after InitWindow, so changes made while the
// widgets are set up start none of their handlers. The company types are requested here, through
// InitWindow; the areas, categories and makers wait for setAccountInfo.
CCompleteAccountWnd::CCompleteAccountWnd(QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent), m_filePicker(pickPicture)
{
    setWindowTitle(QStringLiteral("%1-完善企业信息").arg(QApplication::applicationDisplayName()));
    ui.setupUi(getParent());
    connect(ui.pushButtonYes, &QPushButton::clicked, this, &CCompleteAccountWnd::on_pushButtonYes_clicked);
    setMinimumSize(860, 760);
    setTitle(QString::fromUtf8(kTitle));
    setWindowModality(Qt::WindowModal);
    InitWindow();
    connect(ui.comboBoxprovince, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CCompleteAccountWnd::onUpdateCityList);
    connect(ui.comboBoxcity, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CCompleteAccountWnd::onUpdateRegionList);
    // Repeats the area read that failed last. The grade and parent are taken from m_failedAreas at
    // the click, not when the signal is connected: if the cities of province 12 failed, the pair
    // is {3, 12} and the retry calls loadAreas(3, 12).
    connect(ui.areaReadFailed, &CReadFailedLine::sgRetry, this,
            [this] { loadAreas(m_failedAreas.first, m_failedAreas.second); });
    connect(ui.typesReadFailed, &CReadFailedLine::sgRetry, this, &CCompleteAccountWnd::loadCompanyTypes);
    connect(ui.comboBoxVariety, &CComboBoxSearchObject_200_30::currentIndexChanged, this,
            &CCompleteAccountWnd::OnSaveCategory);
    connect(ui.comboBoxFactory, &CComboBoxSearchObject_200_30::currentIndexChanged, this,
            &CCompleteAccountWnd::OnUpdateCarSerises);
    connect(ui.comboBoxCarSerises, &CComboBoxSearchObject_200_30::currentIndexChanged, this,
            &CCompleteAccountWnd::OnSaveCarSerises);
    connect(ui.comboBoxVariety->m_searchEdit, &QLineEdit::textChanged, this, &CCompleteAccountWnd::OnFilterCategory);
    connect(ui.comboBoxFactory->m_searchEdit, &QLineEdit::textChanged, this, &CCompleteAccountWnd::OnFilterFactory);
    connect(ui.comboBoxCarSerises->m_searchEdit, &QLineEdit::textChanged, this,
            &CCompleteAccountWnd::OnFilterCarSerices);
}

CCompleteAccountWnd::~CCompleteAccountWnd() = default;

void CCompleteAccountWnd::InitWindow()
{
    setDesktopPosition();
    ui.lineEditCompanyName->setPlaceholderText(QStringLiteral("必填；限6～20位数字、字母、汉字"));
    ui.lineEditAbbreviation->setPlaceholderText(QStringLiteral("必填；限2～6位数字、字母、汉字"));
    ui.textEditAddress->setPlaceholderText(QStringLiteral("选填"));
    ui.lineEditContactsWay->setPlaceholderText(QStringLiteral("必填"));
    const QString word = QStringLiteral("[\u4e00-\u9fa5_a-zA-Z0-9]");
    // The pattern wants exactly 20 characters, so a shorter text counts as unfinished and can
    // still be typed, while a 21st character is refused. The validator thus sets the upper limit;
    // the lower one, 6, is checked in checkOrganInfo. The abbreviation and the phone number below
    // are capped the same way at 6 and 11 characters.
    ui.lineEditCompanyName->setValidator(
            new QRegExpValidator(QRegExp(QStringLiteral("^%1{20}$").arg(word)), ui.lineEditCompanyName));
    ui.lineEditAbbreviation->setValidator(
            new QRegExpValidator(QRegExp(QStringLiteral("^%1{6}$").arg(word)), ui.lineEditAbbreviation));
    ui.lineEditContactsWay->setValidator(
            new QRegExpValidator(QRegExp(QStringLiteral("^[0-9]{11}$")), ui.lineEditContactsWay));
    ui.textEditIntroduce->setPlaceholderText(QStringLiteral("选填；100字以内"));
    ui.textEditIntroduce->setMaxLenth(100);
    setupTables();
    ui.textEditAddress->setStyleSheet(QString::fromLatin1(qss_textedit_account));
    ui.pushButtonYes->setAutoDefault(true);
    ui.scrollArea->setWidgetResizable(true);
    ui.scrollArea->setFixedSize(860, 640);
    ui.scrollAreaWidgetContents->setFixedSize(860, 640);
    ui.scrollArea->setStyleSheet(QStringLiteral("QScrollArea{border:0px;background-color:#ffffff;}"));
    ui.scrollArea->verticalScrollBar()->setStyleSheet(QString::fromLatin1(qss_textedit_account));

    connect(ui.pushButtonGetLicense->button(), &QPushButton::clicked, this, &CCompleteAccountWnd::on_uploading);
    connect(ui.pushButtonShopPhoto, &CShopPhotoFrame::sg_frameHeight, this, &CCompleteAccountWnd::on_frameHeight);
    connect(ui.pushButtonShopPhoto, &CShopPhotoFrame::sg_uploadingshopphoto, this,
            &CCompleteAccountWnd::on_uploadingshopphoto);
    connect(ui.pushButtonShopPhoto, &CShopPhotoFrame::sg_delshopphoto, this, &CCompleteAccountWnd::on_delshopphoto);
    // SLOT() makes a text that the compiler does not check against the class. A new name or new
    // parameters for OnUploadImgFinished have to be repeated here, or the upload result no longer
    // arrives.
    KXOssInterface::GetInstance()->RegisterEvent(this, SLOT(OnUploadImgFinished(KXFileInfo, uint)),
                                                 RegisterUploadFinished);

    ui.frameVariety->hide();
    ui.frameCarSerises->hide();
    // These are the heights that resizeCategoryTable and resizeCarSeriesTable compute for no rows:
    // 35 * 0 + 35 = 35 for the table and 35 + 40 = 75 for its frame.
    ui.tableViewVariety->setFixedHeight(35);
    ui.tableViewCarSerises->setFixedHeight(35);
    ui.frameVariety->setFixedHeight(75);
    ui.frameCarSerises->setFixedHeight(75);
    ui.labelmemberid->hide();
    ui.pushButtonAlterMemberID->hide();
    ui.textEditAddress->setMaxLenth(128);
    // Comes after the hiding and the fixed heights above, because the sum leaves out hidden
    // optional frames and uses the current height of the others.
    adjustContentHeight();
    loadCompanyTypes();
}

void CCompleteAccountWnd::loadCompanyTypes()
{
    // Without the types the save cannot tell a repair shop from a retailer:
    // the row says so where its buttons would be.
    ReadAnswer::inPlace(this, ui.typesReadFailed->shows(QStringLiteral("企业类型")))
            .fetch(
                    [] {
                        ApiResponse<IndustryBody> response;
                        ApiService::instance()->getIndustryList(1, &response);
                        return response;
                    },
                    [this](const ApiResponse<IndustryBody> &response) { on_apiGetCompanyType_finished(response); });
}

// An empty name or phone leaves its field as it is, for the user to fill in. Four separate reads
// then start: configuration, provinces, categories and makers. Their answers can come in any
// order, as none of the handlers relies on another's result.
void CCompleteAccountWnd::setAccountInfo(QString userId, int organId, QString companyName, QString contactPhone)
{
    m_userId = userId;
    m_organId = organId;
    if (!companyName.isEmpty())
        ui.lineEditCompanyName->setText(companyName);
    if (!contactPhone.isEmpty())
        ui.lineEditContactsWay->setText(contactPhone);
    loadConfig();
    // Grade 2 with parent 0 asks for the provinces, the top level of the three area boxes.
    loadAreas(2, 0);
    ReadAnswer::toldOver(this, QStringLiteral("主营品类"))
            .fetch(
                    [] {
                        ApiResponse<MyCategoryBody> response;
                        ApiService::instance()->getMyCategories(&response);
                        return response;
                    },
                    [this](const ApiResponse<MyCategoryBody> &response) { on_apiGetCategory_finished(response); });
    ReadAnswer::toldOver(this, QStringLiteral("品牌信息")).fetch(
            [] {
                ApiResponse<MakersBody> response;
                ApiService::instance()->getMakers(&response);
                return response;
            },
            [this](const ApiResponse<MakersBody> &response) { on_apiGetFactory_finished(response); });
}

void CCompleteAccountWnd::loadConfig()
{
    // The IM server and the photo store are the client's: set up whatever
    // became of the window.
    ReadAnswer::quiet(this, "the IM server and the photo store keep the configuration the login set").fetch(
            [] {
                ApiResponse<ConfigBody> response;
                ApiService::instance()->getCommonCofigInfo(&response);
                return response;
            },
            [](const ApiResponse<ConfigBody> &response) { applyConfig(response); }, [](const auto &) {});
}

// A port text that is not a number becomes 0, as toUInt gives 0 on failure. A failed InitOss is
// logged and leaves the dialog open.
void CCompleteAccountWnd::applyConfig(const ApiResponse<ConfigBody> &response)
{
    const ConfigBody &config = response.getBody();
    KXConfiger::instance()->setImServer(config.im.imDomain, config.im.imIp, config.im.imPcPort.toUInt());
    qInfo().noquote() << QStringLiteral("初始化IM服务，IM_IP:%1，IM_PORT:%2").arg(config.im.imIp, config.im.imPcPort);
    if (!KXOssInterface::GetInstance()->InitOss(config.oss.endpoint, config.oss.accessKeyId,
                                                config.oss.accessKeySecret, config.oss.bucketName,
                                                config.oss.imgServer))
        qCritical().noquote() << QStringLiteral("初始化阿里云失败！");
}

// Shows the reason and returns false, so that a check in checkOrganInfo can refuse and leave in
// one statement.
bool CCompleteAccountWnd::refuse(const QString &text)
{
    CKXMessageBox::warning(this, QString::fromUtf8(kTitle), text, CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
    return false;
}

// Copies the form into m_organInfo while checking it, and stops at the first refusal. After a
// false result m_organInfo is a mix of new and older values, so it may be sent only after true;
// the next click fills it again from the start.
bool CCompleteAccountWnd::checkOrganInfo()
{
    m_organInfo.organName = ui.lineEditCompanyName->text();
    if (m_organInfo.organName.length() < 6 || m_organInfo.organName.length() > 20)
        return refuse(QStringLiteral("请输入6～20位由汉字，字母或数字组成的企业名称！"));
    m_organInfo.organAbbr = ui.lineEditAbbreviation->text();
    if (m_organInfo.organAbbr.length() < 2 || m_organInfo.organAbbr.length() > 6)
        return refuse(QStringLiteral("请输入2～6位由汉字，字母或数字组成的企业简称！"));
    m_organInfo.address = ui.textEditAddress->toPlainText();
    m_organInfo.telephone = ui.lineEditContactsWay->text();
    if (m_organInfo.telephone.isEmpty())
        return refuse(QStringLiteral("请输入联系方式！"));
    if (!KXBusiUtils::IsValidCellPhoneNumber(m_organInfo.telephone))
        return refuse(QStringLiteral("请输入正确的联系方式！"));
    // Index 0 is the placeholder and -1 means an empty box, so a real area starts at index 1. The
    // city and region checks follow the same rule.
    if (ui.comboBoxprovince->currentIndex() <= 0)
        return refuse(QStringLiteral("请选择省份"));
    m_organInfo.province = ui.comboBoxprovince->currentData().toInt();
    if (ui.comboBoxcity->currentIndex() <= 0)
        return refuse(QStringLiteral("请选择城市"));
    m_organInfo.city = ui.comboBoxcity->currentData().toInt();
    if (ui.comboBoxregion->currentIndex() <= 0)
        return refuse(QStringLiteral("请选择区/县"));
    m_organInfo.district = ui.comboBoxregion->currentData().toInt();

    m_organInfo.organTypes.clear();
    // checkedId() is -1 when no button is checked, and the same value stands in while the group
    // does not exist yet. In both cases organTypes stays empty and neither list below is demanded.
    const int type = m_companyTypeGroup ? m_companyTypeGroup->checkedId() : -1;
    if (type > 0)
        m_organInfo.organTypes = QString::number(type);
    // Both lists are emptied before their type test. Otherwise a click with type 5, followed by a
    // change to type 6, would send the old car series along with the categories.
    m_organInfo.organVehicleList.clear();
    if (type == 5) {
        if (m_carSeries.entries().isEmpty())
            return refuse(QStringLiteral("请添加经营的车系"));
        m_organInfo.organVehicleList = m_carSeries.entries();
    }
    m_organInfo.organCategoryList.clear();
    if (type == 6) {
        QList<OrganCategoryInfo> categories;
        // The return value is true in all cases; an empty list is what shows that nothing was
        // chosen.
        getCurrentCategory(categories);
        if (categories.isEmpty())
            return refuse(QStringLiteral("请选择主营品类"));
        m_organInfo.organCategoryList = categories;
    }

    // Rebuilt from nothing, since a click whose save failed leaves its entries here and a second
    // one would double them. A licence and two shop photos give three entries: photoType 1 first,
    // then 2 and 2.
    m_organInfo.organPhotoList.clear();
    const int ownOrgan = DataContext::getMyself().organID;
    m_organInfo.isCertified = m_licenceKey.isEmpty() ? 0 : 1;
    if (!m_licenceKey.isEmpty()) {
        OrganPhotoInfo licence;
        licence.organID = ownOrgan;
        licence.photoType = 1;
        licence.path = m_licenceKey;
        m_organInfo.organPhotoList.append(licence);
    }
    for (const QString &key : qAsConst(m_shopPhotoKeys)) {
        OrganPhotoInfo photo;
        photo.organID = ownOrgan;
        photo.photoType = 2;
        photo.path = key;
        m_organInfo.organPhotoList.append(photo);
    }
    m_organInfo.introduction = ui.textEditIntroduce->toPlainText();
    return true;
}

void CCompleteAccountWnd::on_pushButtonYes_clicked()
{
    if (!checkOrganInfo())
        return;
    IContextService *context = contextService();
    // toInt() gives 0 for text that is not a number, so an empty, non-numeric, zero or negative id
    // is replaced by the signed-in user's own. Without such a user the id stays as it was.
    if (m_userId.isEmpty() || m_userId.toInt() < 1) {
        if (KXUser *self = context->GetMySelf())
            m_userId = self->getExtendParam(QStringLiteral("userId"), QLatin1String(kBusiness)).toString();
    }
    // One click, one save: the button waits for the reply. The account the
    // service completed is the client's, whatever became of the window.
    // A refusal says the server's own words, told once.
    // A yes whose answer does not read completed the account all the same:
    // the window says so, only the account's new values are not filed.
    WriteAnswer(this)
            .named(QStringLiteral("企业"), m_organInfo.organName)
            .holding(ui.pushButtonYes)
            .readsValue(WriteAnswer::Reads::Data)
            .post<LoginRespBody>(
                    [userId = m_userId, organId = m_organId, organ = m_organInfo](ApiResponse<LoginRespBody> *response) {
                        // Works on copies taken at the click. The job runs in the background,
                        // where reading the window's members could clash with the GUI thread or
                        // outlive the window.
                        ApiService::instance()->CompleteOrgan(userId, organId, organ, response);
                    },
                    [](const LoginRespBody &reply) { fileSavedAccount(reply); },
                    [this](const LoginRespBody &) { showSaved(); });
}

// Without a current user fileSavedAccount files nothing, so in that case no success is announced
// and the dialog stays open.
void CCompleteAccountWnd::showSaved()
{
    if (!contextService()->GetMySelf())
        return;
    CKXMessageBox::warning(this, QString::fromUtf8(kTitle), QStringLiteral("企业信息已完善!"), CKXMessageBox::Ok,
                           CKXMessageBox::NoButton, true);
    // Ends exec() as accepted. QDialog closes here without a close event, so closeEvent does not
    // ask its question.
    accept();
}

// Spreads the reply over three places that have to agree: the current KXUser, an organisation
// added to the context, and the DataContext with its token. It is static and uses no window.
// Without a current user it logs the failure and files nothing.
void CCompleteAccountWnd::fileSavedAccount(const LoginRespBody &reply)
{
    IContextService *context = contextService();
    KXUser *self = context->GetMySelf();
    if (!self) {
        qCritical().noquote() << QStringLiteral("初始化用户信息失败!");
        return;
    }
    const QString group = QLatin1String(kBusiness);
    const UserInfo &user = reply.user;
    const OrganInfo &organ = reply.organ;
    self->setExtendParam(QStringLiteral("accessToken"), reply.accessToken, group);
    self->setExtendParam(QStringLiteral("imToken"), reply.imToken, group);
    self->setStatus(true);
    self->setAvatarUrl(user.avatar);
    self->setID(user.buID);
    self->setPhone(user.bindPhone);
    KXOssInterface::GetInstance()->setOwnPhone(user.bindPhone);
    self->setEmail(user.email);
    self->setGeo(QString::number(user.gender));
    self->setExtendParam(QStringLiteral("isBoss"), QString::number(user.isMain), group);
    self->setName(user.nickName);
    self->setExtendParam(QStringLiteral("userId"), user.id, group);
    self->setExtendParam(QStringLiteral("userWorkStatus"), user.workStatus, group);
    self->setExtendParam(QStringLiteral("userOfficePhone"), user.telephone, group);
    self->setExtendParam(QStringLiteral("userRemark"), user.remarks, group);
    self->setOrgId(QString::number(organ.id));
    self->setOrgName(organ.organName);
    self->setOrgsName(organ.organAbbr);
    self->setExtendParam(QStringLiteral("isUpay"), reply.organEmployee.isUpay, group);
    self->setExtendParam(QStringLiteral("organPerfect"), organ.isPerfect, group);
    KXOrganize organisation;
    organisation.setID(QString::number(organ.id));
    organisation.setName(organ.organName);
    organisation.setExtendParam(QStringLiteral("organAbbreviation"), organ.organAbbr, group);
    // The user joins under the same buID that self received above, and before the organisation is
    // handed to the context.
    organisation.addUser(user.buID);
    context->OnAddOrg(organisation);
    DataContext::setMyself(user);
    DataContext::setAccessToken(reply.accessToken);
}

// Sums the sections by hand because the scrolled widget has a fixed height, so it has to run after
// a section is shown, hidden or resized. One category makes its frame 35 * 1 + 35 + 40 = 110 high,
// which with the gap adds 120 while the frame is shown.
void CCompleteAccountWnd::adjustContentHeight()
{
    int height = ui.frameMainInfo->height() + 10;
    // isHidden() reports the frame's own state, so it is right before the dialog is shown too;
    // isVisible() would still be false then.
    if (!ui.frameVariety->isHidden())
        height += ui.frameVariety->height() + 10;
    if (!ui.frameCarSerises->isHidden())
        height += ui.frameCarSerises->height() + 10;
    height += ui.frameLicense->height() + ui.frameShopPhoto->height() + 10;
    height += ui.frameIntroduce->height() + 10;
    height += ui.framememberid->height() + 10;
    height += ui.frameYes->height();
    // At least 640, the height of the scroll area, so that short content still fills it.
    ui.scrollAreaWidgetContents->setFixedHeight(qMax(640, height));
}

bool CCompleteAccountWnd::eventFilter(QObject *watched, QEvent *event)
{
    return CKXDialogBase::eventFilter(watched, event);
}

// Works from the inside out: the tables and their frames first, then the content height, which is
// summed from those frames. The two table functions need the models that setupTables creates
// during construction.
void CCompleteAccountWnd::resizeEvent(QResizeEvent *event)
{
    resizeCategoryTable();
    resizeCarSeriesTable();
    adjustContentHeight();
    CKXDialogBase::resizeEvent(event);
}

// Yes lets the window close; another answer keeps it open with its input. Leaving the application
// is announced here but not carried out here.
void CCompleteAccountWnd::closeEvent(QCloseEvent *event)
{
    if (CKXMessageBox::question(this, QString::fromUtf8(kTitle), QStringLiteral("关闭窗口将导致应用程序退出，是否确认关闭？"),
                                CKXMessageBox::Yes | CKXMessageBox::Cancel, CKXMessageBox::NoButton, true)
        == CKXMessageBox::Yes)
        event->accept();
    else
        event->ignore();
}
