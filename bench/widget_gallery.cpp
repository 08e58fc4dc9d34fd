// Renders one picture of each kind of client widget to PNG files in a
// folder, so that a person can look at them all at once; then reads every
// file back and fails when one is missing or blank (a single colour).
//
// Usage: widget_gallery <output folder>
// Runs under the offscreen platform unless QT_QPA_PLATFORM says otherwise.

#include "business/constants/KXBusiStatics.h"
#include "business/widgets/CPageWidget.h"
#include "business/widgets/CPushButtonLicense.h"
#include "business/widgets/CPushButtonOnlineState.h"
#include "business/widgets/CPushButtonSelect.h"
#include "business/widgets/CTableView.h"
#include "business/widgets/CTabWidget.h"
#include "business/widgets/CTextEdit.h"
#include "business/widgets/CTRVDialogTemplate.h"
#include "business/widgets/CWidgetBase.h"
#include "business/widgets/delegates/CAddItemDelegate.h"
#include "business/widgets/delegates/CAddOtherItemDelegate.h"
#include "business/widgets/delegates/CAddressOperationDelegate.h"
#include "business/widgets/delegates/CCarSeriesDelegate.h"
#include "business/widgets/delegates/CChangeOperationTxtDelegate.h"
#include "business/widgets/delegates/CCheckItemDelegate.h"
#include "business/widgets/delegates/CDelItemDelegate.h"
#include "business/widgets/delegates/CMoreOperationDelegate.h"
#include "business/widgets/delegates/ContactRoles.h"
#include "business/widgets/delegates/COperationOtherDelegate.h"
#include "business/widgets/delegates/CRadioItemDelegate.h"
#include "business/widgets/delegates/CRadioTextItemDelegate.h"
#include "business/widgets/delegates/CStaffNickDelegate.h"
#include "business/widgets/delegates/CSystemInfoRichTextDelegate.h"
#include "business/widgets/delegates/CUserDetailInfoDelegate.h"
#include "business/widgets/delegates/CUserSimpleInfoDelegate.h"
#include "business/widgets/editors/CComboBoxFrame.h"
#include "business/widgets/editors/CComboBoxLogin.h"
#include "business/widgets/editors/CComboBoxSearchObject_200_30.h"
#include "business/widgets/editors/CInputEdit.h"
#include "business/widgets/editors/CLineEditSearch.h"
#include "business/widgets/EnclosureWidget.h"
#include "business/widgets/FlowLayout.h"
#include "business/widgets/KXAvatar.h"
#include "business/widgets/KXToolTip.h"
#include "business/widgets/KXWidgetStyles.h"
#include "business/widgets/QIconMenuButton.h"
#include "business/widgets/QIconPushButton.h"
#include "business/widgets/QLightBoxWidget.h"
#include "business/widgets/TGPlainTextEdit.h"

#include <QApplication>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <memory>

namespace {

// Stands for the contact table model: every row shows the same contact.
class CFriendDataBaseModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    // The length of m_heights is the row count, so the constructor fixes the number of rows; each
    // starts 50 pixels high.
    explicit CFriendDataBaseModel(const QMap<int, QVariant> &roles, int rows = 3) : m_roles(roles), m_heights(rows, 50) {}
    // A valid parent has no children, here and in columnCount, which keeps the model a flat table.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : m_heights.size(); }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override { return parent.isValid() ? 0 : 1; }
    QVariant data(const QModelIndex &index, int role) const override
    {
        if (role == Qt::SizeHintRole)
            return QSize(0, m_heights[index.row()]);
        // These two roles can differ by row. The key role + 1000 * (row + 1) is tried first, then
        // the plain role. With contactRoles(), AddState has entries at +2000 and +3000: row 0
        // finds nothing at +1000 and falls back to 2, row 1 gets 1 and row 2 gets 8. A new role
        // that must vary by row has to be added to this condition, or its offset entries are never
        // looked up.
        if (role == ContactRoles::Checked || role == ContactRoles::AddState)
            return m_roles.contains(role + 1000 * (index.row() + 1)) ? m_roles.value(role + 1000 * (index.row() + 1))
                                                                     : m_roles.value(role);
        return m_roles.value(role);
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Row heights are the one thing that can be changed. The new height comes back from data()
        // as the size hint, and dataChanged tells the view to ask again. The index is used
        // unchecked, so it must be a valid one of this model.
        if (role != Qt::SizeHintRole)
            return false;
        m_heights[index.row()] = value.toInt();
        emit dataChanged(index, index);
        return true;
    }

private:
    // Values by role, with the entries for single rows stored under the offset keys that data()
    // works out.
    QMap<int, QVariant> m_roles;
    // One height per row; its size also answers rowCount().
    QVector<int> m_heights;
};

using Maker = std::function<QWidget *()>;

// Builds a table of one column drawn by the delegate that make returns. The caller receives the
// view without a parent and has to delete it; the model and the delegate are children of the view
// and go with it.
QWidget *delegateTable(const std::function<CStyledItemDelegate *(QObject *)> &make, QMap<int, QVariant> roles,
                       int width = 240)
{
    auto *view = new CTableView;
    auto *model = new CFriendDataBaseModel(roles);
    // setModel() does not take ownership, so without this parent the model would outlive its view
    // and leak.
    model->setParent(view);
    view->setModel(model);
    view->header()->hide();
    // The view is passed as the delegate's parent for the same reason: setItemDelegateForColumn()
    // does not take ownership either.
    auto *delegate = make(view);
    delegate->drawBottomBorder(true);
    view->setItemDelegateForColumn(0, delegate);
    view->installColumnWidth({-1});
    // At their starting height the three rows need 3 * 50 = 150 pixels, which fits into the 160
    // given here.
    view->resize(width + 2, 160);
    return view;
}

// The contact shared by the delegate pictures. Keys with an added multiple of 1000 belong to one
// row: Checked + 2000 is row 1, so the middle row is checked, while the other two find neither an
// offset nor a plain entry and return an invalid value, which reads as false.
QMap<int, QVariant> contactRoles()
{
    using R = ContactRoles::Role;
    return {{R::Name, QStringLiteral("张三")},
            {R::Detail, QStringLiteral("武汉汽配城 12 号")},
            {R::NameColor, QStringLiteral("#222222")},
            {R::DetailColor, QStringLiteral("#999999")},
            {R::AvatarPath, ORGANIZATION_BIG_AVATAR},
            {R::AvatarKind, 7},
            {R::Presence, 1},
            {R::ShowBossMark, true},
            {R::CheckedText, QStringLiteral("已选")},
            {R::CheckedColor, QStringLiteral("#29a1f7")},
            {R::UncheckedText, QStringLiteral("未选")},
            {R::UncheckedColor, QStringLiteral("#999999")},
            {R::DetailFill, QStringLiteral("#f3f5f7")},
            {R::Checked + 2000, true},
            {R::AddState, 2},
            {R::AddState + 2000, 1},
            {R::AddState + 3000, 8}};
}

// Turns a delegate class into a maker. D must derive from CStyledItemDelegate and have a
// constructor that takes the parent object.
template<typename D>
Maker table(QMap<int, QVariant> roles = contactRoles(), int width = 240)
{
    // Roles and width are captured by value because the maker runs long after this function has
    // returned; references to its parameters would dangle by then.
    return [roles, width] { return delegateTable([](QObject *p) { return new D(p); }, roles, width); };
}

// Compares every pixel with the top left one and stops at the first that differs, so a single odd
// pixel is enough to pass. A null image, which is what QImage gives for a file it cannot load,
// counts as blank and must be caught before pixel(0, 0) is read.
bool blank(const QImage &image)
{
    if (image.isNull())
        return true;
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (image.pixel(x, y) != first)
                return false;
        }
    }
    return true;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to come before QApplication is constructed, since that is when Qt picks the platform
    // plugin. A value already set by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Checked after QApplication is made, because it takes the options it knows, such as -style,
    // out of argc and argv. What remains should be the program name and the folder.
    if (argc != 2) {
        std::fprintf(stderr, "usage: widget_gallery <output folder>\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    // An existing folder is fine: mkpath() then succeeds, and pictures of the same name are
    // overwritten.
    if (!QDir().mkpath(folder)) {
        std::fprintf(stderr, "widget_gallery: cannot make %s\n", argv[1]);
        return 1;
    }
    loadAvatarMasks();

    // A copy in which only the detail text changes, into three parts divided by carriage returns;
    // the other delegates keep the plain address.
    QMap<int, QVariant> carSeries = contactRoles();
    carSeries[ContactRoles::Detail] = QStringLiteral("A4L\rA6L\rQ5 Q7 TT 全系");
    // Each entry pairs a file name without its ending with a maker. Names must differ, or a later
    // picture would overwrite an earlier one. Makers are not run while the list is built but one
    // by one in the loop below, and each must return a new widget without a parent, because the
    // loop deletes it.
    const QList<QPair<QString, Maker>> gallery = {
        {"page_without_data", [] {
             auto *page = new CWidgetBase;
             page->resize(320, 240);
             page->setWithoutDataKind(3);
             page->showWithoutDataWnd();
             return page;
         }},
        {"dialog", [] {
             auto *dialog = new CTRVDialogTemplate<qss_dialog_universal, 0, 0>;
             dialog->setTitle(QStringLiteral("新增标签"));
             dialog->resize(400, 180);
             return dialog;
         }},
        {"pager", [] {
             auto *pager = new CPageWidget;
             pager->resize(520, 40);
             pager->setPageInfo(200, 10, 7);
             return pager;
         }},
        {"text_edit", [] {
             auto *edit = new CTextEdit;
             edit->setPlainText(QStringLiteral("一段说明文字"));
             edit->resize(240, 80);
             return edit;
         }},
        {"delegate_delete", table<CDelItemDelegate>(contactRoles(), 120)},
        {"delegate_send_message", table<COperationOtherDelegate>(contactRoles(), 120)},
        {"delegate_accept", table<CAddItemDelegate>(contactRoles(), 120)},
        {"delegate_add_other", table<CAddOtherItemDelegate>(contactRoles(), 140)},
        {"delegate_more_operations", table<CMoreOperationDelegate>()},
        {"delegate_change_operations", table<CChangeOperationTxtDelegate>()},
        {"delegate_address_operations", table<CAddressOperationDelegate>(contactRoles(), 160)},
        {"delegate_check", table<CCheckItemDelegate>(contactRoles(), 40)},
        {"delegate_radio", table<CRadioItemDelegate>(contactRoles(), 40)},
        {"delegate_radio_text", table<CRadioTextItemDelegate>(contactRoles(), 120)},
        {"delegate_contact_simple", table<CUserSimpleInfoDelegate>()},
        {"delegate_contact_detail", table<CUserDetailInfoDelegate>()},
        {"delegate_system_info", table<CSystemInfoRichTextDelegate>()},
        {"delegate_staff_nick", table<CStaffNickDelegate>()},
        {"delegate_car_series", table<CCarSeriesDelegate>(carSeries, 300)},
        {"combo_frame", [] {
             auto *frame = new CComboBoxFrame;
             frame->m_provinceCombo->addItems({QStringLiteral("湖北省")});
             frame->m_cityCombo->addItems({QStringLiteral("武汉市")});
             frame->m_regionCombo->addItems({QStringLiteral("洪山区")});
             frame->resize(300, 36);
             return frame;
         }},
        {"combo_login", [] {
             auto *combo = new CComboBoxLogin;
             combo->insertItemData(0, QStringLiteral("13800000000"));
             combo->resize(280, 46);
             return combo;
         }},
        {"combo_search", [] {
             auto *combo = new CComboBoxSearchObject_200_30;
             combo->addItems({QStringLiteral("奥迪"), QStringLiteral("宝马")});
             combo->setCurrentIndex(1);
             return combo;
         }},
        {"line_edit_search", [] {
             auto *edit = new CLineEditSearch;
             edit->setText(QStringLiteral("搜索"));
             edit->resize(200, 30);
             return edit;
         }},
        {"input_edit", [] {
             auto *edit = new CInputEdit;
             edit->setText(QStringLiteral("关键字"));
             edit->resize(200, 30);
             return edit;
         }},
        {"plain_text_viewer", [] {
             auto *viewer = new TGPlainTextEdit;
             viewer->setPlainText(QStringLiteral("2026-12-17 登录成功\n2026-12-17 连接服务器"));
             viewer->resize(400, 160);
             viewer->findDlgShow();
             return viewer;
         }},
        {"icon_menu_button", [] {
             auto *button = new QIconMenuButton;
             button->resize(50, 60);
             button->SetIcon(ORGANIZATION_SMALL_AVATAR, ORGANIZATION_SMALL_AVATAR, QString(), 30);
             button->SetText(QStringLiteral("消息"), QStringLiteral("QLabel{color:#222222;}"), QString(), QString());
             button->SetMsgNum(12);
             return button;
         }},
        {"icon_push_button", [] {
             auto *button = new QIconPushButton;
             button->SetIcon(QStringLiteral(":/Resources/mine/additem.png"), QString(), QString(), 16);
             button->SetText(QStringLiteral("添加"), QString(), QString(), QString());
             button->resize(80, 30);
             return button;
         }},
        {"avatar_letter", [] {
             auto *avatar = new KXAvatar(1, {QStringLiteral("nobody")});
             avatar->setFixedSize(40, 40);
             return avatar;
         }},
        {"avatar_logo", [] {
             auto *avatar = new KXAvatar(2, {QStringLiteral("1")});
             avatar->setFixedSize(40, 40);
             return avatar;
         }},
        {"tool_tip", [] { return new KXToolTip(1, QStringLiteral("查看聊天记录")); }},
        {"tab_widget", [] {
             auto *tabs = new CTabWidget;
             tabs->addTab(new QLabel(QStringLiteral("会话")), QStringLiteral("会话"));
             tabs->addTab(new QLabel(QStringLiteral("群组")), QStringLiteral("群组"));
             tabs->resize(320, 120);
             return tabs;
         }},
        {"buttons", [] {
             // The row is the widget that is returned and owned by the loop; the buttons become
             // its children through the layout. One select button is checked and the other is not,
             // so both states are in the same picture.
             auto *row = new QWidget;
             auto *layout = new FlowLayout(row, 4, 8, 8);
             auto *select = new CPushButtonSelect(QStringLiteral("汽配"));
             select->setItemChecked(true);
             layout->addWidget(select);
             layout->addWidget(new CPushButtonSelect(QStringLiteral("维修")));
             layout->addWidget(new CPushButtonOnlineState);
             layout->addWidget(new CPushButtonLicense);
             row->resize(260, 90);
             return row;
         }},
        {"attachment_chip", [] {
             auto *chip = new EnclosureWidget;
             chip->setEnclosureInfo(QString(), QStringLiteral("客户名单.xlsx"));
             return chip;
         }},
        {"light_box", [] {
             auto *page = new QWidget;
             page->resize(240, 120);
             auto *text = new QLabel(QStringLiteral("成员列表"), page);
             text->move(20, 20);
             // The box is a child of the page, so grabbing the page includes it. It is created
             // after the label and is therefore stacked above it.
             auto *box = new QLightBoxWidget(page);
             auto *layout = new QVBoxLayout(box);
             layout->addWidget(new QLabel(QStringLiteral("加载中…")), 0, Qt::AlignCenter);
             // The page is shown here already, so that the box is shown on a visible parent; the
             // loop's own show() then changes nothing.
             page->show();
             box->show();
             return page;
         }},
    };

    int failures = 0;
    // A failed picture is counted and the loop goes on, so one run reports every failure.
    for (const auto &entry : gallery) {
        // Deletes the widget with all its children at the end of the round, also when continue
        // leaves it early.
        std::unique_ptr<QWidget> widget(entry.second());
        widget->show();
        // Lets the pending show, layout and paint events run before the picture is taken.
        QApplication::processEvents();
        // Tables get three more rounds. repaint() draws at once, and processEvents() then handles
        // what that drawing has posted, so a row height written through the model while painting
        // is laid out before the next round. For any other widget the cast gives null and this is
        // skipped.
        if (auto *view = dynamic_cast<CTableView *>(widget.get()))
            for (int i = 0; i < 3; ++i) { view->viewport()->repaint(); QApplication::processEvents(); }
        const QString file = folder + QLatin1Char('/') + entry.first + QStringLiteral(".png");
        if (!widget->grab().save(file, "PNG")) {
            std::fprintf(stderr, "widget_gallery: cannot write %s\n", qPrintable(file));
            ++failures;
            continue;
        }
        // The file is read back from disk instead of testing the grabbed pixmap, so a file that
        // was saved but cannot be loaded fails too.
        if (blank(QImage(file))) {
            std::fprintf(stderr, "widget_gallery: %s is blank\n", qPrintable(file));
            ++failures;
        }
    }
    std::printf("widget_gallery %d pictures in %s, %d failed\n", int(gallery.size()), qPrintable(folder), failures);
    return failures == 0 ? 0 : 1;
}

#include "widget_gallery.moc"
