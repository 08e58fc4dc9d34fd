/*
 * Builds the widgets of a searchable drop-down and leaves their behaviour to derived classes:
 * nothing is connected here, and no code here opens the pop-up or picks a row. The constructor
 * runs InitWindow, which creates the closed field inside this frame and the search field and list
 * inside a separate window. Derived classes work on these widgets through the protected members,
 * other code through the accessors.
 */
#pragma once

#include "business/widgets/editors/CComboBoxPopFrame.h"
#include "business/widgets/editors/CLineEdit.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "business/widgets/editors/CPopUpListWidget.h"
#include "business/widgets/KXWidgetStyles.h"

#include <QFrame>
#include <QGroupBox>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

// A drop-down with a search field, Width by Height when closed: a read-only
// edit showing the chosen row, a drop-down button and a separate pop-up
// window with the search field above the rows. The combo does not filter:
// its owner rebuilds the rows when the search field's text changes.
template<int Width, int Height>
class CComboBoxSearch : public QFrame
{
public:
    explicit CComboBoxSearch(QWidget *parent = nullptr) : QFrame(parent)
    {
        InitWindow();
        setStyleSheet(QStringLiteral(".QFrame{background-color:#F9FAFC;border:0px;}"));
    }
    // The pop-up is created without a parent, so Qt's object tree does not free it with this
    // frame. Deleting it also frees the search box and the list, which are created as its
    // children.
    ~CComboBoxSearch() override { delete m_popup; }

    // Meant to run once, from the constructor: another call would create a second set of widgets
    // and lose the pointer to the first pop-up.
    void InitWindow()
    {
        setFixedSize(Width, Height);
        m_displayEdit = new CLineEdit(this);
        m_displayEdit->setReadOnly(true);
        m_displayEdit->setFixedSize(Width, Height);
        m_displayEdit->setStyleSheet(QStringLiteral(
            "CLineEdit{background:#f9fafc;border:1px solid #d3dce6;padding-right:28px;padding-left:4px;"
            "color:#222222;font:14px;}"
            "CLineEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"
            "CLineEdit:disabled{background:#f3f5f7;border:1px solid #d3dce6;color:#c9d0d5;}"));
        m_dropButton = new QPushButton(m_displayEdit);
        // With Width 200 the button covers x = 176 to 199. The edit's right padding of 28 px is
        // wider than the button's 24, so long text does not run beneath it.
        m_dropButton->setGeometry(Width - 24, 0, 24, Height);
        // Focus meant for the button goes to this frame instead.
        m_dropButton->setFocusProxy(this);
        m_dropButton->setStyleSheet(QStringLiteral(
            "QPushButton{margin:3px 0px 3px 0px;border-image:url(:/Resources/login/drop-down_nor.png);}"
            "QPushButton:hover{border-image:url(:/Resources/login/drop-down_hover.png);}"
            "QPushButton:pressed{border-image:url(:/Resources/login/drop-down_press.png);}"));

        m_popup = new CComboBoxPopFrame;
        m_popup->hide();
        m_searchBox = new QGroupBox(m_popup);
        m_searchBox->setFixedHeight(m_searchBoxHeight);
        m_searchBox->setStyleSheet(QStringLiteral(".QGroupBox{background-color:transparent;border:0px;}"));
        auto *searchLayout = new QVBoxLayout(m_searchBox);
        searchLayout->setContentsMargins(4, 4, 4, 4);
        m_searchEdit = new CLineEditSearch(m_searchBox);
        m_searchEdit->setStyleSheet(QStringLiteral(
            "QLineEdit{background:#f9fafc;border:1px solid #d3dce6;padding-right:20px;padding-left:4px;"
            "color:#222222;font:14px;}"
            "QLineEdit:focus{background:#ffffff;border:1px solid #20a0ff;}"));
        searchLayout->addWidget(m_searchEdit);
        m_itemList = new CPopUpListWidget(m_popup);
        // The item height of 30 px must agree with the row height a derived class uses to size the
        // pop-up; otherwise rows are cut off or a gap remains.
        m_itemList->setStyleSheet(QStringLiteral(
            "QListWidget{border:none;font:14px;background:#ffffff;color:#222222;outline:none;}"
            "QListWidget::item{height:30px;background:#ffffff;}"
            "QListWidget::item:selected,QListWidget::item:hover{background:#c8e5fb;}"));
        m_itemList->verticalScrollBar()->setStyleSheet(QString::fromLatin1(qss_scrollbar_thin));
        m_popup->addWidget(m_searchBox);
        m_popup->addWidget(m_itemList);
    }

    CLineEdit *displayEdit() const { return m_displayEdit; }
    QPushButton *dropButton() const { return m_dropButton; }
    CComboBoxPopFrame *popup() const { return m_popup; }
    CPopUpListWidget *itemList() const { return m_itemList; }

    // Public so that the owner can connect to its text changes and rebuild the rows.
    CLineEditSearch *m_searchEdit = nullptr;

protected:
    CLineEdit *m_displayEdit = nullptr;
    QPushButton *m_dropButton = nullptr;
    CComboBoxPopFrame *m_popup = nullptr;
    // Holds the rows and, as its current row, the choice.
    CPopUpListWidget *m_itemList = nullptr;
    QGroupBox *m_searchBox = nullptr;
    // The 4 px margins above and below leave 30 of these 38 px for the search field. Derived
    // classes add this height to that of the rows.
    int m_searchBoxHeight = 38;
};
