// NAME.png's picture in the page: the cells drawn by the picture tool's own
// drawing in its VGA ROM font; the page packs the pixels into a PNG.
#include <algorithm>
#include <exception>
#include <new>
#include <string>

#include "tools/common/command_line.h"
#include "tools/make/make_program.h"
#include "tools/pictures/font_files.h"
#include "tools/pictures/text_picture.h"
#include "web/maker/maker_api.h"
#include "web/maker/maker_state.h"

namespace {

art::IndexedImage Picture;
unsigned Palette[16];

}  // namespace

extern "C" {

MAKER_EXPORT int maker_picture() {
    maker::MakerState& state = maker::State();
    state.output.clear();
    Picture = {};
    if (!state.made) return maker::Refused(1, "nothing is made yet");
    const std::string output = art::OutputName(art::MakeTarget::Png, state.options);
    try {
        Picture = art::DrawCells(state.madeArt.shaped.cells, art::VgaRomFont(), art::MadePictureOptions(state.madeArt),
                                 output);
        for (int i = 0; i < 16; ++i) Palette[i] = Picture.palette[i];
    } catch (const std::bad_alloc&) {
        return maker::Refused(1, "out of memory");
    } catch (const std::exception& error) {
        return maker::Refused(1, art::Printable(error.what()));
    }
    state.text.clear();
    return 0;
}

MAKER_EXPORT const unsigned char* maker_picture_pixels() { return Picture.pixels.data(); }
MAKER_EXPORT int maker_picture_width() { return Picture.width; }
MAKER_EXPORT int maker_picture_height() { return Picture.height; }
MAKER_EXPORT const unsigned* maker_picture_palette() { return Palette; }

}  // extern "C"
