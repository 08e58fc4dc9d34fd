#pragma once

// libcurl's process-wide set-up, made once by whichever transfer comes first.
class KXCurlGlobal
{
public:
    // Safe from any thread.
    static void ensure();
};
