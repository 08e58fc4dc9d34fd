/*
 * Builds a fixed-size pop-up with three rows of labels and fills it from background requests. Each
 * setOrganId call numbers its request and stores the number in the response object; onInfoLoaded
 * compares it with the newest number before it touches a label, so replies may come back in any
 * order. The shadow is handled apart from this, whenever the native window handle changes.
 */
#include "business/widgets/StrictSelectInfoWnd.h"

#include "business/api/ApiService.h"
#include "business/services/ReadAnswer.h"
#include "business/widgets/KXPopupShadow.h"
#include "ui/KXUiUtils.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char kSerialKey[] = "serial";

QLabel *plainLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    // A QLabel guesses the format of its text by default; with plain text fixed, a name that looks
    // like markup is shown letter for letter.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

StrictSelectInfoWnd::StrictSelectInfoWnd(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("StrictSelectInfoWnd"));
    setWindowTitle(QStringLiteral("StrictSelectInfoWnd"));
    auto *column = new QVBoxLayout(this);
    column->setSpacing(6);
    column->setContentsMargins(11, 11, 11, 11);

    auto *nameRow = new QHBoxLayout();
    nameRow->setSpacing(8);
    m_organName = plainLabel(QStringLiteral("labelOrganName"), QStringLiteral("机构名称"), this);
    m_organName->setMaximumHeight(30);
    QFont bold = m_organName->font();
    bold.setPointSize(11);
    bold.setBold(true);
    m_organName->setFont(bold);
    auto *badge = plainLabel(QStringLiteral("labelStrict"), QString(), this);
    badge->setFixedSize(40, 30);
    badge->setStyleSheet(QStringLiteral("QLabel{border-image:url(:/Resources/friendpage/selection_1.png)}"));
    nameRow->addWidget(m_organName);
    nameRow->addWidget(badge);
    nameRow->addStretch();
    column->addLayout(nameRow);

    auto *depositRow = new QHBoxLayout();
    depositRow->setSpacing(6);
    QLabel *depositCaption = plainLabel(QStringLiteral("label"), QStringLiteral("保证金基数："), this);
    depositCaption->setFixedHeight(30);
    m_baseDeposit = plainLabel(QStringLiteral("labelBaseDeposit"), QString(), this);
    depositRow->addWidget(depositCaption);
    depositRow->addWidget(m_baseDeposit);
    depositRow->addStretch();
    column->addLayout(depositRow);

    auto *scopeRow = new QHBoxLayout();
    scopeRow->setSpacing(6);
    QLabel *scopeCaption = plainLabel(QStringLiteral("label2"), QStringLiteral("严选范围："), this);
    scopeCaption->setFixedHeight(30);
    scopeCaption->setMaximumWidth(60);
    m_scope = plainLabel(QStringLiteral("labelScope"), QString(), this);
    // The window's width is fixed, so a long scope has to continue on further lines.
    m_scope->setWordWrap(true);
    scopeRow->addWidget(scopeCaption);
    scopeRow->addWidget(m_scope);
    column->addLayout(scopeRow);
    // Takes up the spare height, so the three rows stay together at the top.
    column->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
    initWidget();
}

StrictSelectInfoWnd::StrictSelectInfoWnd(int organId, QWidget *parent)
    : StrictSelectInfoWnd(parent)
{
    setOrganId(organId);
}

void StrictSelectInfoWnd::initWidget()
{
    setFixedSize(260, 150);
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setStyleSheet(QStringLiteral("StrictSelectInfoWnd{background-color:#ffffff;border:1px solid #d3dce6;}"));
}

void StrictSelectInfoWnd::setOrganId(int organId)
{
    // In the background: rows of many badges would otherwise hold the window
    // for one request each while a list is filled.
    auto *response = new ApiResponse<StrictSelectionInfo>();
    // Calls for organisations 5 and then 7 get serials 1 and 2. If the reply for 5 comes last, it
    // carries 1 while m_requested is 2, and is dropped. Asking for the same organisation twice
    // also gives two serials.
    response->getUserMap().insert(QLatin1String(kSerialKey), ++m_requested);
    ReadAnswer::quiet(this, "the badge's window keeps the texts it shows").fetchTo(
            [organId, response]() {
                ApiService::instance()->getStrictSelectionInfo(organId, response);
                return response;
            },
            &StrictSelectInfoWnd::onInfoLoaded);
}

void StrictSelectInfoWnd::onInfoLoaded(std::unique_ptr<ApiResponse<StrictSelectionInfo>> reply)
{
    // A missing serial would read as 0, which matches no request, as the first one gets 1.
    const bool newest = reply->getUserMap().value(QLatin1String(kSerialKey)).toInt() == m_requested;
    if (newest) {
        const StrictSelectionInfoExt &info = reply->getBody().strictSelectionInfoExt;
        SetPlainText(m_organName, info.organName);
        SetPlainText(m_baseDeposit, info.baseDeposit);
        SetPlainText(m_scope, info.scope);
    }
}

bool StrictSelectInfoWnd::event(QEvent *event)
{
    // Qt creates the native window late and may replace it. This event comes when the handle
    // changes, so the shadow is attached to the current window.
    if (event->type() == QEvent::WinIdChange)
        KXPopupShadow{50, 20, 8}.attach(m_shadow, this);
    return QWidget::event(event);
}
