/*
 * Fills and builds the parts of an organisation's detail sheet for forms that share the same
 * object names. A form creates its labels and tables with caption, value and tradeTable, and
 * initTradeTable writes the titles into a table. rowsOf then collects the widgets by name, and
 * fill writes an OrganInfo into them, hiding rows that are empty or do not apply. An organisation
 * of mode 0 is shown as a company, any other as a person with fewer rows and different captions.
 */
#include "business/organisations/KXOrganSheet.h"

#include "business/api/records/OrganInfo.h"
#include "ui/KXUiUtils.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QLabel>
#include <QTableWidget>

const char KXOrganSheet::kCaptionStyle[] = ".QLabel{border:0px;background:transparent;color:#999999;font:14px}";
const char KXOrganSheet::kValueStyle[] = ".QLabel{border:0px;background:transparent;color:#222222;font:14px}";

namespace KXOrganSheetLocal {

const char kTableStyle[] =
        "QTableWidget{color:black;gridline-color:#D4DCE6;background:transparent;border:0px;"
        "selection-color:black;selection-background-color:#E7F1FC;}"
        "QHeaderView::section{color:black;font:bold 14px;background:transparent;border:0px;}"
        "QScrollBar:vertical{width:7px;border:0px;background:transparent;}"
        "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
        "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;border:0px;}";

// The source text is UTF-8, so it has to be read with fromUtf8. The order must match the columns
// setTradeFigures writes: amount, deal rate, dispute rate.
const char *const kColumnTitles[] = {"成交额（元）", "成交率", "纠纷率"};

// The value is taken as a plain QWidget so that the trade tables can be shown and hidden like the
// labels.
void showRow(QLabel *caption, QWidget *value, bool shown)
{
    caption->setVisible(shown);
    value->setVisible(shown);
}

// A row shown with its text when the text is not empty (and the extra
// condition holds).
void textRow(QLabel *caption, QLabel *value, const QString &text, bool allowed = true)
{
    const bool shown = allowed && !text.isEmpty();
    // A hidden row keeps its earlier text, so whether a value applies must be judged by the row's
    // visibility and not by what its label holds.
    if (shown)
        SetPlainText(value, text);
    showRow(caption, value, shown);
}

QTableWidgetItem *centred(const QString &text)
{
    auto *item = new QTableWidgetItem(text);
    item->setTextAlignment(Qt::AlignCenter);
    return item;
}

} // namespace KXOrganSheetLocal

QString KXOrganSheet::loadErrorText(const WriteVerdict &verdict)
{
    return ReadAnswer::failureText(QStringLiteral("机构信息"), verdict);
}

// The names are the contract with the forms: findChild searches the whole tree under root and
// gives null for a name it does not find, and fill uses the pointers without a test. The widgets
// must therefore exist and be named before this call. The caption of the short name comes in as a
// parameter because it alone has no fixed name here.
KXOrganSheetRows KXOrganSheet::rowsOf(QWidget *root, const char *abbrCaption)
{
    const auto label = [root](const char *name) { return root->findChild<QLabel *>(QString::fromLatin1(name)); };
    KXOrganSheetRows rows;
    rows.nameCaption = label("labelName");
    rows.nameValue = label("labelNameVal");
    rows.abbrCaption = label(abbrCaption);
    rows.abbrValue = label("labelNickVal");
    rows.phoneCaption = label("labelPhone");
    rows.phoneValue = label("labelPhoneVal");
    rows.regionCaption = label("labelRegion");
    rows.regionValue = label("labelRegionVal");
    rows.addressCaption = label("labelAddress");
    rows.addressValue = label("labelAddressVal");
    rows.industryCaption = label("labelIndustry");
    rows.industryValue = label("labelIndustryVal");
    rows.roleCaption = label("labelOrganRole");
    rows.roleValue = label("labelOrganRoleVal");
    rows.roleTypeCaption = label("labelRoleType");
    rows.roleTypeValue = label("labelRoleTypeVal");
    rows.scopeCaption = label("labelScope");
    rows.scopeValue = label("labelScopeVal");
    rows.allianceCaption = label("labelAlliance");
    rows.allianceValue = label("labelAllianceVal");
    rows.licenseCaption = label("labelLicense");
    rows.licenseValue = label("labelLicenseImg");
    rows.detailCaption = label("labelDetail");
    rows.detailValue = label("labelDetailVal");
    rows.buyerCaption = label("labelBuyer");
    rows.buyerTable = root->findChild<QTableWidget *>(QStringLiteral("buyerTableWidget"));
    rows.sellerCaption = label("labelSeller");
    rows.sellerTable = root->findChild<QTableWidget *>(QStringLiteral("sellerTableWidget"));
    return rows;
}

// Can be called again for another organisation: captions that differ between company and person
// are set anew, and the visibility of every row is decided afresh.
void KXOrganSheet::fill(const KXOrganSheetRows &rows, const OrganInfo &organ, bool showFigures)
{
    using namespace KXOrganSheetLocal;
    const bool company = organ.mode == 0;

    rows.nameCaption->setText(company ? QStringLiteral("企业名称：") : QStringLiteral("用户昵称："));
    SetPlainText(rows.nameValue, organ.organName);
    showRow(rows.nameCaption, rows.nameValue, true);
    textRow(rows.abbrCaption, rows.abbrValue, organ.organAbbr, company);
    rows.phoneCaption->setText(company ? QStringLiteral("业务电话：") : QStringLiteral("手机号："));
    textRow(rows.phoneCaption, rows.phoneValue, organ.telephone);

    const QString region = regionText(organ);
    SetPlainText(rows.regionValue, region);
    // textRow would not do here, because the joined text is never empty: three empty names still
    // leave the two spaces between them. Trimming makes that case count as empty and hides the
    // row.
    showRow(rows.regionCaption, rows.regionValue, !region.trimmed().isEmpty());

    textRow(rows.addressCaption, rows.addressValue, organ.address);
    rows.detailCaption->setText(company ? QStringLiteral("企业详情：") : QStringLiteral("个人介绍："));
    textRow(rows.detailCaption, rows.detailValue, organ.introduction);
    textRow(rows.industryCaption, rows.industryValue, organ.indName);
    textRow(rows.roleCaption, rows.roleValue, organ.className, company);
    textRow(rows.roleTypeCaption, rows.roleTypeValue, organ.classRoleName, company);
    textRow(rows.scopeCaption, rows.scopeValue, organ.keyword, company);
    textRow(rows.allianceCaption, rows.allianceValue, organ.affiliation, company);

    SetPlainText(rows.licenseValue, licenceText(organ));
    // The licence text is never empty either, so the mode alone decides. A company without a
    // licence picture keeps the row and reads "无".
    showRow(rows.licenseCaption, rows.licenseValue, company);

    const bool figures = company && showFigures;
    showRow(rows.buyerCaption, rows.buyerTable, figures);
    showRow(rows.sellerCaption, rows.sellerTable, figures);
    // The figures are written even when the tables are hidden, so a table does not hold those of
    // an organisation shown earlier.
    setTradeFigures(rows.buyerTable, organ.buyerTradeAmt, organ.buyerDealRate, organ.buyerDisputeRate);
    setTradeFigures(rows.sellerTable, organ.tradeAmt, organ.dealRate, organ.disputeRate);
}

QString KXOrganSheet::regionText(const OrganInfo &organ)
{
    // The three names go into one arg() call, which replaces all markers in a single pass, so a
    // percent sign followed by a digit in a name is left as it is.
    return QStringLiteral("%1 %2 %3").arg(organ.provinceName, organ.cityName, organ.districtName);
}

// One picture of type 1 with a path is enough. A list holding type 1 without a path and type 2
// with one gives "无".
QString KXOrganSheet::licenceText(const OrganInfo &organ)
{
    for (const OrganPhotoInfo &photo : organ.organPhotoList) {
        if (photo.photoType == 1 && !photo.path.isEmpty())
            return QStringLiteral("已审核");
    }
    return QStringLiteral("无");
}

// The titles are ordinary cells of row 0, since tradeTable hides the real header. The table must
// already have its rows and columns, because setItem ignores a cell outside them. Disabling the
// table keeps the user from selecting cells.
void KXOrganSheet::initTradeTable(QTableWidget *table)
{
    for (int column = 0; column < 3; ++column)
        table->setItem(0, column, KXOrganSheetLocal::centred(QString::fromUtf8(KXOrganSheetLocal::kColumnTitles[column])));
    table->setEnabled(false);
}

void KXOrganSheet::setTradeFigures(QTableWidget *table, double amount, double dealRate, double disputeRate)
{
    // The value is taken as a percentage already and is not scaled: 12.5 becomes "12.5%" and 0
    // becomes "0%". Just %1 is a marker, and the last percent sign stays as text.
    const auto rate = [](double value) { return QStringLiteral("%1%").arg(QString::number(value, 'g', 6)); };
    // Row 0 belongs to the titles, so the figures go into row 1. The table owns its items and
    // deletes the one that is replaced, so repeated fills do not pile up.
    table->setItem(1, 0, KXOrganSheetLocal::centred(QString::number(amount, 'g', 6)));
    table->setItem(1, 1, KXOrganSheetLocal::centred(rate(dealRate)));
    table->setItem(1, 2, KXOrganSheetLocal::centred(rate(disputeRate)));
}

QLabel *KXOrganSheet::caption(QWidget *parent, const char *name, int minWidth, int minHeight, int maxWidth,
                              int maxHeight, const char *styleSheet)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumSize(minWidth, minHeight);
    label->setMaximumSize(maxWidth, maxHeight);
    label->setLayoutDirection(Qt::RightToLeft);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setStyleSheet(QString::fromLatin1(styleSheet));
    return label;
}

// There is a minimum height but no maximum, so a wrapped value can grow over several lines,
// whereas a caption is bounded by the sizes its caller passes.
QLabel *KXOrganSheet::value(QWidget *parent, const char *name, bool wordWrap)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setMinimumSize(0, 30);
    label->setStyleSheet(QString::fromLatin1(kValueStyle));
    label->setWordWrap(wordWrap);
    return label;
}

// Two rows are made, one for titles and one for figures, but no cell is filled; initTradeTable and
// setTradeFigures do that.
QTableWidget *KXOrganSheet::tradeTable(QWidget *parent, const char *name)
{
    auto *table = new QTableWidget(parent);
    table->setColumnCount(3);
    for (int column = 0; column < 3; ++column)
        table->setHorizontalHeaderItem(column, new QTableWidgetItem);
    table->setRowCount(2);
    table->setObjectName(QString::fromLatin1(name));
    // 16777215 is Qt's largest widget size, so the width is left free and just the height is
    // limited.
    table->setMaximumSize(16777215, 70);
    table->setFocusPolicy(Qt::NoFocus);
    table->setStyleSheet(QString::fromLatin1(KXOrganSheetLocal::kTableStyle));
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setSelectionBehavior(QAbstractItemView::SelectItems);
    table->horizontalHeader()->setVisible(false);
    table->horizontalHeader()->setDefaultSectionSize(120);
    table->verticalHeader()->setVisible(false);
    table->verticalHeader()->setHighlightSections(true);
    table->setRowCount(2);
    table->setColumnCount(3);
    return table;
}
