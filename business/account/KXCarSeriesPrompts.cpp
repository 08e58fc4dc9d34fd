/*
 * Runs a choice through KXCarSeriesChoice::add and turns the outcome into a message box. The rules
 * stay in that class; only the wording and the question are here. Callers use the result to learn
 * whether the entries changed, and refresh their tables themselves.
 */
#include "business/account/KXCarSeriesPrompts.h"

#include "business/account/KXCarSeriesChoice.h"
#include "ui/CKXMessageBox.h"

namespace {

void carSeriesPromptsWarn(QWidget *parent, const char *title, const char *text)
{
    CKXMessageBox::warning(parent, QString::fromUtf8(title), QString::fromUtf8(text), CKXMessageBox::Ok,
                           CKXMessageBox::NoButton, true);
}

} // namespace

bool KXCarSeriesPrompts::add(QWidget *parent, KXCarSeriesChoice &choice, const QString &brandId,
                             const QString &makeId, const QString &makeName, const QString &seriesId,
                             const QString &seriesName)
{
    switch (choice.add(brandId, makeId, makeName, seriesId, seriesName)) {
    case KXCarSeriesChoice::Outcome::Added:
        // The entry is already stored at this point.
        return true;
    case KXCarSeriesChoice::Outcome::AllAlreadyChosen:
        carSeriesPromptsWarn(parent, "企业信息", "您已选择了该厂商的全车系，请重新选择！");
        return false;
    case KXCarSeriesChoice::Outcome::CoveredByAll:
        carSeriesPromptsWarn(parent, "企业信息", "您已选择了全车系，包含当前选择的车系！");
        return false;
    case KXCarSeriesChoice::Outcome::Duplicate:
        carSeriesPromptsWarn(parent, "企业", "您已经添加了该车系！");
        return false;
    case KXCarSeriesChoice::Outcome::ConfirmReplace:
        // Any answer but Yes leaves the entries untouched.
        if (CKXMessageBox::question(parent, QStringLiteral("企业信息"),
                                    QStringLiteral("选择全车系，该厂商的其他车系将会被清除，确认选择？"),
                                    CKXMessageBox::Yes | CKXMessageBox::Cancel, CKXMessageBox::NoButton, true)
            != CKXMessageBox::Yes)
            return false;
        choice.replaceWithAll(brandId, makeId, makeName);
        // True without looking further, since the maker had at least one single series to drop.
        return true;
    }
    // Reached only by a value outside the enum; with no default case, compilers can warn when a
    // new outcome is not handled.
    return false;
}
