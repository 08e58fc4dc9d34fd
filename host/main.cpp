#include "business/context/RunConfig.h"
#include "business/shell/TRVStart.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

#include <langinfo.h>

namespace {

const char kConfigFile[] = "kx.ini";
const char kModule[] = "kxclient";
// The folder of the web-page package under "static": its pages are
// addressed as "/static/<folder>/dist/<page>".
const char kWebPackageFolder[] = "kx";

// Qt takes file names and log4cxx its text from the locale; machines without
// a UTF-8 locale would turn every Chinese character into "?".
void useUtf8Locale()
{
    if (std::setlocale(LC_ALL, "") && std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0)
        return;
    setenv("LC_ALL", "C.UTF-8", 1);
    std::setlocale(LC_ALL, "C.UTF-8");
}

} // namespace

int main(int argc, char **argv)
{
    useUtf8Locale();

    TRV::RunConfig *config = TRV::RunConfig::instance();
    config->setRcModule(QString::fromLatin1(kModule));
    config->setVersionCode(KX_VERSION_CODE);
    config->setFileVersion(QStringLiteral(KX_FILE_VERSION));
    config->setProductName(QStringLiteral(KX_PRODUCT_NAME));
    config->setConfigFile(QString::fromLatin1(kConfigFile));
    config->setWebPackagePath(QString::fromLatin1(kWebPackageFolder));
    return TRV::start(argc, argv);
}
