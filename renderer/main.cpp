#include "renderer/ClientAppRenderer.h"
#include "renderer/KxRenderEntry.h"

// The library's one export, under the plain name the helper executable looks
// up: the exit code of the render role, or -1 when this is no render process.
extern "C" __attribute__((visibility("default"))) int main()
{
    ClientAppRenderer renderer;
    return KxRenderEntry::run(KxRenderEntry::processArguments(), renderer);
}
