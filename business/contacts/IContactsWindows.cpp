#include "business/contacts/IContactsWindows.h"

#include "business/contacts/CAddFriendItemWidget.h"
#include "business/context/DataContext.h"
#include "ui/KXUiUtils.h"

#include <QHash>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>

namespace {

// The click handler of the plain row tells its two actions apart by the button's text. These
// strings therefore have to equal the action texts that CAddFriendItemWidget::relationFor returns;
// a click on a button with any other text does nothing.
const QString kAdd = QStringLiteral("添加");
const QString kTalk = QStringLiteral("沟通");

// A found organisation with its action, and nothing of the full row's look.
class PlainFoundOrganRow : public QWidget
{
public:
    // The row is incomplete after construction: state label and button stay empty until setState
    // is called, which createFoundOrganRow does at once. onOperator must hold a function, since a
    // click calls it without a test.
    PlainFoundOrganRow(int organId, const QString &name, const QString &detail,
                       IContactsWindows::RowOperator onOperator)
        : m_organId(organId), m_onOperator(std::move(onOperator))
    {
        setFixedHeight(60);
        auto *layout = new QHBoxLayout(this);
        auto *texts = new QVBoxLayout;
        auto *nameLabel = new QLabel(this);
        SetPlainText(nameLabel, name);
        nameLabel->setToolTip(PlainToolTip(name));
        texts->addWidget(nameLabel);
        auto *detailLabel = new QLabel(this);
        SetPlainText(detailLabel, detail);
        texts->addWidget(detailLabel);
        layout->addLayout(texts, 1);
        m_state = new QLabel(this);
        m_button = new QPushButton(this);
        layout->addWidget(m_state);
        layout->addWidget(m_button);
        QObject::connect(m_button, &QPushButton::clicked, this, [this] {
            // The text is read at the moment of the click, so a row changed by setState reports
            // its new action without being reconnected.
            const QString text = m_button->text();
            if (text == kAdd || text == kTalk)
                m_onOperator(this, text == kAdd ? 0 : 1, m_organId);
        });
    }

    void setState(int operatorType)
    {
        QString state;
        QString action;
        // The own organisation is recognised by its id, whatever operatorType says. Its action
        // stays empty, which hides the button below.
        if (m_organId == DataContext::getMyself().organID) {
            state = QStringLiteral("自己");
        } else {
            const CAddFriendItemWidget::Relation relation = CAddFriendItemWidget::relationFor(operatorType);
            state = relation.state;
            action = relation.action;
        }
        SetPlainText(m_state, state);
        m_state->setVisible(!state.isEmpty());
        m_button->setText(action);
        m_button->setVisible(!action.isEmpty());
    }

private:
    int m_organId;
    IContactsWindows::RowOperator m_onOperator;
    QLabel *m_state = nullptr;
    QPushButton *m_button = nullptr;
};

// Like the three holders after it, this returns a static that is built on first use, so a setter
// works even if it runs while other global objects are still being initialised.
QHash<int, IContactsWindows::PageMaker> &standInPageMakers()
{
    static QHash<int, IContactsWindows::PageMaker> makers;
    return makers;
}

IContactsWindows::OrganDetailsOpener &standInOrganDetailsOpener()
{
    static IContactsWindows::OrganDetailsOpener opener;
    return opener;
}

IContactsWindows::StaffChooser &standInStaffChooser()
{
    static IContactsWindows::StaffChooser chooser;
    return chooser;
}

IContactsWindows::PayAccountsShower &standInPayAccountsShower()
{
    static IContactsWindows::PayAccountsShower shower;
    return shower;
}

// The methods without a configurable function return 0 or false, which callers read as a cancelled
// dialog. They also leave their callbacks uncalled, so nothing is reported as saved or chosen.
class StandInWindows : public IContactsWindows
{
public:
    QWidget *createPage(Page page) override
    {
        // value() yields an empty function for a page without a maker, and the placeholder is made
        // instead. Either way the caller receives the page and has to give it a parent or delete
        // it.
        const PageMaker maker = standInPageMakers().value(int(page));
        return maker ? maker() : new QWidget;
    }
    int chooseStaff(QWidget *parent, const QString &organId) override
    {
        const StaffChooser &chooser = standInStaffChooser();
        return chooser ? chooser(parent, organId) : 0;
    }
    int editOfflineOrgan(QWidget *, const QString &, int, const CimOrganInfo &, const std::function<void()> &,
                         QWidget *) override
    {
        return 0;
    }
    int importOfflineOrgans(QWidget *) override { return 0; }
    int showPayAccounts(QWidget *parent, int organId) override
    {
        const PayAccountsShower &shower = standInPayAccountsShower();
        return shower ? shower(parent, organId) : 0;
    }
    bool chooseFriendGroup(QWidget *, const std::function<void(int)> &) override { return false; }
    QWidget *createFoundOrganRow(int organId, const QString &organName, int, bool, const QString &detail,
                                 int operatorType, const RowOperator &onOperator) override
    {
        auto *row = new PlainFoundOrganRow(organId, organName, detail, onOperator);
        row->setState(operatorType);
        return row;
    }
    void setFoundOrganRowState(QWidget *row, int operatorType) override
    {
        // A null row, or one made by another implementation, gives null here and is left alone.
        // The row class has no Q_OBJECT macro, so qobject_cast could not be used in its place.
        if (auto *plain = dynamic_cast<PlainFoundOrganRow *>(row))
            plain->setState(operatorType);
    }
};

StandInWindows g_standIn;
IContactsWindows *g_windows = nullptr;

} // namespace

bool IContactsWindows::chooseFriendGroupThen(QWidget *parent, const PendingFollowUp &followUp)
{
    // A chooser that shows no reply has nothing to wait for.
    return chooseFriendGroup(parent, [&followUp](int groupId) { followUp(groupId, [] {}); });
}

void IContactsWindows::install(IContactsWindows *windows)
{
    // Only the pointer is kept, so the object has to outlive its use here; install null before
    // destroying it.
    g_windows = windows;
}

IContactsWindows *IContactsWindows::current()
{
    return g_windows ? g_windows : &g_standIn;
}

void IContactsWindows::setPageMaker(Page page, const PageMaker &maker)
{
    // Setting a page again replaces its earlier maker. Pages already made are not affected.
    standInPageMakers().insert(int(page), maker);
}

void IContactsWindows::setOrganDetailsOpener(const OrganDetailsOpener &opener)
{
    standInOrganDetailsOpener() = opener;
}

void IContactsWindows::showOrganDetails(QWidget *parent, int organId)
{
    if (standInOrganDetailsOpener())
        standInOrganDetailsOpener()(parent, organId);
}

void IContactsWindows::setStaffChooser(const StaffChooser &chooser)
{
    standInStaffChooser() = chooser;
}

void IContactsWindows::setPayAccountsShower(const PayAccountsShower &shower)
{
    standInPayAccountsShower() = shower;
}
