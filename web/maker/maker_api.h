// The maker page's program: artc make's reading and making behind a small C
// API, compiled to WebAssembly for the page and natively for the check that
// both builds read alike. The page hands over bytes through maker_input's
// buffer, then says what they are (maker_take_art, maker_take_kit); each
// call's report or message (JSON or text, UTF-8) is at maker_text.
#pragma once

#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#define MAKER_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define MAKER_EXPORT
#endif

extern "C" {

// A buffer of `bytes` for the page to fill; null when there is no room.
char* maker_input(int bytes);
// The last call's report or message, and its length.
const char* maker_text();
int maker_text_bytes();

// Refuses a file of `bytes` before it is read, as artc does (1 and the
// message, else 0); `name` names it in the message.
int maker_check_size(double bytes, const char* name);
// The input buffer becomes the art file's bytes, or the kit of a target
// (art::MakeTarget's value: DOS or web); gives the bytes taken.
int maker_take_art();
int maker_take_kit(int target);

// artc make's command line after "make" (NUL-ended UTF-8 strings, the art
// file's name among them) on the art taken: 0 and the report (JSON: the
// lines said, SAUCE facts, sizes, the program and output names), 1 and
// artc's message for art refused, 2 and it for a bad command line (JSON:
// status, message and the lines said before the refusal).
int maker_make(const char* args, int argsBytes);
// One output of the last make from its kit: 0 and the bytes at
// maker_output_bytes, else 1 and artc's message (JSON, as maker_make's).
int maker_output(int target);
const char* maker_output_bytes();
int maker_output_size();

// The picture NAME.png holds of the last make: 0 and its indexed pixels at
// maker_picture_pixels (maker_picture_width x maker_picture_height bytes,
// each an entry of the 16-colour palette at maker_picture_palette, 0xRRGGBB
// words), else 1 and the message.
int maker_picture();
const unsigned char* maker_picture_pixels();
int maker_picture_width();
int maker_picture_height();
const unsigned* maker_picture_palette();

// A name for --name from a file's name, by the name rule (the text).
int maker_suggested_name(const char* fileName);
}
