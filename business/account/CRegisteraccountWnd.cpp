// Set-up, loaders and the company on record of the registration window.
#include "business/account/CRegisteraccountWnd.h"

#include "business/account/KXAccountForms.h"
#include "business/account/KXRegisterCarSeries.h"
#include "business/api/ApiService.h"
#include "business/cef3/CPhpDialog.h"
#include "business/cef3/KXBrowserFrame.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "business/widgets/CMaincategoryCarSerises.h"
#include "business/widgets/CPushButtonSelect.h"
#include "business/widgets/CStyleSheetStackedWidget.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/editors/CAreaWidget.h"
#include "business/widgets/editors/CLineEdit.h"
#include "business/widgets/FlowLayout.h"
#include "platform/core/KXLoginInfo.h"
#include "platform/facade/KXPlatform.h"
#include "platform/services/KXConfiger.h"
#include "platform/services/KXOssInterface.h"
#include "ui/KXUiUtils.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDebug>
#include <QFileDialog>
#include <QLabel>
#include <QUrl>
#include <QPushButton>
#include <QRegExpValidator>

namespace CRegisteraccountWndLocal {

// The company on record for a phone or name, with the invitation for the phone.
struct OfflineOrganAnswer
{
    ApiResponse<OfflineOrganBody> organ;
    QVariantMap invite;
    // Taken from the company lookup alone, so a failed request for the invitation does not count
    // as a failed lookup.
    WriteVerdict verdict = WriteVerdict::noAnswer();
};

} // namespace CRegisteraccountWndLocal

namespace {

// The agreement page in a page dialog of its own. The page lies in the user's
// private folder, which is not one of the client's trusted places, so the page
// gets no bridge to the client.
void showAgreementPage(QWidget *window, const QString &title, const QString &file)
{
    // Window modal: the registration window is blocked while the page is open, yet show() returns
    // at once, so code after it must not expect the page to have been read.
    CPhpDialog *dialog = CPhpDialog::create(1124, 700, window, Qt::WindowModal);
    dialog->setTitle(title);
    auto *frame = new KXBrowserFrame(window);
    frame->loadUrl(QUrl::fromLocalFile(file).toString());
    dialog->setContentWidget(frame);
    dialog->show();
}


// The path is empty when the user cancels, so a caller has to take an empty string as no choice.
QString registeraccountWndPickPicture(QWidget *parent, const QString &caption)
{
    return QFileDialog::getOpenFileName(parent, caption, QString(), QStringLiteral("图片(*.BMP *.JPG *.PNG *.JPEG)"));
}

} // namespace

// The order matters: setupUi creates the widgets the later lines use, and the countdown and the
// photo helper take parts of ui. InitWindow comes last, because the answer to its loadConfig ends
// in applyConfig, which uses m_shopPhotos.
CRegisteraccountWnd::CRegisteraccountWnd(QWidget *parent, int resendTickMs)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent), m_verId(QStringLiteral("0")),
      m_agreementViewer(showAgreementPage)
{
    ui.setupUi(getParent());
    connect(ui.pushButtonRegister, &QPushButton::clicked, this, &CRegisteraccountWnd::on_pushButtonRegister_clicked);
    connect(ui.pushButtonRegisterProtocol, &QPushButton::clicked, this,
            &CRegisteraccountWnd::on_pushButtonRegisterProtocol_clicked);
    setFixedWidth(600);
    setTitle(QStringLiteral("%1-注册").arg(QApplication::applicationDisplayName()));
    m_countdown = new KXResendCountdown(ui.lineEditVerfycode->m_button, resendTickMs, this);
    m_shopPhotos = new KXRegisterShopPhotos(ui, this, registeraccountWndPickPicture);
    m_shopPhotos->setStoreRequest([this] { loadConfig(); });
    InitWindow();
}

CRegisteraccountWnd::~CRegisteraccountWnd() = default;

// Brings the form into the state without a company on record, then starts the reads. Groups,
// layouts and connections come before the first load, since the answers fill them. It is meant to
// run once: a second call would connect the signals twice, and each click would be handled twice.
void CRegisteraccountWnd::InitWindow()
{
    ui.stackedWidget->setStyleSheet(QStringLiteral(".QStackedWidget{border:0px;background-color:#ffffff;}"));
    ui.stackedWidget->setCurrentIndex(0);
    ui.pushButtonRegister->setAutoDefault(true);
    // The casts give the list one element type, without which it does not compile. frameOffline,
    // labelOffline, areaFrame and addressFrame come back in applyOfflineOrgan once a company is
    // found.
    for (QWidget *hidden : {static_cast<QWidget *>(ui.frameOffline), static_cast<QWidget *>(ui.labelOffline),
                            static_cast<QWidget *>(ui.label_8), static_cast<QWidget *>(ui.lineEditOrganAbbr),
                            static_cast<QWidget *>(ui.areaFrame), static_cast<QWidget *>(ui.addressFrame)})
        hidden->hide();

    ui.lineEditPhone->setPlaceholderText(QStringLiteral("必填"));
    ui.lineEditCompanyName->setPlaceholderText(QStringLiteral("必填；限6～20位数字、字母、汉字"));
    ui.lineEditCompanyName_2->setPlaceholderText(QStringLiteral("必填；限2～20位数字、字母、汉字"));
    ui.lineEditVerfycode->setPlaceholderText(QStringLiteral("必填"));
    ui.lineEditPassword->setPlaceholderText(QStringLiteral("必填；限6～20位数字、字母"));
    ui.lineEditOrganAbbr->setPlaceholderText(QStringLiteral("必填；限2～6位数字、字母、汉字"));
    ui.lineEditInvitecode->setPlaceholderText(QStringLiteral("选填"));
    const auto validate = [](auto *field, const QString &pattern) {
        field->setValidator(new QRegExpValidator(QRegExp(pattern), field));
    };
    // One character of a name: a Chinese character, a letter, a digit or an underscore. It
    // replaces %1 in the patterns, so ^%1{6,20}$ takes 6 to 20 of them.
    const QString word = QStringLiteral("[\u4e00-\u9fa5_a-zA-Z0-9]");
    validate(ui.lineEditPhone, QStringLiteral("^[0-9]{11}$"));
    validate(ui.lineEditCompanyName, QStringLiteral("^%1{6,20}$").arg(word));
    validate(ui.lineEditCompanyName_2, QStringLiteral("^%1{20}$").arg(word));
    validate(ui.lineEditPassword, QStringLiteral("[0-9A-Za-z]{6,20}$"));
    validate(ui.lineEditOrganAbbr, QStringLiteral("^%1{6}$").arg(word));
    ui.lineEditVerfycode->m_button->setText(KXResendCountdown::idleText());

    connect(ui.lineEditVerfycode->m_button, &QPushButton::clicked, this,
            &CRegisteraccountWnd::on_pushButtonGetVerify_clicked);
    connect(ui.lineEditPhone->m_lineEdit, &QLineEdit::editingFinished, this, &CRegisteraccountWnd::onVerifyAccount);
    connect(ui.lineEditCompanyName->m_lineEdit, &QLineEdit::editingFinished, this,
            &CRegisteraccountWnd::onVerifyAccount);
    connect(ui.areaWidget, &CAreaWidget::sgAreaChange, this, &CRegisteraccountWnd::OnUpdateLocalCity);

    ui.textEditAddress->setStyleSheet(QString::fromLatin1(qss_textedit_account));
    ui.textEditAddress->setMaxLenth(128);
    ui.frameOrganType->hide();
    ui.labelRoleTypeExplain->hide();

    m_organRoleLayout = new FlowLayout(ui.frameOrganRole, 0, 5, 5);
    m_roleTypeLayout = new FlowLayout(ui.frameRoleType, 0, 5, 5);
    m_categoryLayout = new FlowLayout(ui.frameCategory, 0, 5, 5);
    m_organRoleGroup = new QButtonGroup(this);
    m_organRoleGroup->setExclusive(true);
    // idClicked comes from clicks, not from setChecked(). Code that checks a button itself, as
    // applyOfflineOrgan does, therefore has to update the dependent rows too.
    connect(m_organRoleGroup, &QButtonGroup::idClicked, this,
            &CRegisteraccountWnd::onOrganRoleChange);
    m_roleTypeGroup = new QButtonGroup(this);
    m_roleTypeGroup->setExclusive(true);
    connect(m_roleTypeGroup, &QButtonGroup::idClicked, this,
            &CRegisteraccountWnd::onRoleTypeChange);
    m_categoryGroup = new QButtonGroup(this);
    // Several categories may be checked at a time, unlike a role or a role type.
    m_categoryGroup->setExclusive(false);

    m_carSeries = new KXRegisterCarSeries(ui, this);
    connect(ui.comboIndustry, qOverload<int>(&QComboBox::currentIndexChanged), this,
            &CRegisteraccountWnd::onIndustryChange);

    ui.label_15->hide();
    ui.frameCategory->hide();
    ui.frameCarSerises->hide();
    KXAccountForms::showLogo(ui.labelTitle_2);

    connect(ui.industryReadFailed, &CReadFailedLine::sgRetry, this, &CRegisteraccountWnd::loadIndustries);
    connect(ui.rolesReadFailed, &CReadFailedLine::sgRetry, this, &CRegisteraccountWnd::loadCompanyTypes);
    // The lambda repeats the last area asked for, which loadLocalCities keeps in m_marketArea
    // before it sends the request.
    connect(ui.localCityReadFailed, &CReadFailedLine::sgRetry, this, [this] {
        loadLocalCities(m_marketArea[0], m_marketArea[1], m_marketArea[2]);
    });
    loadIndustries();
    // Asked before a lookup of the company on record can start: its answer
    // checks the company's role among these.
    loadCompanyTypes();

    // The photo store and the agreement's tick follow the application's
    // configuration; the window shows meanwhile.
    loadConfig();
}

// The first lambda only fetches and uses nothing of the window; the second gets the reply and
// hands it to applyIndustries. A failed read shows in the line under the combo, whose retry signal
// calls this method again. The loaders for roles and markets follow the same pattern.
void CRegisteraccountWnd::loadIndustries()
{
    ReadAnswer::inPlace(this, ui.industryReadFailed->shows(QStringLiteral("行业类型")))
            .fetch(
                    [] {
                        ApiResponse<IndExtBody> response;
                        ApiService::instance()->getIndsList(&response);
                        return response;
                    },
                    [this](const ApiResponse<IndExtBody> &response) { applyIndustries(response); });
}

void CRegisteraccountWnd::loadConfig()
{
    // The add button waits with the configuration: a photo chosen before the
    // store is known would wait for a report nobody sends. Without it the
    // window keeps its defaults, and adding a photo says the store is not
    // known and asks again.
    ReadAnswer::quiet(this, "the agreement stays to be ticked; adding a photo tells the store is unknown")
            .holding(ui.pushButtonAddImg)
            .fetch(
            [] {
                ApiResponse<ConfigBody> config;
                ApiService::instance()->getCommonCofigInfo(&config);
                return config;
            },
            [](const ApiResponse<ConfigBody> &config) {
                // The store is the client's, whoever asked for it.
                const OssInfo &oss = config.getBody().oss;
                // This step captures nothing of the window, so it does not depend on the window
                // still being there.
                KXOssInterface::GetInstance()->InitOss(oss.endpoint, oss.accessKeyId, oss.accessKeySecret,
                                                       oss.bucketName, oss.imgServer);
            },
            [this](const ApiResponse<ConfigBody> &config) { applyConfig(config); });
}

void CRegisteraccountWnd::applyConfig(const ApiResponse<ConfigBody> &config)
{
    Q_UNUSED(config)
    m_shopPhotos->watchStore(KXOssInterface::GetInstance());
    // A value that is no number converts to 0, which leaves the agreement to the user. From 1 up
    // the box is ticked and then hidden together with its link, since nobody could tick it
    // afterwards.
    if (KXConfiger::instance()->getValue(QStringLiteral("NoUserAgreement")).toInt() >= 1) {
        ui.checkBoxAgree->setChecked(true);
        ui.checkBoxAgree->hide();
        ui.pushButtonRegisterProtocol->hide();
    }
    setLabelWidths();
}

const QList<OrganVehicleInfo> &CRegisteraccountWnd::carSeries() const
{
    return m_carSeries->entries();
}

CMaincategoryCarSerises *CRegisteraccountWnd::carSeriesModel() const
{
    return m_carSeries->model();
}

// The phone serves as the login ID. Its field holds the number even when setVerifiedPhone has
// hidden it, because that method also sets the text.
void CRegisteraccountWnd::fillLoginInfo(KXLoginInfo &info) const
{
    info.setID(ui.lineEditPhone->text());
    info.setName(ui.lineEditCompanyName_2->text());
    info.setPassword(ui.lineEditPassword->text());
}

// For a phone whose code the caller already holds: code and id are stored, and the phone and code
// rows are hidden because nothing is left to enter there. With an empty phone both rows stay.
void CRegisteraccountWnd::setVerifiedPhone(QString phone, QString vcode, QString verId)
{
    setTitle(QStringLiteral("完善企业信息"));
    m_phoneVerified = true;
    m_phone = phone;
    m_verId = verId;
    m_vcode = vcode;
    if (!m_phone.isEmpty()) {
        ui.lineEditPhone->setText(m_phone);
        for (QWidget *row : {static_cast<QWidget *>(ui.label_5), static_cast<QWidget *>(ui.label_6),
                             static_cast<QWidget *>(ui.lineEditPhone), static_cast<QWidget *>(ui.lineEditVerfycode)})
            row->hide();
    }
    // Setting the text by program does not emit editingFinished, so onVerifyAccount does not run
    // and the lookup has to be started here.
    loadOfflineOrgan(m_phone, QString());
}

void CRegisteraccountWnd::loadCompanyTypes()
{
    ReadAnswer::inPlace(this, ui.rolesReadFailed->shows(QStringLiteral("企业角色")))
            .fetch(
                    [] {
                        ApiResponse<IndustryBody> response;
                        ApiService::instance()->getIndustryList(1, &response);
                        return response;
                    },
                    [this](const ApiResponse<IndustryBody> &response) { applyCompanyTypes(response); });
}

// Callers in this window give either the phone or the name and leave the other empty.
// m_lookup.next() marks this request as the newest, so that a late answer for an earlier phone or
// name does not overwrite it.
void CRegisteraccountWnd::loadOfflineOrgan(QString phone, QString organName)
{
    using CRegisteraccountWndLocal::OfflineOrganAnswer;
    // Started by the user's phone or name: a company on record that could not
    // be looked up is told over the window, not taken for none.
    ReadAnswer::toldOver(this, QStringLiteral("已登记的企业信息"))
            .about(m_lookup.next())
            .fetch(
                    [phone, organName] {
                        // The invitation travels with the reply (empty when
                        // there is none); only the window's answer writes the
                        // window's members.
                        OfflineOrganAnswer answer;
                        ApiResponse<InviteInfo> invite;
                        ApiService::instance()->getRegisterInvitationCode(phone, &invite);
                        if (invite.isSuccess())
                            answer.invite = invite.getBody().toMap();
                        ApiService::instance()->getOfflineOrganDetail(organName, phone, &answer.organ);
                        answer.verdict = WriteVerdict::of(answer.organ);
                        return answer;
                    },
                    [this, phone, organName](const OfflineOrganAnswer &answer) {
                        // The lambda holds copies of phone and organName, so the answer is applied
                        // with what was asked for, not with what the fields contain by then.
                        applyOfflineOrgan(answer.organ, phone, organName, answer.invite);
                    });
}

void CRegisteraccountWnd::loadLocalCities(int provinceId, int cityId, int areaId)
{
    m_marketArea = {provinceId, cityId, areaId};
    // Markets of an area the user has left would be saved with the new area.
    ReadAnswer::inPlace(this, ui.localCityReadFailed->shows(QStringLiteral("所属汽配城")))
            .about(m_markets.next())
            .fetch(
            [provinceId, cityId, areaId] {
                ApiResponse<LocationCityBody> response;
                ApiService::instance()->getLocationCityList(provinceId, cityId, areaId, &response);
                return response;
            },
            [this](const ApiResponse<LocationCityBody> &response) { applyLocalCities(response); });
}

// An empty argument builds the buttons again from m_categories, so it cannot be used to clear
// them. The parameter is a copy, which lets applyOfflineOrgan pass m_categories itself.
void CRegisteraccountWnd::showCategories(QList<OrganCategoryInfo> categories)
{
    if (!categories.isEmpty())
        m_categories = categories;
    // The edit button is not in m_categoryGroup, so it is deleted on its own. It is made anew at
    // the end to stand after the categories.
    delete m_editCategoryButton;
    m_editCategoryButton = nullptr;
    qDeleteAll(m_categoryGroup->buttons());
    for (const OrganCategoryInfo &category : qAsConst(m_categories)) {
        auto *button = new CPushButtonSelect(category.categoryName, ui.frameCategory);
        button->setItemID(category.id);
        m_categoryLayout->addWidget(button);
        m_categoryGroup->addButton(button, category.id);
    }
    m_editCategoryButton = new QPushButton(QStringLiteral("编辑"), ui.frameCategory);
    m_editCategoryButton->setObjectName(QStringLiteral("pushButtonEditCategory"));
    m_editCategoryButton->setFixedSize(60, 30);
    m_editCategoryButton->setStyleSheet(QString::fromLatin1(qss_btn_primary));
    connect(m_editCategoryButton, &QPushButton::clicked, this, &CRegisteraccountWnd::on_editCategory_clicked);
    m_categoryLayout->addWidget(m_editCategoryButton);
}

void CRegisteraccountWnd::showLocalCities()
{
    ui.comboLocalCity->clear();
    // Falls back to the first market when the one on record is not in the list. With the ids 7, 9
    // and 12 and 9 on record, the loop sets chosen to 1. An empty list leaves the combo without a
    // current item, as index 0 does not exist then.
    int chosen = 0;
    for (int i = 0; i < m_localCities.size(); ++i) {
        ui.comboLocalCity->insertItem(i, m_localCities[i].autoName, m_localCities[i].id);
        if (m_localCities[i].id == m_offlineOrgan.locationCityId)
            chosen = i;
    }
    ui.comboLocalCity->setCurrentIndex(chosen);
}

// With nothing checked the text is empty, which updateRoleFrames matches to no role.
QString CRegisteraccountWnd::checkedText(QButtonGroup *group) const
{
    QAbstractButton *checked = group->checkedButton();
    return checked ? checked->text() : QString();
}

// At most one of the two rows is turned on. 厂商 and 批发商 get categories whatever the role type; 零售商
// gets the car series with 全车件经销商, categories with another type and neither while no type is
// checked. Other roles get neither. The match is by contained text, so renaming a role or type
// changes the result.
void CRegisteraccountWnd::updateRoleFrames()
{
    const QString role = checkedText(m_organRoleGroup);
    const QString type = checkedText(m_roleTypeGroup);
    bool categories = false;
    bool carSeries = false;
    if (role.contains(QStringLiteral("厂商")) || role.contains(QStringLiteral("批发商")))
        categories = true;
    else if (role.contains(QStringLiteral("零售商")) && type.contains(QStringLiteral("全车件经销商")))
        carSeries = true;
    else if (role.contains(QStringLiteral("零售商")) && !type.isEmpty())
        categories = true;
    // These widgets lie inside frameOffline, so they are seen only while that frame is shown as
    // well.
    ui.label_15->setVisible(categories);
    ui.frameCategory->setVisible(categories);
    ui.frameCarSerises->setVisible(carSeries);
}

// A company on record (id above 0) gives 90, otherwise 120. label_17, label_18 and labelCarSerises
// are left out: they lie in frameOffline, which is shown with a company on record, when the others
// are 90 too.
void CRegisteraccountWnd::setLabelWidths()
{
    const int width = m_offlineOrgan.id > 0 ? 90 : 120;
    for (QLabel *label : {ui.label_4, ui.label_5, ui.label_6, ui.label_7, ui.label_8, ui.label_9, ui.label_10,
                          ui.label_11, ui.label_12, ui.label_13, ui.label_14, ui.label_15, ui.labelRoleType,
                          ui.labeloOrganType})
        label->setFixedWidth(width);
}

// Replaces the role type buttons by those of the given role. An empty checkName, or one not among
// the types, leaves them unchecked.
void CRegisteraccountWnd::buildRoleTypes(const IndustryInfo &role, const QString &checkName)
{
    qDeleteAll(m_roleTypeGroup->buttons());
    for (const OrganRoleType &type : role.classifyRolesList) {
        auto *button = new CPushButtonSelect(type.crName, ui.frameRoleType);
        button->setItemID(type.id);
        button->setToolTip(PlainToolTip(type.explain));
        m_roleTypeGroup->addButton(button, type.id);
        m_roleTypeLayout->addWidget(button);
        if (!checkName.isEmpty() && type.crName == checkName)
            button->setChecked(true);
    }
}

// The edits are told apart by sender(), so a direct call, which has no sender, looks up nothing.
// editingFinished comes on Enter and on loss of focus; the hasFocus() test lets only the latter
// start a lookup, so Enter followed by leaving the field does not ask twice.
void CRegisteraccountWnd::onVerifyAccount()
{
    const QString phone = ui.lineEditPhone->m_lineEdit->text().trimmed();
    const QString name = ui.lineEditCompanyName->m_lineEdit->text().trimmed();
    QObject *from = sender();
    if (!phone.isEmpty() && from == ui.lineEditPhone->m_lineEdit && !ui.lineEditPhone->m_lineEdit->hasFocus()) {
        loadOfflineOrgan(phone, QString());
        // A code request still out keeps the button until its answer.
        m_countdown->stop();
        // Answers to a code request are dropped only when the phone differs from the one the code
        // was asked for; leaving the field unchanged keeps them valid.
        if (phone != m_codePhone)
            m_codeAnswers.invalidate();
    }
    if (!name.isEmpty() && from == ui.lineEditCompanyName->m_lineEdit
        && !ui.lineEditCompanyName->m_lineEdit->hasFocus())
        loadOfflineOrgan(QString(), name);
}

// A successful answer has three outcomes. With an id above 0 the form is filled from the record
// and the extra rows appear. Without a company, but with one shown before, the entries of that one
// are cleared. With none before either, the user's entries stay and only an invitation is applied.
// A failed answer leaves the fields as they are.
void CRegisteraccountWnd::applyOfflineOrgan(const ApiResponse<OfflineOrganBody> &response, const QString &phone,
                                            const QString &name, const QVariantMap &invite)
{
    if (!invite.isEmpty())
        m_inviteInfo.loadMap(invite);
    if (response.isSuccess()) {
        const OfflineOrganBody &body = response.getBody();
        const OfflineOrganInfo &organ = body.organ;
        // These three are replaced on each successful answer, found company or not, so nothing of
        // an earlier company stays in them.
        m_shopPhotos->setPhotos(body.organPhotoList);
        m_categories = body.organCategoryList;
        m_carSeries->setEntries(body.organVehicleList);
        if (organ.id > 0) {
            // Stored before loadLocalCities and setLabelWidths are called, since the market to
            // select and the caption width are read from m_offlineOrgan.
            m_offlineOrgan = organ;
            m_shopPhotos->setOrganId(organ.id);
            for (QWidget *shown : {static_cast<QWidget *>(ui.labelOffline), static_cast<QWidget *>(ui.frameOffline),
                                   static_cast<QWidget *>(ui.areaFrame), static_cast<QWidget *>(ui.addressFrame)})
                shown->show();
            // findText gives -1 for an industry not in the list, and the choice then stays as it
            // is; the combo is locked either way.
            const int industry = ui.comboIndustry->findText(organ.indName);
            if (industry >= 0)
                ui.comboIndustry->setCurrentIndex(industry);
            ui.comboIndustry->setEnabled(false);
            // A lookup by name fills in the phone on record; a lookup by phone leaves the number
            // as typed.
            if (phone.isEmpty() && !name.isEmpty())
                ui.lineEditPhone->setText(organ.telephone);
            if (!organ.organName.isEmpty())
                ui.lineEditCompanyName->setText(organ.organName);
            if (!organ.organAbbr.isEmpty())
                ui.lineEditOrganAbbr->setText(organ.organAbbr);
            if (!organ.bossName.isEmpty())
                ui.lineEditCompanyName_2->setText(organ.bossName);
            ui.areaWidget->setInitParam(organ.province, organ.city, organ.district);
            ui.textEditAddress->setPlainText(organ.address);
            ui.pushButtonAddImg->setVisible(m_shopPhotos->photos().size() < 3);
            if (!m_shopPhotos->photos().isEmpty())
                m_shopPhotos->load();
            // Needs the company roles to be loaded: with an empty list no role is checked and the
            // role rows stay as they were.
            for (const IndustryInfo &role : qAsConst(m_companyTypes)) {
                if (role.className != organ.className)
                    continue;
                for (QAbstractButton *button : m_organRoleGroup->buttons()) {
                    if (button->text() == role.className) {
                        button->setChecked(true);
                        break;
                    }
                }
                // The rows follow the role type on record too, so they are
                // set once its button is checked.
                buildRoleTypes(role, organ.classRoleName);
                updateRoleFrames();
                if (role.id == 0) {
                    ui.lineEditOrganType->setText(organ.otherType);
                    ui.frameOrganType->show();
                } else {
                    ui.frameOrganType->hide();
                }
            }
            loadLocalCities(organ.province, organ.city, organ.district);
            showCategories(m_categories);
            m_carSeries->loadMakers();
            m_carSeries->showEntries();
        } else if (m_offlineOrgan.id > 0) {
            // This also puts the id back, so the clearing happens once. The next lookup without a
            // company takes the branch below and leaves alone what the user has typed since.
            m_offlineOrgan = organ;
            m_shopPhotos->setOrganId(organ.id);
            for (QWidget *hidden : {static_cast<QWidget *>(ui.frameOffline), static_cast<QWidget *>(ui.labelOffline),
                                    static_cast<QWidget *>(ui.areaFrame), static_cast<QWidget *>(ui.addressFrame)})
                hidden->hide();
            ui.comboIndustry->setEnabled(true);
            ui.areaWidget->setInitParam(0, 0, 0);
            ui.textEditAddress->clear();
            // A role containing 修理厂 keeps area and address even without a company on record, so
            // they are shown again for it.
            if (m_organRoleGroup->checkedButton()) {
                const bool repair = m_companyTypes.value(m_organRoleGroup->checkedId())
                                            .className.contains(QStringLiteral("修理厂"));
                ui.areaFrame->setVisible(repair);
                ui.addressFrame->setVisible(repair);
            }
            // After a lookup by name the name just typed stays; after one by phone it may belong
            // to the earlier company and goes.
            if (name.isEmpty())
                ui.lineEditCompanyName->setText(QString());
            for (auto *field : {ui.lineEditOrganAbbr, ui.lineEditCompanyName_2, ui.lineEditInvitecode})
                field->setText(QString());
            ui.lineEditPassword->setText(QString());
        } else if (!m_inviteInfo.inviteCode.isEmpty()) {
            // An invitation of type 2 locks the industry. The index can still be set by program
            // below, as disabling stops only the user.
            ui.comboIndustry->setEnabled(m_inviteInfo.inviteType != 2);
            ui.lineEditInvitecode->setText(m_inviteInfo.inviteCode);
            const int industry = ui.comboIndustry->findData(m_inviteInfo.indId);
            if (industry >= 0)
                ui.comboIndustry->setCurrentIndex(industry);
        }
    }
    // Comes after the branches, because the width depends on the id they may have changed.
    setLabelWidths();
}
