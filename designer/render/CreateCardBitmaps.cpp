/*
 * Draws the card pictures for the three panel sizes in turn and stops at the first one that fails.
 * A format other than SFC without the RawImages folder is refused before anything is drawn. For
 * each size, the screen pictures are written first, then the previews, which only the design's own
 * size produces. The screen that was current is restored after both a finished and a failed run.
 */
#include "designer/render/CreateCardBitmaps.h"

#include "data/modOrvel.h"
#include "platform/Files.h"
#include "platform/Paths.h"
#include "platform/Prompts.h"

namespace kx4 {

CreateCardResult CreateCardBitmaps(modOrvel& m, const Paths& paths, Prompts& prompts, BackgroundCache* backgrounds)
{
    // Any format but SFC writes the standard pictures from the RawImages folder.
    if (m.GetSDFormat() != 0 && !PathExists(paths.RawImagesDir())) {
        prompts.Message(MsgIcon::Information, "Raw Format Error",
                        "Raw image folder missing.\nUse SFC mode or Contact QVR", MsgButtons::Ok);
        return CreateCardResult::Refused;
    }

    const int current = m.CurScreen;
    RenderTarget target;
    ScreenRenderer renderer(m, paths, target, prompts, backgrounds);
    CreateCardResult result = CreateCardResult::Done;
    // Three sizes, two orientations and sixteen screens give the 96 card screen pictures.
    for (int iRes = 0; iRes < 3; ++iRes) {
        IoResult r = renderer.RenderDLImages(iRes);
        if (r)
            r = renderer.RenderIPImages(iRes);
        if (!r) {
            // An unreadable logo has already shown its own box, so it is not reported a second
            // time.
            if (!renderer.LogoUnreadable()) // else its box has been shown
                prompts.Message(MsgIcon::Critical, "Create SD Card", r.message, MsgButtons::Ok);
            result = CreateCardResult::Failed;
            break;
        }
    }
    m.SetScreen(current);
    return result;
}

} // namespace kx4
