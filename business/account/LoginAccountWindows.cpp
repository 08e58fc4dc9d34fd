#include "business/account/LoginAccountWindows.h"

#include "business/account/CForgetpasswordWnd.h"
#include "business/account/CRegisteraccountWnd.h"
#include "business/organisations/EditProductCategory.h"
#include "platform/core/KXLoginInfo.h"
#include "ui/KXModalDialog.h"

namespace LoginAccountWindowsLocal {

// The category editor over the registration's current choice; the choice is
// replaced, in ascending id order, only when the user confirmed.
bool runCategoryEditor(QWidget *parent, QList<OrganCategoryInfo> &categories)
{
    KXModalDialog<EditProductCategory> editor(new EditProductCategory(parent));
    editor->getInitParam(categories);
    if (editor.exec() != QDialog::Accepted)
        return false;
    categories.clear();
    const QMap<int, QString> chosen = editor->getSelectedCategorys();
    for (auto it = chosen.cbegin(); it != chosen.cend(); ++it) {
        OrganCategoryInfo category;
        category.id = it.key();
        category.categoryName = it.value();
        categories.append(category);
    }
    return true;
}

} // namespace LoginAccountWindowsLocal

bool LoginAccountWindows::runRegistration(QWidget *parent, const QString &phone, const QString &code,
                                          const QString &verId, KXLoginInfo *login, Offer offer)
{
    KXModalDialog<CRegisteraccountWnd> window(new CRegisteraccountWnd(parent));
    window->setCategoryEditor(LoginAccountWindowsLocal::runCategoryEditor);
    // Closed before the service answered: the account it registered is
    // offered by the login dialog instead of being lost.
    window->setRegisteredLater([offer = std::move(offer)](const KXLoginInfo &account) {
        if (offer)
            offer(account.getID(), account.getPassword(),
                  QStringLiteral("账号注册成功！账号%1已填入登录窗口，请登录。").arg(account.getID()));
    });
    if (!phone.isEmpty())
        window->setVerifiedPhone(phone, code, verId);
    if (window.exec() != QDialog::Accepted)
        return false;
    window->fillLoginInfo(*login);
    return true;
}

void LoginAccountWindows::runPasswordReset(QWidget *parent, Offer offer)
{
    KXModalDialog<CForgetpasswordWnd> window(new CForgetpasswordWnd(parent));
    window->setChangedLater([offer = std::move(offer)](const QString &phone) {
        if (offer)
            offer(phone, QString(), QStringLiteral("密码修改成功，请使用新密码登录！"));
    });
    window.exec();
}
