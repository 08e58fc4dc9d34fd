/*
 * Points FileOpener's not-opened handler at a message that names the file and is told through
 * WriteAnswer over the active window; uninstall() sets the handler back to null.
 */
#include "business/services/KXNotOpenedTeller.h"

#include "business/services/WriteAnswer.h"
#include "platform/services/FileOpener.h"

#include <QApplication>

void KXNotOpenedTeller::install()
{
    FileOpener::setNotOpenedHandler([](const QString &fileName) {
        WriteAnswer::tell(QApplication::activeWindow(), text(fileName));
    });
}

void KXNotOpenedTeller::uninstall()
{
    FileOpener::setNotOpenedHandler(nullptr);
}

QString KXNotOpenedTeller::text(const QString &fileName)
{
    return QStringLiteral("无法打开文件“%1”：系统中没有可以打开此类文件的程序，请先安装相应的软件。").arg(fileName);
}
