#pragma once

#include "business/api/ApiResponse.h"
#include "business/api/ApiService.h"
#include "business/api/records/OrganFullInfoBody.h"
#include "business/services/ReadAnswer.h"

#include <QString>

#include <functional>
#include <memory>

class QLabel;
class QTableWidget;
class QWidget;
struct OrganInfo;

// The widgets of an organisation's data sheet: one caption and one value per
// row, the licence state and the two trade tables. The details window and
// the organisation page each point one at their own form.
struct KXOrganSheetRows
{
    QLabel *nameCaption = nullptr;
    QLabel *nameValue = nullptr;
    QLabel *abbrCaption = nullptr;
    QLabel *abbrValue = nullptr;
    QLabel *phoneCaption = nullptr;
    QLabel *phoneValue = nullptr;
    QLabel *regionCaption = nullptr;
    QLabel *regionValue = nullptr;
    QLabel *addressCaption = nullptr;
    QLabel *addressValue = nullptr;
    QLabel *industryCaption = nullptr;
    QLabel *industryValue = nullptr;
    QLabel *roleCaption = nullptr;
    QLabel *roleValue = nullptr;
    QLabel *roleTypeCaption = nullptr;
    QLabel *roleTypeValue = nullptr;
    QLabel *scopeCaption = nullptr;
    QLabel *scopeValue = nullptr;
    QLabel *allianceCaption = nullptr;
    QLabel *allianceValue = nullptr;
    QLabel *licenseCaption = nullptr;
    QLabel *licenseValue = nullptr;
    QLabel *detailCaption = nullptr;
    QLabel *detailValue = nullptr;
    QLabel *buyerCaption = nullptr;
    QTableWidget *buyerTable = nullptr;
    QLabel *sellerCaption = nullptr;
    QTableWidget *sellerTable = nullptr;
};

// Builds and fills an organisation's data sheet. A company is an
// organisation whose "mode" is 0; anything else is a personal account, whose
// sheet shows only name, phone, region, address, industry and introduction.
// GUI thread only.
class KXOrganSheet
{
public:
    // Loads the profile of organId on the global pool for a window that
    // shows one organisation at a time. While stillShows() says the window
    // shows organId, a reply that read reaches slot, and a failed one
    // showError with the text to show in place of the profile.
    template<typename Receiver>
    static void loadProfile(const QString &organId, Receiver *receiver,
                            void (Receiver::*slot)(std::unique_ptr<ApiResponse<OrganFullInfoBody>>),
                            std::function<bool()> stillShows, std::function<void(const QString &)> showError);
    // What a window shows in place of the profile after a failed load.
    static QString loadErrorText(const WriteVerdict &verdict);

    // The rows of a sheet built under root with the forms' object names
    // ("labelName", "labelNameVal", ...); the abbreviation's caption is named
    // differently in the two forms.
    static KXOrganSheetRows rowsOf(QWidget *root, const char *abbrCaption);
    // Every row's captions, values and visibility; the trade rows are shown
    // for a company only when showFigures is true.
    static void fill(const KXOrganSheetRows &rows, const OrganInfo &organ, bool showFigures);

    // "%1 %2 %3" of province, city and district, blanks kept.
    static QString regionText(const OrganInfo &organ);
    // "已审核" for a licence photo (type 1) with a path, else "无".
    static QString licenceText(const OrganInfo &organ);
    // Row 0 gets the column titles; the table is disabled for input.
    static void initTradeTable(QTableWidget *table);
    // Row 1: the amount in 6 significant digits, the rates as received
    // followed by "%".
    static void setTradeFigures(QTableWidget *table, double amount, double dealRate, double disputeRate);

    // Building blocks of the two forms.
    static QLabel *caption(QWidget *parent, const char *name, int minWidth, int minHeight, int maxWidth,
                           int maxHeight, const char *styleSheet = kCaptionStyle);
    static QLabel *value(QWidget *parent, const char *name, bool wordWrap = false);
    // 3 columns with the header items, 2 rows, both headers hidden.
    static QTableWidget *tradeTable(QWidget *parent, const char *name);

    static const char kCaptionStyle[];
    static const char kValueStyle[];
};

template<typename Receiver>
void KXOrganSheet::loadProfile(const QString &organId, Receiver *receiver,
                               void (Receiver::*slot)(std::unique_ptr<ApiResponse<OrganFullInfoBody>>),
                               std::function<bool()> stillShows, std::function<void(const QString &)> showError)
{
    const int id = organId.toInt();
    ReadAnswer::inPlace(receiver,
                        [showError = std::move(showError)](const WriteVerdict &verdict) {
                            showError(loadErrorText(verdict));
                        })
            .about(std::move(stillShows))
            .fetchTo(
                    [id]() {
                        auto response = std::make_unique<ApiResponse<OrganFullInfoBody>>();
                        ApiService::instance()->getOrganFullInfo(id, response.get());
                        return response;
                    },
                    slot);
}
