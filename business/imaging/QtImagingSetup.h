#pragma once

// Hands the client's tools the picture viewer and the screen capture. Call
// once on the GUI thread before the first picture or capture is asked for.
class QtImagingSetup
{
public:
    static void install();
};
