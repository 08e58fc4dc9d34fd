#include "business/messages/PayAccountDlg.h"

#include "business/api/ApiService.h"
#include "business/messages/CButtonWidget.h"
#include "business/services/ReadAnswer.h"
#include "business/services/WriteAnswer.h"
#include "business/widgets/CReadFailedLine.h"
#include "ui/CKXMessageBox.h"
#include "ui/KXUiUtils.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegExpValidator>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

int s_organId = 0;

const char kLineEditStyle[] =
        "QLineEdit{background:#f9fafc;border:1px solid #d3dce6;color:#222222;font:14px;padding:0px 4px;}"
        "QLineEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"
        "QLineEdit:disabled{background:#f3f5f7;color:#c9d0d5;}";
const char kRecognisedStyle[] = "QLineEdit{border:0px;color:#222222;font:14px;background:#f9fafc;}"
                                "QLineEdit:focus{background:#ffffff;}"
                                "QLineEdit:disabled{background:transparent;}";
const char kLabelStyle[] = "QLabel{font:14px;background:transparent;border:0px;}";
const char kTabStyle[] =
        "QPushButton{background:transparent;color:#282828;border:1px solid #CCCCCC;font:14px;}"
        "QPushButton:checked{background:#20a0ff;color:#ffffff;}";
const char kResetStyle[] =
        "QPushButton{background:#ffffff;border:1px solid #2087d3;color:#2087d3;border-radius:2px;}"
        "QPushButton:hover{background:#4ab0fb;color:#ffffff;}"
        "QPushButton:pressed{background:#29a1f7;color:#ffffff;}";
const char kAddStyle[] = "QPushButton{background:#29A1F7;color:#ffffff;border:0px;border-radius:2px;}"
                         "QPushButton:hover{background:#4ab0fb;color:#ffffff;}"
                         "QPushButton:pressed{background:#2087d3;color:#ffffff;}";
const char kContentStyle[] =
        "QTableWidget{color:#000000;gridline-color:#D4DCE6;background:transparent;"
        "selection-background-color:#E7F1FC;selection-color:#000000;border:1px solid #DCD3E6;}"
        "QHeaderView{font:bold 14px;}"
        "QHeaderView::section{font:14px;color:#282828;background:#E7F1FC;border:1px solid #D3DCE6;"
        "border-left:0px;min-height:30px;}"
        "QScrollBar:vertical{width:7px;background:#F6F7F9;}"
        "QScrollBar::handle:vertical{border-radius:3px;background:rgba(100,100,100,20%);}"
        "QScrollBar::handle:vertical:hover{background:rgba(100,100,100,40%);}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}"
        "QFrame#line,QFrame#line_2{max-height:1px;background:#e5e5e5;}";

// Object names: page 0 plain, page 1 with "_2".
QString named(const char *base, int page)
{
    return page == 0 ? QLatin1String(base) : QLatin1String(base) + QStringLiteral("_2");
}

QLabel *fieldLabel(const char *name, int page, const QString &text, int width, Qt::Alignment align, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(named(name, page));
    label->setFixedSize(width, 30);
    label->setAlignment(align | Qt::AlignVCenter);
    label->setStyleSheet(QLatin1String(kLabelStyle));
    return label;
}

QLineEdit *field(const char *name, int page, int maxLength, QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setObjectName(named(name, page));
    edit->setFixedHeight(30);
    edit->setMaxLength(maxLength);
    edit->setStyleSheet(QLatin1String(kLineEditStyle));
    return edit;
}

} // namespace

PayAccountDlg::PayAccountDlg(QWidget *parent)
    : CTRVDialogTemplate<qss_dialog_universal, 0, 0>(parent)
{
    QWidget *content = getParent();
    content->resize(539, 480);
    content->setStyleSheet(QLatin1String(kContentStyle));
    auto *grid = new QGridLayout(content);
    grid->setObjectName(QStringLiteral("gridLayout_6"));
    grid->setContentsMargins(0, 3, 0, 0);

    auto *tabs = new QFrame(content);
    tabs->setObjectName(QStringLiteral("tabFrame"));
    tabs->setFrameShape(QFrame::StyledPanel);
    tabs->setFrameShadow(QFrame::Raised);
    tabs->setMinimumHeight(50);
    auto *tabRow = new QHBoxLayout(tabs);
    tabRow->setSpacing(0);
    tabRow->addStretch();
    m_payTab = new QPushButton(QStringLiteral("付款账户"), tabs);
    m_payTab->setObjectName(QStringLiteral("payPushButton"));
    m_gatherTab = new QPushButton(QStringLiteral("收款账户"), tabs);
    m_gatherTab->setObjectName(QStringLiteral("gatherPushButton"));
    for (QPushButton *tab : {m_payTab, m_gatherTab}) {
        tab->setCheckable(true);
        tab->setAutoExclusive(true);
        tab->setFixedSize(111, 31);
        tab->setStyleSheet(QLatin1String(kTabStyle));
        tabRow->addWidget(tab);
    }
    m_payTab->setStyleSheet(QLatin1String(kTabStyle) + QStringLiteral("QPushButton{border-right:0px;}"));
    m_payTab->setChecked(true);
    tabRow->addStretch();
    grid->addWidget(tabs, 0, 0);

    m_stack = new QStackedWidget(content);
    m_stack->setObjectName(QStringLiteral("stackedWidget"));
    grid->addWidget(m_stack, 1, 0);
    const QString accountCaption[2] = {QStringLiteral("付款账号"), QStringLiteral("收款账号")};
    for (int index = 0; index < 2; ++index) {
        Page &page = m_pages[index];
        auto *widget = new QWidget(m_stack);
        widget->setObjectName(index == 0 ? QStringLiteral("page") : QStringLiteral("page_2"));
        auto *column = new QVBoxLayout(widget);
        auto *top = new QFrame(widget);
        top->setObjectName(named("topFrame", index));
        top->setFrameShape(QFrame::StyledPanel);
        top->setFrameShadow(QFrame::Raised);
        auto *topGrid = new QGridLayout(top);
        topGrid->addWidget(fieldLabel("accountLabel", index, QStringLiteral("账号："), 40, Qt::AlignLeft, top), 0, 0);
        page.account = field("accountLineEdit", index, 30, top);
        topGrid->addWidget(page.account, 0, 1, 1, 2);
        topGrid->addWidget(fieldLabel("nameLabel", index, QStringLiteral("账户名称："), 80, Qt::AlignRight, top), 1, 0);
        page.name = field("nameLineEdit", index, 19, top);
        topGrid->addWidget(page.name, 1, 1, 1, 2);
        topGrid->addWidget(fieldLabel("bankLabel", index, QStringLiteral("所属银行："), 80, Qt::AlignRight, top), 2, 0);
        page.bank = field("bankLineEdit", index, 15, top);
        page.bank->setMinimumWidth(80);
        topGrid->addWidget(page.bank, 2, 1);
        page.tip = new QLabel(top);
        page.tip->setObjectName(named("identifyTipLabel", index));
        page.tip->setMinimumWidth(180);
        page.tip->setStyleSheet(QStringLiteral("QLabel{color:#ff0000;font:14px;background:transparent;border:0px;}"));
        topGrid->addWidget(page.tip, 2, 2);
        auto *buttons = new QFrame(top);
        buttons->setObjectName(named("frameButtonGroup", index));
        buttons->setStyleSheet(QStringLiteral(".QFrame{border:0px;}"));
        auto *buttonRow = new QHBoxLayout(buttons);
        buttonRow->addStretch();
        page.cancel = new QPushButton(QStringLiteral("重置"), buttons);
        page.cancel->setObjectName(named("cancelButton", index));
        page.cancel->setFixedSize(90, 30);
        page.cancel->setFocusPolicy(Qt::NoFocus);
        page.cancel->setStyleSheet(QLatin1String(kResetStyle));
        page.ok = new QPushButton(QStringLiteral("新增"), buttons);
        page.ok->setObjectName(named("okButton", index));
        page.ok->setFixedSize(90, 30);
        page.ok->setStyleSheet(QLatin1String(kAddStyle));
        buttonRow->addWidget(page.cancel);
        buttonRow->addWidget(page.ok);
        topGrid->addWidget(buttons, 3, 0, 1, 3);
        column->addWidget(top);
        auto *line = new QFrame(widget);
        line->setObjectName(index == 0 ? QStringLiteral("line") : QStringLiteral("line_2"));
        line->setFrameShape(QFrame::HLine);
        column->addWidget(line);
        auto *second = new QFrame(widget);
        second->setObjectName(named("secondFrame", index));
        second->setFrameShape(QFrame::StyledPanel);
        second->setFrameShadow(QFrame::Raised);
        auto *secondLayout = new QVBoxLayout(second);
        secondLayout->setContentsMargins(10, 6, 10, 0);
        page.table = new QTableWidget(second);
        page.table->setObjectName(index == 0 ? QStringLiteral("accountTable") : QStringLiteral("accountTable_2"));
        page.table->setFixedHeight(220);
        page.table->setFocusPolicy(Qt::NoFocus);
        page.table->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        page.table->setEditTriggers(QAbstractItemView::NoEditTriggers);
        page.table->setColumnCount(4);
        const QStringList headers = {accountCaption[index], QStringLiteral("账户名"), QStringLiteral("所属银行"),
                                     QStringLiteral("操作")};
        for (int column = 0; column < headers.size(); ++column) {
            auto *item = new QTableWidgetItem(headers.at(column));
            item->setTextAlignment(Qt::AlignCenter);
            page.table->setHorizontalHeaderItem(column, item);
        }
        page.table->horizontalHeader()->setStretchLastSection(true);
        secondLayout->addWidget(page.table);
        page.readFailed = new CReadFailedLine(second);
        secondLayout->addWidget(page.readFailed);
        connect(page.readFailed, &CReadFailedLine::sgRetry, this, [this] { loadAccountList(s_organId); });
        column->addWidget(second);
        m_stack->addWidget(widget);
    }
    m_stack->setCurrentIndex(1);
    initUi();
}

QString PayAccountDlg::identifyTipText()
{
    return QStringLiteral("暂无法识别所属银行,请手动输入!");
}

int PayAccountDlg::currentOrganId()
{
    return s_organId;
}

int PayAccountDlg::currentPage() const
{
    return m_stack->currentIndex() == 1 ? 1 : 0;
}

void PayAccountDlg::initUi()
{
    setTitle(QStringLiteral("企业账户"));
    resize(550, 500);
    m_stack->setCurrentIndex(0);
    // The account number: 1 to 30 characters, none of them a CJK ideograph.
    const QRegExp accountRule(QStringLiteral("^[^\\x4E00-\\x9FA5]{1,30}$"));
    for (Page &page : m_pages) {
        page.account->setPlaceholderText(QStringLiteral("必填;限制1-30位数字、字母、英文符号"));
        page.name->setPlaceholderText(QStringLiteral("必填"));
        page.bank->setPlaceholderText(QStringLiteral("--"));
        page.table->horizontalHeader()->setEnabled(false);
        page.table->setColumnWidth(0, 160);
        page.table->setColumnWidth(1, 80);
        page.table->setColumnWidth(2, 160);
        page.bank->setStyleSheet(QLatin1String(kLineEditStyle));
        page.account->setValidator(new QRegExpValidator(accountRule, page.account));
        connect(page.ok, &QPushButton::clicked, this, &PayAccountDlg::okButtonClicked);
        connect(page.cancel, &QPushButton::clicked, this, &PayAccountDlg::cancelClicked);
        connect(page.account, &QLineEdit::editingFinished, this, &PayAccountDlg::getBankName);
    }
    setIdentifyTip(false);
    connect(m_payTab, &QPushButton::clicked, this, &PayAccountDlg::payPushButtonClick);
    connect(m_gatherTab, &QPushButton::clicked, this, &PayAccountDlg::gatherPushButtonClick);
}

void PayAccountDlg::initTable(int organId)
{
    s_organId = organId;
    loadAccountList(organId);
}

void PayAccountDlg::loadAccountList(int organId)
{
    // Both pages' lists come in one read; each says its failure under its table.
    ReadAnswer::inPlace(this,
                        [this](const WriteVerdict &verdict) {
                            for (Page &page : m_pages)
                                page.readFailed->showFailure(QStringLiteral("企业账户"), verdict);
                        })
            .about(m_listAsked.next())
            .fetch(
            [organId] {
                ApiResponse<AccountInfoBody> response;
                ApiService::instance()->getAccountInfoList(organId, &response);
                return response;
            },
            [this](const ApiResponse<AccountInfoBody> &reply) { on_apiGetAccountInfoList_finished(reply); });
}

void PayAccountDlg::fillTable(QTableWidget *table, const QList<AccountInfo> &accounts)
{
    table->clearContents();
    table->setColumnCount(4);
    table->setRowCount(accounts.size());
    for (int row = 0; row < accounts.size(); ++row) {
        const AccountInfo &account = accounts.at(row);
        const QString texts[3] = {account.accountInfo, account.accountName, account.accountNo};
        for (int column = 0; column < 3; ++column) {
            auto *item = new QTableWidgetItem(texts[column]);
            item->setTextAlignment(Qt::AlignCenter);
            item->setToolTip(PlainToolTip(texts[column]));
            table->setItem(row, column, item);
        }
        auto *cell = new CButtonWidget(QString::number(account.id));
        connect(cell, &CButtonWidget::updateTable, this, &PayAccountDlg::initTable);
        table->setCellWidget(row, 3, cell);
    }
    table->resizeRowsToContents();
}

void PayAccountDlg::on_apiGetAccountInfoList_finished(const ApiResponse<AccountInfoBody> &reply)
{
    for (Page &page : m_pages)
        page.readFailed->hide();
    fillTable(m_pages[0].table, reply.getBody().pinfo);
    fillTable(m_pages[1].table, reply.getBody().rinfo);
}

void PayAccountDlg::okButtonClicked()
{
    if (checkInput())
        addAccount();
}

bool PayAccountDlg::checkInput()
{
    const int index = currentPage();
    const Page &page = m_pages[index];
    if (page.account->text().trimmed().isEmpty()) {
        CKXMessageBox::warning(this, QStringLiteral("提示"),
                               index == 0 ? QStringLiteral("新增失败！\n付款账号为必填字段.")
                                          : QStringLiteral("新增失败！\n收款账号为必填字段."),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        return false;
    }
    if (page.name->text().isEmpty()) {
        CKXMessageBox::warning(this, QStringLiteral("提示"), QStringLiteral("新增失败！\n账户名称为必填字段."),
                               CKXMessageBox::Ok, CKXMessageBox::NoButton, true);
        page.name->setFocus();
        return false;
    }
    return true;
}

void PayAccountDlg::addAccount()
{
    const int index = currentPage();
    const Page &page = m_pages[index];
    const QString account = page.account->text().trimmed();
    const QString bank = page.bank->text().trimmed();
    const QString name = page.name->text().trimmed();
    const int organId = s_organId;
    const int type = index == 0 ? 1 : 0;
    // The page that asked gets the answer, whichever page is shown by then.
    // A yes whose answer does not read made the account all the same: the
    // form empties and the list is read again (nothing here reads the
    // answer), so nothing invites a second.
    WriteAnswer(this).named(QStringLiteral("账户"), name).holding(page.ok).post<AccountInfo>(
            [organId, account, bank, type, name](ApiResponse<AccountInfo> *response) {
                ApiService::instance()->createPayAccount(organId, account, bank, type, name, QStringLiteral("1"),
                                                         response);
            },
            [this, index](const AccountInfo &) { on_apiCreatePayAccount_finished(index); });
}

void PayAccountDlg::resetBankField(Page &page, const QString &placeholder)
{
    page.bank->clear();
    page.bank->setEnabled(true);
    page.bank->setPlaceholderText(placeholder);
    page.bank->setStyleSheet(QLatin1String(kLineEditStyle));
}

void PayAccountDlg::on_apiCreatePayAccount_finished(int index)
{
    Page &page = m_pages[index == 1 ? 1 : 0];
    page.account->clear();
    page.name->clear();
    resetBankField(page, QStringLiteral("--"));
    page.tip->clear();
    initTable(s_organId);
}

void PayAccountDlg::cancelClicked()
{
    Page &page = m_pages[currentPage()];
    page.account->clear();
    page.name->clear();
    resetBankField(page, page.bank->placeholderText());
    page.tip->clear();
    page.account->setFocus();
}

int PayAccountDlg::pageOfSender() const
{
    return sender() == m_pages[1].account ? 1 : 0;
}

void PayAccountDlg::getBankName()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (!edit)
        return;
    const QString code = edit->text().trimmed();
    if (code.isEmpty())
        return;
    const int index = pageOfSender();
    // A bank that could not be looked up is entered by hand; the tip under
    // the number says why.
    ReadAnswer::inPlace(this, [this, index](const WriteVerdict &verdict) { showBankFailure(index, verdict); })
            .about(m_bankAsked[index].next())
            .fetch(
            [code] {
                ApiResponse<PubService> response;
                ApiService::instance()->getBankType(code, &response);
                return response;
            },
            [this, index](const ApiResponse<PubService> &reply) { on_apiGetBankType_finished(index, reply); });
}

void PayAccountDlg::on_apiGetBankType_finished(int index, const ApiResponse<PubService> &reply)
{
    // Filled into the page whose account number was looked up.
    Page &page = m_pages[index == 1 ? 1 : 0];
    const QString bankName = reply.getBody().bankname;
    if (bankName.isEmpty()) {
        page.tip->setText(identifyTipText());
        resetBankField(page, QStringLiteral("请输入所属银行"));
        page.bank->setFocus();
    } else {
        page.tip->clear();
        page.bank->setText(bankName);
        page.bank->setEnabled(false);
        page.bank->setPlaceholderText(QStringLiteral("--"));
        page.bank->setStyleSheet(QLatin1String(kRecognisedStyle));
    }
}

void PayAccountDlg::showBankFailure(int index, const WriteVerdict &verdict)
{
    Page &page = m_pages[index == 1 ? 1 : 0];
    page.tip->setText(ReadAnswer::failureText(QStringLiteral("所属银行"), verdict) + QStringLiteral("请手动输入"));
    resetBankField(page, QStringLiteral("请输入所属银行"));
}

void PayAccountDlg::setIdentifyTip(bool show)
{
    QLabel *tip = m_pages[currentPage()].tip;
    if (show)
        tip->setText(identifyTipText());
    else
        tip->clear();
}

void PayAccountDlg::showIdentifyTip()
{
    auto *edit = qobject_cast<QLineEdit *>(sender());
    if (edit)
        setIdentifyTip(edit->text().trimmed().isEmpty());
}

void PayAccountDlg::payPushButtonClick()
{
    m_stack->setCurrentIndex(0);
    if (QTableWidgetItem *header = m_pages[0].table->horizontalHeaderItem(0)) {
        header->setText(QStringLiteral("付款账号"));
        header->setToolTip(QStringLiteral("付款账号"));
    }
}

void PayAccountDlg::gatherPushButtonClick()
{
    m_stack->setCurrentIndex(1);
    if (QTableWidgetItem *header = m_pages[1].table->horizontalHeaderItem(0)) {
        header->setText(QStringLiteral("收款账号"));
        header->setToolTip(QStringLiteral("收款账号"));
    }
}
