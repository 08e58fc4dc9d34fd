#include "support/kx_base/KXCurlGlobal.h"

#include <curl/curl.h>
#include <openssl/crypto.h>

namespace {

struct CurlGlobal
{
    CurlGlobal()
    {
        // OpenSSL would otherwise free every thread's state from an exit
        // handler. A pooled thread that made transfers counts as joined once
        // its run is over, before its own thread-local destructors have run:
        // they then free the same state again, a double free as the process
        // ends. The process's end frees it all anyway.
        OPENSSL_init_crypto(OPENSSL_INIT_NO_ATEXIT, nullptr);
        curl_global_init(CURL_GLOBAL_DEFAULT);
    }
    // No curl_global_cleanup: a pooled thread may still be in a transfer
    // while statics are destroyed, and the cleanup is not safe against that.
};

} // namespace

void KXCurlGlobal::ensure()
{
    // curl_global_init is not thread-safe; a function-local static is.
    static CurlGlobal global;
    (void)global;
}
