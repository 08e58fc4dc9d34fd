/*
 * Builds one fixed-size list row from a label and an icon button, and turns a click on that button
 * into a signal carrying the row's data. The constructor lays out the widgets first, then dresses
 * the button for its kind and connects slots by name, because both later steps need the button to
 * exist. Name, id and child count are stored at construction and handed on unchanged by the click
 * handler.
 */
#include "business/contacts/CategoryWidgetItem.h"
#include "ui/KXUiUtils.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace {

struct ButtonKind
{
    const char *image; // file stem under :/Resources/login/
    const char *toolTip;
};

ButtonKind buttonKind(int kind)
{
    switch (kind) {
    case 0:
        return {"add", "添加"};
    case 1:
        return {"expand", "展开"};
    default:
        return {"del", "删除"};
    }
}

QString buttonStyle(const QString &stem)
{
    return QStringLiteral("QPushButton{border:none;background:transparent;"
                          "border-image:url(:/Resources/login/%1-normal.png);}"
                          "QPushButton:hover{background:#E1EDF7;border-image:url(:/Resources/login/%1-hover.png);}"
                          "QPushButton:pressed{background:#C7E4F9;border-image:url(:/Resources/login/%1-press.png);}")
            .arg(stem);
}

} // namespace

CategoryWidgetItem::CategoryWidgetItem(QString name, int id, int childNum, int kind, QWidget *)
    : QWidget(nullptr), m_kind(kind), m_name(std::move(name)), m_id(id), m_childNum(childNum)
{
    buildForm();
    resize(180, 30);
    const ButtonKind look = buttonKind(m_kind);
    // Replaces the whole style sheet that buildForm gave the button; the two are not merged.
    m_button->setStyleSheet(buttonStyle(QString::fromLatin1(look.image)));
    m_button->setToolTip(QString::fromUtf8(look.toolTip));
    SetPlainText(m_nameLabel, m_name);
    // Connects the click by name: the slot on_productPushButton_clicked is matched to the child
    // whose object name is "productPushButton". It has to run after buildForm, and renaming either
    // side alone still compiles but leaves the button dead.
    QMetaObject::connectSlotsByName(this);
}

void CategoryWidgetItem::buildForm()
{
    setObjectName(QStringLiteral("CategoryWidgetItem"));
    setWindowTitle(QStringLiteral("CategoryListWidgetItem"));
    setFixedSize(172, 30);
    setStyleSheet(QStringLiteral("QWidget {width: 180;height: 30;}"));
    auto *outer = new QHBoxLayout(this);
    outer->setObjectName(QStringLiteral("horizontalLayout_2"));
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    auto *content = new QFrame(this);
    content->setObjectName(QStringLiteral("contentFrame"));
    content->setFixedHeight(30);
    content->setStyleSheet(QStringLiteral("QFrame{background:transparent;}"));
    outer->addWidget(content);
    auto *contentLayout = new QHBoxLayout(content);
    contentLayout->setObjectName(QStringLiteral("horizontalLayout_3"));
    contentLayout->setSpacing(0);
    contentLayout->setContentsMargins(0, 0, 0, 0);
    auto *row = new QHBoxLayout;
    row->setObjectName(QStringLiteral("horizontalLayout"));
    row->setSpacing(0);
    const QMargins defaults = row->contentsMargins();
    // Only the right margin changes, to 2 pixels; the other three keep the layout's own values.
    row->setContentsMargins(defaults.left(), defaults.top(), 2, defaults.bottom());
    contentLayout->addLayout(row);

    m_nameLabel = new QLabel(QStringLiteral("机油"), content);
    m_nameLabel->setObjectName(QStringLiteral("produceNameLabel"));
    m_nameLabel->setStyleSheet(QStringLiteral("QLabel{ font:14px; color:#282828; margin-left:4px;}"));
    row->addWidget(m_nameLabel);
    // The expanding spacer takes up the spare width, which keeps the button at the right edge
    // however short the name is.
    row->addSpacerItem(new QSpacerItem(91, 13, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_button = new QPushButton(content);
    m_button->setObjectName(QStringLiteral("productPushButton"));
    m_button->setFlat(true);
    m_button->setFixedSize(20, 20);
    m_button->setIconSize(QSize(20, 20));
    m_button->setCursor(Qt::PointingHandCursor);
    m_button->setStyleSheet(
            QStringLiteral("QPushButton{background:transparent;color:#222222;font:14px;radius:10px;}\n"));
    row->addWidget(m_button);
}

void CategoryWidgetItem::on_productPushButton_clicked()
{
    emit dealWithBtnOperation(m_name, m_id, m_childNum, this);
}
