#include "business/messages/NoticeViewForm.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace NoticeViewFormLocal {

const char kFrameStyle[] = ".QFrame{background-color:#f9fafc;border:0px;}";
const char kTitleStyle[] = ".QLabel{border:0px;background:transparent;color:#454545;font:bold 16px; }";

} // namespace NoticeViewFormLocal

QLabel *NoticeViewForm::build(QWidget *view, const QString &title, QAbstractItemView *itemView, bool tree)
{
    using namespace NoticeViewFormLocal;
    auto *grid = new QGridLayout(view);
    grid->setObjectName(QStringLiteral("gridLayout"));
    grid->setSpacing(0);
    grid->setContentsMargins(0, 0, 0, 0);
    auto *frameMain = new QFrame(view);
    frameMain->setObjectName(QStringLiteral("frameMain"));
    frameMain->setStyleSheet(QLatin1String(kFrameStyle));
    frameMain->setFrameShape(QFrame::StyledPanel);
    frameMain->setFrameShadow(QFrame::Raised);
    grid->addWidget(frameMain);

    auto *column = new QVBoxLayout(frameMain);
    column->setObjectName(QStringLiteral("verticalLayout"));
    column->setSpacing(0);
    column->setContentsMargins(tree ? 10 : 0, 0, 0, 0);
    auto *frameTitle = new QFrame(frameMain);
    frameTitle->setObjectName(QStringLiteral("frameTitle"));
    frameTitle->setFixedHeight(36);
    frameTitle->setStyleSheet(QLatin1String(kFrameStyle));
    auto *titleRow = new QHBoxLayout(frameTitle);
    titleRow->setObjectName(QStringLiteral("horizontalLayout_2"));
    titleRow->setSpacing(0);
    titleRow->setContentsMargins(tree ? 0 : 10, 8, 10, 6);
    QLabel *label = plainLabel(QStringLiteral("labelTitle"), title, frameTitle);
    label->setStyleSheet(QLatin1String(kTitleStyle));
    titleRow->addWidget(label);
    column->addWidget(frameTitle);
    itemView->setParent(frameMain);
    column->addWidget(itemView);
    return label;
}

QString NoticeViewForm::itemViewStyle(const QString &viewClass, int rowHeight)
{
    return QStringLiteral("%1{background:transparent;border:0px;font-size:12px;color:#666666;}"
                          "%1::item{min-height:%2px;color:#666666;}"
                          "%1::item:selected,%1::item:hover{background:transparent;}"
                          "QScrollBar:vertical{width:7px;background:transparent;border:0px;}"
                          "QScrollBar::handle:vertical{background:#dddddd;border-radius:3px;}"
                          "QScrollBar::add-line:vertical,QScrollBar::sub-line:vertical{height:0px;}")
            .arg(viewClass)
            .arg(rowHeight);
}

QLabel *NoticeViewForm::plainLabel(const QString &objectName, const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::PlainText);
    return label;
}
